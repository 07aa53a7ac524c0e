// Add Knots: new outlines drawn knot by knot, each segment's inner handles
// solved as it is drawn; chains are extended at either free end and joined
// to other chains.
#include "editors/spline/knot_mode_support.h"
#include "editors/spline/knot_modes.h"

#include "geometry/path/path_commands.h"

#include <vector>

namespace {

// Draw schemes set on leaving: objects for the group and object pick modes, knots for every other
// mode.
constexpr int SCHEME_OBJECTS = 0;
constexpr int SCHEME_KNOTS = 16;

// Hides the rubber band if it is shown, then resets the state while carrying lastPoint across the
// reset.
void end_drawing(CKnotModeHost& host, AddKnotsState& s)
{
    const Vector last = s.lastPoint;
    if (s.rubberBand)
        host.ShowWorkingDrawing(false);
    add_knots_reset(&s);
    s.lastPoint = last;
}

// The far handle looks back at a third of the way along the start handle.
void aim_far_handle(AddKnotsState& s)
{
    // Example: start (0,0), end (3,0) and startDir (0,1) give a chord 3 long, so aim is (0,1) and
    // endDir is the unit of (-3,1). planar_unit's result serves as the length.
    Vector chord;
    vsub(&chord, &s.end, &s.start);
    const double third = planar_unit(chord, &chord) / 3.0;
    Vector aim, back;
    vaddscaled(&aim, &s.start, third, &s.startDir);
    vsub(&back, &aim, &s.end);
    planar_unit(back, &s.endDir);
}

void solve_lengths(AddKnotsState& s)
{
    // Both handles take one shared length from drawn_handle_length.
    s.startLength = s.endLength = drawn_handle_length(s.start, s.startDir, s.end, s.endDir);
}

// The knots of the chain through k, each once.
std::vector<int> chain_of(CPickContext& ctx, int k)
{
    const int n = mode_knot_count(ctx);
    Knot* knots = mode_knots(ctx);
    std::vector<bool> seen(size_t(n), false);
    int first = k;
    // Walks back at most n steps. It stops at a free start or, on a closed loop, just before it
    // would return to k; the step bound also ends a walk around a loop that k is not on.
    for (int steps = 0; steps < n; ++steps) {
        const int p = knot_prev(&knots[first], n);
        if (p < 0 || p == k)
            break;
        first = p;
    }
    std::vector<int> chain;
    // Then walks forward, and the seen marks stop a closed loop after one turn. Example: 3 → 7 → 2
    // with k = 7 gives 3, 7, 2.
    for (int c = first; c >= 0 && !seen[size_t(c)]; c = knot_next(&knots[c], n)) {
        seen[size_t(c)] = true;
        chain.push_back(c);
    }
    return chain;
}

// Turns the chain through k round: the knots' handles, lengths and links
// change sides. False (nothing changed) when the chain holds `keep`.
bool reverse_chain(CPickContext& ctx, int k, int keep)
{
    const std::vector<int> chain = chain_of(ctx, k);
    for (int c : chain)
        if (c == keep)
            return false;
    Knot* knots = mode_knots(ctx);
    for (int c : chain) {
        Knot& knot = knots[c];
        // Handles, side lengths and links swap, and the flag bits follow them: a knot that had a
        // previous knot now has a next one, and the reverse.
        std::swap(knot.frame.axes.X, knot.frame.axes.Z);
        std::swap(knot.lengths[KNOT_SIDE_X], knot.lengths[KNOT_SIDE_Z]);
        std::swap(knot.prev, knot.next);
        const uint16_t hasPrev = knot.flags & KNOT_HAS_PREV, hasNext = knot.flags & KNOT_HAS_NEXT;
        knot.flags = uint16_t((knot.flags & ~KNOT_LINKED) | (hasPrev ? KNOT_HAS_NEXT : 0) |
                              (hasNext ? KNOT_HAS_PREV : 0));
    }
    // Each segment's length now belongs to its other end.
    const int n = mode_knot_count(ctx);
    // Each segment is measured again from its new first knot; the new last knot has no segment and
    // gets zero.
    for (int c : chain)
        if (int next = knot_next(&knots[c], n); next >= 0)
            measure_spline_segment(&knots[c], &knots[next]);
        else
            knots[c].lengths[KNOT_SEGMENT] = 0.0f;
    for (int c : chain)
        refresh_knot_record(ctx, c);
    return true;
}

// Joins the start and the end by the segment drawn.
void link_segment(CKnotModeHost& host, AddKnotsState& s)
{
    CPickContext& ctx = host.KnotContext();
    Knot* knots = mode_knots(ctx);
    Knot& a = knots[s.extending];
    Knot& b = knots[s.target];
    // Side 0 leaves the extending knot's Z handle and enters the target's X handle, so the segment
    // runs from extending to target. Side 1 mirrors this, and its segment runs from target to
    // extending.
    if (s.side == 0) {
        a.frame.axes.Z = s.startDir;
        a.lengths[KNOT_SIDE_Z] = float(s.startLength);
        b.frame.axes.X = s.endDir;
        b.lengths[KNOT_SIDE_X] = float(s.endLength);
        a.next = s.target;
        a.flags |= KNOT_HAS_NEXT;
        b.prev = s.extending;
        b.flags |= KNOT_HAS_PREV;
        measure_spline_segment(&a, &b);
    } else {
        a.frame.axes.X = s.startDir;
        a.lengths[KNOT_SIDE_X] = float(s.startLength);
        b.frame.axes.Z = s.endDir;
        b.lengths[KNOT_SIDE_Z] = float(s.endLength);
        b.next = s.extending;
        b.flags |= KNOT_HAS_NEXT;
        a.prev = s.target;
        a.flags |= KNOT_HAS_PREV;
        measure_spline_segment(&b, &a);
    }
    refresh_knot_record(ctx, s.extending);
    refresh_knot_record(ctx, s.target);
    // A segment is drawn by its first knot, and side decides which knot that is.
    ctx.DrawKnotSegment(s.side == 0 ? s.extending : s.target);
    ctx.DrawKnot(s.extending);
    ctx.DrawKnot(s.target);
    host.OutlineChanged();
}

// A knot at the point; NO_KNOT when it could not be added (told).
int append_knot(CKnotModeHost& host, const Vector& point)
{
    CPickContext& ctx = host.KnotContext();
    if (!path_append_knot(&ctx, &point))
        return NO_KNOT;
    // The object is marked as a path; the new knot has the last index.
    ctx.current_object->type |= TYPE_PATH;
    const int k = mode_knot_count(ctx) - 1;
    ctx.DrawKnot(k);
    host.OutlineChanged();
    return k;
}

void start_press(CKnotModeHost& host, AddKnotsState& s, int knot, const Vector& point)
{
    CPickContext& ctx = host.KnotContext();
    // Nothing starts without a current object and undo memory.
    if (!ctx.current_object || !ctx.AskUndoMemory())
        return;
    const int n = mode_knot_count(ctx);
    int k = knot;
    int neighbour = NO_KNOT;
    int side = 0;
    // An existing knot can be extended only at a free end, so a knot linked both ways is refused.
    // Side 0 extends after the knot, side 1 before it.
    if (valid_knot(ctx, k)) {
        const Knot& K = mode_knots(ctx)[k];
        const int prev = knot_prev(&K, n), next = knot_next(&K, n);
        if (prev >= 0 && next >= 0)
            return;
        if (prev >= 0) {
            neighbour = prev;
        } else if (next >= 0) {
            side = 1;
            neighbour = next;
        }
    } else {
        // A press on empty space starts a new chain at a new knot. If no knot can be added, the
        // mode falls back to group picking.
        k = append_knot(host, point);
        if (k == NO_KNOT) {
            end_drawing(host, s);
            host.ApplyPickMode(PICK_GROUPS);
            return;
        }
    }
    const Knot& K = mode_knots(ctx)[k];
    s.extending = uint16_t(k);
    s.neighbour = uint16_t(neighbour);
    s.side = side;
    s.start = K.frame.origin;
    s.startLength = 0.0;
    vset(&s.startDir, 0.0, 0.0, 0.0);
    // With no neighbour, or with a discontinuous knot, the start handle is pulled first. Otherwise
    // the handle is fixed and placing starts at once.
    if (neighbour == NO_KNOT || (K.flags & KNOT_DISCONTINUOUS)) {
        s.step = ADD_PULL_START;
    } else {
        // Continuing smoothly: the new handle opposite the one on the other side.
        Vector other = side == 0 ? K.frame.axes.X : K.frame.axes.Z;
        vneg(&other, &other);
        planar_unit(other, &s.startDir);
        s.step = ADD_PLACE;
        s.end = point;
        aim_far_handle(s);
        solve_lengths(s);
    }
    s.rubberBand = true;
    host.ShowWorkingDrawing(true);
}

void place_press(CKnotModeHost& host, AddKnotsState& s, int knot, const Vector& point)
{
    CPickContext& ctx = host.KnotContext();
    // Pressing the knot being extended does nothing.
    if (knot == s.extending)
        return;
    const int n = mode_knot_count(ctx);
    int target;
    if (valid_knot(ctx, knot)) {
        const Knot& T = mode_knots(ctx)[knot];
        const bool hasPrev = knot_prev(&T, n) >= 0, hasNext = knot_next(&T, n) >= 0;
        // A knot linked both ways cannot take the segment.
        if (hasPrev && hasNext)
            return;
        // The target must be free on the end the segment arrives at. Otherwise its chain is turned
        // round, unless that chain holds the extending knot, in which case the press is ignored.
        const bool fits = s.side == 0 ? !hasPrev : !hasNext;
        if (!fits) {
            if (!reverse_chain(ctx, knot, s.extending))
                return;
            host.OutlineChanged();
        }
        target = knot;
        s.targetIsNew = false;
    } else {
        target = append_knot(host, point);
        if (target == NO_KNOT) {
            end_drawing(host, s);
            return;
        }
        s.targetIsNew = true;
    }
    const Knot& T = mode_knots(ctx)[target];
    s.target = uint16_t(target);
    const int further = s.side == 0 ? knot_next(&T, n) : knot_prev(&T, n);
    s.targetNeighbour = further >= 0 ? uint16_t(further) : NO_KNOT;
    s.end = T.frame.origin;
    // There are three outcomes. A target with no further link (a new or lone knot) pulls a new
    // handle. A smooth linked knot fixes the handle and finishes at once. A discontinuous one
    // pulls the target's handle.
    if (s.targetNeighbour == NO_KNOT) {
        s.step = ADD_PULL_NEW;
        vset(&s.endDir, 0.0, 0.0, 0.0);
        s.endLength = 0.0;
    } else if (!(T.flags & KNOT_DISCONTINUOUS)) {
        // A smooth knot: the segment arrives opposite its other handle.
        Vector other = s.side == 0 ? T.frame.axes.Z : T.frame.axes.X;
        vneg(&other, &other);
        planar_unit(other, &s.endDir);
        solve_lengths(s);
        link_segment(host, s);
        end_drawing(host, s);
        return;
    } else {
        s.step = ADD_PULL_TARGET;
        vset(&s.endDir, 0.0, 0.0, 0.0);
        s.endLength = 0.0;
    }
    host.WorkingDrawingMoved();
}

void pull_press(CKnotModeHost& host, AddKnotsState& s)
{
    CPickContext& ctx = host.KnotContext();
    Vector unused;
    if (planar_unit(s.endDir, &unused) == 0.0)
        return; // no handle pulled yet
    link_segment(host, s);
    // Joining an existing knot closes the drawing.
    if (!s.targetIsNew) {
        end_drawing(host, s);
        return;
    }
    // The placed knot goes on.
    const Knot& K = mode_knots(ctx)[s.target];
    s.neighbour = s.extending;
    s.extending = s.target;
    s.target = s.targetNeighbour = NO_KNOT;
    s.targetIsNew = false;
    s.start = s.end;
    // After a discontinuous knot the next start handle is pulled afresh. Otherwise the curve
    // continues straight through: startDir reverses endDir with the same length, and the rubber
    // band resumes at the last cursor point.
    if (K.flags & KNOT_DISCONTINUOUS) {
        s.step = ADD_PULL_START;
        vset(&s.startDir, 0.0, 0.0, 0.0);
        s.startLength = 0.0;
    } else {
        s.step = ADD_PLACE;
        vneg(&s.startDir, &s.endDir);
        s.startLength = s.endLength;
        s.end = s.lastPoint;
        aim_far_handle(s);
    }
    host.WorkingDrawingMoved();
}

void move(CKnotModeHost& host, AddKnotsState& s, const Vector& point)
{
    // lastPoint is kept on every move, even while idle, for the next press and for continuing a
    // segment.
    s.lastPoint = point;
    Vector v;
    switch (s.step) {
    case ADD_PULL_START:
        vsub(&v, &point, &s.start);
        // The start handle's length is the cursor's distance from the start.
        s.startLength = planar_unit(v, &s.startDir);
        break;
    case ADD_PLACE:
        s.end = point;
        aim_far_handle(s);
        solve_lengths(s);
        break;
    case ADD_PULL_TARGET:
    case ADD_PULL_NEW:
        // A new knot's handle runs back from the cursor, so that the next
        // segment leaves towards it; an existing knot's handle follows it.
        if (s.step == ADD_PULL_NEW)
            vsub(&v, &s.end, &point);
        else
            vsub(&v, &point, &s.end);
        planar_unit(v, &s.endDir);
        solve_lengths(s);
        break;
    // Idle and any other steps redraw nothing.
    default:
        return;
    }
    host.WorkingDrawingMoved();
}

} // namespace

