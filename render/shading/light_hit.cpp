// The lights at a hit: direction, falloff, shape, light textures, coloured
// shadows through filtering blockers, and the specular highlight.
#include "core/kernel/clear_record.h"
#include "core/model/object.h"
#include "render/shading/light_fields.h"
#include "render/shading/sample_maps.h"
#include "render/shading/shading_math.h"
#include "render/shading/trace_ray.h"

#include <cmath>

namespace {

// Above this brightness (reached only by a brush) the surface is not lit.
constexpr float FULL_BRIGHTNESS = 0.99999994f;

// The shadow colour of a light at `from` toward the hit: 1,1,1 when nothing
// lies between, the product of the filters of transparent blockers, 0 behind
// an opaque one. `eps` is the scene's walk tolerance.
Vector shadow_colour(const TraceRay* ray, const Vector& from, const Vector& toward, double dist,
                     float eps)
{
    CTraceHost* host = ray->tracer;
    Vector shade{1.0f, 1.0f, 1.0f};
    // This is a fresh ray with the shadow flag set, at the shaded ray's depth, cast from the light
    // toward the hit.
    TraceRay s;
    init_trace_ray(&s, host);
    s.origin = from;
    s.direction = toward;
    s.shadow = 1;
    s.depth = ray->depth;
    double remaining = dist;
    HitGeometry blocker;
    clear_record(&blocker);
    for (;;) {
        if (!host->Walk(&s))
            break;
        // Reaching the shaded item, or anything no nearer than the hit less eps, ends the walk
        // with the shade gathered so far.
        if (s.hitItem == ray->hitItem || s.hitT >= remaining - eps)
            break;
        host->DescribeHit(&s, &blocker);
        set_up_surface(&s, &blocker);
        // A blocker with nonzero shininess or a zero filter counts as opaque.
        if (s.sample.shininess != 0.0f || is_zero3(s.sample.filter)) {
            shade = zero3();
            break;
        }
        fresnel_refract(&s);
        // Each other blocker scales the shade by its filter times the transmitted share; for
        // example, two blockers with filter 0.5 and full transmission give 0.25.
        shade = mul3(shade, scale3(s.sample.filter, s.transmitted));
        // The walk resumes at the blocker's point with that item skipped, and the skips are
        // released once it ends.
        remaining -= s.hitT;
        s.origin = s.sample.point;
        host->AddSkip(&s, s.hitItem, s.hitKind);
    }
    host->ReleaseSkips(&s);
    return shade;
}

} // namespace

