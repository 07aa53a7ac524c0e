/*
 * Maps points and frames between world and local coordinates through triads whose axes are the
 * images of the unit vectors. Points go out with axes_to_point or local_to_world (a combination of
 * the axes, plus the origin for a frame). They come back with point_to_axes or world_to_local (dot
 * products, the transpose); the two directions undo each other only for orthonormal axes. Frame
 * routines build their result in a local first, so dst may be one of the inputs, and then
 * orthonormalise so rounding cannot make the triad drift.
 */
#include "core/kernel/axis_frame.h"

Axes identity_axes()
{
    return Axes{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
}

AxisFrame identity_frame()
{
    return AxisFrame{{0.0f, 0.0f, 0.0f}, identity_axes()};
}

void copy_axes(Axes* dst, const Axes* src)
{
    *dst = *src;
}

void copy_frame(AxisFrame* dst, const AxisFrame* src)
{
    *dst = *src;
}

void point_to_axes(Vector* dst, const Axes* axes, const Vector* v)
{
    vset(dst, vdot(v, &axes->X), vdot(v, &axes->Y), vdot(v, &axes->Z));
}

void axes_to_point(Vector* dst, const Vector* coords, const Axes* axes)
{
    // The coordinates are read into doubles before the output is written, and the sums run in
    // double; vset rounds them to float once.
    double a = coords->x, b = coords->y, c = coords->z;
    vset(dst, a * axes->X.x + b * axes->Y.x + c * axes->Z.x,
         a * axes->X.y + b * axes->Y.y + c * axes->Z.y,
         a * axes->X.z + b * axes->Y.z + c * axes->Z.z);
}

void axes_mul(Axes* dst, const Axes* src, const Axes* axes)
{
    Axes result;
    axes_to_point(&result.X, &src->X, axes);
    axes_to_point(&result.Y, &src->Y, axes);
    axes_to_point(&result.Z, &src->Z, axes);
    *dst = result;
}

void axes_relative(Axes* dst, const Axes* a, const Axes* b)
{
    Axes result;
    point_to_axes(&result.X, b, &a->X);
    point_to_axes(&result.Y, b, &a->Y);
    point_to_axes(&result.Z, b, &a->Z);
    *dst = result;
}

void world_to_local(Vector* dst, const AxisFrame* frame, const Vector* p)
{
    // Example: origin (1, 0, 0) with identity axes and p = (3, 2, 0) gives dx = 2, dy = 2, dz = 0,
    // so the local point is (2, 2, 0).
    double dx = static_cast<double>(p->x) - frame->origin.x;
    double dy = static_cast<double>(p->y) - frame->origin.y;
    double dz = static_cast<double>(p->z) - frame->origin.z;
    const Axes& axes = frame->axes;
    vset(dst, dx * axes.X.x + dy * axes.X.y + dz * axes.X.z,
         dx * axes.Y.x + dy * axes.Y.y + dz * axes.Y.z,
         dx * axes.Z.x + dy * axes.Z.y + dz * axes.Z.z);
}

void local_to_world(Vector* dst, const Vector* p, const AxisFrame* frame)
{
    double a = p->x, b = p->y, c = p->z;
    const Axes& axes = frame->axes;
    vset(dst, a * axes.X.x + b * axes.Y.x + c * axes.Z.x + frame->origin.x,
         a * axes.X.y + b * axes.Y.y + c * axes.Z.y + frame->origin.y,
         a * axes.X.z + b * axes.Y.z + c * axes.Z.z + frame->origin.z);
}

void frame_to_local(AxisFrame* dst, const AxisFrame* frame, const AxisFrame* g)
{
    AxisFrame result;
    world_to_local(&result.origin, frame, &g->origin);
    axes_relative(&result.axes, &g->axes, &frame->axes);
    orthonormalize_zxy(&result.axes);
    *dst = result;
}

void frame_to_world(AxisFrame* dst, const AxisFrame* g, const AxisFrame* frame)
{
    AxisFrame result;
    local_to_world(&result.origin, &g->origin, frame);
    axes_mul(&result.axes, &g->axes, &frame->axes);
    orthonormalize_zxy(&result.axes);
    *dst = result;
}

void axes_relative_ortho(Axes* dst, const AxisFrame* frame, const Axes* axes)
{
    axes_relative(dst, axes, &frame->axes);
    orthonormalize_zxy(dst);
}

void axes_mul_ortho(Axes* dst, const Axes* axes, const AxisFrame* frame)
{
    axes_mul(dst, axes, &frame->axes);
    orthonormalize_zxy(dst);
}

void frame_rotate(AxisFrame* frame, const Vector* axis, double cos, double sin)
{
    // The axis may be one of the frame's own axes, so rotate about a copy.
    Vector about = *axis;
    vrotate(&frame->axes.X, &about, cos, sin);
    vrotate(&frame->axes.Y, &about, cos, sin);
    vrotate(&frame->axes.Z, &about, cos, sin);
    // Here Y keeps its direction, unlike the frame conversions, which keep Z.
    orthonormalize_yzx(&frame->axes);
}
