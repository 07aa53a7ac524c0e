// Projects of many actors that track others by name: the name index finds
// the actor a walk of the list finds, and a full evaluation (names by the
// index, each actor built once per frame and sub-frame) places every actor
// as a build of that actor alone does (names by the walk, every dependency
// built afresh).
#include "animation/actor_index.h"
#include "tests/animation/stage_project.h"
#include "tests/support/message_recorder.h"

#include "core/model/object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(ActorNameIndex, FindsTheActorTheListWalkFinds)
{
    StageProject project;
    const std::string longest(NAME_SIZE - 1, 'L');
    for (const char* name : {"TARGET", "TRACKER", "TARGET", "", "target", longest.c_str()})
        project.AddActor(name);
    Actor* full = project.AddActor("");
    std::memset(full->name, 'F', NAME_SIZE); // a field without an end
    ActorNameIndex index;
    ASSERT_TRUE(index.Build(&project.actors));
    const std::string over_long(NAME_SIZE, 'F');
    const char* names[] = {"TARGET", "target", "TRACKER", "TRACK",         "TARGETS",        "",
                           nullptr,  "CAMERA", "GLOBALS", longest.c_str(), over_long.c_str()};
    for (const char* name : names) {
        SCOPED_TRACE(name ? name : "(null)");
        EXPECT_EQ(index.Find(name), find_actor(name, &project.actors));
    }
    // Of two actors of one name, the first in the list.
    EXPECT_EQ(index.Find("TARGET"), reinterpret_cast<Actor*>(project.actors.head->next->next));
    index.Clear();
    EXPECT_FALSE(index.Ready());
    EXPECT_EQ(index.Find("TARGET"), nullptr);
}

constexpr int FRAMES = 12;

// Trackers of a moving target that stands late in the list, behind a second
// actor of its name: some track it over the whole project, some turn from
// plain angles into tracking it (built again where their tracking ends),
// some track the tracker before them, some ride on it, one follows a path,
// one tracks an actor that is not there.
void build_tracking_project(StageProject& project)
{
    project.AddFile("cube.qob", [] { return cube_object("CUBE"); });
    project.AddFile("road.qob", [] {
        return path_object("ROAD", {{0, 0, 0}, {200, 0, 0}, {200, 200, 40}});
    });
    Actor* road = project.AddActor("ROAD");
    project.ObjectFile(road, 1, FRAMES, "road.qob");
    for (int i = 0; i < 40; ++i) {
        Actor* actor = project.AddActor(("TRACKER" + std::to_string(i)).c_str());
        project.ObjectFile(actor, 1, FRAMES, "cube.qob");
        project.Position(actor, 1, 5, {float(i * 7 % 50), float(i * 3), float(i % 5)}, 0x0100);
        project.Position(actor, 6, FRAMES, {float(i * 5 % 40), float(-i), 30}, 0x0100);
        const std::string before = "TRACKER" + std::to_string(i - 1);
        switch (i % 4) {
        case 0:
            project.AddBar(actor, BARS_ALIGNMENT, BAR_TRACK, 1, FRAMES, "TARGET");
            break;
        case 1:
            project.Alignment(actor, 1, 4, {10, float(i), 30}, 0x0100);
            project.AddBar(actor, BARS_ALIGNMENT, BAR_TRACK, 5, FRAMES, "TARGET");
            break;
        case 2:
            project.AddBar(actor, BARS_ALIGNMENT, BAR_TRACK, 1, FRAMES, before.c_str());
            break;
        default:
            project.AddBar(actor, BARS_ASSOCIATION, BAR_ASSOCIATION, 1, FRAMES, before.c_str());
            project.AddBar(actor, BARS_ALIGNMENT, BAR_TRACK, 1, FRAMES, "TARGET");
            break;
        }
    }
    Actor* follower = project.AddActor("FOLLOWER");
    project.ObjectFile(follower, 1, FRAMES, "cube.qob");
    project.AddBar(follower, BARS_POSITION, BAR_FOLLOW_PATH, 1, FRAMES, "ROAD");
    project.AddBar(follower, BARS_ALIGNMENT, BAR_TRACK, 1, FRAMES, "TARGET");
    Actor* lost = project.AddActor("LOST");
    project.ObjectFile(lost, 1, FRAMES, "cube.qob");
    project.AddBar(lost, BARS_ALIGNMENT, BAR_TRACK, 1, FRAMES, "NOBODY");
    Actor* target = project.AddActor("TARGET");
    project.ObjectFile(target, 1, FRAMES, "cube.qob");
    project.Position(target, 1, 6, {0, 0, 0}, 0x0100);
    project.Position(target, 7, FRAMES, {50, 80, 20}, 0x0100);
    Actor* other = project.AddActor("TARGET");
    project.ObjectFile(other, 1, FRAMES, "cube.qob");
    project.Position(other, 1, FRAMES, {-90, 40, -10});
}

