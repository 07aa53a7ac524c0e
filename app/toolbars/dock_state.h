// Where an editor's toolbars stood when it was left: per bar its control id,
// whether it was shown, its dock side or floating position, and its place in
// the dock row. Saved under "<Editor>_DockState-Summary" and
// "<Editor>_DockState-Bar<n>" so that the next activation, or the next run,
// puts the bars back.
#pragma once

#include <string>
#include <vector>

class Profile;

struct DockBarState {
    int barId = 0; // the toolbar's control id
    bool visible = true;
    int dockBarId = 0; // 59419 top, 59420 left, 59421 right, 59422 bottom
    bool floating = false;
    int x = 0, y = 0; // floating position, screen coordinates
    int line = 0;     // dock row (toolbar break before it starts a new row)
};

struct DockState {
    std::vector<DockBarState> bars;
    // The window system's own record of the arrangement (rows, order,
    // floating frames) as text; empty when none was taken.
    std::string layout;
};

// Reads the state saved under `name` ("<Editor>_DockState"); returns false
// and leaves `state` empty when none was saved. The number of bars read is
// bounded by the bar sections that exist.
bool load_dock_state(const Profile& profile, const std::string& name, DockState& state);
void save_dock_state(Profile& profile, const std::string& name, const DockState& state);
// Deletes the summary and every bar section of `name`.
void delete_dock_state(Profile& profile, const std::string& name);
