// The Spline editor's identity in the frame, its life there, its command
// routing, its idle step and highlights.
#include "editors/spline/spline_editor.h"

#include "editors/common/editor_activation.h"
#include "editors/common/editor_host.h"
#include "editors/common/editor_ids.h"
#include "editors/common/pick_hit.h"
#include "editors/common/pick_ops.h"
#include "editors/common/transform_tool_rules.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/key_input.h"

namespace {

// Status bar panes in order; the four text panes are listed again on their own in kTextPanes.
constexpr unsigned kIndicators[] = {0,
                                    ID_INDICATOR_TEXT_1,
                                    ID_INDICATOR_TEXT_2,
                                    ID_INDICATOR_TEXT_3,
                                    ID_INDICATOR_TEXT_4,
                                    ID_INDICATOR_PICK,
                                    ID_INDICATOR_MULTI,
                                    ID_INDICATOR_NUM};
constexpr unsigned kTextPanes[] = {ID_INDICATOR_TEXT_1, ID_INDICATOR_TEXT_2, ID_INDICATOR_TEXT_3,
                                   ID_INDICATOR_TEXT_4};

// Bundles editor kind, menu, title, command id and panes into the identity handed to the C3DEditor
// constructor.
constexpr EditorIdentity kIdentity = editor_identity(
    EDITOR_SPLINE, IDR_SPLINE_MENU, IDS_SPLINE_TITLE, ID_SPLINE_EDITOR, kIndicators, kTextPanes);

} // namespace

// Registers a class name with a factory, so the frame creates the editor through
// create_editor<CSplineEditor>.
const EditorClass CSplineEditor::classCSplineEditor = {"CSplineEditor",
                                                       create_editor<CSplineEditor>};

CSplineEditor::CSplineEditor() : C3DEditor(kIdentity)
{
    // Both knot-mode states start reset, so the first Add Knots or Knot Control event finds no
    // leftover work.
    add_knots_reset(&addKnots);
    knot_control_reset(&knotControl);
}

CSplineEditor::~CSplineEditor() = default;

int CSplineEditor::CanClose()
{
    // Only a non-empty object list raises the quit question; declining returns 0 before the base
    // is asked.
    if (!list_is_empty(&objectList) && !ask_quit_editor("Spline Editor"))
        return 0;
    return C3DEditor::CanClose();
}

void CSplineEditor::Deactivate()
{
    // Knot Control gets a leave event with no knot while its mode is still current, before the
    // rest of deactivation runs.
    if (pick_mode == PICK_KNOT_CONTROL)
        knot_control_event(*this, knotControl, NO_KNOT, KNOT_LEAVE, Vector{0, 0, 0});
    add_knots_reset(&addKnots);
    // With the flag cleared, OnIdle no longer draws the rubber band or working copy.
    workingDrawing = 0;
    C3DEditor::Deactivate();
}

int CSplineEditor::OnIdle(long count)
{
    // The scene is drawn with the working drawing: the redraw the drawing
    // needs joins the one the step asked for, so the scene is drawn once.
    if (workingDrawing && redrawNeeded && !pendingFlush) {
        // A pending redraw is used up before the base idle step, so the picks are redrawn once
        // together with it. With a flush pending, it is left for the branch below.
        redrawNeeded = 0;
        mouseMoved = 0;
        RedrawPicks();
    }
    // When the base step did work it returns 1, and the working drawing waits for a later idle
    // call.
    if (C3DEditor::OnIdle(count))
        return 1;
    if (!workingDrawing)
        return 0;
    mouseMoved = 0;
    if (!redrawNeeded)
        return 0;
    // The flush only repaints the views; redrawNeeded stays set, so a later idle call redraws the
    // scene.
    if (pendingFlush) {
        pendingFlush = 0;
        RedrawViews(1);
        return 1;
    }
    redrawNeeded = 0;
    RedrawScene(1, 0);
    RedrawViews(1);
    return 1;
}

// --- Commands ----------------------------------------------------------------------

