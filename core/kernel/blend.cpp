#include "core/kernel/blend.h"

#include "core/kernel/rotation.h"

void vector_lerp(Vector* dst, const Vector* a, const Vector* b, double t)
{
    double u = 1.0 - t;
    vset(dst, a->x * u + b->x * t, a->y * u + b->y * t, a->z * u + b->z * t);
}

void frame_lerp(AxisFrame* dst, const AxisFrame* a, const AxisFrame* b, double t)
{
    AxisFrame result;
    vector_lerp(&result.origin, &a->origin, &b->origin, t);
    axes_interpolate(&result.axes, &a->axes, &b->axes, t);
    *dst = result;
}

void bytes_lerp(unsigned char* a, const unsigned char* b, double t, std::size_t n)
{
    // A fraction outside 0..1 would carry the bytes out of their range, and a
    // weight beyond the range of int cannot be converted: clamp in double
    // first. A fraction that is not a number leaves the bytes as they are.
    double scaled = t * 256;
    int w = 0;
    if (scaled >= 256)
        w = 256;
    else if (scaled > 0)
        w = static_cast<int>(scaled);
    for (std::size_t i = 0; i < n; ++i)
        a[i] = static_cast<unsigned char>((a[i] * (256 - w) + b[i] * w + 128) >> 8);
}

void floats_lerp(float* a, const float* b, double t, std::size_t n)
{
    double u = 1.0 - t;
    for (std::size_t i = 0; i < n; ++i)
        a[i] = static_cast<float>(a[i] * u + b[i] * t);
}

void frame_size_lerp(FrameSize* a, const FrameSize* b, double t)
{
    frame_lerp(&a->frame, &a->frame, &b->frame, t);
    vector_lerp(&a->size, &a->size, &b->size, t);
}
