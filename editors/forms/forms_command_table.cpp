/*
 * Keeps the Forms editor's command rows in one constant array and answers lookups and UI state
 * from it. find_forms_command looks an id up through find_command_row. forms_command_ui evaluates
 * the row's rule on a FormsRuleState snapshot and adds the check mark only for rows that name a
 * check. Both rows with a null handler carry FORMS_NEVER, so they are never enabled.
 */
#include "editors/forms/forms_command_table.h"

#include "editors/forms/forms_editor.h"
#include "platform/ui/command_ids.h"

namespace {

using E = CFormsEditor;

// In menu order. The Perspective menu's Edit Mode and the editor's own entry
// of the Editor menu stay greyed.
// clang-format off
constexpr FormsCommand kCommands[] = {
    {ID_FORMS_EDITOR, nullptr, FORMS_NEVER},
    {ID_EDIT_UNDO, &E::OnUndo, FORMS_UNDO},
    {ID_PERSP_EDIT_MODE, nullptr, FORMS_NEVER},
    // Object
    {ID_FORMS_NEW, &E::OnNew, FORMS_ALWAYS},
    {ID_OBJECT_LOAD, &E::OnLoad, FORMS_ALWAYS},
    {ID_OBJECT_SAVE, &E::OnSave, FORMS_HAS_OBJECT},
    {ID_SNAP_TO_GRID, &E::OnSnapToGrid, FORMS_SNAP},
    // Mode
    {ID_FORMS_EDIT, &E::OnEditModeCommand, FORMS_ALWAYS, FORMS_CHECK_EDIT_MODE},
    {ID_FORMS_ADD, &E::OnEditModeCommand, FORMS_ALWAYS, FORMS_CHECK_EDIT_MODE},
    {ID_FORMS_DELETE, &E::OnEditModeCommand, FORMS_ALWAYS, FORMS_CHECK_EDIT_MODE},
    // Symmetry
    {ID_SYMMETRY_OFF, &E::OnSymmetryCommand, FORMS_NOT_SPACER, FORMS_CHECK_SYMMETRY},
    {ID_SYMMETRY_FRONT, &E::OnSymmetryCommand, FORMS_NOT_SPACER, FORMS_CHECK_SYMMETRY},
    {ID_SYMMETRY_RIGHT, &E::OnSymmetryCommand, FORMS_TWO_VIEWS, FORMS_CHECK_SYMMETRY},
    {ID_SYMMETRY_BOTH, &E::OnSymmetryCommand, FORMS_TWO_VIEWS, FORMS_CHECK_SYMMETRY},
    {ID_SYMMETRY_90, &E::OnSymmetryCommand, FORMS_TWO_VIEWS, FORMS_CHECK_SYMMETRY},
    // CrossSection
    {ID_CROSS_SELECT, &E::OnSectionPickCommand, FORMS_TWO_KEYS, FORMS_CHECK_SECTION_PICK},
    {ID_CROSS_MAKE_KEY, &E::OnSectionPickCommand, FORMS_MAKE_KEY, FORMS_CHECK_SECTION_PICK},
    {ID_CROSS_UNMAKE_KEY, &E::OnSectionPickCommand, FORMS_TWO_KEYS, FORMS_CHECK_SECTION_PICK},
    {ID_CROSS_COPY_FROM, &E::OnSectionPickCommand, FORMS_TWO_KEYS, FORMS_CHECK_SECTION_PICK},
    {ID_CROSS_CANCEL, &E::OnCancelSectionPick, FORMS_PICK_PENDING},
    // Pick: a highlighted point is picked with its partners.
    {ID_PICK_HIGHLIGHTED, &E::OnPickHighlighted, FORMS_HIGHLIGHTED},
};
// clang-format on

} // namespace

// The span views the namespace-scope array, which lasts for the whole program, so callers may keep
// it.
std::span<const FormsCommand> forms_command_table()
{
    return kCommands;
}

const FormsCommand* find_forms_command(unsigned id)
{
    // CFormsEditor::OnCmdMsg hands an id with no row here on to the base editor's routing.
    return find_command_row(forms_command_table(), id);
}

CommandUiState forms_command_ui(const FormsCommand& row, const FormsRuleState& s)
{
    CommandUiState ui;
    // The three mode commands are always enabled; their check mark alone shows which one is
    // current.
    ui.enabled = forms_rule_enabled(row.rule, s);
    // Rows with FORMS_NO_CHECK leave ui.check as the default-constructed CommandUiState has it.
    if (row.check != FORMS_NO_CHECK)
        ui.check = forms_check(row.check, s, row.id);
    return ui;
}
