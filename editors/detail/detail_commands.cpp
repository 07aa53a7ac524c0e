// The handlers of the Detail editor's own commands whose workers the editor
// base or the path routines provide, and the Interactive toolbar.
#include "editors/common/pick_ops.h"
#include "editors/common/transform_tool_rules.h"
#include "editors/detail/detail_command_table.h"
#include "editors/detail/detail_editor.h"
#include "geometry/path/path_objects.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/key_input.h"

void CDetailEditor::OnUndo()
{
    StopSolidView();
    if (!RestoreUndo()) {
        RestartSolidView();
        return;
    }
    // The copy may hold another pick mode than the one just left (a command
    // saved it among the objects, the user then went to a point mode): the
    // scene takes the colours of the mode it comes back in.
    SetDrawScheme(detail_scheme_of_mode(pick_mode));
    RedrawScene(1, 1);
}

void CDetailEditor::OnTransformation()
{
    C3DEditor::OnCmdMsg(ID_TRANSFORMATION, CN_COMMAND, nullptr, nullptr);
}

void CDetailEditor::OnMakePath()
{
    make_path_from_axes(this, RunningCommand() == ID_MAKE_CLOSED_PATH);
    RestartSolidView();
}

void CDetailEditor::OnPickModeCommand()
{
    SetPickMode(detail_mode_of_command(RunningCommand()));
}

void CDetailEditor::OnMagnetismOnOff()
{
    magnetismOn = !magnetismOn;
}

void CDetailEditor::OnSnapToGrid()
{
    if (!AskUndoMemory())
        return;
    SnapPickedPoints(this);
    // Erasing the moved lines also erased what lay under them.
    RedrawPicks();
}

void CDetailEditor::OnPickAll()
{
    ClearHighlights();
    PickAll(this);
    RedrawPicks();
}

void CDetailEditor::OnGroupingCommand()
{
    OnEditCommand(RunningCommand());
}

void CDetailEditor::OnConstrain()
{
    constrain = !constrain;
}

// --- The Interactive toolbar -----------------------------------------------------------

void CDetailEditor::OnInteractiveCommand(unsigned id)
{
    if (transformTool)
        return;
    if (int letter = interactive_operation_letter(id))
        StartTransformTool(letter, is_shift_down());
}

void CDetailEditor::OnUpdateInteractive(CCmdUI& ui)
{
    ui.Enable(interactive_enabled(ui.id, RuleState()));
    ui.SetCheck(0);
}
