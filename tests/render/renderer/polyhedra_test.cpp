// The unit solids of particles: every point on the unit sphere (the
// axis-aligned cube excepted) and every triangle facing outward.
#include "render/renderer/polyhedra.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One row per particle kind: the kind number, the point and triangle counts its solid must have,
// and whether its points lie at distance 1 from the origin. The one row with false expects them at
// sqrt(3) instead.
struct Expected {
    int kind;
    int points;
    int triangles;
    bool unit;
};

class PolyhedraTest : public ::testing::TestWithParam<Expected> {};

TEST_P(PolyhedraTest, PointsAreUnitAndTrianglesFaceOutward)
{
    const Expected& e = GetParam();
    // Kinds without a solid give null, as the last test shows, so the assertion ends the case
    // before any dereference.
    const Polyhedron* solid = particle_polyhedron(e.kind);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->pointCount, e.points);
    EXPECT_EQ(solid->triangleCount, e.triangles);
    // A solid's primitive count equals its triangle count, so each triangle is one primitive.
    EXPECT_EQ(particle_primitive_count(e.kind), e.triangles);
    for (int i = 0; i < solid->pointCount; ++i) {
        const float* p = solid->points[i];
        double length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (e.unit)
            EXPECT_NEAR(length, 1.0, 2e-6) << "point " << i;
        else
            EXPECT_NEAR(length, std::sqrt(3.0), 1e-6) << "point " << i;
    }
    for (int t = 0; t < solid->triangleCount; ++t) {
        const float* a = solid->points[solid->triangles[t][0]];
        const float* b = solid->points[solid->triangles[t][1]];
        const float* c = solid->points[solid->triangles[t][2]];
        double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // n = u × v follows the corner order a, b, c. With a = (1,0,0), b = (0,1,0), c = (0,0,1):
        // u = (-1,1,0), v = (-1,0,1), n = (1,1,1) and the centroid is (1/3,1/3,1/3). Their dot
        // product is 1 > 0, so that order faces outward.
        double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                       u[0] * v[1] - u[1] * v[0]};
        double centre[3] = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3,
                            (a[2] + b[2] + c[2]) / 3};
        // The solids are centred on the origin, so outward means away from it.
        EXPECT_GT(n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2], 0.0) << "triangle " << t;
    }
}

// Every row keeps Euler's rule for a closed triangulated solid, points - triangles / 2 = 2: 4 - 2,
// 5 - 3, 6 - 4, 8 - 6 and 12 - 10 all give 2.
INSTANTIATE_TEST_SUITE_P(Kinds, PolyhedraTest,
                         ::testing::Values(Expected{1, 4, 4, true}, Expected{2, 5, 6, true},
                                           Expected{3, 6, 8, true}, Expected{4, 8, 12, true},
                                           Expected{5, 8, 12, false}, Expected{6, 12, 20, true}));

TEST(PolyhedraTest, PrimitiveCountsOfTheOtherKinds)
{
    EXPECT_EQ(particle_polyhedron(0), nullptr);
    EXPECT_EQ(particle_polyhedron(7), nullptr);
    EXPECT_EQ(particle_primitive_count(7), 1); // one sphere
    EXPECT_EQ(particle_primitive_count(0), 1); // the face itself
}

} // namespace
