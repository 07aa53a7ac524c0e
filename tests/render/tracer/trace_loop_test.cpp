// The trace loop's ray counts with both anti-aliasing methods, the render
// region, and the corner tests.
#include "tracer_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// A sphere half across the frame: plenty of edges to anti-alias.
void edge_scene(CScene* scene)
{
    add_object(scene, make_sphere_object({0.3f, 0, 0}, 1.0f, 250, 250, 250));
    add_object(scene, make_point_light({0, -6, 0}, 255.0f, false));
}

constexpr int W = 24;
constexpr int H = 16;

long rays_for(bool pixelCentre, int threshold, int rayLimit, int* differing = nullptr)
{
    CScene scene;
    edge_scene(&scene);
    set_anti_aliasing(&scene, pixelCentre, threshold, rayLimit);
    TestFrame frame(W, H);
    CRayTracer tracer;
    EXPECT_EQ(render(&tracer, &frame, &scene), STEP_DONE);
    if (differing) {
        // Pixels that differ from a neighbour in the one-ray image.
        CScene plain;
        edge_scene(&plain);
        set_anti_aliasing(&plain, true, 255, 1);
        TestFrame one(W, H);
        CRayTracer t2;
        render(&t2, &one, &plain);
        *differing = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                bool d = false;
                for (int k = 0; k < 3; ++k) {
                    d = d || (x > 0 && one.Pixel(x, y)[k] != one.Pixel(x - 1, y)[k]);
                    d = d || (y > 0 && one.Pixel(x, y)[k] != one.Pixel(x, y - 1)[k]);
                }
                *differing += d;
            }
    }
    return static_cast<long>(tracer.raysTraced);
}

TEST(TraceLoop, ThresholdOffFiresOneRayAPixel)
{
    EXPECT_EQ(rays_for(true, 255, 20), W * H);
    // The corner method traces every corner once, shared by the pixels.
    EXPECT_EQ(rays_for(false, 255, 20), (W + 1) * (H + 1));
}

TEST(TraceLoop, ThresholdZeroFiresExtraRaysUpToTheLimit)
{
    int differing = 0;
    long centre = rays_for(true, 0, 20, &differing);
    EXPECT_GT(differing, 0);
    EXPECT_EQ(centre, W * H + 3 * differing) << "three more rays where a pixel differs";

    const long corners = static_cast<long>(W + 1) * (H + 1);
    for (int limit : {1, 2, 5, 20}) {
        long rays = rays_for(false, 0, limit);
        if (limit < 1) {
            EXPECT_EQ(rays, corners);
        } else {
            // A contrasted pixel spends its centre ray and at most R - 1 more.
            EXPECT_GT(rays, corners) << limit;
            EXPECT_LE(rays, corners + static_cast<long>(W) * H * limit) << limit;
        }
    }
    EXPECT_GT(rays_for(false, 0, 20), rays_for(false, 0, 5));
    EXPECT_EQ(rays_for(false, 0, 0), corners) << "R below 1 never subdivides";
}

TEST(TraceLoop, RenderRegionSmallerThanTheFrameSkipsTheRest)
{
    for (bool pixelCentre : {true, false}) {
        CScene scene;
        edge_scene(&scene);
        set_anti_aliasing(&scene, pixelCentre, 255, 20);
        TestFrame frame(W, H);
        frame.target.zoneX = 5;
        frame.target.zoneY = 3;
        frame.target.zoneWidth = 10;
        frame.target.zoneHeight = 6;
        CRayTracer tracer;
        ASSERT_EQ(render(&tracer, &frame, &scene), STEP_DONE);
        EXPECT_EQ(frame.target.rowsDone, H);
        EXPECT_EQ(tracer.raysTraced, pixelCentre ? 10 * 6 : 11 * 7);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                bool inside = x >= 5 && x < 15 && y >= 3 && y < 9;
                const uint8_t* p = frame.Pixel(x, y);
                if (!inside) {
                    ASSERT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
                }
            }
        // Inside the region the pixels are those of the whole frame: the
        // corner method's first corner row lies on the region's top edge.
        CScene whole;
        edge_scene(&whole);
        set_anti_aliasing(&whole, pixelCentre, 255, 20);
        TestFrame all(W, H);
        CRayTracer t2;
        ASSERT_EQ(render(&t2, &all, &whole), STEP_DONE);
        for (int y = 3; y < 9; ++y)
            for (int x = 5; x < 15; ++x)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(frame.Pixel(x, y)[k], all.Pixel(x, y)[k]) << x << "," << y;
    }
}

TEST(TraceLoop, CornerTestAgainstThreshold)
{
    CornerSample a{{10, 10, 10, 0, 0, 0}, 0}, b = a, c = a, d = a;
    EXPECT_EQ(aa_corner_test(&a, &b, &c, &d, 3, 0), 0) << "a flat pixel";
    d.c[1] = 11;
    EXPECT_EQ(aa_corner_test(&a, &b, &c, &d, 3, 0), 1);
    // Three pairs differ by 1: (3 << 10) against T*T*32768.
    EXPECT_EQ(aa_corner_test(&a, &b, &c, &d, 3, 1LL * 32768), 0);
    d.c[1] = 10;
    d.c[4] = 255;
    EXPECT_EQ(aa_corner_test(&a, &b, &c, &d, 3, 0), 0) << "second set not asked";
    EXPECT_EQ(aa_corner_test(&a, &b, &c, &d, 6, 0), 1);
    CornerSample black{{0, 0, 0, 0, 0, 0}, 0}, white{{255, 255, 255, 0, 0, 0}, 0};
    EXPECT_EQ(aa_corner_test(&black, &white, &white, &black, 3, 255LL * 255 * 32768), 0)
        << "T = 255 never finds contrast";
}

TEST(TraceLoop, RowTest)
{
    const float a[6] = {0.5f, 0.5f, 0.5f, 0, 0, 0};
    const float b[6] = {0.5f, 0.6f, 0.5f, 0, 0, 0.9f};
    EXPECT_EQ(aa_row_test(a, b, 3, 0.2f), 0);
    EXPECT_EQ(aa_row_test(a, b, 3, 0.05f), 1);
    EXPECT_EQ(aa_row_test(a, b, 6, 0.2f), 1);
}

// Each step of the loop traces one ray at the most, whichever method runs:
// an idle pass can end after any step, so no step may bundle a pixel's rays.
TEST(TraceLoop, NoStepTracesMoreThanOneRay)
{
    for (bool pixelCentre : {true, false}) {
        CScene scene;
        edge_scene(&scene);
        set_anti_aliasing(&scene, pixelCentre, 0, 20); // every pixel anti-aliased
        TestFrame frame(W, H);
        CRayTracer tracer;
        ASSERT_TRUE(tracer.Begin(&frame.target, &scene));
        int result = STEP_MORE;
        long most = 0;
        for (int guard = 0; guard < 1000000 && result == STEP_MORE; ++guard) {
            const long long before = tracer.raysTraced;
            result = tracer.Step();
            most = std::max(most, static_cast<long>(tracer.raysTraced - before));
        }
        tracer.End(&scene);
        EXPECT_EQ(result, STEP_DONE);
        EXPECT_EQ(most, 1) << (pixelCentre ? "pixel centres" : "corners");
        EXPECT_GT(tracer.raysTraced, long(W) * H); // extra rays were traced
    }
}

} // namespace
