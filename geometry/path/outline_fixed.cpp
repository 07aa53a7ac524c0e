#include "geometry/path/outline_fixed.h"

#include <cmath>
#include <utility>

namespace {

int sign(WideInt v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Whether p, on the line of a-b, lies strictly between a and b.
bool strictly_inside(const FixedXZ& p, const FixedXZ& a, const FixedXZ& b)
{
    return along(p, a, b) < 0;
}

// Whether collinear segments overlap in more than a point.
bool overlap_on_line(const FixedXZ& a0, const FixedXZ& a1, const FixedXZ& b0, const FixedXZ& b1)
{
    // Positions along a's direction (b's when a has no length).
    const bool aLong = !(a0 == a1);
    const FixedXZ& o = aLong ? a0 : b0;
    const FixedXZ& d = aLong ? a1 : b1;
    WideInt s0 = along(o, d, a0), s1 = along(o, d, a1);
    WideInt t0 = along(o, d, b0), t1 = along(o, d, b1);
    if (s0 > s1)
        std::swap(s0, s1);
    if (t0 > t1)
        std::swap(t0, t1);
    const WideInt low = s0 > t0 ? s0 : t0;
    const WideInt high = s1 < t1 ? s1 : t1;
    return low < high;
}

} // namespace

bool to_fixed(double value, FixedCoord* out)
{
    if (!(value >= -FIXED_OUTLINE_LIMIT && value <= FIXED_OUTLINE_LIMIT))
        return false;
    *out = static_cast<FixedCoord>(std::nearbyint(value * 65536.0));
    return true;
}

bool psintersect(const FixedXZ& a0, const FixedXZ& a1, const FixedXZ& b0, const FixedXZ& b1)
{
    const bool aPoint = a0 == a1, bPoint = b0 == b1;
    if (aPoint && bPoint)
        return false;
    if (aPoint)
        return turn(b0, b1, a0) == 0 && strictly_inside(a0, b0, b1);
    if (bPoint)
        return turn(a0, a1, b0) == 0 && strictly_inside(b0, a0, a1);
    const int d1 = sign(turn(b0, b1, a0)), d2 = sign(turn(b0, b1, a1));
    const int d3 = sign(turn(a0, a1, b0)), d4 = sign(turn(a0, a1, b1));
    if (d1 == 0 && d2 == 0) // one line
        return overlap_on_line(a0, a1, b0, b1);
    const bool shared = a0 == b0 || a0 == b1 || a1 == b0 || a1 == b1;
    if (shared)
        return false; // not on one line: they only meet at the shared end
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    // An end of one on the other, away from its ends.
    return (d1 == 0 && strictly_inside(a0, b0, b1)) || (d2 == 0 && strictly_inside(a1, b0, b1)) ||
           (d3 == 0 && strictly_inside(b0, a0, a1)) || (d4 == 0 && strictly_inside(b1, a0, a1));
}
