// A small stand-in for the ray tracer: spheres and infinite planes, each
// belonging to an object, walked by brute force. Enough to trace real rays
// through the shading code with known answers.
#pragma once

#include "core/kernel/list.h"
#include "core/model/object.h"
#include "render/renderer/render_records.h"
#include "render/renderer/trace_rand.h"
#include "render/shading/map_usage.h"
#include "render/shading/trace_ray.h"

#include <memory>
#include <vector>

struct FakeItem {
    Object* object;
    bool sphere;
    Vector centre; // sphere centre, or a point of the plane
    float radius;  // sphere radius; a plane's disc radius, 0 for unbounded
    Vector normal; // plane normal, unit
};

class CFakeTracer : public CTraceHost {
public:
    CFakeTracer();
    ~CFakeTracer() override;

    // A new object with white colour and no attributes, owned by the fake.
    Object* AddObject();
    void AddSphere(Object* object, Vector centre, float radius);
    // A plane through the point, or with a radius a disc around it.
    void AddPlane(Object* object, Vector point, Vector normal, float radius = 0.0f);
    // A point light at the position; colour x intensity per channel.
    Object* AddLight(Vector position, Vector intensity, uint16_t lamp = 1);
    // Appends a render map to the object's list (not owned).
    void AddMap(Object* object, RenderMap* map);
    // Gives the object a prepared subgroup of that number holding the face.
    void AddSubgroupFace(Object* object, uint16_t index, int face);

    const TraceScene& Scene() const override { return scene; }
    bool Walk(TraceRay* ray) override;
    void DescribeHit(const TraceRay* ray, HitGeometry* out) override;
    void AddSkip(TraceRay* ray, const void* item, uint16_t kind) override;
    void ReleaseSkips(TraceRay* ray) override;
    TraceRand& Random() override { return random; }
    uint8_t* SampleScratch() override { return scratch; }

    TraceScene scene{};
    TraceRand random{1};
    int walks = 0;

private:
    void UpdateLights();
    std::vector<FakeItem> items_;
    std::vector<Object*> objects_;
    std::vector<Object*> lights_;
    std::vector<std::pair<const TraceRay*, const void*>> skips_;
    struct OwnSubgroup {
        Subgroup subgroup{};
        uint16_t bits[4] = {};
    };
    std::vector<std::unique_ptr<OwnSubgroup>> subgroups_;
    uint8_t scratch[SAMPLE_SCRATCH_BYTES] = {};
};

// A primary ray from origin along the direction.
void start_ray(TraceRay* ray, CTraceHost* host, Vector origin, Vector direction);
