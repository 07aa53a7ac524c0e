/*
 * Applies the Toolbars dialog's rules to ToolBarLayout values without touching any window.
 * Popup-role changes go through set_popup_role, which records the edited layout in
 * PendingPopupRoles. apply_popup_roles must then run before the selection moves, so that the roles
 * now held by that layout are taken from every other layout.
 */
#include "app/toolbars/toolbar_rules.h"

#include "app/toolbars/toolbar_tables.h"

int next_toolbar_id(const std::function<bool(int)>& inUse)
{
    int id = ID_FIRST_USER_TOOLBAR;
    while (inUse(id))
        ++id;
    return id;
}

std::unique_ptr<ToolBarLayout> make_user_layout(int editorKind, int id)
{
    auto layout = std::make_unique<ToolBarLayout>();
    layout->title = "Toolbar";
    layout->id = id;
    layout->editorKind = editorKind;
    layout->barType = TOOLBAR_USER;
    layout->dockBarId = ID_DOCKBAR_TOP;
    layout->rmb = 0;
    layout->buttons = {ID_VIEW_TOOLBAR};
    return layout;
}

ToolbarsDlgControls toolbars_dialog_controls(const ToolBarLayout* layout, int editorKind)
{
    ToolbarsDlgControls c;
    if (!layout)
        return c;
    c.deleteEnabled = layout->barType == TOOLBAR_USER;
    c.customizeEnabled = true;
    c.otherModesEnabled = true;
    c.objectModesEnabled = editorKind != EDITOR_FORMS;
    c.objectModesChecked = (layout->rmb & RMB_OBJECT_MODES) != 0;
    c.otherModesChecked = (layout->rmb & RMB_OTHER_MODES) != 0;
    return c;
}

void set_popup_role(ToolBarLayout& layout, int role, bool on, PendingPopupRoles& pending)
{
    if (on)
        layout.rmb |= role;
    else
        layout.rmb &= ~role;
    pending.layout = &layout;
    pending.flags = layout.rmb;
}

void apply_popup_roles(std::vector<std::unique_ptr<ToolBarLayout>>& layouts,
                       PendingPopupRoles& pending)
{
    // flags hold the edited layout's whole rmb, so every role it has is cleared elsewhere; when
    // flags are zero there is nothing to clear.
    if (pending.layout && pending.flags) {
        for (auto& layout : layouts) {
            if (layout.get() != pending.layout)
                layout->rmb &= ~pending.flags;
        }
    }
    // Cleared so that a later call with no new change does nothing.
    pending = {};
}

bool reset_buttons(const ToolBarLayout& layout, const std::vector<uint16_t>& initial, int choice,
                   std::vector<uint16_t>& result)
{
    // A user bar has no default list and goes back to `initial`.
    if (layout.barType == TOOLBAR_USER || choice == RESET_INITIAL) {
        result = initial;
        return true;
    }
    if (choice == RESET_DEFAULT) {
        const auto defaults = default_buttons(layout.editorKind, layout.id);
        result.assign(defaults.begin(), defaults.end());
        return true;
    }
    return false;
}

std::string short_command_name(const std::string& prompt)
{
    // Example: "Zoom in\nZoom" gives "Zoom"; a prompt without a line break gives an empty string,
    // not the whole prompt.
    const size_t lineBreak = prompt.find('\n');
    return lineBreak == std::string::npos ? std::string() : prompt.substr(lineBreak + 1);
}
