// Whole traces through fog volumes, glass, environment brushes and bumps.
#include "display/offscreen_bitmap.h"
#include "render/brushes/brush_image.h"
#include "render/modules/texture_loader.h"
#include "render/shading/map_usage.h"
#include "render/shading/sample_maps.h"
#include "render/shading/shading_math.h"
#include "render/shading/trace_ray.h"
#include "shading_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>

namespace {

// 255 × 257 = 65535, which over 65536 gives about 0.9999847.
const double kFull = 255 * 257 / 65536.0; // a byte of 255 as a float

// A brush image of one colour.
std::unique_ptr<BrushImage> plain_brush(uint8_t r, uint8_t g, uint8_t b, int w = 1, int h = 1)
{
    auto brush = std::make_unique<BrushImage>();
    brush->image = new COffscreenBitmap;
    EXPECT_EQ(brush->image->Create(w, h, 24), 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each 24-bit row holds 3 bytes per pixel, stored blue, green, red.
            uint8_t* p = brush->image->Row(y) + std::ptrdiff_t(3) * x;
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    return brush;
}

RenderMap whole_object_brush(BrushImage* brush, uint16_t usage)
{
    RenderMap map{};
    map.kind = RMAP_BRUSH;
    map.brush = brush;
    map.axes.frame = identity_frame();
    // The box runs from -50 to +50 on each axis, which holds every hit point these tests reach.
    map.axes.frame.origin = Vector{-50, -50, -50};
    map.axes.size = Vector{100, 100, 100};
    map.usage = usage;
    map.mix = 1.0f;
    return map;
}

TraceRay trace_from(CFakeTracer& host, Vector origin, Vector direction)
{
    TraceRay ray;
    start_ray(&ray, &host, origin, direction);
    trace_ray(&ray);
    return ray;
}

// A white fog sphere of fog length 4 and radius 1, five ahead.
struct FogVolume : ::testing::Test {
    CFakeTracer host;
    Object* fog = nullptr;
    void SetUp() override
    {
        fog = host.AddObject();
        fog->fog_length = 4.0f;
        host.AddSphere(fog, Vector{0, 5, 0}, 1.0f);
    }
};

TEST_F(FogVolume, LightThroughTheVolumeIsFogged)
{
    TraceRay ray = trace_from(host, Vector{0, 0, 0}, Vector{0, 1, 0});
    // Walk enters the sphere at y = 4 and leaves at y = 6, so the path inside is 2 units and 1 −
    // e^(−0.5) ≈ 0.3935.
    const double g = 1.0 - std::exp(-2.0 / 4.0); // two units inside
    EXPECT_NEAR(ray.fogAmount, g, 1e-6);
    // The scene is zero-initialised, so the horizon behind the fog is black.
    EXPECT_NEAR(ray.color.x, kFull * g, 1e-6); // over a black background
    EXPECT_EQ(ray.resultDistance, 0.0f);       // nothing solid was hit
}

TEST_F(FogVolume, AFogLengthMappedToZeroMakesASurface)
{
    auto brush = plain_brush(255, 255, 255);
    RenderMap map = whole_object_brush(brush.get(), USAGE_FOG_LENGTH);
    // from and to both 0 map the fog length to 0 wherever the brush reaches, and the test expects
    // a solid hit at the near root, t = 4.
    map.from = map.to = 0.0f;
    host.AddMap(fog, &map);
    TraceRay ray = trace_from(host, Vector{0, 0, 0}, Vector{0, 1, 0});
    EXPECT_EQ(ray.fogAmount, 0.0f);
    EXPECT_NEAR(ray.resultDistance, 4.0, 1e-5);
}

TEST(Glass, IndexOneLetsTheBackgroundThroughUnbent)
{
    CFakeTracer host;
    host.scene.horizon = Vector{0.2f, 0.4f, 0.6f};
    host.scene.zenith = Vector{1, 1, 1};
    host.scene.zenithOn = 1;
    Object* glass = host.AddObject();
    // Channels 1 to 3 of filter at 255 pass the full value through each surface, scaled by kFull.
    glass->filter[1] = glass->filter[2] = glass->filter[3] = 255;
    host.AddSphere(glass, Vector{0, 5, 0}, 1.0f);
    TraceRay ray = trace_from(host, Vector{0, 0, 0}, Vector{0, 1, 0});
    // Through both surfaces, each passing 0.99998 of what lies behind; the
    // ray stays horizontal, so it ends on the horizon colour.
    EXPECT_NEAR(ray.color.x, 0.2 * kFull * kFull, 1e-6);
    EXPECT_NEAR(ray.color.z, 0.6 * kFull * kFull, 1e-6);
}

TEST(Glass, ResolveDepthOneStopsInsideTheGlass)
{
    CFakeTracer host;
    host.scene.horizon = Vector{0.2f, 0.4f, 0.6f};
    // Lower than the fixture's default of 4.
    host.scene.resolveDepth = 1;
    Object* glass = host.AddObject();
    glass->filter[1] = glass->filter[2] = glass->filter[3] = 255;
    host.AddSphere(glass, Vector{0, 5, 0}, 1.0f);
    TraceRay ray = trace_from(host, Vector{0, 0, 0}, Vector{0, 1, 0});
    EXPECT_EQ(ray.color.x, 0.0f); // the refraction seen from inside is black
}

TEST(Environment, ObjectBrushGivesTheReflection)
{
    CFakeTracer host;
    // With no traced reflections, only the object's environment brush can supply the green.
    host.scene.resolveDepth = 0; // no traced reflections at all
    Object* mirror = host.AddObject();
    mirror->reflect[1] = mirror->reflect[2] = mirror->reflect[3] = 255;
    // The normal faces the ray's origin, so the primary ray meets it head-on at t = 5.
    host.AddPlane(mirror, Vector{0, 5, 0}, Vector{0, -1, 0});
    auto brush = plain_brush(0, 255, 0);
    RenderMap map = whole_object_brush(brush.get(), USAGE_ENVIRONMENT);
    host.AddMap(mirror, &map);
    TraceRay ray = trace_from(host, Vector{0, 0, 0}, Vector{0, 1, 0});
    EXPECT_NEAR(ray.color.y, kFull, 1e-6);
    EXPECT_EQ(ray.color.x, 0.0f);
}

TEST(Environment, GlobalBrushShowsToChildRaysOnly)
{
    CFakeTracer host;
    host.scene.horizon = Vector{0.5f, 0.5f, 0.5f};
    auto brush = plain_brush(0, 0, 255);
    host.scene.globalBrush = brush.get();
    Object* mirror = host.AddObject();
    mirror->reflect[1] = mirror->reflect[2] = mirror->reflect[3] = 255;
    // The normal becomes (0, −0.707, 0.707). Reflecting (0,1,0) about it gives r = d − 2(d·n)n =
    // (0,0,1), so the child ray heads up and misses everything, landing on the global brush.
    host.AddPlane(mirror, Vector{0, 5, 0}, Vector{0, -1, 1}, 1.0f);
    TraceRay ray = trace_from(host, Vector{0, 0, 0}, Vector{0, 1, 0});
    EXPECT_NEAR(ray.color.z, kFull, 1e-6);
    EXPECT_EQ(ray.color.x, 0.0f);
    // Along −Y nothing lies ahead, so this primary ray misses at once.
    TraceRay miss = trace_from(host, Vector{0, 0, 0}, Vector{0, -1, 0});
    EXPECT_EQ(miss.color.x, 0.5f); // a primary ray sees the gradient
}

TEST(Roughness, JittersTheNormalWithTheTracersGenerator)
{
    CFakeTracer host;
    TraceRay ray;
    init_trace_ray(&ray, &host);
    ray.sample.normal = Vector{0, 0, 1};
    ray.sample.roughness = 0.0f;
    perturb_normal(&ray);
    // A fresh generator with seed 1 giving the same next value shows that perturb_normal drew
    // nothing.
    EXPECT_EQ(host.random.next(), TraceRand(1).next()); // no roughness draws nothing
    // Reseeding makes the host's draws match the expected sequence computed below.
    host.random.seed(1);
    ray.sample.roughness = 0.5f;
    uint32_t seed = 1;
    double n[3] = {0, 0, 1};
    for (double& c : n) {
        seed = seed * 1103515325u + 12345u;
        // One draw per component, in order x, y, z. The expression reduces to (draw/32768 − 0.5) ×
        // 2 × roughness, an offset in [−0.5, 0.5) for roughness 0.5, and the sum is then
        // normalised.
        c += (1.0 + ((seed >> 16) & 0x7fff) / 32768.0 - 1.5) * 2.0 * 0.5;
    }
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    perturb_normal(&ray);
    EXPECT_NEAR(ray.sample.normal.x, n[0] / len, 1e-6);
    EXPECT_NEAR(ray.sample.normal.y, n[1] / len, 1e-6);
    EXPECT_NEAR(ray.sample.normal.z, n[2] / len, 1e-6);
}

// An altitude brush on a floor facing +Z, seen from above.
struct Bump : ::testing::Test {
    CFakeTracer host;
    TraceRay ray;
    HitGeometry hit{};
    std::unique_ptr<BrushImage> brush;
    void SetUp() override
    {
        init_trace_ray(&ray, &host);
        hit.object = host.AddObject();
        // A face of -1 is what DescribeHit gives for a sphere.
        hit.face = -1;
        ray.hit = &hit;
        ray.direction = Vector{0, 0, -1};
        ray.sample.point = Vector{0.3f, 0.5f, 0.0f};
        ray.sample.normal = Vector{0, 0, 1};
    }
    // Levels rise along the image's columns when `ramp`, else stay flat.
    Vector bumped(bool ramp, uint16_t extraFlags)
    {
        brush = std::make_unique<BrushImage>();
        brush->image = new COffscreenBitmap;
        EXPECT_EQ(brush->image->Create(8, 8, 24), 1);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // The ramp runs 0, 30, …, 210 across the columns, while the flat image holds 100
                // everywhere.
                uint8_t level = ramp ? uint8_t(x * 30) : 100;
                uint8_t* p = brush->image->Row(y) + std::ptrdiff_t(3) * x;
                p[0] = p[1] = p[2] = level;
            }
        // The brush lies flat in the floor: its X and Z axes span it.
        RenderMap map{};
        map.kind = RMAP_BRUSH;
        map.brush = brush.get();
        map.axes.frame = identity_frame();
        map.axes.frame.axes.Y = Vector{0, 0, -1};
        map.axes.frame.axes.Z = Vector{0, 1, 0};
        map.axes.size = Vector{1, 0.2f, 1};
        map.usage = USAGE_ALTITUDE;
        map.flags = BRUSH_WRAP_FLAT | extraFlags;
        map.mix = 1.0f;
        // Reset on each call because one test bumps twice on the same ray.
        ray.sample.normal = Vector{0, 0, 1};
        apply_altitude_brush(&ray, &map);
        return ray.sample.normal;
    }
};

TEST_F(Bump, FlatLevelsLeaveTheNormal)
{
    Vector n = bumped(false, 0);
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 1.0f);
}

