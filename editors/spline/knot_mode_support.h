// Helpers the knot modes and the knot functions share: the knots of the
// current object, the refresh of a knot's work record, and the handle solve
// of a segment being drawn.
#pragma once

#include "core/model/object.h"
#include "editors/common/pick_context.h"
#include "geometry/path/knot.h"

// The current object's knots and their count (null and 0 without).
inline Knot* mode_knots(CPickContext& ctx)
{
    return ctx.current_object ? ctx.current_object->knots : nullptr;
}
inline int mode_knot_count(CPickContext& ctx)
{
    return object_knot_count(ctx.current_object);
}
inline bool valid_knot(CPickContext& ctx, int k)
{
    return k >= 0 && k < mode_knot_count(ctx);
}

// Rebuilds knot k's work record from the knot.
void refresh_knot_record(CPickContext& ctx, int k);

// The segment length (float 13) of the spline segment from a to b.
void measure_spline_segment(Knot* a, const Knot* b);

// The common inner handle length of a segment from `start` to `end` with
// inner handle directions startDir (from the start) and endDir (from the
// end): a third of the solved Hermite handle length.
double drawn_handle_length(const Vector& start, const Vector& startDir, const Vector& end,
                           const Vector& endDir);

// v with y = 0, and its unit direction (zero stays zero); the length.
double planar_unit(const Vector& v, Vector* unit);
