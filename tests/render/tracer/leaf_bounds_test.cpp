// The leaves' search boxes: every point at which the exact triangle test
// accepts a face lies in the face's box as the walk reads it (for rays from
// anywhere, along or across the axes, counted from the leaf's entry or from
// the origin), spheres and slivers have no limits, and rays well away from a
// face miss its box.
#include "render/tracer/leaf_bounds.h"
#include "render/tracer/ray_tests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace {

const float LEAF[6] = {0.0f, 1.0f, -0.5f, 0.5f, 2.0f, 3.0f};
// A leaf whose grid steps are about the test's reach beyond a face's edges.
const float SMALL_LEAF[6] = {0.0f, 0.01f, -0.005f, 0.005f, 2.0f, 2.01f};

struct BoxedFace {
    RenderFace face;    // in hit-test form
    Vector corners[3];  // as built
    uint8_t rows[6][4]; // the search box as the only item of a leaf
};

BoxedFace boxed(const Vector corners[3], const float* leaf = LEAF)
{
    BoxedFace b{};
    b.face.kind = RFACE_TRIANGLE;
    for (int k = 0; k < 3; ++k)
        b.face.p[k] = b.corners[k] = corners[k];
    double lo[3], hi[3];
    uint8_t box[6] = {0, 255, 0, 255, 0, 255};
    if (item_search_box(&b.face, lo, hi))
        quantize_search_box(leaf, lo, hi, box);
    for (int k = 0; k < 6; ++k)
        b.rows[k][0] = box[k];
    compute_face_edges(&b.face);
    return b;
}

bool meets(const BoxedFace& b, const WalkRay& ray, double enter, const float* leaf = LEAF)
{
    const double o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const double d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    LeafRay grid;
    leaf_ray_set(&grid, leaf, o, d, enter);
    return (leaf_ray_meets4(grid, &b.rows[0][0], 4, 0) & 1) != 0;
}

Vector at(const Vector c[3], double beta, double gamma)
{
    const double alpha = 1.0 - beta - gamma;
    return Vector{float(alpha * c[0].x + beta * c[1].x + gamma * c[2].x),
                  float(alpha * c[0].y + beta * c[1].y + gamma * c[2].y),
                  float(alpha * c[0].z + beta * c[1].z + gamma * c[2].z)};
}

struct ScaleCase {
    const char* name;
    const float* leaf;
    float spread;     // faces' corners within this of a point of the leaf
    double overshoot; // aims this share of an edge beyond the face
};

class LeafBoundsAtScale : public testing::TestWithParam<ScaleCase> {};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

TEST_P(LeafBoundsAtScale, EveryAcceptedHitLiesInTheSearchBox)
{
    const ScaleCase& sc = GetParam();
    const float* leaf = sc.leaf;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> spread(-sc.spread, sc.spread);
    std::uniform_real_distribution<float> far(-4.0f, 4.0f);
    std::uniform_real_distribution<double> weight(-sc.overshoot, 1.0 + sc.overshoot);
    int accepted = 0, outsideEdges = 0, boxedFaces = 0;
    for (int f = 0; f < 3000; ++f) {
        const Vector c{leaf[0] + unit(rng) * (leaf[1] - leaf[0]),
                       leaf[2] + unit(rng) * (leaf[3] - leaf[2]),
                       leaf[4] + unit(rng) * (leaf[5] - leaf[4])};
        Vector corners[3];
        for (Vector& p : corners)
            p = Vector{c.x + spread(rng), c.y + spread(rng), c.z + spread(rng)};
        if (f % 5 == 0) // a thin one: the third corner near the first edge
            corners[2] = at(corners, 0.5, 0.02 + 0.05 * (f % 3));
        const BoxedFace b = boxed(corners, leaf);
        boxedFaces += b.rows[0][0] != 0 || b.rows[1][0] != 255;
        for (int r = 0; r < 40; ++r) {
            // Near a corner half of the time, where the reach beyond two
            // edges leaves the face's own box.
            double beta = weight(rng), gamma = weight(rng);
            if (r % 2 == 0)
                beta = 1.0 + (beta - 0.5) * sc.overshoot, gamma = (gamma - 0.5) * sc.overshoot;
            if (beta + gamma > 1.0 + 2 * sc.overshoot)
                continue;
            const Vector target = at(corners, beta, gamma);
            Vector origin{far(rng), far(rng), far(rng)};
            if (r % 8 == 1) // along an axis
                origin = Vector{target.x, target.y, target.z + 3.0f};
            if (r % 8 == 3) // from inside the leaf
                origin = c;
            WalkRay ray{};
            ray_from_points(&ray, origin, target);
            RenderFace face = b.face;
            if (!ray_face(&ray, &face))
                continue;
            ++accepted;
            outsideEdges += ray.a < 0.0f || ray.b < 0.0f;
            ASSERT_TRUE(meets(b, ray, 0.0, leaf)) << "face " << f << " ray " << r;
            // Counted from a point on the way, as the walk counts from where
            // the ray enters the leaf.
            ASSERT_TRUE(meets(b, ray, double(ray.t) * 0.5, leaf)) << "face " << f << " ray " << r;
        }
    }
    EXPECT_GT(accepted, 20000);
    EXPECT_GT(outsideEdges, 100) << "hits within the test's reach beyond the edges";
    EXPECT_GT(boxedFaces, 2000) << "most faces get a box";
}