void expect_same_placement(const Object* a, const Object* b)
{
    const Vector* va[] = {&a->frame.origin, &a->frame.axes.X, &a->frame.axes.Y, &a->frame.axes.Z};
    const Vector* vb[] = {&b->frame.origin, &b->frame.axes.X, &b->frame.axes.Y, &b->frame.axes.Z};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(va[i]->x, vb[i]->x) << i;
        EXPECT_EQ(va[i]->y, vb[i]->y) << i;
        EXPECT_EQ(va[i]->z, vb[i]->z) << i;
    }
}

TEST(TrackingActors, AFullEvaluationPlacesEveryActorAsItsOwnBuildDoes)
{
    MessageRecorder messages;
    StageProject project{FRAMES};
    build_tracking_project(project);
    int compared = 0;
    for (int frame = 1; frame <= FRAMES; ++frame) {
        for (int subFrame : {0, 128}) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << "." << subFrame);
            ASSERT_EQ(project.Evaluate(frame, subFrame), 1);
            std::vector<std::pair<Actor*, const Object*>> built;
            for (Node* n = project.actors.head; n->next; n = n->next) {
                Actor* actor = reinterpret_cast<Actor*>(n);
                if (actor->object && actor->name[0] != 'C' && actor->name[0] != 'G')
                    built.emplace_back(actor, actor->object);
            }
            ASSERT_EQ(built.size(), 45u);
            // Outside an evaluation each actor is built alone, and every
            // actor it depends on afresh.
            for (const auto& [actor, object] : built) {
                SCOPED_TRACE(actor->name);
                Object* alone = project.evaluator.BuildActor(actor, frame, subFrame);
                ASSERT_TRUE(alone);
                ASSERT_NE(alone, object);
                expect_same_placement(object, alone);
                project.evaluator.ReleaseBuilt(actor, alone);
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 45 * FRAMES * 2);
    // The trackers turn toward the first actor of the name, not the second.
    ASSERT_EQ(project.Evaluate(3), 1);
    const Object* tracker = project.Built("TRACKER4");
    const Object* target = project.Built("TARGET");
    ASSERT_TRUE(tracker && target);
    Vector toward;
    vsub(&toward, &target->frame.origin, &tracker->frame.origin);
    vnormalize(&toward);
    EXPECT_NEAR(toward.x, tracker->frame.axes.Y.x, 1e-5);
    EXPECT_NEAR(toward.y, tracker->frame.axes.Y.y, 1e-5);
    EXPECT_NEAR(toward.z, tracker->frame.axes.Y.z, 1e-5);
}

// An actor whose build gives no object (its file cannot be read) is built
// once in its frame and sub-frame, however many actors track it.
TEST(TrackingActors, AnActorThatGivesNoObjectIsBuiltOncePerFrame)
{
    MessageRecorder messages;
    StageProject project{FRAMES};
    project.evaluator.objectCache.enabled = false; // every build reads its file
    project.AddFile("cube.qob", [] { return cube_object("CUBE"); });
    project.AddFile("gone.qob", []() -> Object* { return nullptr; });
    for (int i = 0; i < 20; ++i) {
        Actor* actor = project.AddActor(("TRACKER" + std::to_string(i)).c_str());
        project.ObjectFile(actor, 1, FRAMES, "cube.qob");
        project.Position(actor, 1, FRAMES, {float(i), 5, 0});
        project.AddBar(actor, BARS_ALIGNMENT, BAR_TRACK, 1, FRAMES, "TARGET");
    }
    Actor* target = project.AddActor("TARGET");
    project.ObjectFile(target, 1, FRAMES, "gone.qob");
    int reads = 0;
    for (int subFrame : {0, 128}) {
        SCOPED_TRACE(subFrame);
        ASSERT_EQ(project.Evaluate(5, subFrame), 1);
        EXPECT_EQ(project.Reads("gone.qob") - reads, 1);
        reads = project.Reads("gone.qob");
        EXPECT_EQ(project.Built("TARGET"), nullptr);
        EXPECT_NE(project.Built("TRACKER19"), nullptr);
    }
}

} // namespace
