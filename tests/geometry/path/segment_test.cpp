#include "geometry/path/segment.h"

#include "geometry/path/knot.h"
#include "path_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

void expect_near(const Vector& actual, const Vector& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expect_orthonormal(const Axes& axes)
{
    EXPECT_NEAR(vlength(&axes.X), 1.0, 1e-5);
    EXPECT_NEAR(vlength(&axes.Y), 1.0, 1e-5);
    EXPECT_NEAR(vlength(&axes.Z), 1.0, 1e-5);
    EXPECT_NEAR(vdot(&axes.X, &axes.Y), 0.0, 1e-5);
    EXPECT_NEAR(vdot(&axes.Y, &axes.Z), 0.0, 1e-5);
    EXPECT_NEAR(vdot(&axes.Z, &axes.X), 0.0, 1e-5);
}

Knot spline_knot(const Vector& at, const Vector& in, float in_length, const Vector& out,
                 float out_length)
{
    Knot k{};
    k.flags = KNOT_SPLINE;
    k.frame.origin = at;
    k.frame.axes.X = in;
    k.frame.axes.Y = vec(0, 1, 0);
    k.frame.axes.Z = out;
    k.lengths[KNOT_SIDE_X] = in_length;
    k.lengths[KNOT_SIDE_Z] = out_length;
    return k;
}

TEST(SegmentArcLength, StraightHermiteWithHandleEqualToChordIsTheChord)
{
    Vector a = vec(0, 0, 0), b = vec(0, 100, 0), t = vec(0, 1, 0);
    // The last sample lies at 0.99999998, so the sum falls short of 100 by
    // a few millionths only.
    EXPECT_NEAR(path_segment_arclength(&a, &t, &b, &t, 100.0f), 100.0f, 1e-4);
}

TEST(SegmentArcLength, StraightBezierWithHandlesOnTheLineIsTheChord)
{
    struct Case {
        float ha, hb;
    } cases[] = {{20.0f, 30.0f}, {0.0f, 0.0f}, {33.3f, 33.3f}, {5.0f, 60.0f}};
    Vector a = vec(0, 0, 0), b = vec(100, 0, 0), out = vec(1, 0, 0), in = vec(-1, 0, 0);
    for (const Case& c : cases) {
        EXPECT_NEAR(bezier_segment_arclength(&a, &out, c.ha, &b, &in, c.hb), 100.0f, 1e-3)
            << c.ha << " " << c.hb;
    }
}

TEST(SegmentArcLength, BezierEqualsTheHermiteWithThriceTheHandles)
{
    Vector a = vec(0, 0, 0), b = vec(60, 0, 40), out = vec(0, 0, 1), in = vec(0, 0, -1);
    Vector tb = vec(0, 0, 1);
    float bezier = bezier_segment_arclength(&a, &out, 10.0f, &b, &in, 10.0f);
    float hermite = path_segment_arclength(&a, &out, &b, &tb, 30.0f);
    EXPECT_FLOAT_EQ(bezier, hermite);
}

TEST(HandleLength, StraightSegmentSolvesToItsLength)
{
    Vector a = vec(0, 0, 0), b = vec(0, 100, 0), t = vec(0, 1, 0);
    EXPECT_NEAR(path_segment_handle_length(&a, &t, &b, &t), 100.0f, 0.01);
}

TEST(HandleLength, QuarterCircleSolvesToItsOwnArcLength)
{
    const double r = 50.0;
    Vector a = vec(r, 0, 0), b = vec(0, r, 0), ta = vec(0, 1, 0), tb = vec(-1, 0, 0);
    float h = path_segment_handle_length(&a, &ta, &b, &tb);
    EXPECT_NEAR(path_segment_arclength(&a, &ta, &b, &tb, h), h, 0.01 * h);
    EXPECT_NEAR(h, std::numbers::pi * r / 2, 0.02 * h);
}

TEST(HandleLength, DegenerateInputGivesFiniteLengths)
{
    Vector origin = vec(0, 0, 0), far = vec(30, 40, 0);
    Vector unit = vec(0, 1, 0), zero = vec(0, 0, 0), huge = vec(1e6, -1e6, 0);
    Vector back = vec(0, -1, 0);
    // Coincident ends need no handle.
    EXPECT_EQ(path_segment_handle_length(&origin, &unit, &origin, &unit), 0.0f);
    struct Case {
        const Vector *a, *ta, *b, *tb;
    } cases[] = {
        {&origin, &zero, &far, &zero}, // no tangents
        {&origin, &huge, &far, &huge}, // tangents far from unit length
        {&origin, &huge, &far, &back}, // tangent dot product far below -11
        {&origin, &back, &far, &back}, // tangents against the chord
    };
    for (const Case& c : cases)
        EXPECT_TRUE(std::isfinite(path_segment_handle_length(c.a, c.ta, c.b, c.tb)));
}

TEST(SolveKnotSegment, PathKnotTakesTheSolvedLength)
{
    Knot a{}, b{};
    a.frame.origin = vec(0, 0, 0);
    b.frame.origin = vec(0, 80, 0);
    a.frame.axes.Y = b.frame.axes.Y = vec(0, 1, 0);
    b.lengths[KNOT_SIDE_X] = 7.0f;
    solve_knot_segment(&a, &b);
    EXPECT_NEAR(a.lengths[KNOT_SEGMENT], 80.0f, 0.01);
    EXPECT_EQ(b.lengths[KNOT_SIDE_X], 7.0f);
}

TEST(SolveKnotSegment, SplineKnotsShareAThirdBetweenTheirInnerHandles)
{
    Knot a = spline_knot(vec(0, 0, 0), vec(-1, 0, 0), 0, vec(1, 0, 0), 5.0f);
    Knot b = spline_knot(vec(90, 0, 0), vec(-1, 0, 0), 1.0f, vec(1, 0, 0), 0);
    solve_knot_segment(&a, &b);
    // Outgoing along the chord, incoming pointing back: a straight segment
    // of 90 whose handles are each a third of it.
    EXPECT_NEAR(a.lengths[KNOT_SIDE_Z], 30.0f, 0.01);
    EXPECT_EQ(a.lengths[KNOT_SIDE_Z], b.lengths[KNOT_SIDE_X]);
    EXPECT_EQ(a.lengths[KNOT_SEGMENT], 0.0f);
}

class SegmentFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.frame.origin = vec(0, 0, 0);
        b.frame.origin = vec(0, 100, 0);
        for (Knot* k : {&a, &b}) {
            k->frame.axes = identity_axes();
            k->lengths[KNOT_SEGMENT] = 100.0f;
        }
        a.lengths[KNOT_SIDE_X] = 10.0f;
        b.lengths[KNOT_SIDE_X] = 30.0f;
        a.lengths[KNOT_SIDE_Z] = 4.0f;
        b.lengths[KNOT_SIDE_Z] = 8.0f;
    }
    Knot a{}, b{};
};

