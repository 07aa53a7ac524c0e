// Outline coordinates in 16.16 fixed point, and the exact integer tests on
// them. Products of coordinate differences need 64 bits and their sums more,
// so the tests run in 128-bit integers: an outline as large as the files
// allow is never refused by overflow.
#pragma once

#include <cstdint>

using WideInt = __int128;

struct FixedXZ {
    int32_t x;
    int32_t z;
};

inline bool operator==(const FixedXZ& a, const FixedXZ& b)
{
    return a.x == b.x && a.z == b.z;
}

// The 16.16 form of a coordinate; false when 16.16 cannot hold it
// (below -32768, at or above 32768, or no number).
bool to_fixed(double value, int32_t* out);

inline double from_fixed(int32_t value)
{
    return value / 65536.0;
}

// (b - a) x (c - a): positive when a, b, c turn counter-clockwise in the
// x-z plane.
inline WideInt turn(const FixedXZ& a, const FixedXZ& b, const FixedXZ& c)
{
    return WideInt(int64_t(b.x) - a.x) * (int64_t(c.z) - a.z) -
           WideInt(int64_t(b.z) - a.z) * (int64_t(c.x) - a.x);
}

// (b - a) . (c - a).
inline WideInt along(const FixedXZ& a, const FixedXZ& b, const FixedXZ& c)
{
    return WideInt(int64_t(b.x) - a.x) * (int64_t(c.x) - a.x) +
           WideInt(int64_t(b.z) - a.z) * (int64_t(c.z) - a.z);
}

inline WideInt squared_distance(const FixedXZ& a, const FixedXZ& b)
{
    const WideInt dx = int64_t(b.x) - a.x, dz = int64_t(b.z) - a.z;
    return dx * dx + dz * dz;
}

// Whether segment a0-a1 and segment b0-b1 cross: they cross properly, or
// they run over each other on one line, or an end of one lies inside the
// other. A segment of no length crosses only when it lies strictly inside
// the other; segments that share an end cross only when they run over each
// other from it.
bool psintersect(const FixedXZ& a0, const FixedXZ& a1, const FixedXZ& b0, const FixedXZ& b1);
