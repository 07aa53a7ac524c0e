/*
 * Implements the shared knot helpers: refreshing a knot's work record, storing a segment's arc
 * length on its start knot, solving the handle length of a segment being drawn, and flattening a
 * vector onto the X-Z plane.
 */
#include "editors/spline/knot_mode_support.h"

#include "geometry/path/path_edit.h"
#include "geometry/path/segment.h"

#include <cmath>

void refresh_knot_record(CPickContext& ctx, int k)
{
    Knot* knots = mode_knots(ctx);
    // The call is skipped when the knots or the records are missing or k is outside either array.
    if (knots && ctx.path.records && k >= 0 && k < ctx.path.knot_count && k < mode_knot_count(ctx))
        path_knot_handles(&ctx.path.records[k], &knots[k]);
}

void measure_spline_segment(Knot* a, const Knot* b)
{
    // The arc length uses a's outgoing (Z) handle and b's incoming (X) handle, and it is stored on
    // a.
    a->lengths[KNOT_SEGMENT] =
        bezier_segment_arclength(&a->frame.origin, &a->frame.axes.Z, a->lengths[KNOT_SIDE_Z],
                                 &b->frame.origin, &b->frame.axes.X, b->lengths[KNOT_SIDE_X]);
}

double drawn_handle_length(const Vector& start, const Vector& startDir, const Vector& end,
                           const Vector& endDir)
{
    Vector back;
    vneg(&back, &endDir);
    // endDir points away from the end, so it is reversed for the solve.
    return path_segment_handle_length(&start, &startDir, &end, &back) * (1.0 / 3.0);
}

double planar_unit(const Vector& v, Vector* unit)
{
    // y is ignored, so the result lies in the X-Z plane.
    const double length = std::hypot(double(v.x), double(v.z));
    if (length > 0.0)
        vset(unit, v.x / length, 0.0, v.z / length);
    else
        vset(unit, 0.0, 0.0, 0.0);
    return length;
}