TEST_F(SegmentFrameTest, MidpointOfAStraightSegment)
{
    Knot out{};
    out.lengths[KNOT_SEGMENT] = -1.0f;
    out.prev = 3;
    out.next = 4;
    out.flags = 0x80;
    out.extra = 9;
    path_segment_frame(&out, &a, &b, 0.5);
    expect_near(out.frame.origin, vec(0, 50, 0), 1e-4);
    expect_near(out.frame.axes.Y, vec(0, 1, 0), 1e-6);
    expect_near(out.frame.axes.X, vec(1, 0, 0), 1e-6);
    expect_near(out.frame.axes.Z, vec(0, 0, 1), 1e-6);
    EXPECT_FLOAT_EQ(out.lengths[KNOT_SIDE_X], 20.0f);
    EXPECT_FLOAT_EQ(out.lengths[KNOT_SIDE_Z], 6.0f);
    // What the frame does not cover stays as it was.
    EXPECT_EQ(out.lengths[KNOT_SEGMENT], -1.0f);
    EXPECT_EQ(out.prev, 3);
    EXPECT_EQ(out.next, 4);
    EXPECT_EQ(out.flags, 0x80);
    EXPECT_EQ(out.extra, 9);
}

TEST_F(SegmentFrameTest, AxesFollowTheTangentOfACurve)
{
    // A quarter turn from +Y to -X: the knots' frames turn with the path.
    const double r = 50.0;
    a.frame.origin = vec(r, 0, 0);
    b.frame.origin = vec(0, r, 0);
    b.frame.axes.X = vec(0, 1, 0);
    b.frame.axes.Y = vec(-1, 0, 0);
    Vector ta = vec(0, 1, 0), tb = vec(-1, 0, 0);
    a.lengths[KNOT_SEGMENT] =
        path_segment_handle_length(&a.frame.origin, &ta, &b.frame.origin, &tb);
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        Knot out{};
        path_segment_frame(&out, &a, &b, t);
        SegmentCubic cubic = knot_segment_cubic(&a, &b);
        Vector point, tangent;
        segment_point(&point, &cubic, t);
        segment_tangent(&tangent, &cubic, t);
        vnormalize(&tangent);
        expect_near(out.frame.origin, point, 1e-4);
        expect_near(out.frame.axes.Y, tangent, 1e-5);
        expect_orthonormal(out.frame.axes);
        // The path lies in the X-Y plane, so Z stays the plane's normal.
        expect_near(out.frame.axes.Z, vec(0, 0, 1), 1e-5);
    }
    Knot mid{};
    path_segment_frame(&mid, &a, &b, 0.5);
    const double s = std::sqrt(0.5);
    expect_near(mid.frame.axes.Y, vec(-s, s, 0), 1e-5);
}

