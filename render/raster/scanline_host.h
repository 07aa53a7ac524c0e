// What the hit shading sees of the scanline renderer: no octree, but the
// spans active at the current bucket position (nearest first) and the
// ground planes. A view ray and the ray that goes straight on through a
// transmitting face walk the spans and the grounds; a mirrored ray sees only
// the grounds; shadow rays see nothing, so the lights are never blocked.
#pragma once

#include "render/shading/trace_host.h"
#include "render/shading/trace_ray.h"

#include <cstdint>

struct ScanSpan;
class CRenderer;

// Kind word of a ground hit; faces keep the kind of their render face.
constexpr uint16_t SCAN_HIT_GROUND = 5;

class CScanlineHost : public CTraceHost {
public:
    // Reads the scene values of renderer once its lights and grounds exist.
    void SetUp(CRenderer* renderer, int resolveDepth, bool secondColour);

    const TraceScene& Scene() const override { return scene; }
    bool Walk(TraceRay* ray) override;
    void DescribeHit(const TraceRay* ray, HitGeometry* out) override;
    void AddSkip(TraceRay* ray, const void* item, uint16_t kind) override;
    void ReleaseSkips(TraceRay* ray) override;
    TraceRand& Random() override;
    uint8_t* SampleScratch() override { return scratch; }

    // The spans the walk tests, and whether it tests them at all.
    ScanSpan* spans = nullptr;
    bool walkSpans = true;

    TraceScene scene{};

private:
    bool Skipped(const TraceRay* ray, const void* item) const;

    CRenderer* owner = nullptr;
    Object* const* grounds = nullptr;
    int groundCount = 0;
    // The weights of the last face hit, for DescribeHit.
    float hitA = 0.0f;
    float hitB = 0.0f;
    static constexpr int MAX_SKIPS = 16;
    const void* skips[MAX_SKIPS] = {};
    int skipCount = 0;
    uint8_t scratch[SAMPLE_SCRATCH_BYTES] = {};
};

// Shades one ray with the scanline's rules: the hit shading at the nearest
// hit, light without shadows, transmission straight on through the same
// spans, reflection seeing only the grounds and the background.
void scanline_trace(TraceRay* ray, CScanlineHost* host);
