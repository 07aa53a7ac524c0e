// Axis triads and axis frames: the position and orientation of every object,
// knot, brush and texture. A triad's axes are the images of the unit vectors,
// so local coordinates (a, b, c) lie at a·X + b·Y + c·Z. Routines that end
// with an orthonormalisation name the order, since the first axis named keeps
// its direction.
#pragma once

#include "core/kernel/vector.h"

struct Axes {
    Vector X;
    Vector Y;
    Vector Z;
};

// Origin followed by the triad: 12 floats.
struct AxisFrame {
    Vector origin;
    Axes axes;
};

// A frame with a size (15 floats), the placement of brushes and textures.
struct FrameSize {
    AxisFrame frame;
    Vector size;
};

// The identity triad and a frame at the origin with it.
Axes identity_axes();
AxisFrame identity_frame();

void copy_axes(Axes* dst, const Axes* src);
void copy_frame(AxisFrame* dst, const AxisFrame* src);

// dst = (v·X, v·Y, v·Z): the coordinates of v along the axes.
void point_to_axes(Vector* dst, const Axes* axes, const Vector* v);

// dst = c.x·X + c.y·Y + c.z·Z.
void axes_to_point(Vector* dst, const Vector* coords, const Axes* axes);

// Each axis of src taken as coordinates in axes.
void axes_mul(Axes* dst, const Axes* src, const Axes* axes);

// Triad a expressed in triad b.
void axes_relative(Axes* dst, const Axes* a, const Axes* b);

// World point p in the frame's own coordinates, and back.
void world_to_local(Vector* dst, const AxisFrame* frame, const Vector* p);
void local_to_world(Vector* dst, const Vector* p, const AxisFrame* frame);

// World frame g expressed in frame (orthonormalised Z, X, Y).
void frame_to_local(AxisFrame* dst, const AxisFrame* frame, const AxisFrame* g);

// Frame g given in frame, placed in the world (orthonormalised Z, X, Y).
void frame_to_world(AxisFrame* dst, const AxisFrame* g, const AxisFrame* frame);

// axes expressed in the frame's axes, orthonormalised Z, X, Y.
void axes_relative_ortho(Axes* dst, const AxisFrame* frame, const Axes* axes);

// axes taken as coordinates in the frame's axes, orthonormalised Z, X, Y.
void axes_mul_ortho(Axes* dst, const Axes* axes, const AxisFrame* frame);

// Rotates the three axes (not the origin) about the unit axis, then
// orthonormalises Y, Z, X.
void frame_rotate(AxisFrame* frame, const Vector* axis, double cos, double sin);

// The orthonormalisation orders the frame routines use.
inline void orthonormalize_zxy(Axes* axes)
{
    axes_orthonormalize(&axes->Z, &axes->X, &axes->Y);
}

inline void orthonormalize_yzx(Axes* axes)
{
    axes_orthonormalize(&axes->Y, &axes->Z, &axes->X);
}

inline void orthonormalize_xyz(Axes* axes)
{
    axes_orthonormalize(&axes->X, &axes->Y, &axes->Z);
}
