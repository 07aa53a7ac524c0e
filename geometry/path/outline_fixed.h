// Outline coordinates in 16.16 fixed point, and the exact integer tests on
// them. A coordinate is held in 64 bits, so every knot value the files hold
// (-32768 included), the curves that bulge past them and their mirror
// images fit; products of coordinate differences and their sums run in
// 128-bit integers, which the range below keeps from overflowing.
#pragma once

#include <cstdint>

using WideInt = __int128;
using FixedCoord = int64_t;

// Outline coordinates lie within -FIXED_OUTLINE_LIMIT .. FIXED_OUTLINE_LIMIT
// (just under 2^31 units): in 16.16 differences stay below 2^48, their
// products below 2^97, and the area sums of 32767 points below 2^113.
constexpr double FIXED_OUTLINE_LIMIT = 2147483647.0;

struct FixedXZ {
    FixedCoord x;
    FixedCoord z;
};

inline bool operator==(const FixedXZ& a, const FixedXZ& b)
{
    return a.x == b.x && a.z == b.z;
}

// The 16.16 form of a coordinate; false when it lies outside the outline
// range (or is no number).
bool to_fixed(double value, FixedCoord* out);

inline double from_fixed(FixedCoord value)
{
    return double(value) / 65536.0;
}

// (b - a) x (c - a): positive when a, b, c turn counter-clockwise in the
// x-z plane.
inline WideInt turn(const FixedXZ& a, const FixedXZ& b, const FixedXZ& c)
{
    return WideInt(b.x - a.x) * (c.z - a.z) - WideInt(b.z - a.z) * (c.x - a.x);
}

// (b - a) . (c - a).
inline WideInt along(const FixedXZ& a, const FixedXZ& b, const FixedXZ& c)
{
    return WideInt(b.x - a.x) * (c.x - a.x) + WideInt(b.z - a.z) * (c.z - a.z);
}

inline WideInt squared_distance(const FixedXZ& a, const FixedXZ& b)
{
    const WideInt dx = b.x - a.x, dz = b.z - a.z;
    return dx * dx + dz * dz;
}

// Whether segment a0-a1 and segment b0-b1 cross: they cross properly, or
// they run over each other on one line, or an end of one lies inside the
// other. A segment of no length crosses only when it lies strictly inside
// the other; segments that share an end cross only when they run over each
// other from it.
bool psintersect(const FixedXZ& a0, const FixedXZ& a1, const FixedXZ& b0, const FixedXZ& b1);