TEST_F(Bump, ARampTiltsAcrossItAndInverseVideoTiltsBack)
{
    Vector n = bumped(true, 0);
    EXPECT_NE(n.x, 0.0f);
    EXPECT_NEAR(n.y, 0.0, 1e-6); // levels do not change along the brush's Z
    EXPECT_NEAR(dot3(n, n), 1.0, 1e-6);
    // A second brush replaces the first, and the normal starts again from +Z.
    Vector inverse = bumped(true, BRUSH_INVERSE_VIDEO);
    EXPECT_NEAR(inverse.x, -n.x, 1e-6);
    EXPECT_NEAR(inverse.z, n.z, 1e-6);
}

TEST(RestPoints, SamplePointFollowsTheRestTriangle)
{
    CFakeTracer host;
    TraceRay ray;
    init_trace_ray(&ray, &host);
    HitGeometry hit{};
    hit.face = 0;
    // The first corner takes rest[2], the origin, so the test's expected point reduces to the a
    // and b terms on rest[0] and rest[1].
    hit.cornerPoints[0] = 2;
    hit.cornerPoints[1] = 0;
    hit.cornerPoints[2] = 1;
    ray.hit = &hit;
    ray.sample.point = Vector{9, 9, 9};
    ray.sample.a = 0.25f;
    ray.sample.b = 0.5f;
    const Vector rest[3] = {{4, 0, 0}, {0, 4, 0}, {0, 0, 0}};
    RenderMap map{};
    map.points = rest;
    map.point_count = 3;
    Vector p = map_sample_point(&ray, &map);
    EXPECT_FLOAT_EQ(p.x, 1.0f); // 0.25 x (4, 0, 0) + 0.5 x (0, 4, 0)
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    // The third corner names index 2, which is now past point_count, so the test expects the
    // untouched hit point (9,9,9).
    map.point_count = 2; // a corner beyond the array: the hit point
    p = map_sample_point(&ray, &map);
    EXPECT_EQ(p.x, 9.0f);
}

