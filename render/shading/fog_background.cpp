// Fog inside fog objects and in the scene's fog band, and the colour of rays
// that leave the scene.
#include "render/shading/sample_maps.h"
#include "render/shading/shading_math.h"
#include "render/shading/trace_ray.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double LOG2_E = 1.4426950408889634;

// The share of light a fog of length L takes over a path of length d:
// 1 - exp(-d/L), formed as 1 - 2^(-d/L log2 e).
double fog_share(double d, double L)
{
    return 1.0 - std::exp2(-d / L * LOG2_E);
}

// Adds a fog share of the colour; later fog only takes what earlier fog left.
void accumulate_fog(TraceRay* ray, double g, const Vector& colour)
{
    if (ray->fogAmount != 0.0f)
        g *= 1.0 - ray->fogAmount;
    ray->fogAmount = static_cast<float>(ray->fogAmount + g);
    ray->fogColor = madd3(ray->fogColor, g, colour);
}

bool in_band(double z, const TraceScene& scene)
{
    return z >= scene.fogBottom && z <= scene.fogTop;
}

} // namespace

void apply_fog_object(TraceRay* ray)
{
    double L = ray->fogEntryLength;
    if (L < 0.0)
        return;
    double d = ray->sample.distance;
    double g = L == 0.0 ? 1.0 : fog_share(d, L);
    accumulate_fog(ray, g, ray->fogEntryColor);
}

void apply_global_fog(TraceRay* ray)
{
    const TraceScene& scene = ray->tracer->Scene();
    if (!(scene.fogLength > 0.0f))
        return;
    double z0 = ray->origin.z;
    double dz = ray->direction.z;
    double t = ray->hitT;
    double length;
    if (dz == 0.0) {
        length = in_band(z0, scene) ? t : 0.0;
    } else {
        double z1 = z0 + t * dz;
        double lo = std::max(std::min(z0, z1), double(scene.fogBottom));
        double hi = std::min(std::max(z0, z1), double(scene.fogTop));
        length = hi > lo ? (hi - lo) / std::fabs(dz) : 0.0;
    }
    if (length <= 0.0)
        return;
    accumulate_fog(ray, fog_share(length, scene.fogLength), scene.fogColor);
}

void shade_background(TraceRay* ray)
{
    const TraceScene& scene = ray->tracer->Scene();
    const Vector& d = ray->direction;
    if (!ray->child && scene.secondColorInUse) {
        ray->color = zero3();
        ray->color2 = Vector{1.0f, 1.0f, 1.0f}; // transparent background
    } else if (ray->child && scene.globalBrush) {
        sphere_map_lookup(scene.globalBrush, &ray->color, &d);
        ray->color2 = zero3();
    } else {
        ray->color2 = zero3();
        double dz = d.z;
        if (dz < 0.0 && scene.nadirOn)
            ray->color = add3(scale3(scene.nadir, -dz), scale3(scene.horizon, 1.0 + dz));
        else if (dz > 0.0 && scene.zenithOn)
            ray->color = add3(scale3(scene.zenith, dz), scale3(scene.horizon, 1.0 - dz));
        else
            ray->color = scene.horizon;
    }

    if (scene.fogOn && scene.fogLength > 0.0f) {
        double z0 = ray->origin.z;
        double dz = d.z;
        if (dz == 0.0) {
            if (in_band(z0, scene))
                accumulate_fog(ray, 1.0, scene.fogColor);
        } else {
            // The part of the ray's way to infinity that lies in the band.
            double lo, hi;
            if (dz > 0.0) {
                lo = std::max(z0, double(scene.fogBottom));
                hi = scene.fogTop;
            } else {
                lo = scene.fogBottom;
                hi = std::min(z0, double(scene.fogTop));
            }
            if (hi > lo)
                accumulate_fog(ray, fog_share((hi - lo) / std::fabs(dz), scene.fogLength),
                               scene.fogColor);
        }
    }
    double g = ray->fogAmount;
    if (g != 0.0) {
        ray->color = madd3(ray->fogColor, 1.0 - g, ray->color);
        ray->color2 = scale3(ray->color2, 1.0 - g);
        clamp_unit3(&ray->color);
        clamp_unit3(&ray->color2);
    }
}
