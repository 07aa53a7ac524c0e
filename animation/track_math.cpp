/*
 * Axis-triad helpers for the tracks: rotations between triads become vectors that can be
 * interpolated like positions, and rotate_axes turns such a vector back onto a triad. aim_axes
 * builds a triad looking along a direction.
 */
#include "animation/track_math.h"

#include "core/kernel/blend.h"
#include "core/kernel/rotation.h"

#include <cmath>
#include <numbers>

CubicSpan span_of(const TrackPlan& plan)
{
    CubicSpan span;
    span.prevLength = plan.prevLength;
    span.nextLength = plan.nextLength;
    span.thisLength = plan.thisLength;
    span.position = plan.position;
    span.startScale = plan.startScale;
    span.endScale = plan.endScale;
    return span;
}

// The relative turn is found in from's own frame, and its rotation vector is then expressed in
// world coordinates through from.
void rotation_between(Vector* out, const Axes* from, const Axes* to)
{
    Axes relative;
    axes_relative(&relative, to, from);
    Vector local;
    axes_to_rotation(&local, &relative);
    axes_to_point(out, &local, from);
}

// Reverses rotation_between: the world vector is taken into from's frame, made into a triad and
// applied to from.
void rotate_axes(Axes* out, const Axes* from, const Vector* rotation)
{
    Vector local;
    point_to_axes(&local, from, rotation);
    Axes turn;
    rotation_to_axes(&turn, &local);
    axes_mul(out, &turn, from);
    orthonormalize_yzx(out);
}

bool aim_axes(Axes* out, const Vector* direction, double rollDegrees, const Axes* previous)
{
    Axes a;
    a.Y = *direction;
    if (vnormalize(&a.Y) == 0.0 || !std::isfinite(a.Y.x + a.Y.y + a.Y.z))
        return false;
    a.Z = Vector{0.0f, 0.0f, 1.0f};
    vremove_axis(&a.Z, &a.Y);
    // Example: direction (0, 0, 5) leaves nothing of world Z once Y is removed, so the previous Z
    // is tried, then previous X crossed with Y.
    if (vnormalize(&a.Z) < 1e-6) {
        // Looking straight up or down: the old up direction, else the old X
        // turned up, gives the roll.
        a.Z = previous->Z;
        vremove_axis(&a.Z, &a.Y);
        if (vnormalize(&a.Z) < 1e-6) {
            vcross(&a.Z, &previous->X, &a.Y);
            if (vnormalize(&a.Z) < 1e-6)
                return false;
        }
    }
    vcross(&a.X, &a.Y, &a.Z);
    // Roll turns X and Z about Y: at 90 degrees X becomes the old -Z and Z the old X.
    if (rollDegrees != 0.0) {
        const double r = rollDegrees * std::numbers::pi / 180.0;
        const double c = std::cos(r), s = std::sin(r);
        const Vector x = a.X, z = a.Z;
        vset(&a.X, x.x * c - z.x * s, x.y * c - z.y * s, x.z * c - z.z * s);
        vset(&a.Z, z.x * c + x.x * s, z.y * c + x.y * s, z.z * c + x.z * s);
    }
    orthonormalize_yzx(&a);
    *out = a;
    return true;
}

void blend_offset(Vector* out, const Vector* a, const Vector* b, double t)
{
    if (vlength(a) == 0.0 || vlength(b) == 0.0)
        vector_lerp(out, a, b, t);
    else
        vector_slerp(out, a, b, t);
}
