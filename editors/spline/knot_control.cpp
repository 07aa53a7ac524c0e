// Knot Control: a knot taken under control is dragged with its next knot
// and the handles of both in a working copy, written back to the knots when
// the control ends.
#include "editors/spline/knot_mode_support.h"
#include "editors/spline/knot_modes.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr int SCHEME_KNOTS = 16;
constexpr int SCHEME_RUBBER_BAND = 12;
// Handles of no length are grabbed at their tip this far out.
constexpr double kTipDistance = 8.0;

// set_marks clears these bits of a mark before it adds ELEMENT_VIEWS.
constexpr uint8_t kMarkBits = 0x1f;

// Handle items: the slot of their knot and whether it is the outgoing one.
struct HandleItem {
    // One of the KnotControlItem handle values.
    int item;
    // Index into KnotControlState::copy: 0 previous, 1 controlled, 2 next, 3 following.
    int slot;
    // True selects axes.Z and KNOT_SIDE_Z, false selects axes.X and KNOT_SIDE_X.
    bool outgoing;
};
constexpr HandleItem kHandles[] = {
    {CONTROL_PREVIOUS_OUT, 0, true}, {CONTROL_KNOT_IN, 1, false}, {CONTROL_KNOT_OUT, 1, true},
    {CONTROL_NEXT_IN, 2, false},     {CONTROL_NEXT_OUT, 2, true}, {CONTROL_FOLLOWING_IN, 3, false},
};
// The knots in the order a press tries them.
constexpr int kKnotOrder[] = {CONTROL_KNOT, CONTROL_NEXT, CONTROL_PREVIOUS, CONTROL_FOLLOWING};

// Returns null for knot items and CONTROL_NONE, and callers use that to tell knots from handles.
const HandleItem* handle_item(int item)
{
    for (const HandleItem& h : kHandles)
        if (h.item == item)
            return &h;
    return nullptr;
}

Vector& handle_dir(Knot& k, bool outgoing)
{
    return outgoing ? k.frame.axes.Z : k.frame.axes.X;
}
float& handle_length(Knot& k, bool outgoing)
{
    return k.lengths[outgoing ? KNOT_SIDE_Z : KNOT_SIDE_X];
}

// Bit n of s.shown belongs to item n, the same numbering take_control uses when it sets the bits.
bool shown(const KnotControlState& s, int item)
{
    return (s.shown >> item) & 1;
}

// Shows or hides a knot of the working copy in the ordinary drawing, with
// the segment that leaves it when that one is the copy's too.
void set_marks(CPickContext& ctx, int k, bool segment, bool visible)
{
    PathEditArrays& path = ctx.path;
    // NO_KNOT and out-of-range indices are ignored, so callers can pass every slot unchecked.
    if (k == NO_KNOT || k >= path.knot_count || !path.knot_marks)
        return;
    for (uint8_t* marks : {path.knot_marks, path.segment_marks}) {
        if (marks == path.segment_marks && !segment)
            continue;
        marks[k] &= uint8_t(~kMarkBits);
        if (visible)
            marks[k] |= ELEMENT_VIEWS;
    }
}

void take_control(CKnotModeHost& host, KnotControlState& s, int k)
{
    CPickContext& ctx = host.KnotContext();
    // Without an undo copy no control is taken and the state is left as it was.
    if (!ctx.AskUndoMemory())
        return;
    ctx.SetDrawScheme(SCHEME_KNOTS);
    Knot* knots = mode_knots(ctx);
    const int n = mode_knot_count(ctx);
    // The slots are previous, controlled, next and following, with negatives for none. Self-links
    // are dropped. On a closed chain of knots 4 and 5 with k = 4, prev = 5, next = 5, and
    // following = 4 equals k, so slot 3 becomes -1 while 5 fills slots 0 and 2.
    int slot[4] = {knot_prev(&knots[k], n), k, knot_next(&knots[k], n), -1};
    if (slot[2] == k)
        slot[2] = -1;
    if (slot[2] >= 0)
        slot[3] = knot_next(&knots[slot[2]], n);
    if (slot[0] == k)
        slot[0] = -1;
    if (slot[3] == k || slot[3] == slot[2])
        slot[3] = -1;
    // Clearing the state first makes every absent slot NO_KNOT and hides every item.
    knot_control_reset(&s);
    for (int i = 0; i < 4; ++i) {
        if (slot[i] < 0)
            continue;
        s.knots[i] = uint16_t(slot[i]);
        s.copy[i] = knots[slot[i]];
        s.shown |= uint16_t(1u << i);
    }
    // Handle items appear only where a segment exists. NEXT_OUT depends on the next knot's own
    // link, even when slot 3 was dropped.
    if (slot[0] >= 0)
        s.shown |= (1u << CONTROL_PREVIOUS_OUT) | (1u << CONTROL_KNOT_IN);
    if (slot[2] >= 0)
        s.shown |= (1u << CONTROL_KNOT_OUT) | (1u << CONTROL_NEXT_IN);
    if (slot[2] >= 0 && knot_next(&knots[slot[2]], n) >= 0)
        s.shown |= 1u << CONTROL_NEXT_OUT;
    if (slot[3] >= 0)
        s.shown |= 1u << CONTROL_FOLLOWING_IN;
    // The knots and their segments leave the ordinary drawing meanwhile.
    for (int i = 0; i < 4; ++i)
        set_marks(ctx, s.knots[i], i < 3, false);
    // The hidden knots are no longer reported as picked while the copy is worked on.
    ctx.path.picked_knot_count = ctx.path.picked_segment_count = 0;
    ctx.SetDrawScheme(SCHEME_RUBBER_BAND);
    host.ShowWorkingDrawing(true);
}

