// The alignment track (turns, half turns, track to object) and the size
// track (ratios, zero and sign changes).
#include "animation/size_blend.h"
#include "tests/animation/stage_project.h"
#include "tests/support/message_recorder.h"

#include "core/kernel/rotation.h"
#include "core/model/object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Returns the angle in degrees. The cosine is clamped to -1..1 so that rounding just past those
// ends cannot make acos return NaN.
double angle_between(const Vector& a, const Vector& b)
{
    return std::acos(std::clamp(vdot(&a, &b) / (vlength(&a) * vlength(&b)), -1.0, 1.0)) * 180.0 /
           std::numbers::pi;
}

// Compares each of the three axes by distance, within 1e-4.
void expect_axes_near(const Axes& a, const Axes& b, const char* what)
{
    EXPECT_LT(vdist(&a.X, &b.X), 1e-4) << what;
    EXPECT_LT(vdist(&a.Y, &b.Y), 1e-4) << what;
    EXPECT_LT(vdist(&a.Z, &b.Z), 1e-4) << what;
}

class Tracks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh project with one actor, BALL, loaded from a cube file over frames
        // 1 to 30.
        project.AddFile("ball.qob", [] { return cube_object("BALL"); });
        ball = project.AddActor("BALL");
        project.ObjectFile(ball, 1, 30, "ball.qob");
    }
    const Object* At(int frame, int subFrame = 0) { return project.At("BALL", frame, subFrame); }

    MessageRecorder messages;
    StageProject project{30};
    Actor* ball = nullptr;
};

} // namespace

TEST_F(Tracks, AlignmentReachesEachBarsAnglesAtItsEnd)
{
    // A first bar holds zero angles at frame 1, and the second turns over frames 2 to 5. Frame 12
    // lies past every bar, so the last angles hold.
    project.Alignment(ball, 1, 1, {0, 0, 0});
    project.Alignment(ball, 2, 5, {30, 20, 45});
    Axes expected;
    const Vector angles{30, 20, 45};
    angles_to_axis(&expected, &angles);
    expect_axes_near(At(5)->frame.axes, expected, "at the end");
    expect_axes_near(At(12)->frame.axes, expected, "held");
    // The geometry turns with the axes.
    const Object* cube = At(5);
    // Point 7 is taken as the corner at local (1, 1, 1), turned by the expected axes.
    Vector corner;
    const Vector local{1, 1, 1};
    axes_to_point(&corner, &local, &expected);
    EXPECT_LT(vdist(&cube->points[7], &corner), 1e-4);
}

TEST_F(Tracks, AHalfTurnTurnsEvenlyAboutItsAxis)
{
    project.Alignment(ball, 1, 1, {0, 0, 0});
    // A half turn about Z over frames 2 to 11 is ten steps of 18 degrees from frame 1. It keeps Z
    // up and ends with X at -1 along x.
    project.Alignment(ball, 2, 11, {0, 0, 180});
    Vector previous = At(1)->frame.axes.X;
    for (int f = 2; f <= 11; ++f) {
        const Axes axes = At(f)->frame.axes;
        EXPECT_NEAR(angle_between(previous, axes.X), 18.0, 1e-2) << f;
        EXPECT_NEAR(axes.Z.z, 1.0, 1e-5) << f;
        previous = axes.X;
    }
    EXPECT_NEAR(previous.x, -1.0, 1e-5);
}

TEST_F(Tracks, TrackToObjectPointsYAtTheTarget)
{
    project.AddFile("target.qob", [] { return plain_object("TARGET", {100, 100, 0}); });
    Actor* target = project.AddActor("TARGET");
    project.ObjectFile(target, 1, 30, "target.qob");
    Bar* track = project.AddBar(ball, BARS_ALIGNMENT, BAR_TRACK, 1, 11, "TARGET");
    // The target at (100, 100, 0) lies along (1, 1, 0) from the ball, so Y should be that
    // direction normalised, with both components sqrt(0.5), about 0.7071.
    const double r = std::sqrt(0.5);
    Axes axes = At(4)->frame.axes;
    EXPECT_NEAR(axes.Y.x, r, 1e-5);
    EXPECT_NEAR(axes.Y.y, r, 1e-5);
    EXPECT_NEAR(axes.Z.z, 1.0, 1e-5);
    // A roll from 0 to 90 degrees over the bar turns X and Z about Y.
    bar_set_float(track, 2, 90.0f);
    axes = At(11)->frame.axes;
    EXPECT_NEAR(axes.Y.x, r, 1e-5);
    // At the full 90-degree roll, X lies along Z, up or down.
    EXPECT_NEAR(std::fabs(axes.X.z), 1.0, 1e-5);
    axes = At(6)->frame.axes; // halfway: 45 degrees
    EXPECT_NEAR(angle_between(axes.Z, Vector{0, 0, 1}), 45.0, 1e-2);
}

