// The Pick Knots functions on the picked knots: continuity, straight
// segments, and picking along the chains.
#include "editors/common/pick_ops.h"
#include "editors/spline/knot_mode_support.h"
#include "editors/spline/knot_modes.h"

#include <vector>

namespace {

// Returns a snapshot of the picks, so PickKnot calls inside the loops do not change the list being
// walked. Entries not below the knot count are skipped.
std::vector<int> picked_knots(CPickContext& ctx)
{
    std::vector<int> picked;
    const int n = mode_knot_count(ctx);
    for (int i = 0; ctx.path.picked_knots && i < ctx.path.picked_knot_count; ++i)
        if (ctx.path.picked_knots[i] < n)
            picked.push_back(ctx.path.picked_knots[i]);
    return picked;
}

bool is_picked(CPickContext& ctx, int k)
{
    // Knots outside the mark array count as unpicked.
    return ctx.path.knot_marks && k < ctx.path.knot_count &&
           (ctx.path.knot_marks[k] & ELEMENT_PICKED);
}

} // namespace

// Lengths are kept. With Z = (1,0,0) and X = (0,0,1), Z becomes (1,0,-1)/√2 and X its opposite.
// When Z and X point the same way, the bisector is zero and Z stays.
void make_knot_continuous(Knot* knot)
{
    knot->flags &= uint16_t(~KNOT_DISCONTINUOUS);
    Vector bisector;
    vsub(&bisector, &knot->frame.axes.Z, &knot->frame.axes.X);
    if (vnormalize(&bisector) > 0.0)
        knot->frame.axes.Z = bisector;
    vneg(&knot->frame.axes.X, &knot->frame.axes.Z);
}

void make_knots_continuous(CPickContext& ctx)
{
    Knot* knots = mode_knots(ctx);
    if (!knots)
        return;
    for (int k : picked_knots(ctx)) {
        // Both handle directions change, so the segments on both sides are measured again.
        make_knot_continuous(&knots[k]);
        const int n = mode_knot_count(ctx);
        if (const int next = knot_next(&knots[k], n); next >= 0)
            measure_spline_segment(&knots[k], &knots[next]);
        if (const int prev = knot_prev(&knots[k], n); prev >= 0)
            measure_spline_segment(&knots[prev], &knots[k]);
        refresh_knot_record(ctx, k);
    }
    ctx.EraseDirtyRects();
    ctx.DrawPickedKnots();
}

void make_knots_discontinuous(CPickContext& ctx)
{
    Knot* knots = mode_knots(ctx);
    if (!knots)
        return;
    // Only the flags change, in the knot and in its work record, so nothing is measured or drawn
    // again.
    for (int k : picked_knots(ctx)) {
        knots[k].flags |= KNOT_DISCONTINUOUS;
        if (ctx.path.records && k < ctx.path.knot_count)
            ctx.path.records[k].knot.flags |= KNOT_DISCONTINUOUS;
    }
}

void make_knots_line(CPickContext& ctx)
{
    Knot* knots = mode_knots(ctx);
    if (!knots)
        return;
    const int n = mode_knot_count(ctx);
    // A smooth next knot turns with the line, so it comes along.
    for (int k : picked_knots(ctx)) {
        const int next = knot_next(&knots[k], n);
        if (next >= 0 && !(knots[next].flags & KNOT_DISCONTINUOUS) &&
            knot_next(&knots[next], n) >= 0 && !is_picked(ctx, next))
            PickKnot(&ctx, next);
    }
    for (int k : picked_knots(ctx)) {
        const int next = knot_next(&knots[k], n);
        if (next < 0)
            continue;
        Knot& a = knots[k];
        Knot& b = knots[next];
        Vector d;
        // From (0,0,0) to (9,0,0), d becomes (1,0,0), and both handles get length 3.
        vsub(&d, &b.frame.origin, &a.frame.origin);
        const double length = vnormalize(&d);
        a.frame.axes.Z = d;
        a.lengths[KNOT_SIDE_Z] = float(length / 3.0);
        vneg(&b.frame.axes.X, &d);
        b.lengths[KNOT_SIDE_X] = float(length / 3.0);
        // A smooth knot with a link on the other side has its other handle turned opposite, which
        // keeps it continuous.
        if (knot_prev(&a, n) >= 0 && !(a.flags & KNOT_DISCONTINUOUS))
            vneg(&a.frame.axes.X, &a.frame.axes.Z);
        if (knot_next(&b, n) >= 0 && !(b.flags & KNOT_DISCONTINUOUS))
            vneg(&b.frame.axes.Z, &b.frame.axes.X);
        measure_spline_segment(&a, &b);
        refresh_knot_record(ctx, k);
        refresh_knot_record(ctx, next);
    }
    ctx.DrawPickedKnots();
}

void pick_knots_along(CPickContext& ctx, int directions)
{
    Knot* knots = mode_knots(ctx);
    if (!knots)
        return;
    const int n = mode_knot_count(ctx);
    // A walk stops at a picked knot. That ends loops on closed chains at the starting knot, and a
    // later walk stops at knots an earlier one picked. Only the snapshot knots start walks.
    for (int k : picked_knots(ctx)) {
        if (directions & 2)
            for (int c = knot_next(&knots[k], n); c >= 0 && !is_picked(ctx, c);
                 c = knot_next(&knots[c], n))
                PickKnot(&ctx, c);
        if (directions & 1)
            for (int c = knot_prev(&knots[k], n); c >= 0 && !is_picked(ctx, c);
                 c = knot_prev(&knots[c], n))
                PickKnot(&ctx, c);
    }
}
