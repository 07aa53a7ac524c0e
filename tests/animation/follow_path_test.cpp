// Following a path: the distance profile, constant speed along the arc,
// missing paths, align to path and the path frame's hand.
#include "animation/follow_path.h"
#include "tests/animation/stage_project.h"
#include "tests/support/message_recorder.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "geometry/path/knot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Returns (X cross Y) dot Z: close to +1 for right-handed unit axes and -1 for mirrored ones.
double handedness(const Axes& a)
{
    Vector c;
    vcross(&c, &a.X, &a.Y);
    return vdot(&c, &a.Z);
}

PathMotion motion(double frames, double a, double vs, double b, double ve)
{
    PathMotion m;
    m.frames = frames;
    m.accelFrames = a;
    m.startSpeed = vs;
    m.decelFrames = b;
    m.endSpeed = ve;
    return m;
}

// BALL reads ball.qob over all 20 frames; ROAD exists as an actor but has no object file until
// Road is called.
class FollowPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.AddFile("ball.qob", [] { return plain_object("BALL"); });
        ball = project.AddActor("BALL");
        project.ObjectFile(ball, 1, 20, "ball.qob");
        path = project.AddActor("ROAD");
    }
    void Road(std::vector<Vector> points)
    {
        // The points are captured by value, since the object may be built after Road has returned.
        project.AddFile("road.qob", [points] { return path_object("ROAD", points); });
        project.ObjectFile(path, 1, 20, "road.qob");
    }
    Bar* Follow(int start, int end, const char* name = "ROAD")
    {
        return project.AddBar(ball, BARS_POSITION, BAR_FOLLOW_PATH, start, end, name);
    }
    // Returns BALL's built object at the given frame and sub-frame.
    const Object* At(int frame, int subFrame = 0) { return project.At("BALL", frame, subFrame); }

    MessageRecorder messages;
    StageProject project{20};
    Actor* ball = nullptr;
    Actor* path = nullptr;
};

} // namespace