TEST_F(Tracks, TrackingOneselfOrStraightUpGivesNoInvalidAxes)
{
    Actor* twin = project.AddActor("TWIN");
    // Both actors load the same file, so the target sits on the ball and there is no direction to
    // track.
    project.ObjectFile(twin, 1, 30, "ball.qob"); // at the same place
    project.Alignment(ball, 1, 1, {0, 0, 90});
    project.AddBar(ball, BARS_ALIGNMENT, BAR_TRACK, 2, 11, "TWIN");
    // At the target's own position the axes stay as the file had them.
    expect_axes_near(At(5)->frame.axes, identity_axes(), "no direction");
    // Straight above, Y points along Z. X must still come out finite and of unit length.
    project.Position(twin, 1, 30, {0, 0, 50}); // straight above
    const Axes up = At(5)->frame.axes;
    EXPECT_NEAR(up.Y.z, 1.0, 1e-5);
    for (const Vector* v : {&up.X, &up.Y, &up.Z})
        EXPECT_TRUE(std::isfinite(v->x + v->y + v->z));
    EXPECT_NEAR(vlength(&up.X), 1.0, 1e-5);
}

TEST_F(Tracks, AMissingTrackObjectIsTold)
{
    project.evaluator.messageWindow = this;
    project.AddBar(ball, BARS_ALIGNMENT, BAR_TRACK, 1, 11, "GHOST");
    expect_axes_near(At(3)->frame.axes, identity_axes(), "unchanged");
    EXPECT_EQ(messages.last_text(), "Can't find track object GHOST");
}

TEST_F(Tracks, SizesGrowByRatios)
{
    project.Size(ball, 1, 1, {1, 1, 1});
    project.Size(ball, 2, 3, {4, 4, 4});
    // Sizes blend by ratio, so halfway from 1 to 4 is the geometric mean 2, not the linear 2.5.
    const Object* cube = At(2); // halfway through the bar
    EXPECT_NEAR(cube->size.x, 2.0, 1e-5);
    // The cube's corner scales with it.
    EXPECT_NEAR(cube->points[7].x, 2.0, 1e-5);
    EXPECT_NEAR(At(3)->size.y, 4.0, 1e-6);
}

TEST(SizeBlend, ZeroAndSignChangesStayFinite)
{
    struct Case {
        const char* what;
        float from, to, expected; // halfway
    };
    // Ratios blend geometrically, and -1 to -4 keeps its sign. Where an end is zero or the sign
    // changes, the halfway value is the plain average, as 1 to -3 gives -1.
    const Case cases[] = {
        {"ratio", 1, 4, 2},        {"negative ratio", -1, -4, -2}, {"to nothing", 2, 0, 1},
        {"from nothing", 0, 2, 1}, {"across zero", 1, -3, -1},     {"steady", 3, 3, 3},
    };
    CubicSpan span;
    // Position 256 of length 512 is the halfway point for every case.
    span.thisLength = 512;
    span.position = 256;
    for (const Case& c : cases) {
        const Vector from{c.from, c.from, c.from}, to{c.to, c.to, c.to};
        Vector out;
        blend_sizes(&out, &from, &to, nullptr, nullptr, nullptr, span);
        EXPECT_NEAR(out.x, c.expected, 1e-5) << c.what;
        EXPECT_TRUE(std::isfinite(out.y)) << c.what;
    }
    // A neighbour at zero gives no tangent instead of an infinite one.
    const Vector zero{0, 0, 0}, one{1, 1, 1}, four{4, 4, 4};
    Vector out;
    span.prevLength = 512;
    blend_sizes(&out, &one, &four, &zero, &one, &zero, span);
    EXPECT_TRUE(std::isfinite(out.x));
    EXPECT_NEAR(out.x, 2.0, 1e-5);
}

TEST_F(Tracks, ShrinkingToNothingFlattensWithoutInvalidPoints)
{
    project.Size(ball, 1, 1, {1, 1, 1});
    // Flattening x to zero must leave each point's x exactly 0 and its y finite.
    project.Size(ball, 2, 3, {0, 1, 1});
    const Object* cube = At(3);
    for (int i = 0; i < cube->point_count; ++i) {
        EXPECT_FLOAT_EQ(cube->points[i].x, 0.0f);
        EXPECT_TRUE(std::isfinite(cube->points[i].y));
    }
}
