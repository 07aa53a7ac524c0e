// Picked knots: positions, spline handles that take the stretch into their
// lengths, path knots that turn their axes and scale their lengths, segments
// solved again, and knot numbers outside the array skipped.
#include "editors/common/transform_elements.h"
#include "geometry/path/knot.h"
#include "geometry/path/segment.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

Knot knot_at(float x, uint16_t flags)
{
    Knot k{};
    k.frame = identity_frame();
    k.frame.origin = {x, 0, 0};
    k.lengths[0] = 1;
    k.lengths[1] = 10;
    k.lengths[2] = 1;
    k.flags = flags;
    return k;
}

Transform uniform_scale(double f)
{
    FrameSize from{identity_frame(), {1, 1, 1}}, to{identity_frame(), {1, 1, 1}};
    vset(&to.size, f, f, f);
    Transform tf;
    transform_from_frame_sizes(&tf, &from, &to);
    return tf;
}

TEST(TransformPickedKnots, SplineHandlesStretchIntoTheirLengths)
{
    Knot knots[2] = {knot_at(0, KNOT_SPLINE), knot_at(10, KNOT_SPLINE)};
    FrameSize from{identity_frame(), {1, 1, 1}}, to{identity_frame(), {3, 1, 1}};
    Transform tf;
    transform_from_frame_sizes(&tf, &from, &to);
    const uint16_t picked[] = {1, 7}; // 7 lies outside the array
    transform_picked_knots(&tf, knots, 2, picked, 2, nullptr, 0, nullptr);
    EXPECT_NEAR(knots[1].frame.origin.x, 30, 1e-4);
    EXPECT_NEAR(knots[1].lengths[0], 3, 1e-5); // the X handle is three times as long
    EXPECT_NEAR(knots[1].lengths[2], 1, 1e-5); // the Z handle is not along the stretch
    EXPECT_NEAR(vlength(&knots[1].frame.axes.X), 1, 1e-6);
    EXPECT_EQ(knots[0].frame.origin.x, 0); // not picked
}

TEST(TransformPickedKnots, PathKnotsScaleTheirLengthsAndSegmentsAreSolved)
{
    Knot knots[2] = {knot_at(0, KNOT_HAS_NEXT), knot_at(10, KNOT_HAS_PREV)};
    knots[0].next = 1;
    knots[1].prev = 0;
    Transform tf = uniform_scale(2);
    const uint16_t picked[] = {1, 0};
    const uint16_t segments[] = {0};
    const uint8_t flags[] = {0x04, 0};
    transform_picked_knots(&tf, knots, 2, picked, 2, segments, 1, flags);
    EXPECT_NEAR(knots[1].frame.origin.x, 20, 1e-4);
    EXPECT_NEAR(knots[1].lengths[0], 2, 1e-5);
    EXPECT_NEAR(knots[1].lengths[2], 2, 1e-5);
    // The segment from knot 0 is solved from both ends, not merely doubled.
    Knot expected[2] = {knots[0], knots[1]};
    solve_knot_segment(&expected[0], &expected[1]);
    EXPECT_FLOAT_EQ(knots[0].lengths[1], expected[0].lengths[1]);

    // Without segment flag 4 the segment keeps the scaled length.
    Knot again[2] = {knot_at(0, KNOT_HAS_NEXT), knot_at(10, KNOT_HAS_PREV)};
    again[0].next = 1;
    const uint8_t none[] = {0, 0};
    transform_picked_knots(&tf, again, 2, picked, 2, segments, 1, none);
    EXPECT_NEAR(again[0].lengths[1], 20, 1e-4);
}

} // namespace
