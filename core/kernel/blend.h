// Linear blends of vectors, frames, bytes and floats by a fraction t, from
// a (t = 0) to b (t = 1). The in-place routines change a.
#pragma once

#include "core/kernel/axis_frame.h"

#include <cstddef>

// dst = a·(1-t) + b·t.
void vector_lerp(Vector* dst, const Vector* a, const Vector* b, double t);

// Origin blended linearly, axes turned by axes_interpolate.
void frame_lerp(AxisFrame* dst, const AxisFrame* a, const AxisFrame* b, double t);

// n bytes of a blended toward b in 1/256 steps, rounded.
void bytes_lerp(unsigned char* a, const unsigned char* b, double t, std::size_t n);

// n floats of a blended toward b.
void floats_lerp(float* a, const float* b, double t, std::size_t n);

// Origin and size blended linearly, axes turned by axes_interpolate.
void frame_size_lerp(FrameSize* a, const FrameSize* b, double t);