void halve_colour(TextureParams*, TextureSample* sample, const float*, const TextureAxes*)
{
    // Halves every colour channel of the sample and leaves the rest of it alone.
    for (float& c : sample->color)
        c *= 0.5f;
}

TEST(LightTexture, ChangesTheLightsColourOnly)
{
    CFakeTracer host;
    Object* floor = host.AddObject();
    host.AddPlane(floor, Vector{0, 0, 0}, Vector{0, 0, 1});
    // The light sits 4 above the floor's point under the ray, with intensity 256 on each channel.
    Object* light = host.AddLight(Vector{0, 0, 4}, Vector{256, 256, 256});
    TextureModule module;
    module.evaluate = halve_colour;
    RenderMap map{};
    map.kind = RMAP_TEXTURE;
    map.module = &module;
    map.flags = TEXTURE_LIGHT;
    map.axes.frame = identity_frame();
    map.mix = 1.0f;
    host.AddMap(light, &map);
    // The ray looks straight down onto the floor at the origin, and the halved light gives half of
    // full white.
    TraceRay ray = trace_from(host, Vector{0, 0, 10}, Vector{0, 0, -1});
    EXPECT_NEAR(ray.color.x, kFull * 0.5, 1e-6);
    // The same module on the surface's own list is a light texture there and
    // does nothing to the surface.
    RenderMap onFloor = map;
    host.AddMap(floor, &onFloor);
    TraceRay again = trace_from(host, Vector{0, 0, 10}, Vector{0, 0, -1});
    EXPECT_NEAR(again.color.x, kFull * 0.5, 1e-6);
}

void tilt_normal(TextureParams*, TextureSample* sample, const float*, const TextureAxes*)
{
    // Replaces the normal with +X whatever it was.
    sample->normal[0] = 1.0f;
    sample->normal[1] = 0.0f;
    sample->normal[2] = 0.0f;
}

TEST(TextureBlend, AChangedNormalIsNormalisedAgain)
{
    CFakeTracer host;
    TraceRay ray;
    init_trace_ray(&ray, &host);
    ray.sample.normal = Vector{0, 0, 1};
    TextureModule module;
    module.evaluate = tilt_normal;
    RenderMap map{};
    map.kind = RMAP_TEXTURE;
    map.module = &module;
    map.axes.frame = identity_frame();
    // Half mix blends (0,0,1) and (1,0,0) to (0.5, 0, 0.5), which normalises to (0.707, 0, 0.707).
    map.mix = 0.5f;
    apply_texture_at_sample(&ray, &map);
    EXPECT_NEAR(ray.sample.normal.x, std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(ray.sample.normal.z, std::sqrt(0.5), 1e-6);
}

} // namespace
