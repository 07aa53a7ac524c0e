// The scan buckets against a brute-force depth buffer on random triangle
// scenes, the depth tie rules, the zone and the clip planes.
#include "core/kernel/crt_rand.h"
#include "core/kernel/memory.h"
#include "render/raster/scan_buckets.h"
#include "render/renderer/render_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int W = 64;
constexpr int H = 48;
constexpr double SCALE = 64.0; // positions per unit at distance 1

struct Tri {
    ScanPoint p[3];
};

// Buckets of a W x H image, camera at the origin looking along +y.
void make_buckets(CScanBuckets* b, int zoneColumn = 0, int zoneRow = 0)
{
    ASSERT_EQ(b->Create(W, H, zoneColumn, zoneRow), 1);
    b->SetProjection(identity_frame(), SCALE, -SCALE, W / 2.0, H / 2.0);
}

// The front face of every position of the zone, swept row by row.
std::vector<const RenderFace*> sweep(CScanBuckets* b, int zoneColumn = 0, int zoneRow = 0)
{
    std::vector<const RenderFace*> front(size_t(W) * H, nullptr);
    b->SkipToZone();
    for (int r = zoneRow; r < H; ++r) {
        b->BeginRow(r);
        b->StartColumns();
        for (int c = zoneColumn; c < W; ++c) {
            b->ActivateColumn(c);
            front[size_t(r) * W + c] = b->Front();
            b->StepColumn();
        }
        b->EndRow();
    }
    b->EndRow(); // frees the triangles kept for a row visited again
    return front;
}

// The view ray through position (c, r) meets the triangle at distance *y
// (along the view) with barycentric weights; false when it misses or the hit
// lies nearer than the near plane. *margin is the smallest weight.
bool ray_hit(const Tri& t, int c, int r, double* y, double* margin)
{
    *y = 0.0;
    *margin = 1.0; // parallel to the plane: far from every edge
    const double d[3] = {(c - W / 2.0) / SCALE, 1.0, (r - H / 2.0) / -SCALE};
    const ScanPoint& a = t.p[0];
    const double e1[3] = {t.p[1].x - a.x, t.p[1].y - a.y, t.p[1].z - a.z};
    const double e2[3] = {t.p[2].x - a.x, t.p[2].y - a.y, t.p[2].z - a.z};
    const double pv[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2],
                          d[0] * e2[1] - d[1] * e2[0]};
    const double det = e1[0] * pv[0] + e1[1] * pv[1] + e1[2] * pv[2];
    if (std::fabs(det) < 1e-12)
        return false;
    const double tv[3] = {-a.x, -a.y, -a.z};
    const double u = (tv[0] * pv[0] + tv[1] * pv[1] + tv[2] * pv[2]) / det;
    const double qv[3] = {tv[1] * e1[2] - tv[2] * e1[1], tv[2] * e1[0] - tv[0] * e1[2],
                          tv[0] * e1[1] - tv[1] * e1[0]};
    const double v = (d[0] * qv[0] + d[1] * qv[1] + d[2] * qv[2]) / det;
    const double s = (e2[0] * qv[0] + e2[1] * qv[1] + e2[2] * qv[2]) / det;
    *margin = std::min(std::min(u, v), 1.0 - u - v);
    *y = s; // d.y is 1: the parameter is the distance along the view
    return *margin >= 0.0 && s >= 1.0;
}

std::vector<Tri> random_scene(uint32_t seed, int count)
{
    CrtRand rand(seed);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * rand.next() / 32767.0; };
    std::vector<Tri> tris;
    for (int i = 0; i < count; ++i) {
        Tri t;
        const double cx = uniform(-4, 4), cy = uniform(1.5, 9), cz = uniform(-3, 3);
        for (ScanPoint& p : t.p)
            p = {cx + uniform(-3, 3), cy + uniform(-2.5, 2.5), cz + uniform(-3, 3)};
        tris.push_back(t);
    }
    return tris;
}

TEST(ScanBucketsTest, FrontFaceEqualsBruteForceDepthBuffer)
{
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        const std::vector<Tri> tris = random_scene(seed, 40);
        std::vector<RenderFace> faces(tris.size());
        CScanBuckets b;
        make_buckets(&b);
        for (size_t i = 0; i < tris.size(); ++i)
            ASSERT_EQ(b.AddTriangle(tris[i].p[0], tris[i].p[1], tris[i].p[2], &faces[i]), 1);
        const std::vector<const RenderFace*> front = sweep(&b);
        int compared = 0;
        for (int r = 0; r < H; ++r)
            for (int c = 0; c < W; ++c) {
                double best = 1e30, second = 1e30;
                int bestIndex = -1;
                bool ambiguous = false;
                for (size_t i = 0; i < tris.size(); ++i) {
                    double y, margin;
                    const bool hit = ray_hit(tris[i], c, r, &y, &margin);
                    // On an edge, or a hair from the near plane: either answer holds.
                    if (std::fabs(margin) < 1e-4 || std::fabs(y - 1.0) < 1e-6)
                        ambiguous = true;
                    if (!hit)
                        continue;
                    const double depth = -32768.0 / y;
                    if (depth < best) {
                        second = best;
                        best = depth;
                        bestIndex = int(i);
                    } else if (depth < second) {
                        second = depth;
                    }
                }
                if (ambiguous || (second < 1e29 && second - best < 1e-2))
                    continue; // equal depths follow the tie rules
                ++compared;
                const RenderFace* expected = bestIndex < 0 ? nullptr : &faces[bestIndex];
                ASSERT_EQ(front[size_t(r) * W + c], expected)
                    << "seed " << seed << " at column " << c << " row " << r;
            }
        EXPECT_GT(compared, W * H * 9 / 10) << "seed " << seed;
    }
}

