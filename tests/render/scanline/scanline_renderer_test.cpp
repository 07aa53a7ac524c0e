// The scanline renderer: the visible face per pixel against rays cast by
// brute force, the anti-aliasing marks, the zone, and the two-sphere scene
// against its golden picture.
#include "core/kernel/crt_rand.h"
#include "core/model/object.h"
#include "core/model/scene.h"
#include "render/scanline/scanline_renderer.h"
#include "tests/render/renderer/renderer_fixtures.h"
#include "tests/render/scanline/scan_scenes.h"
#include "tests/render/scanline/scanline_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The image is 4:3, so the view is 0.75 high at distance 1 and each pixel spans 1/48 of that
// distance both across and down.
constexpr int W = 48;
constexpr int H = 36;
constexpr double VIEW = 1.0; // view width at distance 1

// The distance along the view ray through pixel (x, y) to the triangle, or
// -1 when it misses; *edge tells that the ray passes within a hair of an edge.
double cast(const Vector* t, int x, int y, bool* edge)
{
    const double vh = VIEW * H / W;
    // d passes through the pixel centre, with x to the right and z going down from the top row:
    // pixel (24, 18) gives d = (0.0104, 1, -0.0104).
    const double d[3] = {-VIEW / 2 + (x + 0.5) * VIEW / W, 1.0, vh / 2 - (y + 0.5) * vh / H};
    const double e1[3] = {t[1].x - t[0].x, t[1].y - t[0].y, t[1].z - t[0].z};
    const double e2[3] = {t[2].x - t[0].x, t[2].y - t[0].y, t[2].z - t[0].z};
    const double pv[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2],
                          d[0] * e2[1] - d[1] * e2[0]};
    const double det = e1[0] * pv[0] + e1[1] * pv[1] + e1[2] * pv[2];
    // A determinant near zero means the ray runs parallel to the triangle's plane, which counts as
    // a miss.
    if (std::fabs(det) < 1e-12)
        return -1;
    const double tv[3] = {-t[0].x, -t[0].y, -t[0].z};
    const double u = (tv[0] * pv[0] + tv[1] * pv[1] + tv[2] * pv[2]) / det;
    const double qv[3] = {tv[1] * e1[2] - tv[2] * e1[1], tv[2] * e1[0] - tv[0] * e1[2],
                          tv[0] * e1[1] - tv[1] * e1[0]};
    const double v = (d[0] * qv[0] + d[1] * qv[1] + d[2] * qv[2]) / det;
    const double s = (e2[0] * qv[0] + e2[1] * qv[1] + e2[2] * qv[2]) / det;
    // margin is the smallest of the three barycentric weights and is negative outside the
    // triangle, so a value within 1e-3 of zero flags an edge even on a near miss; *edge is only
    // ever set, never cleared.
    const double margin = std::min(std::min(u, v), 1.0 - u - v);
    if (std::fabs(margin) < 1e-3)
        *edge = true;
    // Hits at distance 1 or less are dropped as well as misses.
    return margin >= 0 && s > 1.0 ? s : -1;
}

