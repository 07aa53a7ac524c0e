// One segment of a knot chain: its cubic, its arc length, the handle length
// that makes a Hermite segment's handle equal its arc length, the knot frame
// at a parameter, and the split of a Bezier segment. The editors draw
// segments from segment_cubic and segment_point; the frame evaluator, the
// path commands and the text outlines use the rest.
#pragma once

#include "core/kernel/vector.h"
#include "core/model/object.h"

// A cubic in power form, P(t) = P0 + t·(T0 + t·(C2 + t·C3)), in double.
struct SegmentCubic {
    double p0[3];
    double t0[3];
    double c2[3];
    double c3[3];
};

// The Hermite cubic from a with tangent h·ta to b with tangent h·tb.
SegmentCubic hermite_cubic(const Vector* a, const Vector* ta, const Vector* b, const Vector* tb,
                           double h);

// The Bezier cubic with control points a, a + ha·da, b + hb·db, b (db is b's
// incoming-handle direction).
SegmentCubic bezier_cubic(const Vector* a, const Vector* da, double ha, const Vector* b,
                          const Vector* db, double hb);

// The cubic of the segment from knot a to knot b: Bezier when a is a spline
// knot, Hermite with a's segment length otherwise.
SegmentCubic knot_segment_cubic(const Knot* a, const Knot* b);

// Point and first derivative of the cubic at t.
void segment_point(Vector* out, const SegmentCubic* cubic, double t);
void segment_tangent(Vector* out, const SegmentCubic* cubic, double t);

// Arc length of the cubic: the sum of 100 chords between the points at
// t = i·0.01 (0.01 in single precision), summed in single precision.
float segment_arclength(const SegmentCubic* cubic);

// Arc length of the Hermite segment from a (unit tangent ta) to b (unit
// tangent tb) with both tangents scaled by h.
float path_segment_arclength(const Vector* a, const Vector* ta, const Vector* b, const Vector* tb,
                             float h);

// Arc length of the Bezier segment with control points a, a + ha·da,
// b + hb·db, b.
float bezier_segment_arclength(const Vector* a, const Vector* da, float ha, const Vector* b,
                               const Vector* db, float hb);

// The handle length h of the Hermite segment from a to b for which the
// segment's arc length equals h: a closed-form estimate, then two Newton
// steps on a numeric slope. Coincident ends give 0; the result is finite for
// finite input.
float path_segment_handle_length(const Vector* a, const Vector* ta, const Vector* b,
                                 const Vector* tb);

// One third: Bezier handles take this share of the solved Hermite length.
constexpr float SPLINE_HANDLE_SHARE = 0.33333334f;

// Re-solves the segment from knot a to knot b after either end moved: a path
// knot's segment length becomes the solved handle length; spline knots get a
// third of the length solved along a's outgoing and b's reversed incoming
// direction as a's outgoing and b's incoming handle length.
void solve_knot_segment(Knot* a, Knot* b);

// The knot frame at t of the path segment from knot a to knot b: position on
// the Hermite curve, axes interpolated between the knots and turned so that
// Y follows the curve's tangent, side lengths interpolated. The segment
// length, links, flags and spare word of out are left as they were.
void path_segment_frame(Knot* out, const Knot* a, const Knot* b, double t);

// Splits the spline segment from knot a to knot b at t (de Casteljau): a's
// outgoing and b's incoming handles shrink to their parts, a handle of
// length 0 turns towards the split's inner points; added receives the new
// knot's position, handle directions and lengths, and a's Y axis.
void bezier_segment_split(Knot* added, Knot* a, Knot* b, double t);
