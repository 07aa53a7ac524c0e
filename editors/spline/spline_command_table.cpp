/*
 * Holds the Spline editor's commands as static rows and answers lookups on them.
 * find_spline_command searches the command rows by id, and spline_mode_of_command maps a Mode menu
 * id to the pick mode it sets. spline_command_ui turns a row and a snapshot of editor state into
 * enabled and check flags. The Mode menu ids appear in both tables, so a mode row's check state
 * comes from the mode the separate mode table gives its id.
 */
#include "editors/spline/spline_command_table.h"

#include "editors/spline/spline_editor.h"
#include "platform/ui/command_ids.h"

namespace {

using E = CSplineEditor;

// Each Mode menu id paired with the pick mode it selects. spline_mode_of_command scans this in
// order, so the first entry with a matching id wins.
constexpr SplineModeCommand kModes[] = {
    {ID_PICK_GROUPS, PICK_GROUPS},        {ID_PICK_OBJECT, PICK_OBJECT},
    {ID_PICK_KNOTS, PICK_EDIT_PATH},      {ID_ADD_KNOTS, PICK_ADD_KNOT},
    {ID_KNOT_CONTROL, PICK_KNOT_CONTROL},
};

// In menu order.
// clang-format off
constexpr SplineCommand kCommands[] = {
    // Editor
    {ID_EDIT_UNDO, &E::OnUndo, SPLINE_RULE_UNDO},
    // Object
    {ID_NEW_AXIS, &E::OnAddAxis, SPLINE_RULE_OBJECT_MODES},
    {ID_ADD_FONT_STRING, &E::OnAddFontString, SPLINE_RULE_OBJECT_MODES},
    {ID_OBJECT_LOAD, &E::OnLoad, SPLINE_RULE_ALWAYS},
    {ID_OBJECT_SAVE, &E::OnSave, SPLINE_RULE_PICKED},
    {ID_OBJECT_SAVE_POINTS, &E::OnSave, SPLINE_RULE_PICKED},
    {ID_ADD_POINTS, &E::OnAddPoints, SPLINE_RULE_ADD_POINTS},
    {ID_REMOVE_POINTS, &E::OnRemovePoints, SPLINE_RULE_REMOVE_POINTS},
    {ID_EDIT_DELETE, &E::OnDelete, SPLINE_RULE_DELETE},
    {ID_GROUP, &E::OnGroupingCommand, SPLINE_RULE_TWO_PICKED},
    {ID_UNGROUP, &E::OnGroupingCommand, SPLINE_RULE_PICKED},
    // Mode
    {ID_PICK_GROUPS, &E::OnPickModeCommand, SPLINE_RULE_ALWAYS, SPLINE_CHECK_MODE},
    {ID_PICK_OBJECT, &E::OnPickModeCommand, SPLINE_RULE_ALWAYS, SPLINE_CHECK_MODE},
    {ID_PICK_KNOTS, &E::OnPickModeCommand, SPLINE_RULE_SPLINE_PICKED, SPLINE_CHECK_MODE},
    {ID_ADD_KNOTS, &E::OnPickModeCommand, SPLINE_RULE_ADD_KNOTS, SPLINE_CHECK_MODE},
    {ID_KNOT_CONTROL, &E::OnPickModeCommand, SPLINE_RULE_SPLINE_PICKED, SPLINE_CHECK_MODE},
    // Functions
    {ID_OBJECT_JOIN, &E::OnJoin, SPLINE_RULE_TWO_PICKED},
    {ID_OBJECT_FRACTURE, &E::OnFracture, SPLINE_RULE_PICKED_KNOTS},
    {ID_SPLINE_BREAK, &E::OnBreak, SPLINE_RULE_PICKED_KNOTS},
    {ID_SPLINE_MAKE_LINE, &E::OnMakeLine, SPLINE_RULE_PICKED_KNOTS},
    {ID_SPLINE_MAKE_CONTINUOUS, &E::OnMakeContinuous, SPLINE_RULE_CONTINUITY},
    {ID_SPLINE_MAKE_DISCONTINUOUS, &E::OnMakeDiscontinuous, SPLINE_RULE_CONTINUITY},
    // Pick
    {ID_PICK_ALL, &E::OnPickAll, SPLINE_RULE_PICK_ALL},
    {ID_SPLINE_PICK_MORE, &E::OnPickAlong, SPLINE_RULE_PICKED_KNOTS},
    {ID_PICK_FORWARD, &E::OnPickAlong, SPLINE_RULE_PICKED_KNOTS},
    {ID_PICK_BACKWARDS, &E::OnPickAlong, SPLINE_RULE_PICKED_KNOTS},
};
// clang-format on

} // namespace

std::span<const SplineCommand> spline_command_table()
{
    return kCommands;
}

const SplineCommand* find_spline_command(unsigned id)
{
    // The search is left to the shared row lookup; the result is null for an id with no row.
    return find_command_row(spline_command_table(), id);
}

std::span<const SplineModeCommand> spline_mode_commands()
{
    return kModes;
}

int spline_mode_of_command(unsigned id)
{
    // Linear scan over the five mode entries; any id outside the Mode menu, e.g. ID_OBJECT_JOIN,
    // falls through to -1.
    for (const SplineModeCommand& m : kModes)
        if (m.id == id)
            return m.mode;
    return -1;
}

CommandUiState spline_command_ui(const SplineCommand& row, const SplineRuleState& s)
{
    CommandUiState ui;
    ui.enabled = spline_rule_enabled(row.rule, s);
    // Only rows with a check kind get a check state, and it is judged against the mode set by the
    // row's own id, e.g. ID_ADD_KNOTS against PICK_ADD_KNOT; other rows keep ui.check as
    // constructed.
    if (row.check != SPLINE_CHECK_NONE)
        ui.check = spline_check(row.check, s, spline_mode_of_command(row.id));
    return ui;
}
