// The Stage editor's keys and mouse: the transform tool's letters and its
// Interactive commands, clicks and drags that pick actors' objects or the
// knots of the edited path, the camera drag that carries the camera object
// in the camera view, and the coordinates under the cursor.
#include "display/pane_canvas.h"
#include "editors/common/lasso_tracker.h"
#include "editors/common/pick_hit.h"
#include "editors/common/pick_ops.h"
#include "editors/common/transform_tool_rules.h"
#include "editors/stage/stage_editor.h"
#include "editors/stage/stage_transform_tool.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/key_input.h"
#include "platform/ui/keys.h"

// --- Keys ------------------------------------------------------------------------------

int CStageEditor::OnKeyDown(int vk, int repeat, int flags)
{
    // The arrow keys go to the base before the tool check, so they keep working while a transform
    // tool runs. This relies on VK_LEFT to VK_DOWN being one contiguous range.
    if (vk >= VK_LEFT && vk <= VK_DOWN)
        return C3DEditor::OnKeyDown(vk, repeat, flags);
    // While a tool runs, every key is swallowed and returns 1, even a key with no command. Smooth
    // and any disabled command are dropped without running.
    if (transformTool) {
        // While the tool runs its keys are its Interactive commands.
        const unsigned id = transform_tool_key_command(vk);
        if (id && id != ID_INTERACTIVE_SMOOTH && IsCommandEnabled(id))
            OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        return 1;
    }
    // Escape is taken even when there is no pending mode to cancel.
    if (vk == VK_ESCAPE) {
        if (HasPendingMode())
            CancelPendingMode();
        return 1;
    }
    if (vk == 'M' || vk == 'R' || vk == 'S') {
        // Shift held at the key press is passed to the tool start.
        StartTransformTool(vk, is_shift_down());
        return 1;
    }
    return 0;
}

void CStageEditor::OnInteractiveCommand(unsigned id)
{
    // A command that arrives while a tool runs does nothing, so a second tool never starts over
    // the first.
    if (transformTool)
        return;
    if (const int letter = move_rotate_scale_letter(id))
        StartTransformTool(letter, is_shift_down());
}

int CStageEditor::BeginTransformTool(const TransformToolStart& start)
{
    auto* tool = new CStageTransformTool(*this);
    // The tool is freed only when Begin fails; on success it is not deleted here.
    if (!tool->Begin(start.mode, start.noDeformations, start.axesOnly, start.local, start.groupMode,
                     start.askUndo)) {
        delete tool;
        return 0;
    }
    return 1;
}

// --- Mouse -----------------------------------------------------------------------------

int CStageEditor::OnLButtonDown(QWidget* window, int fromPane, int flags, int x, int y)
{
    // The base gets the click first, and its answer of 1 ends the handling here.
    if (C3DEditor::OnLButtonDown(window, fromPane, flags, x, y))
        return 1;
    if (!fromPane)
        return 0;
    // A window that is not a pane gives a negative index and so no canvas.
    const int kind = PaneIndexOf(window);
    CPaneCanvas* canvas = kind >= 0 ? Drawing().WidePane(kind) : nullptr;
    if (!canvas)
        return 0;
    // The perspective pane picks only while it shows the wireframe of the
    // plain editing mode.
    if (kind == PANE_PERSPECTIVE && perspMode != PERSP_EDIT)
        return 1;
    PickClick hit;
    hit.proj = &canvas->proj;
    hit.x = x;
    hit.y = y;
    CachePoint rec{};
    // The world point under the click is used both for the coordinate display and for the hit
    // test.
    canvas->ScreenToWorld(&hit.world, &rec, x, y, 1);
    if (coordinatesOn)
        ShowCoordinates(hit.world);
    // Shift counts whether it comes from the message flags or from the current key state; with it,
    // the new picks add to the old ones.
    const bool shift = (flags & MK_SHIFT) || is_shift_down();
    if (pickByBox || pickByLasso) {
        ClearHighlights();
        if (!shift)
            ClearAllPicks(this);
        // The views are redrawn before the drag, so the cleared picks disappear before the
        // rectangle or lasso is drawn.
        RedrawViews(1);
        if (pickByBox) {
            Rect r;
            if (RunBoxTracker(window, x, y, &r))
                PickInRegion(kind, &r, nullptr);
        } else {
            CLassoTracker tracker;
            // The pointer is set only while Track runs and is reset afterwards, because the
            // tracker lives on the stack.
            lassoTracker = &tracker;
            const int closed = tracker.Track(window, x, y);
            lassoTracker = nullptr;
            if (closed)
                PickInRegion(kind, nullptr, &tracker.table);
        }
        RedrawPicks();
        return 1;
    }
    // The picks go before the hit test, which passes over picked objects.
    if (!shift)
        ClearAllPicks(this);
    if (pick_mode == PICK_GROUPS) {
        if (Object* object = FindObjectAtClick(this, hit, false))
            PickObject(this, object, true);
    } else if (pick_mode == PICK_EDIT_PATH) {
        // FindKnotAtClick counts knots from 1 and returns 0 for a miss, so a miss becomes -1 and
        // fails the range check.
        const int knot = FindKnotAtClick(this, hit) - 1;
        if (knot >= 0 && knot < path.knot_count)
            PickKnot(this, knot);
    }
    // The picks are redrawn even when nothing was hit, because the earlier clear may have removed
    // some.
    RedrawPicks();
    return 1;
}

