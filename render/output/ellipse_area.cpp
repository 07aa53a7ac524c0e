#include "render/output/ellipse_area.h"

#include <algorithm>
#include <cmath>

namespace {

// Area of the circle of radius r at the origin over the box 0..x, 0..y,
// signed: a negative x or y counts the box on that side negatively.
double quadrant_area(double r, double x, double y)
{
    const double sign = (x < 0.0) != (y < 0.0) ? -1.0 : 1.0;
    x = std::min(std::fabs(x), r);
    y = std::min(std::fabs(y), r);
    if (x * x + y * y <= r * r)
        return sign * x * y;
    // Up to xc the box's top edge lies inside the circle; beyond it the arc
    // bounds the area.
    const double xc = std::sqrt(std::max(0.0, r * r - y * y));
    auto under_arc = [r](double t) {
        return 0.5 * (t * std::sqrt(std::max(0.0, r * r - t * t)) + r * r * std::asin(t / r));
    };
    return sign * (y * xc + under_arc(x) - under_arc(xc));
}

} // namespace

double ellipse_rect_area(double rx, double ry, double x0, double y0, double x1, double y1)
{
    if (!(rx > 0.0) || !(ry > 0.0))
        return 0.0;
    // Stretch y so that the ellipse becomes a circle of radius rx.
    const double k = rx / ry;
    y0 *= k;
    y1 *= k;
    const double area = quadrant_area(rx, x1, y1) - quadrant_area(rx, x0, y1) -
                        quadrant_area(rx, x1, y0) + quadrant_area(rx, x0, y0);
    return std::max(0.0, area / k);
}
