/*
 * Holds the Stage editor's commands as one constant table in menu order, and answers lookups and
 * UI state from it. Each row ties a command id to a CStageEditor member handler, to the StageRule
 * that enables it and, for toggles, to a StageCheck. Several ids share one handler, such as the
 * two key-frame searches or the three backdrop commands. The editor finds a row by id with
 * find_stage_command. stage_command_ui then turns the row's rule and check into the enabled and
 * check state, read over a StageRuleState snapshot of the editor.
 */
#include "editors/stage/stage_command_table.h"

#include "editors/stage/stage_editor.h"
#include "platform/ui/command_ids.h"

namespace {

using E = CStageEditor;

// In menu order. Rows without a handler are ruled here and run further
// along the route (the application's editor switch), or never.
// clang-format off
constexpr StageCommand kCommands[] = {
    // Editor
    {ID_STAGE_EDITOR, nullptr, STAGE_NEVER},
    {ID_ACTION_DIALOG, &E::OnActionDialog, STAGE_ACTION_DIALOG},
    {ID_EDIT_UNDO, &E::OnUndo, STAGE_UNDO},
    // Project
    {ID_PROJECT_NEW, &E::OnProjectNew, STAGE_READY},
    {ID_PROJECT_OPEN, &E::OnProjectOpen, STAGE_READY},
    {ID_PROJECT_CLOSE, &E::OnProjectClose, STAGE_READY_PROJECT},
    {ID_PROJECT_SAVE, &E::OnProjectSave, STAGE_SAVE},
    {ID_PROJECT_SAVE_AS, &E::OnProjectSaveAs, STAGE_READY_PROJECT},
    {ID_PROJECT_RENDER, &E::OnProjectRender, STAGE_READY_PROJECT},
    // Frame
    {ID_FRAME_FIRST, &E::OnFrameFirst, STAGE_FRAME_FIRST},
    {ID_FRAME_LAST, &E::OnFrameLast, STAGE_FRAME_FIRST},
    {ID_FRAME_NEXT, &E::OnFrameNext, STAGE_FRAME_NEXT},
    {ID_FRAME_PREV, &E::OnFramePrev, STAGE_FRAME_PREV},
    {ID_FRAME_GOTO, &E::OnFrameGoto, STAGE_FRAME_FIRST},
    {ID_FRAME_NEXT_BREAK, &E::OnKeyFrameSearch, STAGE_KEY_FRAME},
    {ID_FRAME_PREV_BREAK, &E::OnKeyFrameSearch, STAGE_KEY_FRAME},
    // View/Stage Settings
    {ID_STAGE_CAMERA_VIEW, &E::OnCameraView, STAGE_TOOL_STOPPED, STAGE_CHECK_CAMERA_VIEW},
    {ID_STAGE_CAMERA_LINES, &E::OnCameraLines, STAGE_TOOL_STOPPED, STAGE_CHECK_CAMERA_LINES},
    {ID_STAGE_LIGHT_LINES, &E::OnLightLines, STAGE_TOOL_STOPPED, STAGE_CHECK_LIGHT_LINES},
    {ID_STAGE_BLUING, &E::OnBluing, STAGE_ALWAYS, STAGE_CHECK_BLUING},
    {ID_STAGE_QUICK, &E::OnQuickStage, STAGE_READY, STAGE_CHECK_QUICK_STAGE},
    {ID_STAGE_LIGHT_VIEW, &E::OnLightView, STAGE_TOOL_PROJECT},
    {ID_STAGE_OBJECT_VIEW, &E::OnObjectView, STAGE_TOOL_PROJECT},
    {ID_STAGE_AUTO_BACKDROP, &E::OnAutoBackdrop, STAGE_ALWAYS, STAGE_CHECK_AUTO_BACKDROP},
    {ID_PERSP_ANIMATE, &E::OnAnimate, STAGE_ANIMATE},
    // View/Backdrop: the base's commands, except on the auto backdrop's pane
    {ID_BACKDROP_LOAD, &E::OnBackdropCommand, STAGE_BACKDROP_LOAD},
    {ID_BACKDROP_FRAME, &E::OnBackdropCommand, STAGE_BACKDROP_FRAME},
    {ID_BACKDROP_CLEAR, &E::OnBackdropCommand, STAGE_BACKDROP_CLEAR},
    // View/Layers
    {ID_LAYERS_SPECIFY, &E::OnLayersSpecify, STAGE_READY_PROJECT},
    {ID_LAYERS_ADD, &E::OnLayersAddRemove, STAGE_READY_PROJECT},
    {ID_LAYERS_REMOVE, &E::OnLayersAddRemove, STAGE_READY_PROJECT},
    // Mode
    {ID_PICK_GROUPS, &E::OnPickGroups, STAGE_TOOL_STOPPED, STAGE_CHECK_PICK_GROUPS},
    {ID_EDIT_PATH, &E::OnEditPath, STAGE_EDIT_PATH, STAGE_CHECK_EDIT_PATH},
    // Pick
    {ID_PICK_ALL, &E::OnPickAll, STAGE_PICK_ALL},
    {ID_PICK_FIND, &E::OnFind, STAGE_READY_PROJECT},
    // Object
    {ID_OBJECT_LOAD, &E::OnObjectLoad, STAGE_READY_PROJECT},
    {ID_NEW_AXIS, &E::OnAddAxis, STAGE_READY_PROJECT},
    {ID_NEW_LIGHT, &E::OnAddLight, STAGE_READY_PROJECT},
    {ID_NEW_OPEN_PATH, &E::OnAddPath, STAGE_READY_PROJECT},
    {ID_NEW_CLOSED_PATH, &E::OnAddPath, STAGE_READY_PROJECT},
    {ID_EDIT_DELETE, &E::OnDelete, STAGE_DELETE},
    {ID_EDIT_CUT, nullptr, STAGE_NEVER},
    {ID_EDIT_COPY, nullptr, STAGE_NEVER},
    {ID_EDIT_PASTE, nullptr, STAGE_NEVER},
    {ID_POSITION_BAR, &E::OnRecordBar, STAGE_READY_PICKS},
    {ID_ALIGNMENT_BAR, &E::OnRecordBar, STAGE_READY_PICKS},
    {ID_SIZE_BAR, &E::OnRecordBar, STAGE_READY_PICKS},
    {ID_TRANSFORMATION, &E::OnTransformation, STAGE_TRANSFORMATION},
    {ID_ATTRIBUTES, &E::OnAttributes, STAGE_ATTRIBUTES},
    {ID_SNAPSHOT, &E::OnSnapshot, STAGE_SNAPSHOT},
    {ID_RENAME, &E::OnRename, STAGE_RENAME},
    {ID_CAMERA_RETRACK, &E::OnCameraRetrack, STAGE_READY_PROJECT},
    {ID_CLONE, &E::OnClone, STAGE_READY_PICKS},
    {ID_RESET_POSITION, &E::OnResetRelative, STAGE_TWO_PICKED},
    {ID_RESET_ALIGNMENT, &E::OnResetRelative, STAGE_TWO_PICKED},
    {ID_PATH_LENGTH, &E::OnPathLength, STAGE_PATH_LENGTH},
    // Path
    {ID_PATH_DELETE_POINT, &E::OnPathDeletePoint, STAGE_PATH_KNOTS},
    {ID_PATH_SPLIT_SEGMENT, &E::OnPathSplitSegment, STAGE_PATH_KNOTS},
    {ID_PATH_SAVE, &E::OnPathSave, STAGE_PATH_SAVE},
    // The frame number's status pane
    {ID_INDICATOR_FRAME, nullptr, STAGE_ALWAYS},
};
// clang-format on

} // namespace

std::span<const StageCommand> stage_command_table()
{
    // The constexpr array has static storage, so the span returned covers every row and stays
    // valid for the whole run of the program.
    return kCommands;
}

const StageCommand* find_stage_command(unsigned id)
{
    // Returns null for an id without a row. CStageEditor::OnCmdMsg takes that as the sign to pass
    // the command on to its base class.
    return find_command_row(stage_command_table(), id);
}

CommandUiState stage_command_ui(const StageCommand& row, const StageRuleState& s)
{
    CommandUiState state;
    // The enabled state comes from the rule alone. For example, ID_PROJECT_SAVE under STAGE_SAVE
    // needs no running tool, Pick Groups mode, at least one actor and a project file name.
    state.enabled = stage_rule_enabled(row.rule, s);
    // The check is 0 or 1 for toggle rows, and -1 for rows whose check is STAGE_NO_CHECK, as
    // stage_check defines it.
    state.check = stage_check(row.check, s);
    return state;
}
