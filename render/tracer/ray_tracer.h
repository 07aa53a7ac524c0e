// The ray tracer (render mode 5): the renderer base's preparation, soft
// shadow light copies, the octree over every traceable item, and the trace
// loop with its two anti-aliasing methods, all in small steps. Shading at
// each hit runs through render/shading, which reaches the tracer as its
// CTraceHost.
#pragma once

#include "core/kernel/crt_rand.h"
#include "render/renderer/renderer.h"
#include "render/shading/trace_ray.h"
#include "render/tracer/octree.h"
#include "render/tracer/ray_tests.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

// Step results beyond the base's.
constexpr int STEP_OUTPUT_REFUSED = 2;
constexpr int STEP_REPORTED = 4;

// Run-time mark of the type word, set during a render on the elements of a
// blob hierarchy that could not be meshed: they are traced as the spheres
// they are. End takes it off again.
constexpr uint16_t TYPE_BLOB_AS_SPHERE = 0x4000;

// The tracer's settings, copied from the scene by Begin.
struct TraceSettings {
    int singleRay = 0;   // one ray through every pixel centre, no anti-aliasing
    int pixelCentre = 1; // anti-aliasing method: pixel centres (else corners)
    int threshold = 32;  // T, 0..255
    int rayLimit = 20;   // R, extra rays of the corner method per pixel
    int resolveDepth = 8;
    int octreeDepth = 6;
    int softCount = 45; // soft-shadow elements per light
    long budgetKb = 5120;
    float boundsCentre[3] = {};
    float boundsSize[3] = {}; // 0: the axis is taken from the objects
};

TraceSettings trace_settings_from_scene(const CScene& scene);

// One sample of the corner method: colour bytes (both sets) and depth.
struct CornerSample {
    uint8_t c[6];
    float depth;
};

// A triangle of a subdivided pixel.
struct AaTriangle {
    int p, q, r; // base ends and apex (indices of the pixel's samples)
    int level;
    long long error;
    long long weighted[6];
    double depthWeight;
    bool live; // false once split
};

class CRayTracer : public CRenderer, public CTraceHost {
public:
    CRayTracer();
    ~CRayTracer() override;

    int Begin(CFrameTarget* target, CScene* scene) override;
    void End(CScene* scene) override;
    int Step() override;
    // Whether the next step meshes the blob hierarchy of an object.
    bool MeshingBlobs() const;

    // CTraceHost.
    const TraceScene& Scene() const override { return traceScene; }
    bool Walk(TraceRay* ray) override;
    void DescribeHit(const TraceRay* ray, HitGeometry* out) override;
    void AddSkip(TraceRay* ray, const void* item, uint16_t kind) override;
    void ReleaseSkips(TraceRay* ray) override;
    TraceRand& Random() override { return traceRand; }
    uint8_t* SampleScratch() override { return scratch; }

    // The tracer's generator: 0..32767.
    int trace_rand() { return traceRand.next(); }
    void trace_srand(uint32_t seed) { traceRand.seed(seed); }

    // Octree epsilon 2^-19 instead of one scaled to the scene's extent.
    int fixedEpsilon = 0;

    TraceSettings settings;
    float thresholdUnit = 0.0f; // T/255
    long long thresholdSq = 0;  // T*T*32768
    uint8_t secondColor = 0;
    uint8_t wantDepth = 0;
    float octreeEpsilon = 0.0f;
    BoundsPair boxes; // inner: objects' points; outer: with lights and grounds

    Octree octree;
    // Rays traced since Begin (primary and anti-aliasing rays).
    long long raysTraced = 0;

    // --- Below: the tracer's working state ---
    int tracePhase = 0;
    int prepState = 0;
    Object* prepObject = nullptr;
    int octreeStarted = 0;
    int madeSoftLights = 0;
    std::vector<Object*> softCopies;                        // joined the object list
    std::vector<std::pair<Object*, uint16_t>> dimmedLights; // their lamp words
    float hitA = 0.0f; // face coordinates of the last walk's hit
    float hitB = 0.0f;

