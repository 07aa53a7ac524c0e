// One traced ray and what shading needs of the ray tracer around it. A
// TraceRay lives for one trace: the primary ray in the tracer, child and
// shadow rays on the stack. The tracer (octree walk, intersection tests,
// skip entries, its random generator and the frame's lights) is reached only
// through CTraceHost, so shading is the same for every caller and a test can
// stand in a scene of its own.
#pragma once

#include "core/kernel/vector.h"
#include "render/shading/shade_sample.h"

#include <cstdint>

struct BrushImage;
struct List;
struct Object;
class CTraceHost;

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

struct HitGeometry;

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

// Kinds of a hit, as the tracer describes it.
constexpr uint8_t HIT_FLAT_FACE = 0;   // face normal
constexpr uint8_t HIT_SMOOTH_FACE = 1; // corner normals weighted by a and b
constexpr uint8_t HIT_SPHERE = 2;
constexpr uint8_t HIT_GROUND = 3;

// What shading needs of the item the walk hit.
struct HitGeometry {
    Object* object;
    int32_t face;             // face number within the object, -1 for spheres and grounds
    uint8_t kind;             // HIT_...
    Vector normal;            // unit face normal (flat and smooth faces, ground)
    const Vector* corners;    // three corner normals of a smooth face
    uint16_t cornerPoints[3]; // point numbers of a face's corners
    Vector centre;            // sphere
    float radius;
    float groundZ; // plane height of a ground
    // Raw weights of a smooth face from the intersection test and the face's
    // limits they are divided by.
    float a;
    float b;
    float n;
    float m;
};

// The scene values that shading reads, set once per frame.
struct TraceScene {
    Vector ambient; // the floor of every lit channel
    Vector horizon;
    Vector zenith;
    Vector nadir;
    uint8_t zenithOn;
    uint8_t nadirOn;
    uint8_t fogOn; // global fog band
    float fogBottom;
    float fogTop;
    float fogLength;
    Vector fogColor;
    BrushImage* globalBrush;  // environment of child rays that leave the scene, or null
    uint8_t secondColorInUse; // primary rays that miss give a transparent background
    int32_t resolveDepth;     // rays at this depth trace no children
    Object* const* lights;
    int32_t lightCount;
    float epsilon; // the walk's distance tolerance
};

// The ray tracer as shading sees it.
class CTraceHost {
public:
    virtual ~CTraceHost() = default;
    virtual const TraceScene& Scene() const = 0;
    // Finds the nearest item along the ray, passing over its skip entries
    // (ray->skip when its item is set, and those added since): sets hitItem,
    // hitKind and hitT; false when nothing is hit.
    virtual bool Walk(TraceRay* ray) = 0;
    virtual void DescribeHit(const TraceRay* ray, HitGeometry* out) = 0;
    // Adds an entry the ray's walks pass over, and returns every entry added
    // to the ray to the pool.
    virtual void AddSkip(TraceRay* ray, const void* item, uint16_t kind) = 0;
    virtual void ReleaseSkips(TraceRay* ray) = 0;
    // The tracer's random generator: 0..32767.
    virtual int TraceRand() = 0;
    // The render-side brushes and textures of an object (ShadeMap nodes).
    virtual const List* Maps(const Object* object) = 0;
    // Whether face is in the object's subgroup of that number.
    virtual bool FaceInSubgroup(const Object* object, uint16_t subgroup, int face) = 0;
    // The 16-byte scratch block of the current sample.
    virtual uint8_t* SampleScratch() = 0;
};

// Prepares a ray for trace_ray: zeroes every field, sets the tracer.
void init_trace_ray(TraceRay* ray, CTraceHost* tracer);

// Computes the ray's output colour(s) and result distance. The caller has set
// origin, direction, depth, flags and, for child and shadow rays, the start
// item in ray->skip.
void trace_ray(TraceRay* ray);
void trace_reflection(TraceRay* ray);
void trace_refraction(TraceRay* ray);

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
