// What the Spline editor draws beyond the base: in the knot modes the
// edited outline with its knots, the rubber band of Add Knots and the
// working copy of Knot Control.
#include "editors/spline/spline_editor.h"

#include "geometry/path/knot.h"

#include <functional>

namespace {

CachePoint cache_at(const Vector& at)
{
    CachePoint p{};
    cache_point_set(&p, &at);
    return p;
}

// A spline knot at a position with the given incoming and outgoing
// handles.
Knot working_knot(const Vector& at, const Vector& in, double inLength, const Vector& out,
                  double outLength)
{
    Knot k{};
    k.flags = KNOT_SPLINE;
    k.frame.origin = at;
    k.frame.axes.X = in;
    k.frame.axes.Z = out;
    k.lengths[KNOT_SIDE_X] = float(inLength);
    k.lengths[KNOT_SIDE_Z] = float(outLength);
    return k;
}

void draw_handle(CWireDrawing& d, const Vector& at, const Vector& dir, double length)
{
    if (length <= 0.0)
        return;
    Vector end, tip;
    vaddscaled(&end, &at, length, &dir);
    vaddscaled(&tip, &at, length + KNOT_TIP_DISTANCE, &dir);
    CachePoint from = cache_at(at), to = cache_at(end), far = cache_at(tip);
    d.DrawHandle(&from, &to, &far, MARKER_SECOND_HANDLE);
}

void draw_point(CWireDrawing& d, const Vector& at)
{
    CachePoint p = cache_at(at);
    d.DrawPoint3D(&p);
}

} // namespace

void CSplineEditor::RedrawScene(int withGrid, int restart)
{
    CWireDrawing& d = Drawing();
    // The knot modes draw the current outline as Pick Knots does: segment
    // by segment with the marks of the work arrays.
    if (pick_mode > PICK_EDIT_PATH)
        d.pickMode = PICK_EDIT_PATH;
    // The knots end on top of the scene, and the overlay of a running
    // transform tool (the drawing's after-scene hook) on top of them.
    std::function<void()> afterScene = std::move(d.afterScene);
    d.afterScene = [&] {
        if (pick_mode >= PICK_EDIT_PATH)
            d.DrawPathKnots();
        if (afterScene)
            afterScene();
    };
    d.RedrawScene(withGrid, restart);
    d.afterScene = std::move(afterScene);
    if (workingDrawing)
        DrawSplineObject();
}

void CSplineEditor::FlushWireViews()
{
    C3DEditor::FlushWireViews();
    if (workingDrawing)
        redrawNeeded = 1;
}

void CSplineEditor::DrawSplineObject()
{
    CWireDrawing& d = Drawing();
    const int savedBits = d.viewBits;
    d.viewBits = d.paneMask & 0x0f;
    d.SetEdgeColors(STATE_HIGHLIGHTED);
    if (pick_mode == PICK_ADD_KNOT && addKnots.step != ADD_IDLE) {
        const AddKnotsState& s = addKnots;
        const Vector none{0, 0, 0};
        if (s.step == ADD_PULL_START) {
            d.SetHandleColors(STATE_HIGHLIGHTED);
            draw_handle(d, s.start, s.startDir, s.startLength);
        } else {
            const Knot a = working_knot(s.start, none, 0.0, s.startDir, s.startLength);
            const Knot b = working_knot(s.end, s.endDir, s.endLength, none, 0.0);
            d.DrawPathSegment(&a, &b);
            d.SetHandleColors(STATE_HIGHLIGHTED);
            draw_handle(d, s.start, s.startDir, s.startLength);
            draw_handle(d, s.end, s.endDir, s.endLength);
            d.SetPointColors(STATE_HIGHLIGHTED);
            draw_point(d, s.end);
        }
    } else if (pick_mode == PICK_KNOT_CONTROL && knot_control_active(knotControl)) {
        const KnotControlState& s = knotControl;
        for (int slot = 0; slot < 3; ++slot)
            if (s.knots[slot] != NO_KNOT && s.knots[slot + 1] != NO_KNOT)
                d.DrawPathSegment(&s.copy[slot], &s.copy[slot + 1]);
        d.SetHandleColors(STATE_HIGHLIGHTED);
        for (int item = CONTROL_PREVIOUS_OUT; item <= CONTROL_FOLLOWING_IN; ++item) {
            if (!((s.shown >> item) & 1))
                continue;
            const int slot = item == CONTROL_PREVIOUS_OUT ? 0
                             : item <= CONTROL_KNOT_OUT   ? 1
                             : item <= CONTROL_NEXT_OUT   ? 2
                                                          : 3;
            const Vector& at = s.copy[slot].frame.origin;
            const Vector end = knot_control_item_point(s, item);
            CachePoint from = cache_at(at), to = cache_at(end), far = cache_at(end);
            d.DrawHandle(&from, &to, &far, MARKER_SECOND_HANDLE);
        }
        for (int slot = 0; slot < 4; ++slot) {
            if (s.knots[slot] == NO_KNOT)
                continue;
            d.SetPointColors(slot == CONTROL_KNOT ? STATE_PICKED | STATE_HIGHLIGHTED
                                                  : STATE_HIGHLIGHTED);
            draw_point(d, s.copy[slot].frame.origin);
        }
    }
    d.viewBits = savedBits;
}
