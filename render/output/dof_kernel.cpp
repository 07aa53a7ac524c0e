/*
 * Builds the kernel that depth of field uses to spread one pixel over its neighbours.
 * make_dof_kernel clears the whole grid, turns bad half-axes into 0, and then fills one of two
 * shapes: a fixed nine-weight kernel for blurs up to one pixel, or an ellipse in which each
 * pixel's weight is its share of the ellipse area. Weights are written through weight_at, which
 * maps offsets dx, dy into the row-major grid. Each filled row records its widest weighted column
 * in halfWidth.
 */
#include "render/output/dof_kernel.h"

#include "render/output/ellipse_area.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Zeroes all (2 marginY + 1) x (2 marginX + 1) weights and marks every row empty (-1), so any row
// the fill skips stays empty; for margins 4 and 4 that is 81 weights and 9 rows.
void clear_kernel(DofKernel* k)
{
    const int rows = 2 * k->marginY + 1;
    std::fill(k->weights, k->weights + std::ptrdiff_t(rows) * (2 * k->marginX + 1), 0.0f);
    std::fill(k->halfWidth, k->halfWidth + rows, -1);
}

// Offsets run -margin..margin with no bounds check, so callers must keep |dx| <= marginX and |dy|
// <= marginY; the small kernel writes offsets of ±1 and so needs both margins to be at least 1.
float& weight_at(DofKernel* k, int dx, int dy)
{
    return k->weights[(dy + k->marginY) * (2 * k->marginX + 1) + dx + k->marginX];
}

// Within one pixel of blur: the centre keeps most, the four sides and the
// four corners take the rest; the nine weights sum to 1.
void make_small_kernel(DofKernel* k, double a, double b)
{
    // With a = b = 0 the centre keeps 1 and the rest get 0, so a sharp pixel is unchanged. With a
    // = b = 1 the centre gets about 0.310, each side about 0.133 and each corner about 0.040,
    // which adds up to 1.
    const double centre = 1.0 + a * b / (2.0 * kPi) - 4.0 * (a + b) / (3.0 * kPi);
    const double above = (2.0 / (3.0 * kPi) - b / (4.0 * kPi)) * a;
    const double side = (2.0 / (3.0 * kPi) - a / (4.0 * kPi)) * b;
    const double corner = a * b / (8.0 * kPi);
    weight_at(k, 0, 0) = float(centre);
    weight_at(k, 0, -1) = weight_at(k, 0, 1) = float(above);
    weight_at(k, -1, 0) = weight_at(k, 1, 0) = float(side);
    weight_at(k, -1, -1) = weight_at(k, 1, -1) = float(corner);
    weight_at(k, -1, 1) = weight_at(k, 1, 1) = float(corner);
    // All three rows are marked one column wide, even when a or b is 0 and the outer weights are
    // zero.
    for (int dy = -1; dy <= 1; ++dy)
        k->halfWidth[dy + k->marginY] = 1;
}

// 1 when (x, y) lies inside the ellipse x^2 / b^2 + y^2 / a^2 <= 1.
bool inside(double x, double y, double a, double b)
{
    return (x * x) / (b * b) + (y * y) / (a * a) <= 1.0;
}

void make_ellipse_kernel(DofKernel* k, double a, double b)
{
    const double scale = 1.0 / (kPi * a * b);
    // Rows stop at ceil(a + 0.5) or at the margin, whichever is smaller; for a = 2.2 that is 3
    // rows each way. Any weight beyond a margin is lost, so a cut kernel sums to less than 1.
    const int rows = std::min(k->marginY, int(std::ceil(a + 0.5)));
    for (int dy = -rows; dy <= rows; ++dy) {
        // near_y is the row's edge nearest the centre (0 for the middle row) and far_y is its far
        // edge; a row whose near edge is at or beyond a cannot meet the ellipse.
        const double near_y = std::max(0.0, std::fabs(double(dy)) - 0.5);
        const double far_y = std::fabs(double(dy)) + 0.5;
        if (near_y >= a)
            continue;
        // Half-width of the ellipse at the row's edge nearest the centre.
        const double extent = b * std::sqrt(std::max(0.0, 1.0 - near_y * near_y / (a * a)));
        const int cols = std::min(k->marginX, int(std::ceil(extent + 0.5)));
        int widest = -1;
        for (int dx = -cols; dx <= cols; ++dx) {
            const double near_x = std::max(0.0, std::fabs(double(dx)) - 0.5);
            const double far_x = std::fabs(double(dx)) + 0.5;
            double w;
            // A pixel whose far corner is inside the ellipse is fully covered and gets scale (unit
            // area over the ellipse's pi a b). A pixel whose near corner is outside gets nothing.
            // Any other pixel gets its exact area, with b along columns and a along rows.
            if (inside(far_x, far_y, a, b))
                w = scale; // fully covered
            else if (!inside(near_x, near_y, a, b))
                w = 0.0;
            else
                w = ellipse_rect_area(b, a, dx - 0.5, dy - 0.5, dx + 0.5, dy + 0.5) * scale;
            if (w > 0.0) {
                weight_at(k, dx, dy) = float(w);
                widest = std::max(widest, std::abs(dx));
            }
        }
        // Stays -1 when no pixel in the row got a weight.
        k->halfWidth[dy + k->marginY] = widest;
    }
}

} // namespace

void make_dof_kernel(DofKernel* kernel, double a, double b)
{
    clear_kernel(kernel);
    // NaN, infinite and negative half-axes all become 0.
    a = std::isfinite(a) ? std::max(a, 0.0) : 0.0;
    b = std::isfinite(b) ? std::max(b, 0.0) : 0.0;
    // Both half-axes up to 1 select the 3 x 3 kernel. Otherwise each axis is raised to at least
    // 1e-3, so that scale and the ellipse test never divide by zero.
    if (a <= 1.0 && b <= 1.0)
        make_small_kernel(kernel, a, b);
    else // an extreme pixel aspect may make one axis vanish
        make_ellipse_kernel(kernel, std::max(a, 1e-3), std::max(b, 1e-3));
}
