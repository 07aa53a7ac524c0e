// Re-aiming an actor's object at its track object.
#include "animation/retrack.h"
#include "tests/animation/stage_project.h"

#include "core/kernel/rotation.h"
#include "core/model/object.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Both actors show a fresh cube over frames 1..20, and only TARGET gets a position bar, at y 100,
// so EYE tracking it should end with its Y axis along +y.
class Retrack : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.AddFile("cube.qob", [] { return cube_object("CUBE"); });
        eye = project.AddActor("EYE");
        project.ObjectFile(eye, 1, 20, "cube.qob");
        target = project.AddActor("TARGET");
        project.ObjectFile(target, 1, 20, "cube.qob");
        project.Position(target, 1, 20, {0, 100, 0});
    }

    StageProject project{20};
    Actor* eye = nullptr;
    Actor* target = nullptr;
};

} // namespace

TEST_F(Retrack, ATrackBarAimsTheObjectAndRolls)
{
    Bar* track = project.AddBar(eye, BARS_ALIGNMENT, BAR_TRACK, 1, 10, "TARGET");
    bar_set_float(track, 2, 90.0f);
    ASSERT_EQ(project.Evaluate(5), 1);
    Object* o = eye->object;
    // Resetting the axes after evaluation means the checks below pass only if retrack_actor
    // re-aims the object itself.
    o->frame.axes = identity_axes(); // turned away by hand
    const RetrackOutcome out = retrack_actor(eye, nullptr, &project.actors, 5);
    EXPECT_EQ(out.result, RETRACK_DONE);
    EXPECT_EQ(out.track, target);
    // With a track bar the bars stay as they are and only the object turns, unlike the plain bar
    // in the next test.
    EXPECT_FALSE(out.modified);
    EXPECT_NEAR(o->frame.axes.Y.y, 1.0, 1e-5);
    EXPECT_NEAR(std::fabs(o->frame.axes.X.z), 1.0, 1e-5); // the final roll
}

TEST_F(Retrack, APlainBarTakesTheNewAnglesWhenATrackActorIsGiven)
{
    Bar* plain = project.Alignment(eye, 1, 10, {0, 0, 0});
    free_bar_list(&target->bars[BARS_POSITION]);
    project.Position(target, 1, 20, {100, 0, 0});
    ASSERT_EQ(project.Evaluate(5), 1);
    // A plain bar names no actor to track, so without a given actor the call asks for a choice
    // instead of aiming.
    EXPECT_EQ(retrack_actor(eye, nullptr, &project.actors, 5).result, RETRACK_CHOOSE);
    const RetrackOutcome out = retrack_actor(eye, target, &project.actors, 5);
    EXPECT_EQ(out.result, RETRACK_DONE);
    EXPECT_TRUE(out.modified);
    // Y now points along +x; the cube's corner turned with it.
    EXPECT_NEAR(eye->object->frame.axes.Y.x, 1.0, 1e-5);
    // Turning the angles now written into the bar back into axes must give the object's Y, which
    // shows the retrack stored its result in the bar.
    Axes fromBar;
    const Vector angles = bar_vector(plain, 0);
    angles_to_axis(&fromBar, &angles);
    EXPECT_LT(vdist(&fromBar.Y, &eye->object->frame.axes.Y), 1e-4);
    EXPECT_NEAR(vlength(&eye->object->points[7]), std::sqrt(3.0), 1e-4);
}

TEST_F(Retrack, WhatStopsARetrack)
{
    struct Case {
        const char* what;
        unsigned type;
        int start, end;
        const char* name;
        RetrackResult expected;
    };
    // A type of 0 adds no bar, the plain bar ends at frame 2 before the evaluated frame 5, GHOST
    // names no actor, and EYE names the tracking actor itself.
    const Case cases[] = {
        {"no bar", 0, 0, 0, nullptr, RETRACK_NO_BAR},
        {"plain bar already over", BAR_ALIGNMENT, 1, 2, nullptr, RETRACK_NO_BAR},
        {"align to path", BAR_ALIGN_TO_PATH, 1, 10, nullptr, RETRACK_NO_BAR},
        {"track bar naming nobody", BAR_TRACK, 1, 10, "GHOST", RETRACK_MISSING_TRACK},
        {"tracking itself", BAR_TRACK, 1, 10, "EYE", RETRACK_SAME_OBJECT},
    };
    for (const Case& c : cases) {
        free_bar_list(&eye->bars[BARS_ALIGNMENT]);
        if (c.type)
            project.AddBar(eye, BARS_ALIGNMENT, c.type, c.start, c.end, c.name);
        ASSERT_EQ(project.Evaluate(5), 1) << c.what;
        EXPECT_EQ(retrack_actor(eye, nullptr, &project.actors, 5).result, c.expected) << c.what;
    }
    // Once the evaluator output is freed EYE has no built object, and that stops the retrack even
    // when a track actor is given.
    project.evaluator.FreeOutput();
    EXPECT_EQ(retrack_actor(eye, target, &project.actors, 5).result, RETRACK_NO_OBJECT);
}