TEST(ScanlineRendererTest, PixelShowsTheNearestTriangle)
{
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        CrtRand rand(seed);
        // Dividing rand.next() by 32767 scales each draw into lo..hi.
        auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * rand.next() / 32767.0; };
        std::vector<Vector> points;
        std::vector<Triangle> tris;
        const int count = 24;
        for (int i = 0; i < count; ++i) {
            // Centres are 3 to 8 ahead and vertices lie up to 1.5 farther off, so every vertex
            // sits at least 1.5 ahead, beyond cast's distance-1 cut.
            const double cx = uniform(-1.5, 1.5), cy = uniform(3, 8), cz = uniform(-1.2, 1.2);
            for (int k = 0; k < 3; ++k)
                points.push_back(Vector{float(cx + uniform(-1.5, 1.5)),
                                        float(cy + uniform(-1.5, 1.5)),
                                        float(cz + uniform(-1.5, 1.5))});
            tris.push_back({3 * i, 3 * i + 1, 3 * i + 2});
        }
        Object* o = make_mesh(points, tris);
        for (int f = 0; f < count; ++f) {
            // Face f gets red 8 + 10 f, which runs from 8 to 238 and is unique per face, and the
            // check reads it back from the pixel's top byte.
            o->face_colors[3 * f] = uint8_t(8 + 10 * f);
            o->face_colors[3 * f + 1] = uint8_t(255 - 10 * f);
            o->face_colors[3 * f + 2] = 128;
        }
        CScene scene;
        scene.mode = RENDER_SCANLINE;
        scene.settings16[1] = 255; // no anti-aliasing: every pixel is its centre sample
        for (float& a : scene.globals.ambient)
            a = 1.0f; // unlit faces show their own colour
        adopt(&scene.objects, o);
        CPackedTarget target(W, H, VIEW);
        CScanlineRenderer renderer;
        ASSERT_EQ(render_frame(renderer, target, scene), STEP_DONE);
        ASSERT_EQ(target.pixels.size(), size_t(W * H));
        int compared = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // edge is shared by all 24 casts, so a pixel near any triangle's edge is skipped.
                bool edge = false;
                double best = 1e30, second = 1e30;
                int front = -1;
                for (int f = 0; f < count; ++f) {
                    const double s = cast(&points[3 * f], x, y, &edge);
                    if (s < 0)
                        continue;
                    if (s < best) {
                        second = best;
                        best = s;
                        front = f;
                    } else if (s < second) {
                        second = s;
                    }
                }
                // A pixel is also skipped when its two nearest hits are within 1e-3, because float
                // depth could pick either face.
                if (edge || (second < 1e29 && second - best < 1e-3))
                    continue;
                ++compared;
                const uint32_t p = target.At(x, y);
                if (front < 0) {
                    // A pixel that no triangle covers must read 0.
                    EXPECT_EQ(p, 0u) << "seed " << seed << " at " << x << "," << y;
                } else {
                    EXPECT_EQ(int(p >> 24), 8 + 10 * front)
                        << "seed " << seed << " at " << x << "," << y;
                }
            }
        // At least 1,296 of the 1,728 pixels must survive the skips, so the test cannot pass by
        // skipping nearly everything.
        EXPECT_GT(compared, W * H * 3 / 4);
    }
}

// A row of two pixels, whose red values are left then own, under a row whose red is up for both;
// marked is the expected mark of the second pixel.
struct MarkCase {
    const char* what;
    float left, own, up;
    bool hasAbove;
    bool marked; // the second pixel of the row
};

class AntialiasMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(AntialiasMarkTest, Table)
{
    const MarkCase& c = GetParam();
    const float threshold = 0.25f;
    const float row[6] = {c.left, 0, 0, c.own, 0, 0};
    const float above[6] = {c.up, 0, 0, c.up, 0, 0};
    // Both marks start at 9, so a mark the call leaves unwritten would show as nonzero.
    uint8_t marks[2] = {9, 9};
    // Only red differs, so each case compares one channel's difference with 0.25; the equal case
    // shows that a difference of exactly the threshold leaves the pixel unmarked.
    mark_antialias(row, c.hasAbove ? above : nullptr, nullptr, nullptr, 0, 1, threshold, marks);
    EXPECT_EQ(marks[1] != 0, c.marked) << c.what;
    if (!c.hasAbove) {
        EXPECT_EQ(marks[0], 0) << "the zone's first row and column are never marked";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AntialiasMarkTest,
    ::testing::Values(MarkCase{"same", 0.5f, 0.5f, 0.5f, true, false},
                      MarkCase{"left differs", 0.0f, 0.5f, 0.5f, true, true},
                      MarkCase{"above differs", 0.5f, 0.5f, 1.0f, true, true},
                      MarkCase{"equal to the threshold", 0.25f, 0.5f, 0.5f, true, false},
                      MarkCase{"first row: only the left", 0.5f, 0.5f, 1.0f, false, false},
                      MarkCase{"first row, left differs", 0.0f, 1.0f, 0.0f, false, true}));

TEST(ScanlineRendererTest, FirstColumnIsNeverMarked)
{
    const float row[3] = {1, 1, 1};
    const float above[3] = {0, 0, 0};
    uint8_t marks[1] = {9};
    // In the first column only the pixel above counts.
    EXPECT_TRUE(mark_antialias(row, above, nullptr, nullptr, 0, 0, 0.5f, marks));
    // With no row above as well, there is nothing to compare, so the call returns false and writes
    // 0 into the mark.
    EXPECT_FALSE(mark_antialias(row, nullptr, nullptr, nullptr, 0, 0, 0.5f, marks));
    EXPECT_EQ(marks[0], 0);
}

TEST(ScanlineRendererTest, TwoSphereSceneMatchesItsGolden)
{
    CScene scene;
    build_two_sphere_scene(&scene, RENDER_SCANLINE);
    auto target = two_sphere_target(160, 120);
    CScanlineRenderer renderer;
    renderer.spherePoints = 24;
    ASSERT_EQ(render_frame(renderer, *target, scene), STEP_DONE);
    EXPECT_TRUE(matches_golden(*target, "scanline_two_spheres", 3));
}

TEST(ScanlineRendererTest, SameSceneSamePicture)
{
    // Rendering must be repeatable: a second fresh scene, target and renderer give the same pixels
    // word for word.
    std::vector<uint32_t> first;
    for (int run = 0; run < 2; ++run) {
        CScene scene;
        build_two_sphere_scene(&scene, RENDER_SCANLINE);
        auto target = two_sphere_target(64, 48);
        CScanlineRenderer renderer;
        ASSERT_EQ(render_frame(renderer, *target, scene), STEP_DONE);
        if (run == 0)
            first = target->pixels;
        else
            EXPECT_EQ(target->pixels, first);
    }
}

TEST(ScanlineRendererTest, ZoneLeavesTheRestBlack)
{
    CScene scene;
    build_two_sphere_scene(&scene, RENDER_SCANLINE);
    auto target = two_sphere_target(64, 48);
    target->zoneX = 10;
    target->zoneY = 5;
    target->zoneWidth = 30;
    target->zoneHeight = 20;
    CScanlineRenderer renderer;
    ASSERT_EQ(render_frame(renderer, *target, scene), STEP_DONE);
    ASSERT_EQ(target->pixels.size(), size_t(64 * 48));
    int lit = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // The zone covers columns 10 to 39 and rows 5 to 24, and all 600 of its pixels are
            // expected to be lit.
            const bool inZone = x >= 10 && x < 40 && y >= 5 && y < 25;
            if (!inZone) {
                EXPECT_EQ(target->At(x, y), 0u) << x << "," << y;
            } else {
                lit += target->At(x, y) != 0u;
            }
        }
    EXPECT_EQ(lit, 30 * 20); // the sky and the scene are never black
}

// A square facing the camera at distance 5 over a 48 x 36 image.
void add_far_square(CScene* scene)
{
    // The two triangles share the diagonal 0-2; at distance 5 the view is 5 wide and 3.75 high, so
    // the 2 x 2 square spans about 19.2 of 48 columns and 19.2 of 36 rows around the centre.
    Object* o = make_mesh({{-1, 5, 1}, {1, 5, 1}, {1, 5, -1}, {-1, 5, -1}}, {{0, 1, 2}, {0, 2, 3}});
    adopt(&scene->objects, o);
    for (float& a : scene->globals.ambient)
        a = 1.0f;
}

TEST(ScanlineRendererTest, DepthOfFieldPixelsCarryTheirSamplesSpread)
{
    CScene scene;
    scene.settings16[1] = 255; // no anti-aliasing
    add_far_square(&scene);
    CPackedTarget target(W, H, VIEW);
    target.isDepthOfField = 1;
    CScanlineRenderer renderer;
    ASSERT_EQ(render_frame(renderer, target, scene), STEP_DONE);
    ASSERT_EQ(target.spreads.size(), size_t(W * H));
    // The square covers the middle (+-0.2 of the view at distance 5).
    EXPECT_NEAR(target.spreads[18 * W + 24], 5.0f, 1e-4f);
    EXPECT_EQ(target.spreads[2 * W + 2], 0.0f); // nothing hit
}

