/*
 * Tests that path_frame_at_distance turns a distance along a path object into a frame. On open
 * paths the distance is clamped to the ends, and on closed paths it wraps around the loop.
 * Degenerate input must still return a frame: no knots, a single knot, zero, cancelling or
 * negative loop lengths, NaN and infinite distances. Results are checked against knot frames byte
 * for byte, or against path_segment_frame at the parameter the distance should map to. The helpers
 * fill frames with a byte pattern first, so a field the routine leaves unwritten makes the
 * comparison fail.
 */
#include "geometry/path/path_distance.h"

#include "geometry/path/knot.h"
#include "geometry/path/path_objects.h"
#include "geometry/path/segment.h"
#include "path_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Lets unique_ptr release test objects through free_object, so every early return from a failed
// assertion still frees the path.
struct ObjectDeleter {
    void operator()(Object* object) const { free_object(object, nullptr); }
};
using ObjectPtr = std::unique_ptr<Object, ObjectDeleter>;

// Bytewise comparison, so an exact knot frame is required rather than a close one; the pattern
// bytes left by frame_at in any unwritten field never match.
bool same_frame(const AxisFrame& a, const AxisFrame& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// used is passed through unchanged, so callers that leave it out test the routine with a null
// out-pointer.
AxisFrame frame_at(const Object* object, float distance, float* used = nullptr)
{
    AxisFrame frame;
    std::memset(&frame, 0xab, sizeof frame);
    path_frame_at_distance(&frame, used, object, distance);
    return frame;
}

// The frame that path_segment_frame gives on segment i at t.
AxisFrame segment_frame(const Object* object, int i, double t)
{
    // Starting from a copy of knot i gives out every field of a real knot; only its frame is
    // returned. The modulo makes the last index pair with knot 0, the closing segment of a loop.
    Knot out = object->knots[i];
    path_segment_frame(&out, &object->knots[i], &object->knots[(i + 1) % object->knot_count], t);
    return out.frame;
}

TEST(PathFrameAtDistance, StraightPathOfHundred)
{
    ObjectPtr path(straight_path());
    // The open path's last knot has no segment after it, so its segment length is exactly zero.
    EXPECT_NEAR(path->knots[0].lengths[KNOT_SEGMENT], 100.0f, 0.01);
    EXPECT_EQ(path->knots[1].lengths[KNOT_SEGMENT], 0.0f);
    float used = -1.0f;
    AxisFrame mid = frame_at(path.get(), 50.0f, &used);
    // Inside the path the distance is reported back unchanged.
    EXPECT_EQ(used, 50.0f);
    EXPECT_NEAR(mid.origin.x, 0.0, 1e-4);
    EXPECT_NEAR(mid.origin.y, 50.0, 0.01);
    EXPECT_NEAR(mid.origin.z, 0.0, 1e-4);
    // The Y axis of the frame runs along the path, here the world y direction.
    EXPECT_NEAR(mid.axes.Y.y, 1.0, 1e-6);
}

// Anything at or below 0, minus infinity included, gives knot 0 with used 0. Anything at or beyond
// the total gives the last knot with used equal to the total.
TEST(PathFrameAtDistance, OpenPathClampsAtBothEnds)
{
    ObjectPtr path(make_path({vec(0, 0, 0), vec(0, 60, 0), vec(40, 100, 0)}, false));
    const float total = path_total_length(path.get());
    struct Case {
        float distance;
        int knot;
        float used;
    } cases[] = {
        {0.0f, 0, 0.0f},
        {-10.0f, 0, 0.0f},
        {-1e30f, 0, 0.0f},
        {-std::numeric_limits<float>::infinity(), 0, 0.0f},
        {total, 2, total},
        {total + 5.0f, 2, total},
        {std::numeric_limits<float>::infinity(), 2, total},
    };
    for (const Case& c : cases) {
        float used = -1.0f;
        AxisFrame frame = frame_at(path.get(), c.distance, &used);
        EXPECT_TRUE(same_frame(frame, path->knots[c.knot].frame)) << c.distance;
        EXPECT_EQ(used, c.used) << c.distance;
    }
}

TEST(PathFrameAtDistance, SegmentsAreFoundInArrayOrder)
{
    ObjectPtr path(
        make_path({vec(0, 0, 0), vec(0, 60, 0), vec(40, 100, 0), vec(90, 100, 30)}, false));
    // The cases are built from the stored segment lengths, so each distance maps to a known
    // segment and parameter. For example, first + second * 0.5 lands halfway along segment 1.
    const Knot* k = path->knots;
    const float first = k[0].lengths[KNOT_SEGMENT];
    const float second = k[1].lengths[KNOT_SEGMENT];
    const float third = k[2].lengths[KNOT_SEGMENT];
    // Inside the first, the second (found by the scan) and the last segment.
    struct Case {
        float distance;
        int segment;
        double t;
    } cases[] = {
        {first * 0.25f, 0, 0.25},
        {first + second * 0.5f, 1, 0.5},
        {first + second + third * 0.75f, 2, 0.75},
    };
    for (const Case& c : cases) {
        AxisFrame expected = segment_frame(path.get(), c.segment, c.t);
        AxisFrame actual = frame_at(path.get(), c.distance);
        // Positions are matched within 1e-3, and the tangent only by a dot product near 1, because
        // the two routes reach the frame by different arithmetic.
        EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3) << c.distance;
        EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3) << c.distance;
        EXPECT_NEAR(actual.origin.z, expected.origin.z, 1e-3) << c.distance;
        EXPECT_NEAR(vdot(&actual.axes.Y, &expected.axes.Y), 1.0, 1e-5) << c.distance;
    }
    // Exactly at an inner knot the frame is that knot's.
    AxisFrame at_knot = frame_at(path.get(), first);
    // Landing exactly on the boundary between segments 0 and 1 must yield knot 1's stored frame,
    // not an interpolated one.
    EXPECT_TRUE(same_frame(at_knot, k[1].frame));
}

