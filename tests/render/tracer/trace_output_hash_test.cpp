// The exact output of the ray tracer: a small scene with a matte and a
// mirror sphere, a glass box, a ground and two shadowing lights, traced with
// each anti-aliasing method (pixel centres, corners with subdivision, single
// rays, none), with depth-of-field values and a background, and in a zone,
// hashed bit for bit against a table. However the tracer splits its work into
// steps, these frames must not change.
#include "core/model/scene.h"
#include "render/tracer/ray_tracer.h"
#include "tests/render/support/pixel_hash_target.h"
#include "tests/render/tracer/tracer_fixtures.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

constexpr int W = 80;
constexpr int H = 60;

void hash_scene(CScene* scene)
{
    Object* matte = make_sphere_object({-1.2f, 0.5f, 0.0f}, 1.0f, 220, 60, 50);
    matte->specular[1] = matte->specular[2] = matte->specular[3] = 200;
    matte->properties[1] = 40; // hardness
    add_object(scene, matte);
    Object* mirror = make_sphere_object({1.3f, 1.5f, 0.2f}, 1.2f, 40, 40, 40);
    mirror->reflect[1] = mirror->reflect[2] = mirror->reflect[3] = 200;
    add_object(scene, mirror);
    Object* glass = make_box({-0.4f, -2.0f, -0.98f}, {0.6f, -1.2f, 0.2f}, 230, 240, 255);
    glass->filter[1] = glass->filter[2] = glass->filter[3] = 220;
    glass->properties[4] = 50; // index 1.5
    set_face_lists(glass);
    add_object(scene, glass);
    add_object(scene, make_ground(-1.0f, 90, 160, 90));
    add_object(scene, make_point_light({-4, -6, 6}, 200.0f, true));
    add_object(scene, make_point_light({5, -3, 4}, 120.0f, true));
    const float horizon[3] = {0.55f, 0.65f, 0.9f};
    const float zenith[3] = {0.1f, 0.2f, 0.6f};
    std::memcpy(scene->globals.horizon, horizon, sizeof horizon);
    std::memcpy(scene->globals.zenith, zenith, sizeof zenith);
    std::memcpy(scene->globals.nadir, horizon, sizeof horizon);
    const float ambient[3] = {0.1f, 0.1f, 0.1f};
    std::memcpy(scene->globals.ambient, ambient, sizeof ambient);
    scene->settings16[5] = 4; // soft-shadow elements: few, to keep the test quick
}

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
    hash_scene(&scene);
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
    char actual[32];
    std::snprintf(actual, sizeof actual, "0x%016" PRIx64, target.hash);
    EXPECT_EQ(target.hash, c.expected) << c.name << " hashes to " << actual;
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
        TraceHashCase{"Corners", false, 32, 20, false, false, false, 0x7894710d367af6da},
        TraceHashCase{"CornersFewRays", false, 8, 3, false, true, false, 0x838dca54b70e31aa},
        TraceHashCase{"CornersNoSubdivision", false, 32, 0, false, false, true,
                      0x43e75793c4eff56f}),
    [](const ::testing::TestParamInfo<TraceHashCase>& info) { return info.param.name; });

} // namespace