int CStageEditor::OnLButtonDblClk(QWidget* window, int fromPane, int flags, int x, int y)
{
    // A double click is two single clicks.
    return OnLButtonDown(window, fromPane, flags, x, y);
}

int CStageEditor::OnMouseMove(QWidget* window, int fromPane, int flags, int x, int y)
{
    if (C3DEditor::OnMouseMove(window, fromPane, flags, x, y))
        return 1;
    // Without a pane or coordinate display, a move is left unhandled.
    if (!fromPane || !coordinatesOn)
        return 0;
    const int kind = PaneIndexOf(window);
    CPaneCanvas* canvas = kind >= 0 ? Drawing().WidePane(kind) : nullptr;
    if (!canvas)
        return 0;
    Vector world;
    CachePoint rec{};
    canvas->ScreenToWorld(&world, &rec, x, y, 1);
    ShowCoordinates(world);
    return 1;
}

int CStageEditor::RunDragTracker(QWidget* pane, int x, int y)
{
    // A drag starts only with a positive adjust mode and no drag already running; the pointer is
    // cleared once StartDrag returns.
    if (perspAdjustMode <= 0 || dragTracker)
        return 0;
    CStageDragTracker tracker(*this);
    dragTracker = &tracker;
    const int result = tracker.StartDrag(this, pane, x, y, perspAdjustMode);
    dragTracker = nullptr;
    return result;
}

// --- Box and lasso picks ----------------------------------------------------------------

int CStageEditor::HighlightObject(Object* object)
{
    // An object without an actor is not highlighted, and its 0 keeps it out of the count.
    if (!object || !object->actor)
        return 0;
    highlight_object(this, object);
    return 1;
}

int CStageEditor::HighlightKnot(int knot)
{
    highlight_knot(this, knot);
    return 1;
}

void CStageEditor::PickInRegion(int paneKind, const Rect* box, const LassoTable* lasso)
{
    CPaneCanvas* canvas = Drawing().WidePane(paneKind);
    if (!canvas || (!box && !lasso))
        return;
    int highlighted = 0;
    // The object callback counts only the objects it took, but the knot callback counts every knot
    // it is given.
    auto onObject = [this, &highlighted](Object* o) {
        const int taken = HighlightObject(o);
        highlighted += taken;
        return taken;
    };
    auto onKnot = [this, &highlighted](int i) {
        ++highlighted;
        return HighlightKnot(i);
    };
    if (box)
        PickInBox(this, *box, canvas->proj, onObject, onKnot);
    else
        PickInLasso(this, *lasso, canvas->proj, onObject, onKnot);
    // When the region caught nothing, the picks stay as they were.
    if (!highlighted)
        return;
    if (pick_mode == PICK_EDIT_PATH) {
        PickHighlightedKnots(this, true);
    } else {
        PickHighlightedObjects(this, true);
        // The highlight flags are cleared here so that each newly picked object is drawn once in
        // its picked state.
        for (Object* o = first_object(&objectList); o; o = next_object(o, &objectList)) {
            if (!(o->flags & OBJ_HIGHLIGHTED))
                continue;
            o->flags &= uint16_t(~OBJ_HIGHLIGHTED);
            if (o->flags & OBJ_PICKED)
                DrawObject(o);
        }
    }
    ClearHighlights();
}