void add_knots_reset(AddKnotsState* s)
{
    *s = AddKnotsState{};
}

void add_knots_event(CKnotModeHost& host, AddKnotsState& s, int knot, int event,
                     const Vector& point)
{
    switch (event) {
    case KNOT_PRESS:
        // Only moves pull a handle: a press goes on with the handle as the
        // moves left it, so a second press on the same spot does not advance.
        s.lastPoint = point;
        switch (s.step) {
        case ADD_IDLE:
            start_press(host, s, knot, point);
            break;
        case ADD_PULL_START:
            // A press leaves the start pull only once moves have given the handle a length; the
            // end handle then starts empty at the press point.
            if (s.startLength > 0.0) {
                s.step = ADD_PLACE;
                s.end = point;
                vset(&s.endDir, 0.0, 0.0, 0.0);
                s.endLength = 0.0;
                host.WorkingDrawingMoved();
            }
            break;
        case ADD_PLACE:
            place_press(host, s, knot, point);
            break;
        // The remaining steps, the handle pulls, finish the segment in pull_press.
        default:
            pull_press(host, s);
            break;
        }
        return;
    case KNOT_MOVE:
        move(host, s, point);
        return;
    case KNOT_CANCEL:
        // Cancelling while idle leaves the state as it is.
        if (s.step != ADD_IDLE)
            end_drawing(host, s);
        return;
    case KNOT_LEAVE: {
        end_drawing(host, s);
        // On leaving, the knot argument carries the pick mode to switch to.
        const int mode = knot;
        host.KnotContext().SetDrawScheme(mode == PICK_GROUPS || mode == PICK_OBJECT ? SCHEME_OBJECTS
                                                                                    : SCHEME_KNOTS);
        host.ApplyPickMode(mode);
        return;
    }
    default:
        return; // release, Enter and Space do nothing here
    }
}
