// The exact tests of the outline code: crossings of segments, where a point
// lies against an outline, and the corner scores of ear clipping.
#include "geometry/path/outline_caps.h"
#include "geometry/path/outline_fixed.h"
#include "geometry/path/spline_outline.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

namespace {

// Converts to 16.16 fixed point: 1.5 becomes 98304.
FixedXZ F(double x, double z)
{
    return {int32_t(x * 65536), int32_t(z * 65536)};
}

// The corners run (-h,-h), (h,-h), (h,h), (-h,h), which is counter-clockwise with x to the right
// and z up.
Outline square(double half)
{
    Outline o;
    for (auto [x, z] : {std::pair{-half, -half}, {half, -half}, {half, half}, {-half, half}})
        o.points.push_back({F(x, z), 0.0f, 0, 0, OUTLINE_PRIMARY});
    return o;
}

} // namespace

// Touching counts as crossing only where the segments share more than a lone end point. Collinear
// overlap, running back over the shared end, and one end lying inside the other segment all cross.
// Meeting end to end or turning at a shared end does not.
TEST(Psintersect, CrossingsByTable)
{
    struct Case {
        const char* what;
        FixedXZ a0, a1, b0, b1;
        bool crosses;
    };
    const Case cases[] = {
        {"proper crossing", F(0, 0), F(10, 10), F(0, 10), F(10, 0), true},
        {"apart", F(0, 0), F(1, 1), F(5, 5), F(6, 7), false},
        {"parallel", F(0, 0), F(10, 0), F(0, 1), F(10, 1), false},
        {"collinear overlap", F(0, 0), F(10, 0), F(5, 0), F(15, 0), true},
        {"collinear apart", F(0, 0), F(4, 0), F(5, 0), F(15, 0), false},
        {"collinear end to end", F(0, 0), F(5, 0), F(5, 0), F(15, 0), false},
        {"shared end, turning", F(0, 0), F(5, 0), F(5, 0), F(5, 5), false},
        {"shared end, running back", F(0, 0), F(5, 0), F(5, 0), F(2, 0), true},
        {"same segment", F(0, 0), F(5, 5), F(5, 5), F(0, 0), true},
        {"end on the other", F(0, 0), F(10, 0), F(5, 0), F(5, 5), true},
        {"point inside", F(3, 0), F(3, 0), F(0, 0), F(10, 0), true},
        {"point at an end", F(0, 0), F(0, 0), F(0, 0), F(10, 0), false},
        {"point off the line", F(3, 1), F(3, 1), F(0, 0), F(10, 0), false},
        {"huge coordinates", F(-30000, -30000), F(30000, 30000), F(-30000, 30000), F(30000, -30000),
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(psintersect(c.a0, c.a1, c.b0, c.b1), c.crosses) << c.what;
        // The answer must not depend on which segment is passed first.
        EXPECT_EQ(psintersect(c.b0, c.b1, c.a0, c.a1), c.crosses) << c.what << " (swapped)";
    }
}

// psinside_test answers 1 inside, -1 outside and 0 on the boundary, corners included. It sets no
// failure and sends no message in any of these cases.
TEST(PsinsideTest, InsideOutsideAndOnByTable)
{
    MessageRecorder messages;
    const Outline o = square(10);
    struct Case {
        FixedXZ p;
        int where;
    };
    const Case cases[] = {
        {F(0, 0), 1},  {F(9.9, -9.9), 1}, {F(20, 0), -1}, {F(0, -10.5), -1},
        {F(10, 0), 0}, {F(10, 10), 0},    {F(-10, 3), 0},
    };
    for (const Case& c : cases) {
        bool failed = false;
        EXPECT_EQ(psinside_test(o, c.p, &failed), c.where)
            << c.p.x / 65536.0 << " " << c.p.z / 65536.0;
        EXPECT_FALSE(failed);
    }
    EXPECT_EQ(messages.count(), 0u);
}

// Convex corners score the cosine of the angle between the two legs: a right angle scores 0 and a
// spike scores 1. Reflex corners score -2, straight corners score -1.5, and a corner sitting on a
// neighbour scores 1.
TEST(CornerScore, ReflexStraightSpikeAndCosine)
{
    // Counter-clockwise polygons: a left turn is convex.
    EXPECT_EQ(corner_score(F(0, 0), F(10, 0), F(10, 10)), 0.0);         // right angle
    EXPECT_EQ(corner_score(F(10, 10), F(10, 0), F(0, 0)), -2.0);        // reflex
    EXPECT_EQ(corner_score(F(0, 0), F(5, 0), F(10, 0)), -1.5);          // straight
    EXPECT_EQ(corner_score(F(0, 0), F(10, 0), F(3, 0)), 1.0);           // spike
    EXPECT_EQ(corner_score(F(10, 0), F(10, 0), F(3, 5)), 1.0);          // a neighbour on it
    // The legs from the corner are (-10, 0) and (-10, 1), so the cosine is 100 / (10 × √101) ≈
    // 0.995.
    EXPECT_NEAR(corner_score(F(0, 0), F(10, 0), F(0, 1)), 0.995, 1e-3); // sharp
}
