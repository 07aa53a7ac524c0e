// The Spline editor's mouse and keys: picks by click, box or lasso in the
// object modes and Pick Knots, the front-pane events of Add Knots and Knot
// Control, and the keys of the transform tool and the knot modes.
#include "editors/common/editor_host.h"
#include "editors/common/lasso_tracker.h"
#include "editors/common/pick_hit.h"
#include "editors/common/pick_ops.h"
#include "editors/common/transform_tool.h"
#include "editors/spline/spline_editor.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/key_input.h"
#include "platform/ui/keys.h"

namespace {

// Add Knots and Knot Control take raw front-pane presses, releases and moves instead of picks.
bool knot_input_mode(int mode)
{
    return mode == PICK_ADD_KNOT || mode == PICK_KNOT_CONTROL;
}

} // namespace

void CSplineEditor::KnotModeEvent(int event, int knot, const Vector& world)
{
    // Knots move in X and Z only: the depth of the front view is the
    // edited object's.
    Vector point = world;
    // Without a current object, the depth from the pane is kept as it is.
    if (current_object)
        point.y = current_object->frame.origin.y;
    if (pick_mode == PICK_ADD_KNOT)
        add_knots_event(*this, addKnots, knot, event, point);
    else if (pick_mode == PICK_KNOT_CONTROL)
        knot_control_event(*this, knotControl, knot, event, point);
}

int CSplineEditor::OnLButtonDown(QWidget* window, int fromPane, int flags, int x, int y)
{
    // When the base handles the press and returns 1, the click ends here.
    if (C3DEditor::OnLButtonDown(window, fromPane, flags, x, y))
        return 1;
    if (!fromPane)
        return 0;
    const int kind = PaneIndexOf(window);
    CPaneCanvas* canvas = kind >= 0 ? Drawing().WidePane(kind) : nullptr;
    if (!canvas)
        return 0;
    // Clicks in a solid or shaded perspective are swallowed without picking.
    if (kind == PANE_PERSPECTIVE && perspMode >= PERSP_SOLID)
        return 1;
    Vector world;
    PaneWorldPoint(window, x, y, &world);
    if (coordinatesOn)
        ShowCoordinates(world);
    PickClick hit;
    hit.proj = &canvas->proj;
    hit.x = x;
    hit.y = y;
    hit.world = world;
    if (knot_input_mode(pick_mode)) {
        // The knot modes listen only to the front pane; clicks in other panes are consumed.
        if (kind != PANE_FRONT)
            return 1;
        // The finder's result is one-based, with 0 for a miss. Subtracting one gives the knot
        // index, and a miss (-1) is passed on as NO_KNOT.
        const int knot = FindKnotAtClick(this, hit) - 1;
        KnotModeEvent(KNOT_PRESS, knot >= 0 ? knot : NO_KNOT, world);
        RedrawViews(1);
        return 1;
    }
    // Shift, from the message flags or the live key state, extends the current pick instead of
    // replacing it.
    const bool shift = (flags & MK_SHIFT) || is_shift_down();
    if (pickByBox || pickByLasso) {
        PickInRegion(window, kind, x, y, shift);
        return 1;
    }
    if (!shift)
        ClearAllPicks(this);
    if (pick_mode == PICK_GROUPS || pick_mode == PICK_OBJECT) {
        if (Object* o = FindObjectAtClick(this, hit, false))
            PickObject(this, o, true);
    } else if (pick_mode == PICK_EDIT_PATH) {
        const int knot = FindKnotAtClick(this, hit) - 1;
        if (knot >= 0)
            PickKnot(this, knot);
    }
    RedrawScene(1, 0);
    RedrawViews(1);
    return 1;
}