INSTANTIATE_TEST_SUITE_P(Scales, LeafBoundsAtScale,
                         testing::Values(ScaleCase{"UnitLeaf", LEAF, 0.15f, 0.002},
                                         ScaleCase{"SmallLeaf", SMALL_LEAF, 0.003f, 0.05}),
                         [](const testing::TestParamInfo<ScaleCase>& info) {
                             return info.param.name;
                         });

TEST(LeafBounds, RaysAwayFromAFaceMissItsBox)
{
    const Vector corners[3] = {{0.4f, -0.1f, 2.4f}, {0.6f, -0.1f, 2.4f}, {0.5f, 0.1f, 2.5f}};
    const BoxedFace b = boxed(corners);
    struct Case {
        const char* name;
        Vector origin, target;
        bool meets;
    };
    const Case cases[] = {
        {"through the face", {0.5f, -0.03f, 5.0f}, {0.5f, -0.03f, 2.43f}, true},
        {"beside it", {0.9f, 0.4f, 5.0f}, {0.9f, 0.4f, 2.0f}, false},
        {"above it, away", {0.5f, -0.03f, 2.9f}, {0.5f, -0.03f, 5.0f}, false},
        {"past it, parallel to x", {-3.0f, 0.45f, 2.45f}, {3.0f, 0.45f, 2.45f}, false},
        {"into it, parallel to x", {-3.0f, -0.05f, 2.42f}, {3.0f, -0.05f, 2.42f}, true},
    };
    for (const Case& c : cases) {
        WalkRay ray{};
        ray_from_points(&ray, c.origin, c.target);
        EXPECT_EQ(meets(b, ray, 0.0), c.meets) << c.name;
    }
}

// Faces of every size and place, slivers, faces on a line or a point, huge
// and tiny coordinates, negative zeros and coordinates that are not finite:
// the box and the verdict of the two-axes-at-once form match the one-axis
// rule bit for bit.
TEST(LeafBounds, SearchBoxMatchesTheOneAxisRuleExactly)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<int> pick(0, 9);
    const float specials[] = {0.0f, -0.0f, 1e38f, -1e38f, 1e-38f, INFINITY, -INFINITY, NAN};
    int boxes = 0;
    for (int i = 0; i < 200000; ++i) {
        RenderFace item{};
        item.kind = RFACE_TRIANGLE;
        const float scale = std::ldexp(1.0f, exponent(rng));
        const Vector base{unit(rng) * scale * 4, unit(rng) * scale * 4, unit(rng) * scale * 4};
        const float size = scale * std::ldexp(1.0f, exponent(rng) / 3);
        for (Vector& p : item.p)
            p = Vector{base.x + unit(rng) * size, base.y + unit(rng) * size,
                       base.z + unit(rng) * size};
        switch (pick(rng)) {
        case 0: // a sliver or a face on a line
            item.p[2] = Vector{(item.p[0].x + item.p[1].x) / 2, (item.p[0].y + item.p[1].y) / 2,
                               (item.p[0].z + item.p[1].z) / 2 + size * 1e-4f * unit(rng)};
            break;
        case 1: // two corners the same
            item.p[1] = item.p[0];
            break;
        case 2: { // a coordinate of its own
            const int corner = i % 3, axis = (i / 3) % 3;
            float* v = &item.p[corner].x + axis;
            *v = specials[(i / 9) % 8];
            break;
        }
        default:
            break;
        }
        double lo[3], hi[3], refLo[3], refHi[3];
        const bool got = item_search_box(&item, lo, hi);
        const bool want = item_search_box_each_axis(&item, refLo, refHi);
        ASSERT_EQ(got, want) << "face " << i;
        if (!want)
            continue;
        ++boxes;
        ASSERT_EQ(std::memcmp(lo, refLo, sizeof lo), 0) << "face " << i;
        ASSERT_EQ(std::memcmp(hi, refHi, sizeof hi), 0) << "face " << i;
    }
    EXPECT_GT(boxes, 100000);
}

