// One customisable toolbar's description and the per-editor set of them, read
// from the application profile at start-up and written back at exit.
//
// Profile layout, Editor being "Detail", "Spline", "Forms" or "Stage":
//   "<Editor>_ToolBar<n>"      Title, ID, RMB, Count, Button1..ButtonCount
//   "<Editor>_DockState-Summary" Bars (non-zero when a docking state was saved)
//   "<Editor>_DockState-Bar<n>"  BarID and the placement of one bar
#pragma once

#include "app/toolbars/dock_state.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CCustomToolBar;
class Profile;
class QMainWindow;
struct ToolBarContext;

struct ToolBarLayout {
    std::string title;             // the toolbar's window title
    int id = -1;                   // control id of the toolbar window
    int editorKind = 0;            // 1 Detail, 2 Spline, 3 Forms, 4 Stage
    int barType = 0;               // ToolBarType; follows from the bar's number
    int dockBarId = 0;             // dock side when no saved state places it
    int rmb = 0;                   // right-button popup roles (RMB_OBJECT_MODES | RMB_OTHER_MODES)
    std::vector<uint16_t> buttons; // command ids in button order, 0 a separator

    // Makes this layout's toolbar in `frame` and appends it to `list`; null
    // when the window cannot be made. Placing it is left to the caller.
    CCustomToolBar* CreateToolBar(QMainWindow* frame, const ToolBarContext& context,
                                  std::vector<CCustomToolBar*>& list);
    // Copies the toolbar's title, control id and buttons into the layout.
    void ReadFrom(const CCustomToolBar& toolbar);
};

// The layouts of one editor kind in list order, and its saved docking state.
// Layouts are held by pointer: toolbars refer to them while they exist.
struct ToolBarSet {
    std::vector<std::unique_ptr<ToolBarLayout>> layouts;
    std::unique_ptr<DockState> dockState;
};

// "%s_ToolBar%d".
std::string toolbar_section(int editorKind, int number);

// Reads one layout from its section and adds it at the end of `list`.
// Returns 1 when a layout was added, 0 when the section gives none.
int load_toolbar_layout(const Profile& profile, std::vector<std::unique_ptr<ToolBarLayout>>& list,
                        int editorKind, int barType, const std::string& section,
                        std::span<const uint16_t> defaultButtons, const std::string& defaultTitle,
                        int defaultId);

// Replaces the kind's layouts and docking state with those of the profile;
// the predefined bars come from their defaults when the profile has none.
void load_toolbar_layouts(const Profile& profile, int editorKind, ToolBarSet& set);

void save_toolbar_layout(Profile& profile, const std::string& section, const ToolBarLayout& layout);
// Writes the kind's layouts, removes the sections of bars that no longer
// exist, and writes the docking state when there is one.
void save_toolbar_layouts(Profile& profile, int editorKind, const ToolBarSet& set);