// Ends the control: the working copy is written back.
void release_control(CKnotModeHost& host, KnotControlState& s)
{
    // Releasing with nothing controlled does nothing, so KNOT_LEAVE and presses can call it
    // freely.
    if (!knot_control_active(s))
        return;
    CPickContext& ctx = host.KnotContext();
    Knot* knots = mode_knots(ctx);
    const int n = mode_knot_count(ctx);
    if (knots) {
        // Only slots 1 and 2 are written back, because drag moves nothing in slots 0 and 3.
        for (int slot = 1; slot <= 2; ++slot) {
            const int k = s.knots[slot];
            if (k == NO_KNOT || k >= n)
                continue;
            Knot& knot = knots[k];
            const Knot& copy = s.copy[slot];
            knot.frame.origin = copy.frame.origin;
            // Only the discontinuity bit comes from the copy, and the knot's other flags stay.
            knot.flags =
                uint16_t((knot.flags & ~KNOT_DISCONTINUOUS) | (copy.flags & KNOT_DISCONTINUOUS));
            // A handle is copied only on a side with a link, so the handle at a free end of a
            // chain stays unchanged.
            if (knot_prev(&knot, n) >= 0) {
                knot.frame.axes.X = copy.frame.axes.X;
                knot.lengths[KNOT_SIDE_X] = copy.lengths[KNOT_SIDE_X];
            }
            if (knot_next(&knot, n) >= 0) {
                knot.frame.axes.Z = copy.frame.axes.Z;
                knot.lengths[KNOT_SIDE_Z] = copy.lengths[KNOT_SIDE_Z];
            }
        }
        // The segments leaving the previous, controlled and next knots are the ones whose ends or
        // handles may have moved, so each is measured again.
        for (int slot = 0; slot <= 2; ++slot) {
            const int k = s.knots[slot];
            if (k == NO_KNOT || k >= n)
                continue;
            if (const int next = knot_next(&knots[k], n); next >= 0)
                measure_spline_segment(&knots[k], &knots[next]);
        }
    }
    // All four knots were hidden by take_control, the following knot included, so each is
    // refreshed and shown again.
    for (int slot = 0; slot < 4; ++slot) {
        const int k = s.knots[slot];
        if (k == NO_KNOT)
            continue;
        refresh_knot_record(ctx, k);
        set_marks(ctx, k, slot < 3, true);
    }
    ctx.path.picked_knot_count = ctx.path.picked_segment_count = 0;
    for (int slot = 0; slot < 4; ++slot)
        if (s.knots[slot] != NO_KNOT) {
            ctx.DrawKnotSegment(s.knots[slot]);
            ctx.DrawKnot(s.knots[slot]);
        }
    // The reset comes after the drawing, because the drawing still reads s.knots.
    knot_control_reset(&s);
    host.ShowWorkingDrawing(false);
    host.OutlineChanged();
}

int hit_item(CKnotModeHost& host, const KnotControlState& s, const Vector& point)
{
    // The reach is a box, X across and Z up, not a circle.
    double reachX = 0, reachZ = 0;
    host.PickReach(&reachX, &reachZ);
    auto near = [&](int item) {
        const Vector at = knot_control_item_point(s, item);
        return std::fabs(double(at.x) - point.x) <= reachX &&
               std::fabs(double(at.z) - point.z) <= reachZ;
    };
    // Handles are tried before knots, so a handle end that lies on its knot wins. The first item
    // within reach is returned, not the nearest.
    for (const HandleItem& h : kHandles)
        if (shown(s, h.item) && near(h.item))
            return h.item;
    // Knots are tried in kKnotOrder, so the controlled knot beats its neighbours where they
    // overlap.
    for (int item : kKnotOrder)
        if (shown(s, item) && near(item))
            return item;
    return CONTROL_NONE;
}

