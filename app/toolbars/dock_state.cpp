#include "app/toolbars/dock_state.h"

#include "app/toolbars/profile_access.h"

static std::string bar_section(const std::string& name, int n)
{
    return name + "-Bar" + std::to_string(n);
}

bool load_dock_state(ProfileAccess& profile, const std::string& name, DockState& state)
{
    state.bars.clear();
    const int count = profile.GetInt(name + "-Summary", "Bars", 0);
    for (int n = 0; n < count; ++n) {
        const std::string section = bar_section(name, n);
        if (!profile.HasKey(section, "BarID"))
            break;
        DockBarState bar;
        bar.barId = profile.GetInt(section, "BarID", 0);
        bar.visible = profile.GetInt(section, "Visible", 1) != 0;
        bar.dockBarId = profile.GetInt(section, "DockBar", 0);
        bar.floating = profile.GetInt(section, "Floating", 0) != 0;
        bar.x = profile.GetInt(section, "XPos", 0);
        bar.y = profile.GetInt(section, "YPos", 0);
        bar.line = profile.GetInt(section, "Line", 0);
        state.bars.push_back(bar);
    }
    return !state.bars.empty();
}

void save_dock_state(ProfileAccess& profile, const std::string& name, const DockState& state)
{
    if (state.bars.empty())
        return;
    profile.WriteInt(name + "-Summary", "Bars", static_cast<int>(state.bars.size()));
    for (size_t n = 0; n < state.bars.size(); ++n) {
        const DockBarState& bar = state.bars[n];
        const std::string section = bar_section(name, static_cast<int>(n));
        profile.DeleteSection(section);
        profile.WriteInt(section, "BarID", bar.barId);
        profile.WriteInt(section, "Visible", bar.visible ? 1 : 0);
        profile.WriteInt(section, "DockBar", bar.dockBarId);
        profile.WriteInt(section, "Floating", bar.floating ? 1 : 0);
        profile.WriteInt(section, "XPos", bar.x);
        profile.WriteInt(section, "YPos", bar.y);
        profile.WriteInt(section, "Line", bar.line);
    }
}

void delete_dock_state(ProfileAccess& profile, const std::string& name)
{
    profile.DeleteSection(name + "-Summary");
    for (int n = 0;; ++n) {
        const std::string section = bar_section(name, n);
        if (!profile.HasKey(section, "BarID"))
            break;
        profile.DeleteSection(section);
    }
}
