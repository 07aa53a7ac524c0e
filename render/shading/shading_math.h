// Small vector helpers of the shading code, computed in double.
#pragma once

#include "core/kernel/vector.h"

#include <cmath>

// The helpers compute in double and round to float only once, when v3 builds the result.
inline Vector v3(double x, double y, double z)
{
    return Vector{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}
inline double dot3(const Vector& a, const Vector& b)
{
    // Each product is formed in double, so the sum does not pick up float rounding at every term.
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}
inline Vector sub3(const Vector& a, const Vector& b)
{
    return v3(double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z);
}
inline Vector add3(const Vector& a, const Vector& b)
{
    return v3(double(a.x) + b.x, double(a.y) + b.y, double(a.z) + b.z);
}
inline Vector scale3(const Vector& a, double s)
{
    return v3(a.x * s, a.y * s, a.z * s);
}
inline Vector mul3(const Vector& a, const Vector& b)
{
    return v3(double(a.x) * b.x, double(a.y) * b.y, double(a.z) * b.z);
}
inline Vector madd3(const Vector& a, double s, const Vector& b)
{
    // Returns a + s·b; this serves both the Ambient accumulation and the reflection formula.
    return v3(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z);
}
inline bool is_zero3(const Vector& a)
{
    return a.x == 0.0f && a.y == 0.0f && a.z == 0.0f;
}
inline Vector unit3(const Vector& a)
{
    double l = std::sqrt(dot3(a, a));
    // A zero vector comes back unchanged instead of being divided by zero.
    return l > 0.0 ? scale3(a, 1.0 / l) : a;
}
inline Vector cross3(const Vector& a, const Vector& b)
{
    // The right-handed cross product a × b, for example (0,0,1) × (0,-1,0) = (1,0,0).
    return v3(double(a.y) * b.z - double(a.z) * b.y, double(a.z) * b.x - double(a.x) * b.z,
              double(a.x) * b.y - double(a.y) * b.x);
}
inline Vector zero3()
{
    return Vector{0.0f, 0.0f, 0.0f};
}