void light_hit(TraceRay* ray, bool shadowsOn)
{
    ShadeSample& s = ray->sample;
    ray->specularSum = zero3();
    // At or above FULL_BRIGHTNESS, the colour is left as it is and the specular sum stays zero.
    if (s.brightness >= FULL_BRIGHTNESS)
        return;
    const TraceScene& scene = ray->tracer->Scene();
    Vector dsum = s.ambient;
    Vector spec = zero3();
    const Vector e = scale3(ray->direction, -1.0);
    const Vector& n = s.normal;
    const Vector& p = s.point;
    bool specular = !is_zero3(s.specular);

    for (int i = 0; i < scene.lightCount; ++i) {
        Object* lightObject = scene.lights[i];
        LightFields read;
        // Fields come from the scene's prepared array when there is one; otherwise they are read
        // from the light object for each hit.
        if (!scene.lightFields)
            light_fields(lightObject, &read);
        const LightFields& light = scene.lightFields ? scene.lightFields[i] : read;
        Vector toHit = sub3(p, light.position);
        Vector from, l; // l: toward the light
        double d;
        // For a parallel light, the distance is the hit's depth along the axis. Hits behind its
        // plane get nothing, and shadows start from the foot point on that plane.
        if (light.parallel) {
            d = dot3(toHit, light.axis);
            if (!(d > 0.0))
                continue;
            from = madd3(p, -d, light.axis); // foot point on the light's plane
            l = scale3(light.axis, -1.0);
        } else {
            d = std::sqrt(dot3(toHit, toHit));
            if (d == 0.0)
                continue;
            from = light.position;
            l = scale3(toHit, -1.0 / d);
        }

        double falloff = 1.0;
        // Inverse falloff is 256/d, held at 256 inside distance 1. Controlled falloff is (range -
        // d)/range; for example, range 10 and d = 4 give 0.6.
        if (light.falloff == LIGHT_FALLOFF_INVERSE) {
            falloff = d <= 1.0 ? 256.0 : 256.0 / d;
        } else if (light.falloff == LIGHT_FALLOFF_CONTROLLED) {
            if (d >= light.range)
                continue;
            falloff = (light.range - d) / light.range;
        }

        // A surface facing away from the light gets nothing from it.
        double c = dot3(n, l);
        if (!(c > 0.0))
            continue;

        if (light.shape == LIGHT_SHAPE_ROUND) {
            if (light.parallel) {
                Vector across = madd3(toHit, -d, light.axis);
                if (dot3(across, across) > double(light.radius) * light.radius)
                    continue;
            } else {
                double len = light.length;
                // The cone's cosine limit is length/sqrt(length^2 + radius^2); for example, length
                // 3 and radius 4 give 0.6, about 53 degrees off the axis.
                double limit = len / std::sqrt(len * len + double(light.radius) * light.radius);
                if (!(dot3(toHit, light.axis) / d > limit))
                    continue;
            }
        } else if (light.shape == LIGHT_SHAPE_RECTANGLE) {
            // A parallel rectangle is a box around the axis. A point rectangle is a pyramid whose
            // half-sizes grow with y, reaching width and height at the distance length.
            double x = dot3(toHit, light.cross1);
            double z = dot3(toHit, light.cross2);
            if (light.parallel) {
                if (std::fabs(x) > light.width || std::fabs(z) > light.height)
                    continue;
            } else {
                double y = dot3(toHit, light.axis);
                if (!(y > 0.0) || light.length <= 0.0f)
                    continue;
                double scale = y / light.length;
                if (std::fabs(x) > light.width * scale || std::fabs(z) > light.height * scale)
                    continue;
            }
        }

        Vector colour = light.colour;
        apply_light_textures(ray, lightObject, &colour);

        Vector shade{1.0f, 1.0f, 1.0f};
        // Shadows are traced only when both the light and the caller enable them, and a fully
        // blocked light is skipped.
        if (light.shadows && shadowsOn) {
            shade = shadow_colour(ray, from, scale3(l, -1.0), d, scene.epsilon);
            if (is_zero3(shade))
                continue;
        }
        Vector lc = scale3(mul3(colour, shade), falloff / 256.0);

        if (specular) {
            double ne = dot3(n, e);
            // This is the cosine between l and the view direction mirrored in the normal, raised
            // to a power derived from hardness when hardness is positive.
            double x = 2.0 * c * (ne > 0.0 ? ne : 0.0) - dot3(e, l);
            if (x > 0.0) {
                if (s.hardness > 0.0f)
                    x = std::pow(x, specular_exponent(s.hardness));
                spec = madd3(spec, x, lc);
            }
        }
        dsum = madd3(dsum, c, lc);
    }

    // The diffuse sum is clamped, then each channel is raised to at least the scene's ambient.
    clamp_unit3(&dsum);
    const float* floor = &scene.ambient.x;
    float* dl = &dsum.x;
    for (int i = 0; i < 3; ++i)
        if (dl[i] < floor[i])
            dl[i] = floor[i];

    double b = s.brightness;
    // Positive brightness pushes the factor toward 1; for example, b = 0.5 and dsum 0.2 give 0.6,
    // and specular is scaled by 1 - b.
    if (b > 0.0) {
        s.color = mul3(s.color, v3(dsum.x + b * (1.0 - dsum.x), dsum.y + b * (1.0 - dsum.y),
                                   dsum.z + b * (1.0 - dsum.z)));
        spec = scale3(spec, 1.0 - b);
    } else {
        s.color = mul3(s.color, dsum);
        clamp_unit3(&s.color);
    }
    ray->specularSum = spec;
}
