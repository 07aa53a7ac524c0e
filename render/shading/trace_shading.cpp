// Tracing one ray: the walk through fog volumes, the surface at the hit,
// lights, transmission and reflection, and their combination.
#include "core/kernel/clear_record.h"
#include "core/model/object.h"
#include "render/shading/sample_maps.h"
#include "render/shading/shading_math.h"
#include "render/shading/trace_ray.h"

#include <cmath>

// Traces and shades one ray. find_surface walks the host's items and, at each fog-object boundary,
// restarts the walk from the boundary point with the crossed item added as a skip, until it sets
// up a non-fog surface or the ray leaves the scene. shade_ray clears the results first, then
// jitters the normal, lights the hit, splits the light into transmitted and reflected shares with
// fresnel_refract, and calls the ChildTracing routines below resolveDepth. Child rays are fresh
// TraceRays on the stack, made by start_child_ray and traced recursively through trace_ray.
// combine_colour mixes the shares and fog into color and color2, and the finish routines write the
// bytes and the result distance.
void init_trace_ray(TraceRay* ray, CTraceHost* tracer)
{
    clear_record(ray);
    // Set after the clear, which would otherwise wipe it.
    ray->tracer = tracer;
}

void hit_point_and_weights(TraceRay* ray, const HitGeometry& hit)
{
    ShadeSample& s = ray->sample;
    // Hit point is origin + hitT × direction.
    s.point = madd3(ray->origin, ray->hitT, ray->direction);
    // Ground hits take their height from the hit record rather than from the computed point.
    if (hit.kind == HIT_GROUND)
        s.point.z = hit.groundZ;
    s.kind = ray->hitKind;
    s.sphere = hit.kind == HIT_SPHERE ? -1 : 0;
    // Smooth faces need both divisors non-zero. Every other hit gets 1/3 for a and for b, so
    // shading_normal's third weight 1 − a − b is also 1/3: the centroid.
    if (hit.kind == HIT_SMOOTH_FACE && hit.n != 0.0f && hit.m != 0.0f) {
        s.a = hit.a / hit.n;
        s.b = hit.b / hit.m;
    } else {
        s.a = 1.0f / 3.0f; // 0.33333334 in single precision
        s.b = 1.0f / 3.0f;
    }
    s.ray = ray;
    s.distance = ray->hitT;
}

void shading_normal(TraceRay* ray, const HitGeometry& hit)
{
    ShadeSample& s = ray->sample;
    Vector n;
    // Blends the three corner normals by the weights w0, a and b. With a = b = 1/3 this is their
    // plain average, normalised afterwards.
    if (hit.kind == HIT_SMOOTH_FACE && hit.corners) {
        double w0 = 1.0 - s.a - s.b;
        n = v3(w0 * hit.corners[0].x + s.a * hit.corners[1].x + s.b * hit.corners[2].x,
               w0 * hit.corners[0].y + s.a * hit.corners[1].y + s.b * hit.corners[2].y,
               w0 * hit.corners[0].z + s.a * hit.corners[1].z + s.b * hit.corners[2].z);
        n = unit3(n);
    } else if (hit.kind == HIT_SPHERE && hit.radius != 0.0f) {
        // (point − centre) / radius is unit length for a point on the sphere. A zero radius falls
        // through to the stored normal.
        n = scale3(sub3(s.point, hit.centre), 1.0 / hit.radius);
    } else {
        n = hit.normal;
    }
    // Flips the normal so it faces against the ray. fresnel_refract relies on this for c ≤ 0.
    if (dot3(ray->direction, n) > 0.0)
        n = scale3(n, -1.0);
    s.normal = n;
}

void perturb_normal(TraceRay* ray)
{
    ShadeSample& s = ray->sample;
    double g = s.roughness;
    // Zero roughness leaves the normal as it is and draws no random numbers.
    if (g == 0.0)
        return;
    float* n = &s.normal.x;
    for (int i = 0; i < 3; ++i) {
        // 1 + r/32768, as the 15 random bits placed at the top of a float's
        // mantissa give it.
        double u = 1.0 + ray->tracer->Random().next() / 32768.0;
        // For next() in 0..32767, u − 1.5 lies in [−0.5, 0.5), so each component moves by at most
        // ±g. For example, r = 16384 gives no change.
        n[i] = static_cast<float>(n[i] + (u - 1.5) * 2.0 * g);
    }
    // The jitter changes the length, so the normal is normalised again.
    s.normal = unit3(s.normal);
}