// The box on a leaf's grid matches the one-axis rule for boxes inside,
// across and far beyond the grid, on its lines, and not finite.
TEST(LeafBounds, QuantizedBoxMatchesTheOneAxisRuleExactly)
{
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> spread(-2.0, 3.0);
    std::uniform_int_distribution<int> pick(0, 15);
    const double specials[] = {0.0, -0.0, 1e12, -1e12, 1e300, -1e300, INFINITY, -INFINITY, NAN};
    for (const float* leaf : {LEAF, SMALL_LEAF}) {
        const LeafGrid grid = leaf_grid(leaf);
        for (int i = 0; i < 100000; ++i) {
            double lo[3], hi[3];
            for (int axis = 0; axis < 3; ++axis) {
                const double size = leaf[2 * axis + 1] - leaf[2 * axis];
                double a = leaf[2 * axis] + spread(rng) * size;
                double b = leaf[2 * axis] + spread(rng) * size;
                if (i % 4 == 0) // on a line of the grid
                    a = grid.origin[axis] +
                        std::round((a - grid.origin[axis]) * grid.perStep[axis]) /
                            grid.perStep[axis];
                lo[axis] = std::min(a, b);
                hi[axis] = std::max(a, b);
            }
            const int special = pick(rng);
            if (special < 9)
                (i % 2 ? lo : hi)[i % 3] = specials[special];
            uint8_t got[6], want[6];
            quantize_search_box(grid, lo, hi, got);
            quantize_search_box_each_axis(grid, lo, hi, want);
            ASSERT_EQ(std::memcmp(got, want, 6), 0) << "box " << i;
        }
    }
}

TEST(LeafBounds, SpheresSliversAndFacesBeyondTheGridHaveNoLimits)
{
    double lo[3], hi[3];
    RenderFace sphere{};
    sphere.kind = RFACE_SPHERE;
    sphere.p[0] = Vector{0.5f, 0.0f, 2.5f};
    sphere.n = 0.1f;
    EXPECT_FALSE(item_search_box(&sphere, lo, hi));

    RenderFace sliver{};
    sliver.kind = RFACE_TRIANGLE;
    sliver.p[0] = Vector{0.0f, 0.0f, 2.5f};
    sliver.p[1] = Vector{1.0f, 0.0f, 2.5f};
    sliver.p[2] = Vector{0.5f, 0.001f, 2.5f};
    EXPECT_FALSE(item_search_box(&sliver, lo, hi));

    RenderFace wide{};
    wide.kind = RFACE_TRIANGLE;
    wide.p[0] = Vector{-5.0f, 0.0f, 2.5f};
    wide.p[1] = Vector{0.5f, 0.2f, 2.6f};
    wide.p[2] = Vector{0.5f, -0.2f, 2.4f};
    ASSERT_TRUE(item_search_box(&wide, lo, hi));
    uint8_t box[6];
    quantize_search_box(LEAF, lo, hi, box);
    EXPECT_EQ(box[0], 0) << "reaches past the grid's low x";
    EXPECT_GT(box[1], 0);
    EXPECT_LT(box[1], 255);
}

} // namespace
