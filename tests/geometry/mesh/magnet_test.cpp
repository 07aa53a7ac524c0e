// Magnetism's maths: the three fall-off curves, the gather radius, the
// gathering of unpicked points near the picked ones, and the whole-number
// offsets of gathered points.
#include "geometry/mesh/magnet.h"
#include "tests/geometry/mesh/mesh_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Magnet, EachCurveIsOneAtThePicksAndThePercentAtTheRadius)
{
    struct Case {
        int curve;
        double percent;
        double atRadius; // the weight at distance R
        double atHalf;   // and at R / 2
    } cases[] = {
        {MAGNET_CONE, 10, 0.10, 1 - 0.9 * 0.5},
        {MAGNET_DOME, 10, 0.10, std::sqrt(1 - (1 - 0.01) * 0.25)},
        {MAGNET_BELL, 10, 0.10, std::pow(0.1, 0.25)},
        {MAGNET_CONE, 0, 0.0, 0.5},
        {MAGNET_DOME, 0, 0.0, std::sqrt(0.75)},
        {MAGNET_BELL, 0, 0.0001, std::pow(0.0001, 0.25)}, // 0 is taken as 0.0001
        {MAGNET_CONE, 100, 1.0, 1.0},
        {MAGNET_BELL, 100, 1.0, 1.0},
    };
    const double R = 20;
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(magnet_weight(c.curve, R, c.percent, 0), 1.0) << c.curve;
        EXPECT_NEAR(magnet_weight(c.curve, R, c.percent, R), c.atRadius, 1e-12)
            << c.curve << " " << c.percent;
        EXPECT_NEAR(magnet_weight(c.curve, R, c.percent, R / 2), c.atHalf, 1e-12)
            << c.curve << " " << c.percent;
    }
}

TEST(Magnet, WeightsStayWithinZeroAndOneForUnsoundSettings)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double radius, percent, d;
    } cases[] = {
        {0, 10, 5},   // no radius
        {-5, 10, 5},  // a negative radius
        {10, 150, 5}, // more than 100 percent
        {10, -50, 5}, // a negative percent
        {10, 10, 30}, // beyond the radius
        {10, nan, 5}, // no number at all
        {nan, 10, 5},
    };
    for (const Case& c : cases)
        for (int curve : {MAGNET_CONE, MAGNET_DOME, MAGNET_BELL}) {
            const double w = magnet_weight(curve, c.radius, c.percent, c.d);
            EXPECT_TRUE(w >= 0.0 && w <= 1.0)
                << "curve " << curve << " radius " << c.radius << " percent " << c.percent << " d "
                << c.d << ": " << w;
        }
}

TEST(Magnet, GatherRadiusIsTheRadiusOrOneDrawBetweenMinimumAndRadius)
{
    EXPECT_EQ(magnet_gather_radius(10, 3, 0, 16384), 10);
    EXPECT_EQ(magnet_gather_radius(10, 3, 1, 0), 3);
    EXPECT_EQ(magnet_gather_radius(10, 3, 1, 16384), 6.5);
    EXPECT_LT(magnet_gather_radius(10, 3, 1, 32767), 10);
}

TEST(Magnet, GatheringTakesShownUnpickedPointsWithinTheRadius)
{
    // Points along X at 0, 5, 10, 15, 30 and 40; 0 and 40 are picked.
    ObjectPtr o = make_mesh({Vector{0, 0, 0}, Vector{5, 0, 0}, Vector{10, 0, 0}, Vector{15, 0, 0},
                             Vector{30, 0, 0}, Vector{40, 0, 0}},
                            {}, {});
    o->point_marks[0] |= 0x10;
    o->point_marks[5] |= 0x10;
    o->point_marks[2] = 0x01; // shown only in the perspective pane: not gathered
    const uint16_t picked[2] = {0, 5};
    const std::vector<MagnetPoint> got = gather_magnet_points(o.get(), picked, 2, 10);
    ASSERT_EQ(got.size(), 2u) << "15 lies beyond the radius from both picks";
    EXPECT_EQ(got[0].point, 1);
    EXPECT_EQ(got[0].distance, 5);
    EXPECT_EQ(got[1].point, 4);
    EXPECT_EQ(got[1].distance, 10) << "at the radius, from the second pick";
}

TEST(Magnet, GatheredOffsetsAreCutTowardZeroPerAxis)
{
    struct Case {
        Vector offset;
        double w;
        Vector want;
    } cases[] = {
        {{10, -10, 4}, 0.1, {1, -1, 0}},
        {{9, -9, 100}, 0.1, {0, 0, 10}},
        {{25, 0, -25}, 0.5, {12, 0, -12}},
        {{7, 7, 7}, 1.0, {7, 7, 7}},
    };
    for (const Case& c : cases) {
        const Vector got = magnet_offset(c.offset, c.w);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.z, c.want.z);
    }
}

} // namespace
