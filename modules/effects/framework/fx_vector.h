// Three-component vectors in double precision and rotations about an axis,
// for effect modules that move geometry: points are stored as floats, the
// motion is computed in double.
#pragma once

#include "core/kernel/vector.h"

#include <cmath>

struct FxVec {
    double x = 0, y = 0, z = 0;
};

inline FxVec fx_vec(const Vector& v)
{
    return {v.x, v.y, v.z};
}

inline Vector fx_vector(const FxVec& v)
{
    return {float(v.x), float(v.y), float(v.z)};
}

inline FxVec operator+(const FxVec& a, const FxVec& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline FxVec operator-(const FxVec& a, const FxVec& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline FxVec operator*(double s, const FxVec& v)
{
    return {s * v.x, s * v.y, s * v.z};
}

inline double fx_dot(const FxVec& a, const FxVec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline double fx_length(const FxVec& v)
{
    return std::sqrt(fx_dot(v, v));
}

// The unit vector along v; a zero vector stays zero.
inline FxVec fx_unit(const FxVec& v)
{
    const double length = fx_length(v);
    return length > 0 ? (1.0 / length) * v : FxVec{};
}

// A right-handed rotation about a unit axis by an angle in radians
// (Rodrigues' form), as a 3 x 3 matrix applied to column vectors.
struct FxRotation {
    double m[3][3];
};

inline FxRotation fx_rotation(const FxVec& axis, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    const double x = axis.x, y = axis.y, z = axis.z;
    return {{{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
             {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
             {t * x * z - s * y, t * y * z + s * x, t * z * z + c}}};
}

inline FxVec fx_rotate(const FxRotation& r, const FxVec& v)
{
    return {r.m[0][0] * v.x + r.m[0][1] * v.y + r.m[0][2] * v.z,
            r.m[1][0] * v.x + r.m[1][1] * v.y + r.m[1][2] * v.z,
            r.m[2][0] * v.x + r.m[2][1] * v.y + r.m[2][2] * v.z};
}

// Degrees to radians as the effects convert them.
constexpr double FX_DEGREES = 0.017453292519943295;
constexpr double FX_PI = 3.14159265358979323846;