void set_up_surface(TraceRay* ray, HitGeometry* hit)
{
    // The order matters: the normal uses the point and the weights, and the maps run after
    // load_surface and may change values that find_surface reads, such as fogLength and color.
    ray->hit = hit;
    hit_point_and_weights(ray, *hit);
    shading_normal(ray, *hit);
    load_surface(&ray->sample, hit->object, hit->face);
    apply_maps_at_sample(ray);
}

int fresnel_refract(TraceRay* ray)
{
    const ShadeSample& s = ray->sample;
    double n = s.refraction;
    bool coated = s.shininess != 0.0f;
    // An index of at most 1 bends nothing. Everything is transmitted, and refractRatio 0 tells
    // trace_refraction to go straight on. A coated surface still traces no child.
    if (n <= 1.0) {
        ray->transmitted = 1.0f;
        ray->fresnel = 0.0f;
        ray->refractRatio = 0.0f;
        return coated ? 0 : 1;
    }
    // Entering uses 1/n. An uncoated surface hit from inside uses n.
    double eta = (ray->inside && !coated) ? n : 1.0 / n;
    double c = dot3(ray->direction, s.normal); // the normal faces the ray: c <= 0
    // Snell's cos² of the refracted angle. Inside glass with n = 1.5 and c = −0.5: 1 − 0.75 × 2.25
    // = −0.6875, so total internal reflection.
    double k = 1.0 - (1.0 - c * c) * eta * eta;
    if (k <= 0.0) { // total internal reflection
        ray->transmitted = 0.0f;
        ray->fresnel = 1.0f;
        return 0;
    }
    double root = std::sqrt(k);
    // With root taking the sign of c, the direction formula in trace_refraction, eta·d −
    // refractTerm·n, becomes eta·d − (eta·c + √k)·n for a normal facing the ray.
    if (c < 0.0)
        root = -root;
    ray->refractRatio = static_cast<float>(eta);
    ray->refractTerm = static_cast<float>(eta * c - root);
    double rs = (eta * c - root) / (eta * c + root);
    double rp = (c - eta * root) / (c + eta * root);
    // Mean of the s and p reflectances. At normal incidence with n = 1.5: rs = −0.2 and rp = 0.2,
    // so fresnel is 0.04 and transmitted is 0.96.
    double f = (rs * rs + rp * rp) / 2.0;
    ray->fresnel = static_cast<float>(f);
    ray->transmitted = static_cast<float>(1.0 - f);
    // A shiny coat reflects its Fresnel share but is not refracted through.
    return coated ? 0 : 1;
}

void start_child_ray(TraceRay* child, const TraceRay* parent)
{
    init_trace_ray(child, parent->tracer);
    child->depth = parent->depth + 1;
    // The child starts at the parent's hit point. skip.item names the parent's hit item so that
    // the child's walk passes over the surface it leaves. Callers set skip.kind.
    child->origin = parent->sample.point;
    child->inside = parent->inside;
    child->inFog = parent->inFog;
    child->fogEntryColor = parent->fogEntryColor;
    child->fogEntryLength = parent->fogEntryLength;
    child->child = 1;
    child->skip.item = parent->hitItem;
}

void trace_reflection(TraceRay* ray)
{
    TraceRay child;
    start_child_ray(&child, ray);
    const Vector& d = ray->direction;
    const Vector& n = ray->sample.normal;
    // Mirror direction d − 2(d·n)n, unit length for a unit d and n.
    child.direction = madd3(d, -2.0 * dot3(d, n), n);
    child.skip.kind = ray->hitKind;
    if (ray->sample.sphere)
        child.skip.kind ^= HIT_KIND_SPHERE_SIDE;
    trace_ray(&child);
    ray->reflectedColor = child.color;
}