// Cell blocks come from a few large chunks, not one piece of memory each,
// and the frame still finds every front face.
TEST(ScanBucketsTest, CellBlocksComeFromPooledChunks)
{
    const std::vector<Tri> tris = random_scene(5, 4000);
    std::vector<RenderFace> faces(tris.size());
    CScanBuckets b;
    make_buckets(&b);
    for (size_t i = 0; i < tris.size(); ++i)
        ASSERT_EQ(b.AddTriangle(tris[i].p[0], tris[i].p[1], tris[i].p[2], &faces[i]), 1);
    // At least three edges a triangle, 31 edges and 23 triangles a block.
    EXPECT_GE(b.CellBlocks(), 4000 * 3 / EDGE_BLOCK_CELLS + 4000 / SPAN_BLOCK_CELLS);
    EXPECT_LE(b.CellChunks(), b.CellBlocks() / 20);
    const std::vector<const RenderFace*> front = sweep(&b);
    EXPECT_GT(std::count_if(front.begin(), front.end(), [](const RenderFace* f) { return f; }),
              W * H / 2);
    b.Reset();
    EXPECT_EQ(b.CellBlocks(), 0);
    EXPECT_EQ(b.CellChunks(), 0);
}

// A chunk that cannot be had fails the triangle being added; the buckets
// take chunks again once memory is there, and give everything back.
TEST(ScanBucketsTest, FailedChunkFailsTheTriangle)
{
    const std::vector<Tri> tris = random_scene(9, 600);
    std::vector<RenderFace> faces(tris.size());
    CScanBuckets b;
    make_buckets(&b);
    int failures = 0;
    for (size_t i = 0; i < tris.size(); ++i) {
        const int chunks = b.CellChunks();
        // Every other triangle finds no memory.
        mem_fail_nth(i % 2 == 0 ? 1 : 0);
        const int ok = b.AddTriangle(tris[i].p[0], tris[i].p[1], tris[i].p[2], &faces[i]);
        const bool pending = mem_fail_pending();
        mem_fail_nth(0);
        if (i % 2 == 0 && !ok) {
            ++failures;
            EXPECT_EQ(b.CellChunks(), chunks);
        } else {
            ASSERT_EQ(ok, 1) << "triangle " << i;
            if (i % 2 == 0) {
                EXPECT_TRUE(pending) << "it needed no new chunk";
            }
        }
    }
    EXPECT_GT(failures, 1);
    EXPECT_GT(b.CellChunks(), 1);
    sweep(&b);
    b.Reset();
    EXPECT_EQ(b.CellChunks(), 0);
}

TEST(ScanBucketsTest, SweepIsDeterministic)
{
    const std::vector<Tri> tris = random_scene(77, 60);
    std::vector<RenderFace> faces(tris.size());
    std::vector<const RenderFace*> first;
    for (int run = 0; run < 2; ++run) {
        CScanBuckets b;
        make_buckets(&b);
        for (size_t i = 0; i < tris.size(); ++i)
            b.AddTriangle(tris[i].p[0], tris[i].p[1], tris[i].p[2], &faces[i]);
        const auto front = sweep(&b);
        if (run == 0)
            first = front;
        else
            EXPECT_EQ(front, first);
    }
}

// Two triangles at the same depth at their first column (x = 48, distance
// 4, both left edges on the same vertical line): one at constant distance,
// the other turning nearer or farther to the right.
struct TieCase {
    const char* what;
    double otherRightDistance; // the tilted triangle's distance on its right
    bool flatInFront;
};

class ScanBucketsTieTest : public ::testing::TestWithParam<TieCase> {};

