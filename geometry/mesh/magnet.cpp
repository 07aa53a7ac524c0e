/*
 * Works out magnetism for a drag. gather_magnet_points collects the unpicked points that show in a
 * pane and lie within the gather radius from magnet_gather_radius, each with its distance to the
 * nearest picked point. magnet_weight turns that distance into a pull of 0..1 along the chosen
 * curve, and magnet_offset scales the drag by it.
 */
#include "geometry/mesh/magnet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t MAGNET_VIEWS = 0x02 | 0x04 | 0x08;

double clamp_weight(double w)
{
    // NaN (a refused setting got through) counts as no pull at all.
    if (!(w >= 0.0))
        return 0.0;
    return std::min(w, 1.0);
}

} // namespace

double magnet_weight(int curve, double radius, double percentAtRadius, double d)
{
    if (d <= 0.0)
        return 1.0;
    if (!(radius > 0.0))
        return 0.0;
    // s is the share left at the radius, so 25 percent gives 0.25, and x is the distance in radii.
    const double s = std::clamp(percentAtRadius * 0.01, 0.0, 1.0);
    const double x = d / radius;
    switch (curve) {
    case MAGNET_DOME:
        // Dome: at x = 1 this is sqrt(s²) = s; past the radius the max keeps the root real, giving
        // 0.
        return clamp_weight(std::sqrt(std::max(0.0, 1.0 - (1.0 - s * s) * x * x)));
    case MAGNET_BELL:
        // Bell: this is s raised to x², and s = 0 is replaced because log(0) has no finite value.
        return clamp_weight(std::exp(std::log(s == 0.0 ? 0.0001 : s) * x * x));
    default:
        // Cone: linear, so s = 0.25 at x = 0.5 gives 0.625; past the radius it goes negative and
        // is clamped to 0.
        return clamp_weight(1.0 - (1.0 - s) * x);
    }
}

double magnet_gather_radius(double radius, double minimum, int randomRadius, int draw)
{
    if (!randomRadius)
        return radius;
    // For example, minimum 10, radius 50 and draw 16384 give 30.
    return minimum + (radius - minimum) * draw / 32768.0;
}

std::vector<MagnetPoint> gather_magnet_points(const Object* object, const uint16_t* picked, int k,
                                              double r)
{
    std::vector<MagnetPoint> gathered;
    if (!object->points || !object->point_marks)
        return gathered;
    for (int i = 0; i < object->point_count; ++i) {
        const uint8_t mark = object->point_marks[i];
        if ((mark & MARK_PICKED) || !(mark & MAGNET_VIEWS))
            continue;
        double nearest = -1;
        for (int j = 0; j < k; ++j) {
            const double d = vdist(&object->points[i], &object->points[picked[j]]);
            if (nearest < 0 || d < nearest)
                nearest = d;
        }
        if (nearest >= 0 && nearest <= r)
            gathered.push_back({uint16_t(i), float(nearest)});
    }
    return gathered;
}

Vector magnet_offset(const Vector& offset, double weight)
{
    Vector out;
    out.x = float(std::trunc(weight * offset.x));
    out.y = float(std::trunc(weight * offset.y));
    out.z = float(std::trunc(weight * offset.z));
    return out;
}
