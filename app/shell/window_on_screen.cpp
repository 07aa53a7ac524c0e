/*
 * Computes rectangle centres and fits window rectangles into a screen area. All sums are taken in
 * long long and clamped back into int by to_int, so input near INT_MIN or INT_MAX yields the
 * nearest representable result instead of wrapping.
 */
#include "app/shell/window_on_screen.h"

#include <algorithm>
#include <limits>

// The arithmetic is widened so that positions near the ends of the integer
// range cannot overflow.
namespace {

// A value above INT_MAX becomes INT_MAX and one below INT_MIN becomes INT_MIN.
int to_int(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

} // namespace

QPoint window_centre(int left, int top, int width, int height)
{
    // Half the width is added before clamping, so left INT_MAX with width 10 still gives x
    // INT_MAX.
    return QPoint(to_int(left + static_cast<long long>(width) / 2),
                  to_int(top + static_cast<long long>(height) / 2));
}

QRect fit_window_to_area(int left, int top, int width, int height, const QRect& area)
{
    if (area.isEmpty()) {
        // Only the size is kept within reach of the window system.
        width = std::min(width, std::numeric_limits<int>::max() / 2);
        height = std::min(height, std::numeric_limits<int>::max() / 2);
        left = std::clamp(left, -std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2);
        top = std::clamp(top, -std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2);
        return QRect(left, top, width, height);
    }
    // Size is shrunk first so the clamp bounds below are never inverted. For area 0..1920 and left
    // 1900, width 400, the upper bound is 1520, giving left 1520; width 3000 shrinks to 1920 and
    // left becomes 0.
    const long long fitWidth = std::min<long long>(width, area.width());
    const long long fitHeight = std::min<long long>(height, area.height());
    const long long fitLeft =
        std::clamp<long long>(left, area.left(), static_cast<long long>(area.left()) + area.width() - fitWidth);
    const long long fitTop =
        std::clamp<long long>(top, area.top(), static_cast<long long>(area.top()) + area.height() - fitHeight);
    return QRect(to_int(fitLeft), to_int(fitTop), to_int(fitWidth), to_int(fitHeight));
}
