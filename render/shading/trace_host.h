// What shading needs of the ray tracer around it: the scene values, the
// walk that finds the nearest item, the geometry of a hit, skip entries and
// the tracer's random generator. Shading
// reaches the tracer only through CTraceHost, so it is the same for every
// caller and a test can stand in a scene of its own.
#pragma once

#include "core/kernel/vector.h"
#include "render/renderer/trace_rand.h"

#include <cstdint>

struct LightFields;

struct BrushImage;
struct Object;
struct RenderFace;
struct TraceRay;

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

// The geometry of a hit on one of the renderer's primitives, for the
// tracer's DescribeHit: a triangle (smooth when its object has corner
// normals) with the raw weights a and b of the intersection test, or a
// particle sphere.
void describe_face_hit(const RenderFace* face, float a, float b, HitGeometry* out);
// A perfect-sphere object: centre at its origin, radius its first size.
void describe_sphere_hit(Object* sphere, HitGeometry* out);
// A ground object: the horizontal plane at the height of its origin.
void describe_ground_hit(Object* ground, HitGeometry* out);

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
    // The lights' fields, read once for the frame (one per light), or null:
    // then shading reads them from the light objects at each hit.
    const LightFields* lightFields;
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
    // The tracer's random generator.
    virtual TraceRand& Random() = 0;
    // The 16-byte scratch block of the current sample.
    virtual uint8_t* SampleScratch() = 0;
};