class ClosedPathTest : public ::testing::Test {
protected:
    // A closed path of two segments of 100 each: total 200.
    void SetUp() override
    {
        // The lengths are overwritten with exact values so the wrap arithmetic in the tests below
        // works on a total of exactly 200.
        path.reset(make_path({vec(0, 0, 0), vec(0, 100, 0)}, true));
        path->knots[0].lengths[KNOT_SEGMENT] = 100.0f;
        path->knots[1].lengths[KNOT_SEGMENT] = 100.0f;
        ASSERT_EQ(path_total_length(path.get()), 200.0f);
    }
    ObjectPtr path;
};

// Each distance differs from its partner by a whole number of 200-long turns. For example, -1010 +
// 6 * 200 = 190 and 410 - 2 * 200 = 10.
TEST_F(ClosedPathTest, DistancesWrapIntoTheLoop)
{
    struct Case {
        float distance;
        float same_as;
    } cases[] = {
        {-10.0f, 190.0f}, {-190.0f, 10.0f},   {210.0f, 10.0f},
        {410.0f, 10.0f},  {-1010.0f, 190.0f}, {250.0f, 50.0f},
    };
    for (const Case& c : cases) {
        float used = 0.0f;
        AxisFrame wrapped = frame_at(path.get(), c.distance, &used);
        EXPECT_TRUE(same_frame(wrapped, frame_at(path.get(), c.same_as))) << c.distance;
        // On a loop the distance is reported as passed.
        EXPECT_EQ(used, c.distance);
    }
    // 190 lies nine tenths along the closing segment from the last knot.
    AxisFrame expected = segment_frame(path.get(), 1, 0.9);
    // 190 - 100 = 90 of the closing segment's 100, so t is 0.9 on segment 1, which runs from knot
    // 1 back to knot 0.
    AxisFrame at = frame_at(path.get(), 190.0f);
    EXPECT_NEAR(at.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(at.origin.y, expected.origin.y, 1e-3);
}

TEST_F(ClosedPathTest, WholeTurnsEndOnTheFirstKnot)
{
    // Multiples of the total, in both directions, must wrap to exactly the start, not to the end
    // of the closing segment.
    for (float distance : {0.0f, 200.0f, 400.0f, -200.0f, -400.0f})
        EXPECT_TRUE(same_frame(frame_at(path.get(), distance), path->knots[0].frame)) << distance;
}

TEST_F(ClosedPathTest, DistancesThatAreNoNumbersGiveTheFirstKnot)
{
    const float inf = std::numeric_limits<float>::infinity();
    // NaN and both infinities cannot be wrapped, so they must fall back to knot 0.
    for (float distance : {std::nanf(""), inf, -inf})
        EXPECT_TRUE(same_frame(frame_at(path.get(), distance), path->knots[0].frame)) << distance;
}

TEST(PathFrameAtDistance, ClosedPathOfNoLengthReturnsAtOnce)
{
    // Every segment length 0: there is nothing to wrap by. Huge distances
    // would take forever to wrap by repeated steps too.
    ObjectPtr path(make_path({vec(0, 0, 0), vec(0, 100, 0), vec(50, 50, 0)}, true));
    // With a total of 0 the loop has no length to wrap by.
    for (int i = 0; i < 3; i++)
        path->knots[i].lengths[KNOT_SEGMENT] = 0.0f;
    for (float distance : {-10.0f, 0.0f, 10.0f, 1e30f, -1e30f})
        EXPECT_TRUE(same_frame(frame_at(path.get(), distance), path->knots[0].frame)) << distance;
    // Lengths that cancel out, or a negative loop, are no better.
    path->knots[0].lengths[KNOT_SEGMENT] = 50.0f;
    path->knots[1].lengths[KNOT_SEGMENT] = -50.0f;
    EXPECT_TRUE(same_frame(frame_at(path.get(), -10.0f), path->knots[0].frame));
    // 50 + (-80) + 0 = -30 is a negative total; 1e20 would need an enormous number of steps to
    // wrap.
    path->knots[1].lengths[KNOT_SEGMENT] = -80.0f;
    EXPECT_TRUE(same_frame(frame_at(path.get(), 1e20f), path->knots[0].frame));
}

TEST(PathFrameAtDistance, HugeDistanceOnAShortLoopWraps)
{
    ObjectPtr path(create_path_object(1));
    ASSERT_TRUE(path);
    // 1e30 is far more turns than stepping could take. Only the finiteness of the result is
    // required, not a particular frame.
    AxisFrame frame = frame_at(path.get(), 1e30f);
    EXPECT_TRUE(std::isfinite(frame.origin.x) && std::isfinite(frame.origin.y));
}

TEST(PathFrameAtDistance, ObjectsWithoutKnotsGiveTheirOwnFrame)
{
    ObjectPtr object(new_object());
    object->frame.origin = vec(1, 2, 3);
    // Without knots the object's own frame is returned as is.
    EXPECT_TRUE(same_frame(frame_at(object.get(), 5.0f), object->frame));
    // A count without an array is no knot either.
    object->knot_count = 4;
    EXPECT_TRUE(same_frame(frame_at(object.get(), 5.0f), object->frame));
    // The count is put back so the object is freed with the count it was created with.
    object->knot_count = 0;
}

TEST(PathFrameAtDistance, OpenSingleKnotPathStaysOnItsKnot)
{
    // Even with a stray segment length there is no segment to walk.
    ObjectPtr path(make_path({vec(5, 5, 5)}, false));
    // Both a zero and a non-zero stray length must leave every distance on the single knot's
    // frame.
    for (float length : {0.0f, 25.0f}) {
        path->knots[0].lengths[KNOT_SEGMENT] = length;
        for (float distance : {-1.0f, 0.0f, 10.0f, 40.0f})
            EXPECT_TRUE(same_frame(frame_at(path.get(), distance), path->knots[0].frame));
    }
}

} // namespace
