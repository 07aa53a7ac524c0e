// Plain vector arithmetic in double and the C runtime's rand, for the
// second computations the effect tests hold the modules against.
#pragma once

#include "core/kernel/vector.h"

#include <cmath>
#include <cstdint>

struct V3 {
    double x, y, z;
};
inline V3 add(V3 a, V3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 sub(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 mul(double s, V3 a)
{
    return {s * a.x, s * a.y, s * a.z};
}
inline double dot(V3 a, V3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double len(V3 a)
{
    return std::sqrt(dot(a, a));
}
inline V3 unit(V3 a)
{
    return len(a) > 0 ? mul(1 / len(a), a) : a;
}
inline V3 v3(const Vector& v)
{
    return {v.x, v.y, v.z};
}

// a turned about the unit axis by the angle, right-handed (Rodrigues:
// v cos + (axis x v) sin + axis (axis . v)(1 - cos)).
inline V3 turn(V3 v, V3 axis, double angle)
{
    const V3 cross{axis.y * v.z - axis.z * v.y, axis.z * v.x - axis.x * v.z,
                   axis.x * v.y - axis.y * v.x};
    return add(add(mul(std::cos(angle), v), mul(std::sin(angle), cross)),
               mul(dot(axis, v) * (1 - std::cos(angle)), axis));
}

// The classic C runtime's rand after srand(seed): 0..32767.
struct PlainRand {
    uint32_t state;
    int next()
    {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7fff);
    }
};
