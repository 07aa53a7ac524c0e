// Wave: the height of the ripple on the axis, at the radius and beyond, along
// a tilted axis, and the sizes that would make no ripple at all.
#include "geometry/mesh/wave.h"

#include "tests/geometry/mesh/mesh_builders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

ObjectPtr ripple_object(Vector size, std::initializer_list<Vector> points)
{
    ObjectPtr o = make_mesh(points, {}, {});
    o->frame.origin = Vector{10, 0, 0};
    o->frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    o->size = size;
    return o;
}

} // namespace

TEST(Wave, AxisMovesByTheAmplitudeAndTheRadiusStays)
{
    // R 8, L 4, A 3. Points: on the axis (z = 5), at r = 2 (half a wave:
    // cos = -1), at r = R, beyond R.
    ObjectPtr o = ripple_object({8, 4, 3}, {{10, 0, 5}, {12, 0, 0}, {10, 8, 1}, {20, 0, 2}});
    wave_object(o.get());
    EXPECT_NEAR(o->points[0].z, 5 + 3, 1e-5);
    const double k = 1.031137659 * (std::exp(-3.5 * 2 / 8) - 0.0301973834);
    EXPECT_NEAR(o->points[1].z, -3 * k, 1e-5);
    EXPECT_NEAR(o->points[2].z, 1, 1e-5); // the factor is 0 at R
    EXPECT_EQ(o->points[3].z, 2.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(o->points[i].y, i == 2 ? 8.0f : 0.0f);
}

TEST(Wave, TiltedAxisPushesAlongIt)
{
    ObjectPtr o = ripple_object({8, 4, 2}, {{10, 0, 0}});
    o->frame.axes = Axes{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}; // Z along world X
    wave_object(o.get());
    EXPECT_NEAR(o->points[0].x, 12, 1e-5);
    EXPECT_EQ(o->points[0].z, 0.0f);
}

TEST(Wave, ZeroRadiusOrWavelengthLeavesEveryPoint)
{
    for (Vector size : {Vector{0, 4, 3}, Vector{8, 0, 3}, Vector{-1, 4, 3}}) {
        ObjectPtr o = ripple_object(size, {{10, 0, 0}, {11, 0, 0}});
        wave_object(o.get());
        EXPECT_EQ(o->points[0].z, 0.0f);
        EXPECT_EQ(o->points[1].z, 0.0f);
        EXPECT_FALSE(std::isnan(o->points[0].z));
    }
}