void CSplineEditor::PickInRegion(QWidget* window, int kind, int x, int y, bool shift)
{
    // Highlights are cleared, and without Shift the picks too, and the scene is redrawn before
    // tracking, so the drag starts over a fresh view.
    ClearHighlights();
    if (!shift)
        ClearAllPicks(this);
    RedrawScene(1, 0);
    RedrawViews(1);
    CPaneCanvas* canvas = Drawing().WidePane(kind);
    Rect box;
    bool boxDone = false;
    CLassoTracker lasso;
    bool lassoDone = false;
    if (pickByBox) {
        boxDone = RunBoxTracker(window, x, y, &box) != 0;
    } else {
        // lassoTracker points at the local lasso only while it tracks and is reset before the
        // lasso goes out of scope.
        lassoTracker = &lasso;
        lassoDone = lasso.Track(window, x, y) != 0;
        lassoTracker = nullptr;
    }
    if (!canvas || (!boxDone && !lassoDone))
        return;
    auto onObject = [this](Object* o) { return HighlightObject(o); };
    // Knot hits are highlighted only in Pick Knots; in other modes they return 1 without
    // highlighting.
    auto onKnot = [this](int k) { return pick_mode == PICK_EDIT_PATH ? HighlightKnot(k) : 1; };
    if (boxDone)
        PickInBox(this, box, canvas->proj, onObject, onKnot);
    else
        PickInLasso(this, lasso.table, canvas->proj, onObject, onKnot);
    // Region hits are only highlighted at first, then the highlighted ones are picked; objects
    // lose their highlight flag afterwards.
    if (pick_mode == PICK_GROUPS || pick_mode == PICK_OBJECT) {
        PickHighlightedObjects(this, true);
        for (Object* o = first_object(&objectList); o; o = next_object(o, &objectList))
            o->flags &= uint16_t(~OBJ_HIGHLIGHTED);
    } else if (pick_mode == PICK_EDIT_PATH) {
        PickHighlightedKnots(this, true);
    }
    ClearHighlights();
    RedrawScene(1, 0);
    RedrawViews(1);
}

int CSplineEditor::OnLButtonDblClk(QWidget* window, int fromPane, int flags, int x, int y)
{
    // A double click is two single clicks.
    return OnLButtonDown(window, fromPane, flags, x, y);
}

int CSplineEditor::OnLButtonUp(QWidget* window, int fromPane, int flags, int x, int y)
{
    if (C3DEditor::OnLButtonUp(window, fromPane, flags, x, y))
        return 1;
    if (!fromPane || !knot_input_mode(pick_mode))
        return 0;
    Vector world;
    // Releases outside the front pane are consumed without an event; a release carries no knot.
    if (PaneWorldPoint(window, x, y, &world) != PANE_FRONT)
        return 1;
    KnotModeEvent(KNOT_RELEASE, NO_KNOT, world);
    return 1;
}

int CSplineEditor::OnMouseMove(QWidget* window, int fromPane, int flags, int x, int y)
{
    if (C3DEditor::OnMouseMove(window, fromPane, flags, x, y))
        return 1;
    if (!fromPane)
        return 0;
    Vector world;
    const int kind = PaneWorldPoint(window, x, y, &world);
    if (kind < 0)
        return 0;
    if (coordinatesOn)
        ShowCoordinates(world);
    if (!knot_input_mode(pick_mode) || kind != PANE_FRONT)
        return 1;
    // A move to the same X and Z as the mode's last point is dropped. Y is not compared, since
    // knots move in X and Z only.
    const Vector& last = pick_mode == PICK_ADD_KNOT ? addKnots.lastPoint : knotControl.lastPoint;
    if (world.x == last.x && world.z == last.z)
        return 1;
    KnotModeEvent(KNOT_MOVE, NO_KNOT, world);
    return 1;
}

int CSplineEditor::OnKeyDown(int vk, int repeat, int flags)
{
    // Arrow keys always go to the base, even while the transform tool runs.
    if (vk >= VK_LEFT && vk <= VK_DOWN)
        return C3DEditor::OnKeyDown(vk, repeat, flags);
    // While the transform tool runs every key is taken; those of its
    // commands run when enabled.
    if (transformTool) {
        transformTool->OnKey(vk);
        return 1;
    }
    // Escape cancels a pending mode before the knot modes can see it.
    if (vk == VK_ESCAPE && HasPendingMode()) {
        CancelPendingMode();
        return 1;
    }
    if (pick_mode == PICK_GROUPS || pick_mode == PICK_OBJECT || pick_mode == PICK_EDIT_PATH) {
        // M, R and S start the transform tool in the object modes and Pick Knots; any other key
        // returns 0 there.
        if (vk == 'M' || vk == 'R' || vk == 'S')
            return StartTransformTool(vk, is_shift_down());
        return 0;
    }
    if (knot_input_mode(pick_mode)) {
        // Return and Space finish the knot mode's work and Escape cancels it. Both use the mode's
        // last point, since keys carry no position.
        if (vk == VK_RETURN || vk == VK_SPACE || vk == VK_ESCAPE) {
            KnotModeEvent(vk == VK_ESCAPE ? KNOT_CANCEL : KNOT_FINISH, NO_KNOT,
                          pick_mode == PICK_ADD_KNOT ? addKnots.lastPoint : knotControl.lastPoint);
            RedrawViews(1);
            return 1;
        }
    }
    return 0;
}