void trace_refraction(TraceRay* ray)
{
    TraceRay child;
    start_child_ray(&child, ray);
    child.skip.kind = ray->hitKind;
    // refractRatio is 0 only from the n ≤ 1 branch. The child then continues straight and keeps
    // the parent's child flag instead of becoming a child ray.
    if (ray->refractRatio != 0.0f) {
        child.direction = unit3(madd3(scale3(ray->direction, ray->refractRatio), -ray->refractTerm,
                                      ray->sample.normal));
        // A bent ray crosses the surface, so the child's inside flag is the parent's flipped.
        child.inside = ray->inside ? 0 : 1;
    } else {
        child.direction = ray->direction;
        child.child = ray->child;
    }
    trace_ray(&child);
    ray->transmittedColor = child.color;
    ray->transmittedColor2 = child.color2;
}

void combine_colour(TraceRay* ray)
{
    const ShadeSample& s = ray->sample;
    const float* r = &s.reflect.x;
    const float* f = &s.filter.x;
    const float* sc = &s.specular.x;
    const float* colour = &s.color.x;
    const float* reflected = &ray->reflectedColor.x;
    const float* trans = &ray->transmittedColor.x;
    const float* trans2 = &ray->transmittedColor2.x;
    const float* spec = &ray->specularSum.x;
    double sh = s.shininess;
    double F = ray->fresnel;
    double T = ray->transmitted;
    float* out = &ray->color.x;
    float* out2 = &ray->color2.x;
    for (int i = 0; i < 3; ++i) {
        double local, refl, tr = 0.0, second = 0.0;
        // Uncoated: r is the reflected share and f the filtered one. With r = 0.2, f = 0.5 and
        // colour 1, local is 0.8 × 0.5 = 0.4. A non-zero Fresnel share reflects part of the
        // filtered light.
        if (sh == 0.0) {
            local = (1.0 - r[i]) * (1.0 - f[i]) * colour[i];
            refl = (F != 0.0 ? (1.0 - r[i]) * F * f[i] + r[i] : r[i]) * reflected[i];
            tr = (1.0 - r[i]) * f[i] * T * trans[i];
            second = (1.0 - r[i]) * f[i] * T * trans2[i];
        } else {
            // Coated: the surface colour is scaled by the transmitted share, and the coat reflects
            // shininess × fresnel of the filtered part. There is no transmitted colour and no
            // second output.
            local = (1.0 - r[i]) * T * colour[i];
            refl = r[i] * reflected[i] + (1.0 - r[i]) * f[i] * sh * F * reflected[i];
        }
        double sp = double(sc[i]) * spec[i];
        // Specular blends toward white. A base of 0.4 with sp = 0.5 gives 0.4 × 0.5 + 0.5 = 0.7.
        out[i] = static_cast<float>((local + refl + tr) * (1.0 - sp) + sp);
        out2[i] = static_cast<float>(second * (1.0 - sp));
    }
    clamp_unit3(out);
    clamp_unit3(out2);
    double g = ray->fogAmount;
    if (g != 0.0) {
        const float* fog = &ray->fogColor.x;
        for (int i = 0; i < 3; ++i) {
            // The surface colour is scaled by 1 − g. fogColor is added as it stands, not scaled by
            // g.
            out[i] = static_cast<float>(out[i] * (1.0 - g) + fog[i]);
            out2[i] = static_cast<float>(out2[i] * (1.0 - g));
        }
        clamp_unit3(out);
        clamp_unit3(out2);
    }
}

bool find_surface(TraceRay* ray, HitGeometry* hit)
{
    CTraceHost* host = ray->tracer;
    const TraceScene& scene = host->Scene();
    for (;;) {
        if (!host->Walk(ray))
            return false;
        host->DescribeHit(ray, hit);
        ray->sample.distance = ray->hitT;
        // A fog length that is not positive, NaN included, marks an ordinary surface. Fog along
        // the way is applied before the surface is shaded.
        if (!(hit->object->fog_length > 0.0f)) {
            if (ray->inFog)
                apply_fog_object(ray);
            else if (scene.fogOn)
                apply_global_fog(ray);
            set_up_surface(ray, hit);
            return true;
        }
        // Entering a fog object: the maps may clear its fog at this point. Otherwise its colour
        // and fog length are kept for the exit, and the walk goes on.
        if (!ray->inFog) {
            if (scene.fogOn)
                apply_global_fog(ray);
            set_up_surface(ray, hit);
            if (ray->sample.fogLength == 0.0f)
                return true; // a map cleared the fog here: an ordinary surface
            ray->fogEntryColor = ray->sample.color;
            ray->fogEntryLength = ray->sample.fogLength;
            ray->inFog = 1;
        } else {
            set_up_surface(ray, hit);
            if (ray->sample.fogLength == 0.0f) {
                ray->sample.distance = ray->hitT;
                apply_fog_object(ray);
                return true;
            }
            // On leaving, the entry and exit values are averaged before the fog is applied. For
            // example, lengths 2 and 4 give 3.
            ray->fogEntryLength = (ray->sample.fogLength + ray->fogEntryLength) / 2.0f;
            ray->fogEntryColor = scale3(add3(ray->sample.color, ray->fogEntryColor), 0.5);
            apply_fog_object(ray);
            ray->inFog = 0;
        }
        // The walk resumes from the boundary point, skipping the crossed item so it is not met
        // again. shade_ray releases these skips.
        ray->origin = ray->sample.point;
        host->AddSkip(ray, ray->hitItem, ray->hitKind);
    }
}

