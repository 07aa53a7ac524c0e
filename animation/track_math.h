// The arithmetic the tracks and the morph share: the cubic span of a bar,
// rotations between axis triads as vectors, aiming axes at a point, and the
// blend of an offset carried by an associated actor.
#pragma once

#include "animation/bar_lookup.h"
#include "animation/cubic.h"
#include "core/kernel/axis_frame.h"

// The cubic span of a plan (lengths, position and the two velocity scales).
CubicSpan span_of(const TrackPlan& plan);

// The rotation that turns `from` into `to`, as a vector in world coordinates
// along its axis, as long as its angle (radians). A half turn keeps its axis.
void rotation_between(Vector* out, const Axes* from, const Axes* to);

// `from` turned by a rotation vector in world coordinates.
void rotate_axes(Axes* out, const Axes* from, const Vector* rotation);

// Axes whose Y points along `direction`, Z as near world Z as Y allows and X
// completing the triad, turned by `rollDegrees` about Y. A zero direction
// gives false (the caller keeps its axes); straight up or down, Z is taken
// from `previous`.
bool aim_axes(Axes* out, const Vector* direction, double rollDegrees, const Axes* previous);

// An offset blended from a to b by t, turning between the two directions and
// blending the lengths; where either offset is zero there is no direction to
// turn, and the blend is linear.
void blend_offset(Vector* out, const Vector* a, const Vector* b, double t);