SplineRuleState CSplineEditor::RuleState()
{
    SplineRuleState s;
    s.pickMode = pick_mode;
    // The lists are referenced, not copied, so the snapshot reflects the editor as it stands when
    // the rules read it.
    s.toolRunning = transformTool != nullptr;
    s.undoAvailable = undo.available;
    s.objects = &objectList;
    s.picked = &picked_objects;
    s.pickedCount = picked_count;
    s.current = current_object;
    s.pickedKnots = path.picked_knot_count;
    s.controlledKnot = knot_control_active(knotControl) ? 1 : 0;
    return s;
}

bool CSplineEditor::OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info)
{
    const SplineCommand* row = find_spline_command(id);
    // The lambdas dereference row, so they may only run for an id that has a row in the table.
    return route_table_command<C3DEditor>(
        *this, id, code, extra, info, row, [&] { return spline_command_ui(*row, RuleState()); },
        [&] { run_table_row(*this, *row, runningCommand_); });
}

void CSplineEditor::OnInteractiveCommand(unsigned id)
{
    // No new tool starts while one runs. An id that maps to no move, rotate or scale letter (0) is
    // ignored.
    if (transformTool)
        return;
    if (int letter = move_rotate_scale_letter(id))
        StartTransformTool(letter, is_shift_down());
}

void CSplineEditor::OnUpdateInteractive(CCmdUI& ui)
{
    const SplineRuleState s = RuleState();
    // Transform commands need picked objects in Groups or Object mode, or picked knots in Pick
    // Knots; Add Knots and Knot Control leave them disabled.
    const bool objects = (s.pickMode == PICK_GROUPS || s.pickMode == PICK_OBJECT) && s.pickedCount;
    const bool knots = s.pickMode == PICK_EDIT_PATH && s.pickedKnots;
    ui.Enable(move_rotate_scale_letter(ui.id) != 0 && (objects || knots));
    ui.SetCheck(0);
}

// --- Highlights ------------------------------------------------------------------------

int CSplineEditor::HighlightKnot(int knot)
{
    highlight_knot(this, knot);
    return 1;
}

int CSplineEditor::HighlightObject(Object* object)
{
    if (object)
        highlight_object(this, object);
    return 1;
}

// --- The knot modes' host ------------------------------------------------------------

void CSplineEditor::ShowWorkingDrawing(bool on)
{
    if (!on && workingDrawing)
        pendingFlush = 1;
    workingDrawing = on ? 1 : 0;
    // Turning the drawing on asks the next idle step to draw it.
    redrawNeeded = 1;
    // Taken away, the working drawing leaves the scene with the step's
    // redraw.
    if (!on) {
        // Turning the drawing off clears both flags set above and redraws the picks at once, so
        // OnIdle has nothing left to do for it.
        pendingFlush = 0;
        redrawNeeded = 0;
        RedrawPicks();
    }
}

void CSplineEditor::WorkingDrawingMoved()
{
    // Both flags ask the next idle step to redraw; OnIdle resets mouseMoved.
    mouseMoved = 1;
    redrawNeeded = 1;
}

void CSplineEditor::OutlineChanged()
{
    // The object's box and glyphs follow its knots, so that what draws it
    // from its cache (the transform tool's overlay) draws it as it is now.
    if (current_object)
        UpdateObjectCache(current_object);
    // Only the edit perspective is left alone; every other perspective mode rebuilds its solid
    // view.
    if (perspMode != PERSP_EDIT)
        RestartSolidView();
}

void CSplineEditor::PickReach(double* x, double* z)
{
    // The pick reach in world units is PICK_TOLERANCE divided by each axis's view scale, e.g. a
    // scale of 2 gives PICK_TOLERANCE/2. Without a host, or with a non-positive scale, the scale
    // counts as 1.
    double across = 1.0, up = 1.0;
    if (EditorHost* host = Host()) {
        const PaneViewSetup& view = host->ViewSetup();
        across = view.viewScale > 0 ? view.viewScale : 1.0;
        up = view.verticalViewScale > 0 ? view.verticalViewScale : 1.0;
    }
    *x = PICK_TOLERANCE / across;
    *z = PICK_TOLERANCE / up;
}
