/*
 * Moves each point lying within radius R of the object's Z axis line along that axis by a damped
 * cosine of its distance from the line. Points farther out stay where they are, and the object is
 * left alone when its size is unusable.
 */
#include "geometry/mesh/wave.h"

#include "core/model/object.h"

#include <cmath>
#include <numbers>

namespace {

// exp(-3.5) and 1 / (1 - exp(-3.5)): the ripple's height is A on the axis
// and 0 at the radius.
constexpr double EDGE_FALLOFF = 0.0301973834;
constexpr double FALLOFF_SCALE = 1.031137659;

} // namespace

void wave_object(Object* object)
{
    if (!object)
        return;
    const double R = object->size.x, L = object->size.y, A = object->size.z;
    // The negated test also rejects a NaN R. A negative L still runs, and since cos is even it
    // ripples as |L| would.
    if (!(R > 0) || L == 0 || !std::isfinite(R) || !std::isfinite(L) || !std::isfinite(A))
        return;
    const Vector o = object->frame.origin;
    const Vector z = object->frame.axes.Z;
    for (int i = 0; i < object->point_count; ++i) {
        Vector& p = object->points[i];
        // Removing d's component along Z leaves its offset from the axis line, so r is measured
        // from the line and not from the origin.
        double d[3] = {double(p.x) - o.x, double(p.y) - o.y, double(p.z) - o.z};
        const double along = z.x * d[0] + z.y * d[1] + z.z * d[2];
        d[0] -= along * z.x;
        d[1] -= along * z.y;
        d[2] -= along * z.z;
        const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (r > R)
            continue;
        // With R = 10, L = 10 and r = 5: exp(-1.75) = 0.1738, minus 0.0302 gives 0.1436, times
        // 1.0311 gives 0.1481, and cos(π) = -1, so h ≈ -0.148·A.
        const double h = A * FALLOFF_SCALE * (std::exp(-3.5 * r / R) - EDGE_FALLOFF) *
                         std::cos(2 * std::numbers::pi * r / L);
        // The sum is done in double and rounded back to float once.
        p.x = float(p.x + h * z.x);
        p.y = float(p.y + h * z.y);
        p.z = float(p.z + h * z.z);
    }
}
