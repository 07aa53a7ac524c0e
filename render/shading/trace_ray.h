// One traced ray and the shading routines that turn it into a colour. A
// TraceRay lives for one trace: the primary ray in the tracer, child and
// shadow rays on the stack.
#pragma once

#include "core/kernel/vector.h"
#include "render/shading/shade_sample.h"
#include "render/shading/trace_host.h"

#include <cstdint>

// Bit of a sphere's kind word that a reflected ray flips, so that the walk
// of the child may meet the sphere again from inside.
constexpr uint16_t HIT_KIND_SPHERE_SIDE = 0x4000;

// An item the walk passes over (the item a child ray starts on, fog
// boundaries already crossed).
struct SkipEntry {
    SkipEntry* next;
    const void* item;
    uint16_t kind;
};

struct TraceRay {
    Vector origin;
    Vector direction; // unit length
    CTraceHost* tracer;
    uint8_t inside; // runs inside a refracting object
    uint8_t child;  // reflected or refracted ray
    uint8_t inFog;  // runs inside a fog object
    Vector fogEntryColor;
    float fogEntryLength;
    // Nearest hit, as the walk leaves it.
    const void* hitItem;
    uint16_t hitKind;
    uint8_t shadow; // shadow ray
    float hitT;
    SkipEntry* markCursor;
    int32_t depth; // 0 for primary rays
    Vector color;  // 0..1
    uint8_t bytes[3];
    Vector color2; // second output (transparency of the background)
    uint8_t bytes2[3];
    float resultDistance; // distance to the first hit, 0 when nothing was hit
    SkipEntry skip;       // first skip entry: the start item of a child ray
    float fogAmount;
    Vector fogColor;
    float transmitted; // share
    Vector transmittedColor;
    float fresnel; // share
    Vector reflectedColor;
    float refractRatio;
    float refractTerm;
    Vector specularSum;
    Vector transmittedColor2;
    const HitGeometry* hit; // the hit being shaded
    ShadeSample sample;
};

// Prepares a ray for trace_ray: zeroes every field, sets the tracer.
void init_trace_ray(TraceRay* ray, CTraceHost* tracer);

// How the child rays of a shaded hit are traced: all that differs between
// the ray tracer and the scan renderers' shading. Whether the lights cast
// shadows, and the routines that trace the transmitted and the reflected
// child of a ray below the depth limit and store its colours in the ray.
struct ChildTracing {
    bool shadows;
    void (*transmit)(TraceRay* ray, void* context);
    void (*reflect)(TraceRay* ray, void* context);
    void* context;
};

// Computes the ray's output colour(s) and result distance: the surface it
// reaches through fog, its lights, then the transmitted and the reflected
// light (child rays through `children`, the environment brush or nothing at
// the depth limit, no reflection inside a refracting object). The caller has
// set origin, direction, depth, flags and, for child and shadow rays, the
// start item in ray->skip.
void shade_ray(TraceRay* ray, const ChildTracing& children);
// shade_ray with the ray tracer's children: shadows, the transmitted ray
// bent by refraction, both traced through the tracer's walk.
void trace_ray(TraceRay* ray);
// Follows the ray from its origin through fog boundaries to the surface it
// shades, with the surface set up; false when it leaves the scene.
bool find_surface(TraceRay* ray, HitGeometry* hit);
void trace_reflection(TraceRay* ray);
void trace_refraction(TraceRay* ray);
// The steps every shading of a ray shares, whatever its renderer walks:
// the results cleared before the walk; a ray that leaves the scene takes the
// background; a shaded hit combines its colours and keeps its distance; both
// end with their colour bytes.
void clear_ray_results(TraceRay* ray);
void finish_missed_ray(TraceRay* ray);
void finish_hit_ray(TraceRay* ray);
// A child ray of the parent's hit: depth one more, starting at the hit point
// on the hit item, inside and fog state inherited, the parent's tracer.
void start_child_ray(TraceRay* child, const TraceRay* parent);

// Sets the hit point, the sample's kind word, sphere flag and face weights.
void hit_point_and_weights(TraceRay* ray, const HitGeometry& hit);
void shading_normal(TraceRay* ray, const HitGeometry& hit);
// Adds the roughness jitter to the normal with the tracer's generator.
void perturb_normal(TraceRay* ray);
// Hit point, normal, surface values and maps of the ray's hit.
void set_up_surface(TraceRay* ray, HitGeometry* hit);

// Sums the lights at the hit into the sample's colour and the specular sum.
void light_hit(TraceRay* ray, bool shadowsOn);
// Non-zero when a refracted ray is to be traced.
int fresnel_refract(TraceRay* ray);
void combine_colour(TraceRay* ray);

void apply_fog_object(TraceRay* ray);
void apply_global_fog(TraceRay* ray);
void shade_background(TraceRay* ray);

// Hardness h gives the highlight exponent 1 + h/4.
inline double specular_exponent(double hardness)
{
    return 1.0 + hardness / 4.0;
}