TEST_P(ScanBucketsTieTest, SlowerDepthGrowthWinsAtEqualDepth)
{
    const TieCase& tc = GetParam();
    for (int order = 0; order < 2; ++order) {
        RenderFace flat{}, tilted{};
        CScanBuckets b;
        make_buckets(&b);
        const Tri a{{{1, 4, 1}, {1, 4, -1}, {3, 4, 0}}};
        const double d = tc.otherRightDistance;
        const Tri t{{{1, 4, 1}, {1, 4, -1}, {3 * d / 4, d, 0}}};
        if (order == 0) {
            b.AddTriangle(a.p[0], a.p[1], a.p[2], &flat);
            b.AddTriangle(t.p[0], t.p[1], t.p[2], &tilted);
        } else {
            b.AddTriangle(t.p[0], t.p[1], t.p[2], &tilted);
            b.AddTriangle(a.p[0], a.p[1], a.p[2], &flat);
        }
        const auto front = sweep(&b);
        // Row 24 is the middle row; column 48 is x = 1 at distance 4.
        EXPECT_EQ(front[24 * W + 48], tc.flatInFront ? &flat : &tilted)
            << tc.what << ", order " << order;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanBucketsTieTest,
                         ::testing::Values(TieCase{"tilted away", 6.0, true},
                                           TieCase{"tilted nearer", 3.0, false}));

TEST(ScanBucketsTest, TriangleAboveTheZoneIsNeverDrawn)
{
    RenderFace above{}, across{};
    CScanBuckets b;
    make_buckets(&b, 0, 20);
    // Rows 0 to about 14 only; and one from row 8 to about 40.
    b.AddTriangle({-0.5, 2, 0.75}, {0.5, 2, 0.75}, {0, 2, 0.3}, &above);
    b.AddTriangle({-0.5, 2, 0.5}, {0.5, 2, 0.5}, {0, 2, -0.5}, &across);
    const auto front = sweep(&b, 0, 20);
    EXPECT_EQ(b.LiveSpans(), 0);
    int acrossCount = 0;
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) {
            const RenderFace* f = front[size_t(r) * W + c];
            EXPECT_NE(f, &above);
            if (r < 20) {
                EXPECT_EQ(f, nullptr);
            }
            acrossCount += f == &across;
        }
    // Compare with the same triangle swept from the top of the image.
    CScanBuckets whole;
    make_buckets(&whole);
    whole.AddTriangle({-0.5, 2, 0.5}, {0.5, 2, 0.5}, {0, 2, -0.5}, &across);
    const auto all = sweep(&whole);
    for (int r = 20; r < H; ++r)
        for (int c = 0; c < W; ++c)
            EXPECT_EQ(front[size_t(r) * W + c], all[size_t(r) * W + c]) << c << "," << r;
    EXPECT_GT(acrossCount, 0);
}

TEST(ScanBucketsTest, RowVisitedAgainStillFindsTrianglesThatEndedOnIt)
{
    // A triangle whose last row is 24 (its bottom edge at about 24.3), and
    // one going on below it.
    RenderFace ending{}, going{};
    CScanBuckets b;
    make_buckets(&b);
    b.AddTriangle({-0.2, 2, 0.5}, {0.2, 2, 0.5}, {0, 2, -0.01}, &ending);
    b.AddTriangle({0.3, 2, 0.5}, {0.6, 2, 0.5}, {0.45, 2, -0.5}, &going);
    for (int r = 0; r <= 24; ++r) {
        b.BeginRow(r);
        b.EndRow();
    }
    b.BeginRow(25);
    b.StartColumns();
    auto front_at = [&](int column) {
        const RenderFace* f = nullptr;
        b.StartColumns();
        for (int c = 0; c <= column; ++c) {
            b.ActivateColumn(c);
            f = b.Front();
            b.StepColumn();
        }
        return f;
    };
    EXPECT_EQ(front_at(32), nullptr); // row 25: the first triangle has ended
    b.BackRow();
    EXPECT_EQ(front_at(32), &ending); // row 24 again
    EXPECT_EQ(front_at(46), &going);
    b.ForwardRow();
    EXPECT_EQ(front_at(32), nullptr);
    EXPECT_EQ(front_at(46), &going);
}

TEST(ScanBucketsTest, FaceBehindTheCameraIsDropped)
{
    RenderFace face{};
    CScanBuckets b;
    make_buckets(&b);
    ASSERT_EQ(b.AddTriangle({-1, -2, 0}, {1, -2, 0}, {0, 0.5, 1}, &face), 1);
    EXPECT_EQ(b.LiveSpans(), 0);
}

TEST(ScanBucketsTest, FaceCrossingTheNearPlaneIsCutAtOne)
{
    // A floor strip from behind the camera to distance 5, below the eye:
    // what is left starts at distance exactly 1.
    RenderFace face{};
    CScanBuckets b;
    make_buckets(&b);
    ASSERT_EQ(b.AddTriangle({-0.1, -1, -0.2}, {0.1, -1, -0.2}, {0, 5, -0.2}, &face), 1);
    EXPECT_GT(b.LiveSpans(), 0);
    const auto front = sweep(&b);
    // At distance 1 the floor is 0.2 x 64 = 12.8 rows below the centre; the
    // cut's edge on the screen is row 24 + 12.8, and nothing lies below it.
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c)
            if (front[size_t(r) * W + c]) {
                EXPECT_LT(r, 24 + 12.8) << c << "," << r;
            }
    EXPECT_NE(front[36 * W + 32], nullptr); // just above the cut
}

} // namespace
