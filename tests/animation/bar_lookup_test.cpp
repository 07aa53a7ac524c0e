// Finding the bars of a frame and planning a track's curve through them.
#include "animation/bar_lookup.h"
#include "tests/animation/stage_project.h"

#include <gtest/gtest.h>

namespace {

class BarLookup : public ::testing::Test {
protected:
    // Each test gets a project with one actor, BALL; list is its position bars, the list every
    // fixture test searches.
    StageProject project{20};
    Actor* actor = project.AddActor("BALL");
    List* list = &actor->bars[BARS_POSITION];
};

} // namespace

TEST(LookupFrame, SubFramesLookAheadExceptAtTheLastFrame)
{
    struct Case {
        int frame, subFrame, last, lookup, effective;
    };
    // Each row is frame, sub-frame, last frame, looked-up frame and effective sub-frame. A
    // non-zero sub-frame looks at the next frame, except at the last frame, where it drops to 0. A
    // sub-frame of 300 is held at 255.
    const Case cases[] = {
        {3, 0, 10, 3, 0},      {3, 128, 10, 4, 128}, {10, 128, 10, 10, 0},
        {9, 255, 10, 10, 255}, {3, 300, 10, 4, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lookup_frame(c.frame, c.subFrame, c.last), c.lookup) << c.frame;
        EXPECT_EQ(effective_sub_frame(c.frame, c.subFrame, c.last), c.effective) << c.frame;
    }
}

TEST_F(BarLookup, CoveringAndHeldBars)
{
    Bar* a = project.Position(actor, 2, 4, {});
    Bar* b = project.Position(actor, 7, 9, {});
    struct Case {
        int f;
        Bar* covering;
        Bar* held;
    };
    // A bar covers its frames from start to end. After it ends, and until the next bar, it is the
    // held bar, so at frame 7 b covers and a is still held.
    const Case cases[] = {{1, nullptr, nullptr}, {2, a, nullptr}, {4, a, nullptr},
                          {5, nullptr, a},       {7, b, a},       {12, nullptr, b}};
    for (const Case& c : cases) {
        Bar* held = nullptr;
        EXPECT_EQ(find_covering_bar(list, c.f, &held), c.covering) << c.f;
        EXPECT_EQ(held, c.held) << c.f;
    }
}

TEST_F(BarLookup, SplineNeighboursAndDiscontinuousKnots)
{
    Bar* a = project.Position(actor, 1, 4, {}, 0x0100);
    Bar* b = project.Position(actor, 5, 8, {}, 0x0100);
    Bar* c = project.Position(actor, 9, 12, {}, 0x0100);
    TrackPlan plan = plan_track(list, 6, 0, 20, false, TRACK_CURVE_BITS);
    EXPECT_EQ(plan.bar, b);
    EXPECT_EQ(plan.previous, a);
    EXPECT_EQ(plan.next, c);
    EXPECT_EQ(plan.prevTo, nullptr); // a has no bar before it
    // Lengths and positions are in 256ths of a frame, counted from the end of the bar before. b
    // runs from frame 4 to 8, so it is 1024 long, and frame 6 is 512 into it.
    EXPECT_DOUBLE_EQ(plan.thisLength, 4 * 256.0);
    EXPECT_DOUBLE_EQ(plan.position, 2 * 256.0);
    EXPECT_DOUBLE_EQ(plan.nextLength, 4 * 256.0);

    plan = plan_track(list, 10, 64, 20, false, TRACK_CURVE_BITS);
    EXPECT_EQ(plan.bar, c);
    EXPECT_EQ(plan.prevTo, b);
    EXPECT_EQ(plan.prevFrom, a);
    EXPECT_EQ(plan.next, nullptr);
    EXPECT_EQ(plan.endScale, 0.0); // a spline end with nothing after eases out
    // Frame 10, sub-frame 64, lies two frames past b's end at 8, plus 64.
    EXPECT_DOUBLE_EQ(plan.position, 64 + 2 * 256.0);

    // A discontinuous knot at b's end cuts the link both ways.
    b->type |= 0x0200;
    plan = plan_track(list, 6, 0, 20, false, TRACK_CURVE_BITS);
    EXPECT_EQ(plan.next, nullptr);
    EXPECT_EQ(plan.endScale, 1.0); // its own segment's direction, no ease
    plan = plan_track(list, 10, 0, 20, false, TRACK_CURVE_BITS);
    EXPECT_EQ(plan.prevTo, nullptr);
    EXPECT_EQ(plan.prevLength, 0.0);
}

TEST_F(BarLookup, LoopingJoinsTheLastBarToTheFirst)
{
    // first covers only frame 1. Looping from last wraps to it, with second as the bar after.
    Bar* first = project.Position(actor, 1, 1, {}, 0x0100);
    Bar* second = project.Position(actor, 2, 10, {}, 0x0100);
    Bar* last = project.Position(actor, 11, 20, {}, 0x0100);
    TrackPlan plan = plan_track(list, 15, 0, 20, true, TRACK_CURVE_BITS);
    EXPECT_EQ(plan.bar, last);
    EXPECT_EQ(plan.loopFirst, first);
    EXPECT_EQ(plan.next, second);
    plan = plan_track(list, 5, 0, 20, true, TRACK_CURVE_BITS);
    EXPECT_EQ(plan.previous, first);
    EXPECT_EQ(plan.loopLast, last);
    EXPECT_EQ(plan.prevTo, last);
    EXPECT_EQ(plan.prevFrom, second);
    // Not looping: the ends stay apart.
    plan = plan_track(list, 15, 0, 20, false, TRACK_CURVE_BITS);
    EXPECT_EQ(plan.next, nullptr);
    EXPECT_EQ(plan.loopFirst, nullptr);
}

TEST_F(BarLookup, BeforeTheFirstBarALoopHoldsTheLastBar)
{
    project.Position(actor, 5, 8, {});
    Bar* last = project.Position(actor, 10, 12, {});
    // Before the first bar nothing is held, unless the track loops, in which case the last bar is
    // held.
    EXPECT_EQ(plan_track(list, 2, 0, 20, false, TRACK_CURVE_BITS).held, nullptr);
    EXPECT_EQ(plan_track(list, 2, 0, 20, true, TRACK_CURVE_BITS).held, last);
}

TEST(BarTransition, ReadWideAndKeptInsideTheBar)
{
    Bar* bar = new_bar(BAR_LIGHT, nullptr);
    bar->start = 5;
    bar->end = 9;
    struct Case {
        uint32_t stored;
        long expected;
    };
    // The stored word is read as signed. 3 stays 3, and 100 is cut to the bar's 4 frames. The
    // all-ones word (-1) and the top-bit-only word (the most negative value) both give 0.
    for (const Case& c : {Case{3, 3}, Case{0xffffffffu, 0}, Case{100, 4}, Case{0x80000000u, 0}}) {
        bar_set_word(bar, 3, c.stored);
        EXPECT_EQ(bar_transition_frames(bar), c.expected) << c.stored;
    }
    free_bar(bar);
}