// Each case traces the distance along a 100-long path at time tau for the given motion.
TEST(PathDistance, ProfilesStayInsideThePathAndEndOnIt)
{
    struct Case {
        const char* what;
        PathMotion m;
        double tau, expected;
    };
    // For 2 accelerating and 2 decelerating frames out of 10, cruise speed v satisfies v(1 + 6 +
    // 1) = 100, so v is 12.5; at tau 1 the distance is 12.5 / 2 / 2 = 3.125, and at tau 5 it is
    // 12.5 + 3 * 12.5 = 50.
    const Case cases[] = {
        {"constant speed", motion(10, 0, 0, 0, 0), 3, 30},
        {"constant speed ignores the speeds", motion(10, 0, 5, 0, 5), 5, 50},
        {"accelerating from rest", motion(10, 2, 0, 2, 0), 1, 3.125},
        {"cruising", motion(10, 2, 0, 2, 0), 5, 50},
        {"decelerating to rest", motion(10, 2, 0, 2, 0), 9, 100 - 3.125},
        {"at the end", motion(10, 2, 0, 2, 0), 10, 100},
        {"acceleration alone", motion(10, 4, 0, 0, 0), 10, 100},
        {"fast start overshoots no further than the end", motion(10, 5, 100, 0, 0), 4, 100},
        {"before the start", motion(10, 2, 0, 2, 0), -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(path_distance(c.m, 100, c.tau), c.expected, 1e-9) << c.what;
}

TEST(PathDistance, PhasesLongerThanTheBarAreShortenedToFit)
{
    Bar* bar = new_bar(BAR_FOLLOW_PATH | BAR_NAMED, "ROAD");
    bar->start = 1;
    bar->end = 10;
    // Word 1 sets the accelerating frames and word 3 the decelerating ones; 8 plus 8 does not fit
    // in the bar over frames 1 to 10.
    bar_set_word(bar, 1, 8);
    bar_set_word(bar, 3, 8);
    const PathMotion m = path_motion(bar);
    // The two phases come out at 5 frames each, which together fill the 10-frame bar.
    EXPECT_DOUBLE_EQ(m.accelFrames, 5.0);
    EXPECT_DOUBLE_EQ(m.decelFrames, 5.0);
    double previous = -1.0;
    for (double tau = 0; tau <= 10; tau += 0.25) {
        const double s = path_distance(m, 100, tau);
        EXPECT_TRUE(std::isfinite(s));
        // Sampled every quarter frame, the distance must stay finite and never go down.
        EXPECT_GE(s, previous) << tau; // never back
        previous = s;
    }
    EXPECT_DOUBLE_EQ(previous, 100.0);
    // A stored -1 counts as none.
    bar_set_word(bar, 1, 0xffffffffu);
    // With the decelerating phase zeroed as well, only the -1 in word 1 is left to test.
    bar_set_word(bar, 3, 0);
    EXPECT_DOUBLE_EQ(path_motion(bar).accelFrames, 0.0);
    free_bar(bar);
}

TEST_F(FollowPath, EqualDistanceAlongTheArcEveryFrame)
{
    // Knots unevenly spaced along x: the distance counts along the path, not
    // per knot.
    Road({{0, 0, 0}, {50, 0, 0}, {300, 0, 0}});
    Follow(1, 10);
    for (int f = 1; f <= 10; ++f) {
        const Object* o = At(f);
        ASSERT_TRUE(o);
        // The knots sit at 0, 50 and 300, yet the ball moves 300 / 10 = 30 per frame along the
        // arc.
        EXPECT_NEAR(o->frame.origin.x, 30.0 * f, 1e-2) << f;
    }
    // Held after the bar: the path's end.
    EXPECT_NEAR(At(15)->frame.origin.x, 300.0, 1e-3);
}

TEST_F(FollowPath, AroundACornerItMovesOnAndEndsOnThePath)
{
    Road({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    // The road runs 100 along x and then 100 along y, 200 in all, covered over 20 frames.
    Follow(1, 20);
    Vector previous = At(1)->frame.origin;
    for (int f = 2; f <= 20; ++f) {
        const Vector now = At(f)->frame.origin;
        // Every frame must move the ball more than one unit, even through the corner.
        EXPECT_GT(vdist(&previous, &now), 1.0) << f;
        previous = now;
    }
    EXPECT_NEAR(previous.x, 100.0, 1e-3);
    EXPECT_NEAR(previous.y, 100.0, 1e-3);
}

TEST_F(FollowPath, AMissingPathOrOneWithoutKnotsLeavesThePositionAlone)
{
    project.AddFile("ball7.qob", [] { return plain_object("BALL", {7, 0, 0}); });
    // Drops the fixture's ball.qob bar, so only ball7.qob, placed at x = 7, supplies the object.
    free_bar_list(&ball->bars[BARS_KIND]);
    project.ObjectFile(ball, 1, 20, "ball7.qob");
    Bar* follow = Follow(2, 10, "NOPE");
    project.evaluator.messageWindow = this;
    // With no object named NOPE, the ball keeps x = 7 and a warning is recorded.
    EXPECT_FLOAT_EQ(At(5)->frame.origin.x, 7.0f);
    EXPECT_EQ(messages.last_text(), "Warning: can't find path object NOPE");

    project.AddFile("flat.qob", [] { return plain_object("FLAT"); });
    Actor* flat = project.AddActor("FLAT");
    project.ObjectFile(flat, 1, 20, "flat.qob");
    // Repointing the bar at FLAT, a plain object with no path type, gives the second warning
    // instead.
    str_free(follow->name);
    follow->name = str_dup("FLAT");
    const Object* o = At(5);
    EXPECT_FLOAT_EQ(o->frame.origin.x, 7.0f);
    // The axes must still come out as finite numbers.
    EXPECT_TRUE(std::isfinite(o->frame.axes.X.x));
    EXPECT_EQ(messages.last_text(), "Warning: ojbect is not a not a path ... FLAT");
}

TEST_F(FollowPath, AlignToPathTurnsYAlongThePathAndCanKeepItLevel)
{
    // The road rises at 45 degrees in the x-z plane.
    Road({{0, 0, 0}, {100, 0, 100}});
    Follow(1, 10);
    Bar* align = project.AddBar(ball, BARS_ALIGNMENT, BAR_ALIGN_TO_PATH, 1, 10);
    const Object* o = At(5);
    const double rise = std::sqrt(0.5);
    // Y turns along the path direction, (root half, 0, root half).
    EXPECT_NEAR(o->frame.axes.Y.x, rise, 1e-4);
    EXPECT_NEAR(o->frame.axes.Y.z, rise, 1e-4);
    // With bit 0x0100 set, Y is held level and lies along the path's x direction.
    align->type |= 0x0100; // Keep Y Horizontal
    o = At(5);
    EXPECT_NEAR(o->frame.axes.Y.z, 0.0, 1e-5);
    EXPECT_NEAR(o->frame.axes.Y.x, 1.0, 1e-4);
    // The levelled axes must stay right-handed.
    EXPECT_GT(handedness(o->frame.axes), 0.99);
}

TEST_F(FollowPath, ConformingBendsTheObjectAroundTheCorner)
{
    // Straight along x to 80, a bend up to y, then straight along y.
    Road({{0, 0, 0}, {80, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    project.AddFile("rod.qob", [] {
        Object* rod = plain_object("ROD");
        // Five points 10 apart along Y, so the rod is 40 long.
        rod->points = static_cast<Vector*>(mem_alloc(sizeof(Vector) * 5, MEMF_CLEAR));
        rod->point_count = 5;
        for (int i = 0; i < 5; ++i)
            rod->points[i] = Vector{0, float(10 * i), 0}; // along the rod's Y
        return rod;
    });
    free_bar_list(&ball->bars[BARS_KIND]);
    project.ObjectFile(ball, 1, 20, "rod.qob");
    Follow(1, 10);
    Bar* align = project.AddBar(ball, BARS_ALIGNMENT, BAR_ALIGN_TO_PATH, 1, 10);
    // Bit 0x0400 makes each point follow the path instead of a straight line.
    align->type |= 0x0400; // Conform Object to Path
    // Each point of the rod lies on the road, as far along it from the root
    // as it was along the rod.
    const Object* rod = At(3);
    ASSERT_EQ(rod->point_count, 5);
    Object* road = path_object("ROAD", {{0, 0, 0}, {80, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    // Frame 3 of the bar over frames 1 to 10 puts the rod's root 3/10 of the way along the road.
    const double root = path_length(road) * 3 / 10;
    for (int i = 0; i < 5; ++i) {
        AxisFrame along;
        path_frame(&along, road, root + 10 * i);
        EXPECT_LT(vdist(&rod->points[i], &along.origin), 1e-3) << i;
    }
    // This copy of the road only served to work out the expected points.
    free_object(road, nullptr);
    // Without conforming it stays straight along the path's direction there.
    align->type &= uint16_t(~0x0600);
    rod = At(3);
    // With bits 0x0600 cleared, at frame 3 the rod stays straight and lies 40 along x.
    EXPECT_NEAR(rod->points[4].y, rod->points[0].y, 1e-3);
    EXPECT_NEAR(rod->points[4].x - rod->points[0].x, 40.0, 1e-3);
}

TEST(PathFrame, NeverMirrored)
{
    // Both knots' Y point back along -x while the curve runs on +x: halfway
    // the knots' turned Y meets the curve head-on.
    Object* path = new_named_object("BACK");
    // Two cleared knots, 100 apart on x, with every knot's X on +y, Y on -x and Z on +z, which is
    // right-handed.
    path->knots = static_cast<Knot*>(mem_alloc(2 * sizeof(Knot), MEMF_CLEAR));
    path->knot_count = 2;
    path->type |= TYPE_PATH;
    for (int i = 0; i < 2; ++i) {
        Knot& k = path->knots[i];
        k.frame.origin = Vector{100.0f * i, 0, 0};
        k.frame.axes = Axes{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
        // The first knot links forward and the second links back, giving one segment.
        k.flags = uint16_t(i == 0 ? KNOT_HAS_NEXT : KNOT_HAS_PREV);
        k.next = 1;
        k.prev = 0;
    }
    // The segment length is set to the 100 between the two knot origins.
    path->knots[0].lengths[KNOT_SEGMENT] = 100.0f;
    for (double s : {10.0, 50.0, 90.0}) {
        AxisFrame f;
        path_frame(&f, path, s);
        // At 10, 50 and 90 along, the path frame must not come out mirrored.
        EXPECT_GT(handedness(f.axes), 0.99) << s;
    }
    AxisFrame mid;
    path_frame(&mid, path, 50.0);
    // Halfway along, Y lies along the curve's +x direction.
    EXPECT_NEAR(mid.axes.Y.x, 1.0, 1e-4); // Y along the curve
    free_object(path, nullptr);
}
