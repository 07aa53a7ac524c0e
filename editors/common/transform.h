// The transform record through which every move, turn and scaling of
// objects, points and knots passes: an affine map in doubles with separate
// matrices for points and for axis directions, explicit scale factors, and
// flags that let pure translations and axes-only moves skip work. Headless.
#pragma once

#include "core/kernel/axis_frame.h"

#include <cstdint>

struct Object;
struct CachePoint;

// Called for the reference object once it is transformed: with the
// argument, the object and 1 while previewing (the object's frame then holds
// the transformed one for the length of the call), 0 on commit.
using TransformCallback = void (*)(void* argument, Object* object, int preview);

struct Transform {
    double M[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // points: p -> M·p + t
    double A[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // axis directions: d -> A·d
    double t[3] = {0, 0, 0};
    double scale[4] = {1, 1, 1, 1}; // X, Y, Z and uniform
    int32_t rotation = 0;           // the matrices are in use
    int32_t scaling = 0;            // points use M, lengths and map sizes rescale
    int32_t axesOnly = 0;           // only the first picked object's axes move
    Object* reference = nullptr;    // skipped in the walk, transformed last
    TransformCallback callback = nullptr;
    void* callbackArgument = nullptr;
};

// Back to the identity; the axes-only flag, the reference object and the
// callback stay as they are.
void transform_identity(Transform* tf);

// Gram-Schmidt on the rows of A (row 1 kept in direction), then the whole
// record is copied to out when one is given.
void transform_orthonormalize(Transform* tf, Transform* out);

// out may be in for all four.
void transform_point(const Transform* tf, Vector* out, const Vector* in);
void transform_vector(const Transform* tf, Vector* out, const Vector* in);
void transform_axis(const Transform* tf, Vector* out, const Vector* in);
// The origin as a point; with rotation each axis, then orthonormalised.
void transform_frame(const Transform* tf, AxisFrame* frame);

// tf becomes tf followed by next: points and axes go through tf, then
// through next; the scale factors multiply and the flags add up.
void transform_then(Transform* tf, const Transform* next);

// The rigid transform that carries the from frame onto the to frame. With a
// turn the translation is to origin - M·from origin, so an object turns about
// its own origin.
void transform_from_frames(Transform* out, const AxisFrame* from, const AxisFrame* to);

// The transform that carries a frame of one size onto a frame of another:
// the rigid part as transform_from_frames; when the sizes differ, scaling
// along the from frame's axes by target / current (1.0 where the current
// size is zero), split into per-axis factors and their cube-root uniform
// factor. M holds the scaling, A stays a rotation.
void transform_from_frame_sizes(Transform* out, const FrameSize* from, const FrameSize* to);

// A rotation about a unit axis through the given centre, and a scaling
// along the three axes of a triad about a centre.
void transform_rotation(Transform* out, const Vector* axis, double angle, const Vector* centre);
void transform_axes_scaling(Transform* out, const Axes* axes, const double factors[3],
                            const Vector* centre);

// Snaps each coordinate to the nearest multiple of the grid size, halves away
// from zero. A grid size of 0 or less leaves the point as it is.
void snap_to_grid(Vector* point, double grid);

// Display-cache point records: a plain copy, and three floats set with the
// view data marked stale so that the panes project the point again.
void copy_rec32(CachePoint* dst, const CachePoint* src);
void set_point(CachePoint* dst, const Vector* world);
