// Three-float vectors, the points and directions of the whole data model.
// Values are stored as 32-bit floats; every step is computed in double and
// rounded to float when stored. Destinations come first and may be one of
// the sources.
#pragma once

#include "core/kernel/float_round.h"

#include <cmath>

struct Vector {
    float x;
    float y;
    float z;
};

inline void vset(Vector* dst, double x, double y, double z)
{
    dst->x = round_to_float(x);
    dst->y = round_to_float(y);
    dst->z = round_to_float(z);
}

inline void vcopy(Vector* dst, const Vector* v)
{
    *dst = *v;
}

inline void vneg(Vector* dst, const Vector* v)
{
    vset(dst, -static_cast<double>(v->x), -static_cast<double>(v->y), -static_cast<double>(v->z));
}

inline void vadd(Vector* dst, const Vector* a, const Vector* b)
{
    vset(dst, static_cast<double>(a->x) + b->x, static_cast<double>(a->y) + b->y,
         static_cast<double>(a->z) + b->z);
}

inline void vsub(Vector* dst, const Vector* a, const Vector* b)
{
    vset(dst, static_cast<double>(a->x) - b->x, static_cast<double>(a->y) - b->y,
         static_cast<double>(a->z) - b->z);
}

inline void vscale(Vector* dst, double s, const Vector* v)
{
    vset(dst, s * v->x, s * v->y, s * v->z);
}

inline void vaddscaled(Vector* dst, const Vector* a, double s, const Vector* b)
{
    vset(dst, a->x + s * b->x, a->y + s * b->y, a->z + s * b->z);
}

inline double vdot(const Vector* a, const Vector* b)
{
    return static_cast<double>(a->x) * b->x + static_cast<double>(a->y) * b->y +
           static_cast<double>(a->z) * b->z;
}

// Right-handed cross product. Safe even when dst is one of the sources.
inline void vcross(Vector* dst, const Vector* a, const Vector* b)
{
    double ax = a->x, ay = a->y, az = a->z;
    double bx = b->x, by = b->y, bz = b->z;
    vset(dst, ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx);
}

inline double vlength(const Vector* v)
{
    return std::sqrt(vdot(v, v));
}

inline double vdist(const Vector* a, const Vector* b)
{
    double dx = static_cast<double>(a->x) - b->x;
    double dy = static_cast<double>(a->y) - b->y;
    double dz = static_cast<double>(a->z) - b->z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Makes v unit length and returns its old length; a zero vector stays zero
// and gives 0.
inline double vnormalize(Vector* v)
{
    double length = vlength(v);
    if (length != 0.0)
        vset(v, v->x / length, v->y / length, v->z / length);
    return length;
}

// Removes the component of v along the unit axis and returns it.
inline double vremove_axis(Vector* v, const Vector* axis)
{
    double d = vdot(v, axis);
    vaddscaled(v, v, -d, axis);
    return d;
}

// Gram-Schmidt: a is normalised, b made orthogonal to a and normalised, c made
// orthogonal to a and then b and normalised. Which axis comes first decides
// which one keeps its direction, so callers choose the order.
inline void axes_orthonormalize(Vector* a, Vector* b, Vector* c)
{
    vnormalize(a);
    vremove_axis(b, a);
    vnormalize(b);
    vremove_axis(c, a);
    vremove_axis(c, b);
    vnormalize(c);
}

// Rotates v in place about the unit axis by the angle whose cosine and sine
// are given (Rodrigues).
void vrotate(Vector* v, const Vector* axis, double cos, double sin);
