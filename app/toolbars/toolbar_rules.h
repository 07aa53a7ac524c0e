// The rules of the Toolbars dialog and of toolbar customisation, apart from
// their windows: new control ids, which controls are enabled, the exclusive
// right-button popup roles, and what Reset returns to.
#pragma once

#include "app/toolbars/toolbar_layout.h"

#include <functional>

// The first control id from 59440 upward that `inUse` does not claim.
int next_toolbar_id(const std::function<bool(int)>& inUse);

// A new empty bar of the user: title "Toolbar", docked at the top, holding
// the Toolbars command as its one button.
std::unique_ptr<ToolBarLayout> make_user_layout(int editorKind, int id);

// The state of the dialog's controls for the selected toolbar's layout
// (null when the toolbar has none or nothing is selected).
struct ToolbarsDlgControls {
    bool deleteEnabled = false;
    bool customizeEnabled = false;
    bool objectModesEnabled = false;
    bool otherModesEnabled = false;
    bool objectModesChecked = false;
    bool otherModesChecked = false;
};
ToolbarsDlgControls toolbars_dialog_controls(const ToolBarLayout* layout, int editorKind);

// Each popup role belongs to at most one toolbar of an editor kind. A change
// of a check box is remembered and applied to the other layouts when the
// selection moves or the dialog goes away.
struct PendingPopupRoles {
    ToolBarLayout* layout = nullptr;
    int flags = 0;
};
void set_popup_role(ToolBarLayout& layout, int role, bool on, PendingPopupRoles& pending);
void apply_popup_roles(std::vector<std::unique_ptr<ToolBarLayout>>& layouts,
                       PendingPopupRoles& pending);

// The answers of the "Reset To ..." dialog.
enum ResetChoice {
    RESET_INITIAL = 1, // "&Initial State"
    RESET_CANCEL = 2,
    RESET_DEFAULT = 6, // "Software &Default"
};
// The buttons a toolbar returns to: `initial` is the state at the start of
// customisation; a predefined bar may return to its default list instead.
// Returns false when nothing changes (Cancel).
bool reset_buttons(const ToolBarLayout& layout, const std::vector<uint16_t>& initial, int choice,
                   std::vector<uint16_t>& result);

// The short name of a command from its "long\nshort" prompt: the part after
// the first line break, empty when there is none.
std::string short_command_name(const std::string& prompt);