TEST_F(SegmentFrameTest, AxesMeetingTheCurveHeadOnTurnInsteadOfMirroring)
{
    // Both knots face back along -Y while the curve runs on +Y: halfway the
    // turned axes' Y meets the curve head-on.
    for (Knot* k : {&a, &b})
        k->frame.axes = Axes{vec(-1, 0, 0), vec(0, -1, 0), vec(0, 0, 1)};
    Knot mid{};
    path_segment_frame(&mid, &a, &b, 0.5);
    expect_near(mid.frame.axes.Y, vec(0, 1, 0), 1e-6);
    expect_orthonormal(mid.frame.axes);
    Vector cross;
    vcross(&cross, &mid.frame.axes.X, &mid.frame.axes.Y);
    EXPECT_GT(vdot(&cross, &mid.frame.axes.Z), 0.99); // right-handed
    expect_near(mid.frame.axes.X, vec(1, 0, 0), 1e-6);
}

TEST(BezierSplit, HalvesRetraceTheCurve)
{
    Knot a = spline_knot(vec(0, 0, 0), vec(-1, 0, 0), 0, vec(0, 0, 1), 40.0f);
    Knot b = spline_knot(vec(100, 0, 20), vec(0, 0, 1), 25.0f, vec(0, 0, -1), 0);
    a.frame.axes.Y = vec(0, 1, 0);
    SegmentCubic whole = knot_segment_cubic(&a, &b);
    Knot added{};
    bezier_segment_split(&added, &a, &b, 0.5);
    EXPECT_FLOAT_EQ(a.lengths[KNOT_SIDE_Z], 20.0f);
    EXPECT_FLOAT_EQ(b.lengths[KNOT_SIDE_X], 12.5f);
    expect_near(added.frame.axes.Y, a.frame.axes.Y, 0);
    added.flags = KNOT_SPLINE;
    SegmentCubic first = knot_segment_cubic(&a, &added);
    SegmentCubic second = knot_segment_cubic(&added, &b);
    for (double u : {0.0, 0.3, 0.5, 0.8, 1.0}) {
        Vector expected, actual;
        segment_point(&expected, &whole, u / 2);
        segment_point(&actual, &first, u);
        expect_near(actual, expected, 1e-3);
        segment_point(&expected, &whole, 0.5 + u / 2);
        segment_point(&actual, &second, u);
        expect_near(actual, expected, 1e-3);
    }
}

TEST(BezierSplit, ZeroLengthHandleTakesItsDirectionFromTheSplit)
{
    // Both inner handles of length 0 with directions that point nowhere
    // useful: after the split they point at the split's inner points.
    Knot a = spline_knot(vec(0, 0, 0), vec(0, 0, 0), 0, vec(0, 0, -1), 0);
    Knot b = spline_knot(vec(100, 0, 0), vec(0, 0, 1), 0, vec(0, 0, 0), 0);
    Knot added{};
    bezier_segment_split(&added, &a, &b, 0.5);
    EXPECT_EQ(a.lengths[KNOT_SIDE_Z], 0.0f);
    expect_near(a.frame.axes.Z, vec(1, 0, 0), 1e-6);
    expect_near(b.frame.axes.X, vec(-1, 0, 0), 1e-6);
    expect_near(added.frame.origin, vec(50, 0, 0), 1e-4);
    // A straight segment: the new knot's handles lie along it.
    expect_near(added.frame.axes.X, vec(-1, 0, 0), 1e-6);
    expect_near(added.frame.axes.Z, vec(1, 0, 0), 1e-6);
    EXPECT_NEAR(added.lengths[KNOT_SIDE_X], 25.0f, 1e-4);
    EXPECT_NEAR(added.lengths[KNOT_SIDE_Z], 25.0f, 1e-4);
}

TEST(BezierSplit, ShortHandlesOfTheNewKnotPointAtTheOldHandles)
{
    // Both handles end at the same point: the curve runs out to it and
    // back, so the split point is its tip, where the new knot's own handles
    // vanish and aim back at the old handle points instead.
    Knot a = spline_knot(vec(0, 0, 0), vec(0, 0, 0), 0, vec(0, 0, 1), 10.0f);
    Knot b = spline_knot(vec(0, 0, 0), vec(0, 0, 1), 10.0f, vec(0, 0, 0), 0);
    Knot added{};
    bezier_segment_split(&added, &a, &b, 0.5);
    expect_near(added.frame.origin, vec(0, 0, 7.5), 1e-5);
    EXPECT_EQ(added.lengths[KNOT_SIDE_X], 0.0f);
    EXPECT_EQ(added.lengths[KNOT_SIDE_Z], 0.0f);
    // P01 and P23 both lie at (0, 0, 5).
    expect_near(added.frame.axes.X, vec(0, 0, -1), 1e-6);
    expect_near(added.frame.axes.Z, vec(0, 0, -1), 1e-6);
}

} // namespace