TEST(ScanlineRendererTest, AntialiasedPixelTakesTheMeanOfFourSpreads)
{
    CScene scene; // threshold 32: the square's border is anti-aliased
    add_far_square(&scene);
    CPackedTarget target(W, H, VIEW);
    target.isDepthOfField = 1;
    CScanlineRenderer renderer;
    ASSERT_EQ(render_frame(renderer, target, scene), STEP_DONE);
    bool partial = false;
    for (float s : target.spreads) {
        // Each spread is the mean of four samples, which are 5 on the square and 0 off it, so only
        // k * 1.25 for k from 0 to 4 can appear; one hit sample in four gives 1.25.
        EXPECT_TRUE(s == 0.0f || std::fabs(s - 5.0f) < 1e-4f || std::fabs(s - 2.5f) < 1e-4f ||
                    std::fabs(s - 1.25f) < 1e-4f || std::fabs(s - 3.75f) < 1e-4f)
            << s;
        partial = partial || (s > 0.1f && s < 4.9f);
    }
    EXPECT_TRUE(partial) << "some border pixel mixes hit and missed samples";
}

TEST(ScanlineRendererTest, KeptTransparencyShowsTheBackgroundWhereNothingIsHit)
{
    CScene scene;
    scene.settings16[1] = 255;
    add_far_square(&scene);
    CPackedTarget target(W, H, VIEW);
    // background 1 keeps transparency, which is 0 on the square at the centre and 1 at corner
    // pixel (2, 2), where nothing is hit.
    target.background = 1;
    CScanlineRenderer renderer;
    ASSERT_EQ(render_frame(renderer, target, scene), STEP_DONE);
    EXPECT_EQ(target.transparency[18 * W + 24], 0.0f);
    EXPECT_EQ(target.transparency[2 * W + 2], 1.0f);
}

TEST(ScanlineRendererTest, StepOutsideAFrameIsTheWrongPhase)
{
    CScanlineRenderer renderer;
    // Step called before Begin has no frame to work on.
    EXPECT_EQ(renderer.Step(), STEP_WRONG_PHASE);
}

// Counts the samples (each asks the depth-of-field target for its spread)
// and the pixels out of the step running now.
class StepCountingTarget : public CPackedTarget {
public:
    StepCountingTarget(int w, int h, double viewWidth) : CPackedTarget(w, h, viewWidth) {}
    // The test resets both counters before each Step, so they count that step alone.
    void ComputeSpread() override
    {
        CPackedTarget::ComputeSpread();
        ++samples;
    }
    int PutPixel() override
    {
        ++pixels;
        return CPackedTarget::PutPixel();
    }
    int samples = 0;
    int pixels = 0;
};

// An idle pass can end after any step, so no step takes a whole row: a few
// dozen samples at the most, and with a depth-of-field target, whose blur of
// a pixel is slow, two pixels out at the most.
TEST(ScanlineRendererTest, NoStepTakesAWholeRow)
{
    CScene scene;
    build_two_sphere_scene(&scene, RENDER_SCANLINE);
    scene.settings16[1] = 0; // every pixel anti-aliased: five samples each
    StepCountingTarget target(96, 24, 0.9);
    target.camera.origin = {0.0f, -9.0f, 1.0f};
    target.isDepthOfField = 1;
    CScanlineRenderer renderer;
    ASSERT_TRUE(renderer.Begin(&target, &scene));
    // The guard bounds the loop, so a renderer that never finishes fails the STEP_DONE check
    // instead of hanging.
    int result = STEP_MORE, mostSamples = 0, mostPixels = 0, samples = 0;
    for (int guard = 0; guard < 1000000 && result == STEP_MORE; ++guard) {
        target.samples = target.pixels = 0;
        result = renderer.Step();
        mostSamples = std::max(mostSamples, target.samples);
        mostPixels = std::max(mostPixels, target.pixels);
        samples += target.samples;
    }
    renderer.End(&scene);
    EXPECT_EQ(result, STEP_DONE);
    EXPECT_EQ(target.spreads.size(), size_t(96 * 24));
    // More than 6,912 samples for 2,304 pixels means over three per pixel on average.
    EXPECT_GT(samples, 96 * 24 * 3); // the anti-aliasing samples were taken
    // A 96-pixel row at five samples a pixel takes 480 samples, far above this limit of 32 per
    // step.
    EXPECT_LE(mostSamples, 32);
    EXPECT_LE(mostPixels, 2);
}

} // namespace
