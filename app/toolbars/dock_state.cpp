/*
 * Stores a DockState in the profile. One "<name>-Summary" section holds the bar count and the
 * layout record, and each bar gets a "<name>-Bar<n>" section numbered from 0. For the name
 * "Editor", bar 2 lives in "Editor-Bar2". Loading and deleting both stop at the first bar section
 * without a BarID, so the numbering must stay contiguous.
 */
#include "app/toolbars/dock_state.h"

#include "platform/base/profile.h"

static std::string bar_section(const std::string& name, int n)
{
    return name + "-Bar" + std::to_string(n);
}

bool load_dock_state(const Profile& profile, const std::string& name, DockState& state)
{
    state.bars.clear();
    const int count = profile.get_int(name + "-Summary", "Bars", 0);
    for (int n = 0; n < count; ++n) {
        const std::string section = bar_section(name, n);
        // A gap ends the list, so a count larger than the sections present reads only the bars up
        // to the gap.
        if (!profile.key_exists(section, "BarID"))
            break;
        DockBarState bar;
        bar.barId = profile.get_int(section, "BarID", 0);
        // A missing Visible key counts as shown.
        bar.visible = profile.get_int(section, "Visible", 1) != 0;
        bar.dockBarId = profile.get_int(section, "DockBar", 0);
        bar.floating = profile.get_int(section, "Floating", 0) != 0;
        bar.x = profile.get_int(section, "XPos", 0);
        bar.y = profile.get_int(section, "YPos", 0);
        bar.line = profile.get_int(section, "Line", 0);
        state.bars.push_back(bar);
    }
    state.layout = profile.get_string(name + "-Summary", "Layout", "");
    // A profile with no bars reports false, whatever layout string it holds.
    return !state.bars.empty();
}

void save_dock_state(Profile& profile, const std::string& name, const DockState& state)
{
    // An empty state writes nothing, leaving any earlier state in the profile.
    if (state.bars.empty())
        return;
    profile.write_int(name + "-Summary", "Bars", static_cast<int>(state.bars.size()));
    // An empty layout does not overwrite a layout record already in the profile.
    if (!state.layout.empty())
        profile.write_string(name + "-Summary", "Layout", state.layout);
    for (size_t n = 0; n < state.bars.size(); ++n) {
        const DockBarState& bar = state.bars[n];
        const std::string section = bar_section(name, static_cast<int>(n));
        // Each section is cleared first so keys from an older bar with the same number do not
        // remain.
        profile.delete_section(section);
        profile.write_int(section, "BarID", bar.barId);
        profile.write_int(section, "Visible", bar.visible ? 1 : 0);
        profile.write_int(section, "DockBar", bar.dockBarId);
        profile.write_int(section, "Floating", bar.floating ? 1 : 0);
        profile.write_int(section, "XPos", bar.x);
        profile.write_int(section, "YPos", bar.y);
        profile.write_int(section, "Line", bar.line);
    }
}

void delete_dock_state(Profile& profile, const std::string& name)
{
    profile.delete_section(name + "-Summary");
    for (int n = 0;; ++n) {
        const std::string section = bar_section(name, n);
        if (!profile.key_exists(section, "BarID"))
            break;
        // Only consecutive sections from 0 are removed; the loop ends at the first missing BarID.
        profile.delete_section(section);
    }
}
