// The handlers of the Detail editor's own commands whose workers the editor
// base or the path routines provide, and the Interactive toolbar.
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_command_table.h"
#include "editors/detail/detail_editor.h"
#include "geometry/path/path_objects.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/key_input.h"

namespace {

// The nine operations of the Interactive toolbar and the key letter each
// starts the transform tool with.
struct InteractiveOperation {
    unsigned id;
    int letter;
};

constexpr InteractiveOperation kOperations[] = {
    {ID_INTERACTIVE_BEND, 'B'},   {ID_INTERACTIVE_MOVE, 'M'},  {ID_INTERACTIVE_PINCH, 'C'},
    {ID_INTERACTIVE_ROTATE, 'R'}, {ID_INTERACTIVE_SCALE, 'S'}, {ID_INTERACTIVE_TAPER, 'P'},
    {ID_INTERACTIVE_TWIST, 'T'},  {ID_INTERACTIVE_SHEAR, 'H'}, {ID_INTERACTIVE_STRETCH, 'E'},
};

int operation_letter(unsigned id)
{
    for (const InteractiveOperation& op : kOperations)
        if (op.id == id)
            return op.letter;
    return 0;
}

} // namespace

void CDetailEditor::OnUndo()
{
    StopSolidView();
    if (!RestoreUndo()) {
        RestartSolidView();
        return;
    }
    SetDrawScheme(drawing.drawScheme);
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
}

void CDetailEditor::OnPickAll()
{
    ClearHighlights();
    PickAll(this);
    RedrawViews(1);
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
    if (int letter = operation_letter(id))
        StartTransformTool(letter, is_shift_down());
}

void CDetailEditor::OnUpdateInteractive(CCmdUI& ui)
{
    ui.Enable(interactive_enabled(ui.id, RuleState()));
    ui.SetCheck(0);
}
