// Rectangle routines of the pixel surfaces; all zero means empty for the
// accumulated change rectangles.
#pragma once

#include "core/kernel/rect.h"

#include <algorithm>
#include <cstdint>

inline bool rect_is_empty(const Rect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

inline bool rect_equal(const Rect& a, const Rect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The common part of two rectangles; an empty result is all zero.
inline Rect rect_intersect(const Rect& a, const Rect& b)
{
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return rect_is_empty(r) ? Rect{} : r;
}

// The smallest rectangle holding both; an empty side does not count.
inline Rect rect_union(const Rect& a, const Rect& b)
{
    if (rect_is_empty(a))
        return rect_is_empty(b) ? Rect{} : b;
    if (rect_is_empty(b))
        return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

inline Rect rect_offset(const Rect& r, int dx, int dy)
{
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