void clear_ray_results(TraceRay* ray)
{
    ray->fogAmount = 0.0f;
    ray->fogColor = zero3();
    ray->resultDistance = 0.0f;
    ray->color = zero3();
    ray->color2 = zero3();
    ray->specularSum = zero3();
    ray->reflectedColor = zero3();
    ray->transmittedColor = zero3();
    ray->transmittedColor2 = zero3();
    ray->transmitted = 0.0f;
    ray->fresnel = 0.0f;
    ray->refractRatio = 0.0f;
    ray->refractTerm = 0.0f;
    // Every result starts at zero, so a missed ray and each branch shade_ray skips read zeros.
    ray->hit = nullptr;
}

void finish_missed_ray(TraceRay* ray)
{
    shade_background(ray);
    ray->resultDistance = 0.0f;
    colour_to_bytes(&ray->color, ray->bytes);
    colour_to_bytes(&ray->color2, ray->bytes2);
}

void finish_hit_ray(TraceRay* ray)
{
    combine_colour(ray);
    ray->resultDistance = ray->hitT;
    colour_to_bytes(&ray->color, ray->bytes);
    colour_to_bytes(&ray->color2, ray->bytes2);
}

void shade_ray(TraceRay* ray, const ChildTracing& children)
{
    CTraceHost* host = ray->tracer;
    const TraceScene& scene = host->Scene();
    clear_ray_results(ray);
    HitGeometry hit;
    clear_record(&hit);
    // The skips are released on both paths before finishing.
    if (!find_surface(ray, &hit)) {
        host->ReleaseSkips(ray);
        finish_missed_ray(ray);
        return;
    }
    host->ReleaseSkips(ray);
    // The jitter comes after set_up_surface, so lighting and child directions use the jittered
    // normal.
    perturb_normal(ray);
    light_hit(ray, children.shadows);

    const ShadeSample& s = ray->sample;
    // Only filtering or coated surfaces compute shares. Others transmit nothing and have no
    // Fresnel reflection.
    if (!is_zero3(s.filter) || s.shininess != 0.0f) {
        if (fresnel_refract(ray)) {
            // At the depth limit the shares stay but the transmitted colours are black.
            if (ray->depth >= scene.resolveDepth) {
                ray->transmittedColor = zero3();
                ray->transmittedColor2 = zero3();
            } else {
                children.transmit(ray, children.context);
            }
        }
    } else {
        ray->transmitted = 0.0f;
        ray->fresnel = 0.0f;
    }

    if (!is_zero3(s.reflect) || ray->fresnel != 0.0f) {
        // No reflection is traced inside a refracting object. A failed environment lookup falls
        // back to a child ray, or to black at the depth limit.
        if (ray->inside) {
            ray->reflectedColor = zero3();
        } else if (!environment_brush_lookup(ray)) {
            if (ray->depth >= scene.resolveDepth)
                ray->reflectedColor = zero3();
            else
                children.reflect(ray, children.context);
        }
    }

    finish_hit_ray(ray);
}

namespace {

void trace_transmitted(TraceRay* ray, void*)
{
    trace_refraction(ray);
}

void trace_reflected(TraceRay* ray, void*)
{
    trace_reflection(ray);
}

} // namespace

void trace_ray(TraceRay* ray)
{
    // The tracer's children need no context, so context is null.
    shade_ray(ray, ChildTracing{true, trace_transmitted, trace_reflected, nullptr});
}