    OctreeItem* sphereItems = nullptr;
    int sphereCount = 0;
    OctreeItem* groundItems = nullptr;
    OctreeItem** groundList = nullptr;
    int groundCount = 0;

    // Skip-entry pool, grown 80 entries at a time.
    struct SkipBlock {
        SkipBlock* next;
        SkipEntry entries[80];
    };
    SkipBlock* skipBlocks = nullptr;
    SkipEntry* freeSkips = nullptr;
    WalkMark* walkMarks = nullptr;
    int walkMarkCapacity = 0;

    TraceScene traceScene{};
    uint8_t scratch[SAMPLE_SCRATCH_BYTES] = {};
    CrtRand jitterRand; // soft-shadow light placement
    TraceRay primary;

    // Trace loop.
    int traceState = 0;
    int row = 0;
    int column = 0;
    Vector eye{};
    Vector cameraAxis{};
    Vector rowOrigin{};
    Vector point{};
    Vector halfX{};
    Vector halfY{};
    // Pixel-centre method: two rows of R, G, B, depth and the second R, G, B.
    float* centreRows[7] = {};
    int centreHalf = 0;
    // The pixel being traced: its sums until its extra rays are in.
    float pixelColour[3] = {};
    float pixelSecond[3] = {};
    float pixelDepth = 0.0f;
    float pixelDepthScale = 0.0f; // of the ray through its centre
    int extraRay = 0;             // the next of the three extra rays
    // Corner method: two rows of W + 1 corner samples.
    CornerSample* cornerRows = nullptr;
    int cornerHalf = 0;
    static constexpr int MAX_SAMPLES = 5 + 256;
    static constexpr int MAX_TRIANGLES = 4 + 2 * 256;
    CornerSample pixelSamples[MAX_SAMPLES]; // corners, centre and midpoints of a pixel
    double samplePos[MAX_SAMPLES][2] = {};  // their places within the pixel
    int sampleCount = 0;
    AaTriangle triangles[MAX_TRIANGLES];
    int triangleCount = 0;
    long long errorSum[6] = {};
    long long colourSum[6] = {};
    double depthSum = 0.0;
    int extraRays = 0;

private:
    int Prepare();
    int PrepareObject(Object* object);
    void MeshBlob(Object* object);
    int SetUpOctree();
    int MakeSoftShadowLights();
    int TraceLoop();
    int StartRow();
    int CentrePixel();
    int CentreExtraRay();
    int CentrePixelOut();
    int CornerFirstRow();
    int CornerPixel();
    int SubdivideStep();
    int OutputPixel(const float colour[3], const float second[3], float depth, float depthScale);
    // Traces the primary ray from the eye through `at`; returns its depth
    // scale (DepthScale of its direction).
    float TraceThrough(const Vector& at);
    // The target's distance is depth x scale: the distance along the ray
    // times the cosine of the ray (of that length before it was made a unit)
    // to the camera axis.
    float DepthScale(const Vector& direction, double length) const
    {
        return length > 0.0 ? static_cast<float>(vdot(&direction, &cameraAxis)) : 0.0f;
    }
    float CornerDepthScale() const;
    void TraceCorner(const Vector& at, CornerSample* out);
    bool GrowSkipPool();
    void FreeFrame();
    bool AllocateRows();
    void FreeRows();
    void SetUpTraceScene();
    int aa_triangle_split();
    // Row half of the corner samples (W + 1 of them).
    CornerSample* corner_row(int half)
    {
        return cornerRows + static_cast<size_t>(half) * (static_cast<size_t>(width) + 1);
    }
    void add_triangle(int p, int q, int r, int level);
};

// 1 when a channel of a differs from b's by more than the threshold; every
// pixel of the pixel-centre method asks it of two neighbours: inline.
inline int aa_row_test(const float* a, const float* b, int channels, float threshold)
{
    for (int i = 0; i < channels; ++i)
        if (std::fabs(a[i] - b[i]) > threshold)
            return 1;
    return 0;
}
int aa_corner_test(const CornerSample* a, const CornerSample* b, const CornerSample* c,
                   const CornerSample* d, int channels, long long threshold);