void drag(KnotControlState& s, const Vector& point)
{
    Vector delta;
    vsub(&delta, &point, &s.lastPoint);
    // Dropping y keeps every move in the X-Z plane of the front pane.
    delta.y = 0.0f;
    // Each move adds only the change since the last event, so the moves add up over the drag.
    s.lastPoint = point;
    // Moving a knot moves its origin alone, and its handle ends follow because they are measured
    // from the origin.
    if (s.drag == CONTROL_KNOT || s.drag == CONTROL_NEXT) {
        Vector& at = s.copy[s.drag == CONTROL_KNOT ? 1 : 2].frame.origin;
        vadd(&at, &at, &delta);
        return;
    }
    const HandleItem* h = handle_item(s.drag);
    // Handles of the previous and following knots can be grabbed but do not move.
    if (!h || h->slot == 0 || h->slot == 3)
        return; // shown, not moved
    Knot& k = s.copy[h->slot];
    // The handle end moves by delta, and direction and length are taken again from the origin.
    // With the origin at 0, direction (1,0,0) and length 10, a delta of (0,0,5) gives an end of
    // (10,0,5), a length of about 11.18 and a direction of about (0.894,0,0.447).
    Vector end = knot_control_item_point(s, s.drag), v;
    vadd(&end, &end, &delta);
    vsub(&v, &end, &k.frame.origin);
    Vector dir;
    const double length = planar_unit(v, &dir);
    // An end dragged onto the origin is ignored, which keeps the old direction.
    if (length == 0.0)
        return;
    handle_dir(k, h->outgoing) = dir;
    handle_length(k, h->outgoing) = float(length);
    // A smooth knot turns its other handle with it.
    if (!(k.flags & KNOT_DISCONTINUOUS))
        vneg(&handle_dir(k, !h->outgoing), &dir);
}

} // namespace

bool knot_control_active(const KnotControlState& s)
{
    // Control is active exactly when slot 1, the controlled knot, holds a knot.
    return s.knots[CONTROL_KNOT] != NO_KNOT;
}

void knot_control_reset(KnotControlState* s)
{
    *s = KnotControlState{};
}

Vector knot_control_item_point(const KnotControlState& s, int item)
{
    // Knot items 0 to 3 index the copy directly.
    if (item >= CONTROL_PREVIOUS && item <= CONTROL_FOLLOWING)
        return s.copy[item].frame.origin;
    const HandleItem* h = handle_item(item);
    // An unknown item yields the zero vector.
    if (!h)
        return Vector{0, 0, 0};
    // The knot is copied because handle_dir and handle_length need non-const references and s is
    // const.
    Knot k = s.copy[h->slot];
    const double length = handle_length(k, h->outgoing);
    Vector at;
    // A zero-length handle is placed kTipDistance out, so dragging it first makes its length about
    // 8 plus the move.
    vaddscaled(&at, &k.frame.origin, length > 0.0 ? length : kTipDistance,
               &handle_dir(k, h->outgoing));
    return at;
}

void knot_control_event(CKnotModeHost& host, KnotControlState& s, int knot, int event,
                        const Vector& point)
{
    CPickContext& ctx = host.KnotContext();
    switch (event) {
    case KNOT_PRESS: {
        // A first press takes control of the knot under the cursor, if there is one.
        if (!knot_control_active(s)) {
            if (valid_knot(ctx, knot))
                take_control(host, s, knot);
            return;
        }
        // A press on a shown item starts a drag, and lastPoint is set so the first move has no
        // jump.
        const int item = hit_item(host, s, point);
        if (item != CONTROL_NONE) {
            s.drag = item;
            s.lastPoint = point;
            return;
        }
        // A press anywhere else ends the control and may take the knot under the cursor instead.
        release_control(host, s);
        if (valid_knot(ctx, knot))
            take_control(host, s, knot);
        return;
    }
    case KNOT_MOVE:
        if (s.drag == CONTROL_NONE)
            return;
        drag(s, point);
        host.WorkingDrawingMoved();
        return;
    case KNOT_RELEASE:
        // Ending a drag keeps the edits in the copy only, and the knots change only when
        // release_control runs.
        if (s.drag != CONTROL_NONE) {
            s.drag = CONTROL_NONE;
            host.WorkingDrawingMoved();
        }
        return;
    case KNOT_LEAVE:
        release_control(host, s);
        return;
    // The change goes to both the real knot and the copy, because the write-back copies the flag
    // from the copy. The handles of the real knot are overwritten from the copy on its linked
    // sides.
    case KNOT_MAKE_CONTINUOUS:
    case KNOT_MAKE_DISCONTINUOUS: {
        if (!knot_control_active(s) || !valid_knot(ctx, s.knots[CONTROL_KNOT]))
            return;
        const int k = s.knots[CONTROL_KNOT];
        Knot& knot = mode_knots(ctx)[k];
        if (event == KNOT_MAKE_CONTINUOUS) {
            make_knot_continuous(&knot);
            make_knot_continuous(&s.copy[CONTROL_KNOT]);
        } else {
            knot.flags |= KNOT_DISCONTINUOUS;
            s.copy[CONTROL_KNOT].flags |= KNOT_DISCONTINUOUS;
        }
        refresh_knot_record(ctx, k);
        host.WorkingDrawingMoved();
        host.OutlineChanged();
        return;
    }
    default:
        // KNOT_CANCEL, KNOT_FINISH and any other event are ignored.
        return; // Enter, Space and Esc do nothing here
    }
}
