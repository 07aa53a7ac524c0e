// The exact output of the ray tracer: the golden picture's scene (a matte and
// a mirror sphere, a glass box, a ground and two shadowing lights) traced with
// each anti-aliasing method (pixel centres, corners with subdivision, single
// rays, none), with depth-of-field values and a background, and in a zone,
// hashed bit for bit against a table. However the tracer splits its work into
// steps, these frames must not change.
#include "core/model/scene.h"
#include "render/tracer/ray_tracer.h"
#include "tests/render/support/pixel_hash_target.h"
#include "tests/render/tracer/tracer_fixtures.h"

#include <gtest/gtest.h>


namespace {

constexpr int W = 80;
constexpr int H = 60;

struct TraceHashCase {
    const char* name;
    bool pixelCentre;
    int threshold; // 0..255
    int rayLimit;
    bool singleRay;
    bool depthAndBackground; // depth-of-field values and a painted background
    bool zone;
    uint64_t expected;
};

void PrintTo(const TraceHashCase& c, std::ostream* os)
{
    *os << c.name;
}

class TraceOutputHash : public ::testing::TestWithParam<TraceHashCase> {};

TEST_P(TraceOutputHash, FrameIsBitForBitTheSame)
{
    const TraceHashCase& c = GetParam();
    CScene scene;
    build_golden_scene(&scene);
    scene.settings16[5] = 4; // soft-shadow elements: few, to keep the test quick
    set_anti_aliasing(&scene, c.pixelCentre, c.threshold, c.rayLimit);
    scene.globals.single_ray = c.singleRay ? 1 : 0;
    CPixelHashTarget target(W, H, Vector{0.0f, -9.0f, 1.0f}, 0.9f);
    target.background = c.depthAndBackground ? 1 : 0;
    target.isDepthOfField = c.depthAndBackground ? 1 : 0;
    if (c.zone) {
        target.zoneX = 7;
        target.zoneY = 11;
        target.zoneWidth = 53;
        target.zoneHeight = 37;
    }
    CRayTracer tracer;
    ASSERT_TRUE(tracer.Begin(&target, &scene));
    int result = STEP_MORE;
    for (long guard = 0; guard < 10000000 && result == STEP_MORE; ++guard)
        result = tracer.Step();
    tracer.End(&scene);
    ASSERT_EQ(result, STEP_DONE);
    EXPECT_EQ(target.pixels, long(W) * H);
    EXPECT_TRUE(hashes_to(target, c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TraceOutputHash,
    ::testing::Values(
        TraceHashCase{"PixelCentres", true, 32, 20, false, false, false, 0x4c4d77574dd6ab59},
        TraceHashCase{"PixelCentresEverywhere", true, 0, 20, false, false, false,
                      0x6f0ce2227227cdbf},
        TraceHashCase{"PixelCentresOff", true, 255, 20, false, false, false, 0xc4bab5d24aaf0251},
        TraceHashCase{"PixelCentresDepthZone", true, 16, 20, false, true, true, 0x38f796210aaf31a1},
        TraceHashCase{"SingleRays", true, 32, 20, true, false, false, 0xc4bab5d24aaf0251},
        TraceHashCase{"Corners", false, 32, 20, false, false, false, 0xccd6237cceaab65d},
        TraceHashCase{"CornersFewRays", false, 8, 3, false, true, false, 0x916cef4e59be0328},
        TraceHashCase{"CornersNoSubdivision", false, 32, 0, false, false, true,
                      0xf8f90e96a3c2188b}),
    [](const ::testing::TestParamInfo<TraceHashCase>& info) { return info.param.name; });

} // namespace
