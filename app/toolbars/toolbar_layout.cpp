/*
 * Moves toolbar layouts and the docking state between the profile and a ToolBarSet. On load,
 * section 1 is the editor bar, 2 the Common bar, 3 the Interactive bar except for Forms, and every
 * other number a user bar. Saving writes the list in order from section 1, so a bar is read back
 * as predefined only if it keeps its place at the head of the list.
 */
#include "app/toolbars/toolbar_layout.h"

#include "app/toolbars/toolbar_tables.h"
#include "platform/base/profile.h"

std::string toolbar_section(int editorKind, int number)
{
    return editor_kind_name(editorKind) + "_ToolBar" + std::to_string(number);
}

static std::string dock_state_name(int editorKind)
{
    return editor_kind_name(editorKind) + "_DockState";
}

int load_toolbar_layout(const Profile& profile, std::vector<std::unique_ptr<ToolBarLayout>>& list,
                        int editorKind, int barType, const std::string& section,
                        std::span<const uint16_t> defaultButtons, const std::string& defaultTitle,
                        int defaultId)
{
    const bool hasDefaults = barType != TOOLBAR_USER;
    // -1 stands for a missing Count; an explicit Count of 0 gives a layout with no buttons.
    long long count = profile.get_int(section, "Count", -1);
    bool useDefaults = false;
    // A user bar without Count is not added; a predefined bar takes its default buttons.
    if (count < 0) {
        if (!hasDefaults)
            return 0;
        useDefaults = true;
    }

    auto layout = std::make_unique<ToolBarLayout>();
    layout->editorKind = editorKind;
    layout->barType = barType;
    layout->dockBarId = dock_bar_for_type(barType);
    layout->title = profile.get_string(section, "Title", defaultTitle);
    layout->id = profile.get_int(section, "ID", defaultId);
    layout->rmb = profile.get_int(section, "RMB", 0);

    if (useDefaults) {
        layout->buttons.assign(defaultButtons.begin(), defaultButtons.end());
    } else {
        // The list grows only by the button keys that exist, so a damaged
        // Count allocates nothing beyond what the profile holds.
        for (long long i = 1; i <= count; ++i) {
            const int command = profile.get_int(section, "Button" + std::to_string(i), -1);
            if (command < 0) {
                // A missing key after the first ends the list with the buttons read so far.
                if (i > 1)
                    break;
                // Count is present but Button1 is not: a user bar is dropped, and a predefined bar
                // falls back to its defaults.
                if (!hasDefaults)
                    return 0;
                layout->buttons.assign(defaultButtons.begin(), defaultButtons.end());
                break;
            }
            // Command ids are 16-bit; anything else cannot be a command and
            // shows as a separator.
            layout->buttons.push_back(command <= 0xffff ? static_cast<uint16_t>(command) : 0);
        }
    }
    // Every failing case for a predefined bar falls back to defaults, so only a user bar can give
    // 0.
    list.push_back(std::move(layout));
    return 1;
}

void load_toolbar_layouts(const Profile& profile, int editorKind, ToolBarSet& set)
{
    set.layouts.clear();
    set.dockState.reset();
    if (!is_editor_kind(editorKind))
        return;
    const bool forms = editorKind == EDITOR_FORMS;
    // Trace for non-Forms editors: sections 0 to 3 are always tried and 1 to 3 always load, so the
    // loop ends at the first missing section from 4 on. For Forms, section 3 is already a user bar
    // and the first missing section from 3 on ends the loop.
    for (int n = 0;; ++n) {
        int barType = TOOLBAR_USER;
        int id = -1;
        std::string title;
        std::span<const uint16_t> defaults;
        if (n == 1) {
            barType = TOOLBAR_EDITOR;
            id = ID_TOOLBAR_EDITOR;
            title = editor_kind_name(editorKind);
        } else if (n == 2) {
            barType = TOOLBAR_COMMON;
            id = ID_TOOLBAR_COMMON;
            title = "Common";
        } else if (n == 3 && !forms) {
            barType = TOOLBAR_INTERACTIVE;
            id = ID_TOOLBAR_INTERACTIVE;
            title = "Interactive";
        }
        if (barType != TOOLBAR_USER)
            defaults = default_buttons(editorKind, id);
        const int added = load_toolbar_layout(profile, set.layouts, editorKind, barType,
                                              toolbar_section(editorKind, n), defaults, title, id);
        if (!added && (n >= 3 || (forms && n >= 2)))
            break;
    }

    const std::string name = dock_state_name(editorKind);
    // The state is read only when the summary records bars, and kept only when load_dock_state
    // succeeds; otherwise dockState stays null.
    if (profile.get_int(name + "-Summary", "Bars", 0) != 0) {
        auto state = std::make_unique<DockState>();
        if (load_dock_state(profile, name, *state))
            set.dockState = std::move(state);
    }
}

void save_toolbar_layout(Profile& profile, const std::string& section, const ToolBarLayout& layout)
{
    // Deleting first drops ButtonN keys past the new Count.
    profile.delete_section(section);
    profile.write_string(section, "Title", layout.title);
    profile.write_int(section, "ID", layout.id);
    profile.write_int(section, "RMB", layout.rmb);
    profile.write_int(section, "Count", static_cast<int>(layout.buttons.size()));
    for (size_t i = 0; i < layout.buttons.size(); ++i)
        profile.write_int(section, "Button" + std::to_string(i + 1), layout.buttons[i]);
}

void save_toolbar_layouts(Profile& profile, int editorKind, const ToolBarSet& set)
{
    if (!is_editor_kind(editorKind))
        return;
    int n = 1;
    for (const auto& layout : set.layouts)
        save_toolbar_layout(profile, toolbar_section(editorKind, n++), *layout);
    // Bars deleted since the last save leave sections behind them.
    for (;; ++n) {
        const std::string section = toolbar_section(editorKind, n);
        // Stops at the first number without Count, so old sections after a gap stay in place.
        if (!profile.key_exists(section, "Count"))
            break;
        profile.delete_section(section);
    }
    const std::string name = dock_state_name(editorKind);
    // Deleted even when the set has no state, so an old state is not read back later.
    delete_dock_state(profile, name);
    if (set.dockState)
        save_dock_state(profile, name, *set.dockState);
}
