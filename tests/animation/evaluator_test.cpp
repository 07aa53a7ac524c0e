// Whole-frame evaluation: the order of the actor list and of the output,
// dependencies and their loops, layers, the camera, display modes, busy
// marks, names and the object files read.
#include "tests/animation/stage_project.h"
#include "tests/support/message_recorder.h"

#include "core/files/staging_file.h"
#include "core/kernel/memory.h"
#include "core/model/object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Collects actor names in list order, stopping at the node whose next is null, so that final node
// is never read as an actor; each node is cast straight to the Actor it begins.
std::vector<std::string> actor_order(const List* actors)
{
    std::vector<std::string> names;
    for (Node* n = actors->head; n->next; n = n->next)
        names.emplace_back(reinterpret_cast<Actor*>(n)->name);
    return names;
}

// Same walk as actor_order, but over the evaluator's output list, taking each name from the object
// node_object finds for the node.
std::vector<std::string> output_names(const List* output)
{
    std::vector<std::string> names;
    for (Node* n = output->head; n->next; n = n->next)
        names.emplace_back(node_object(n)->name);
    return names;
}

// True if any actor still carries ACTOR_BUSY; the tests call it after loops and failed frames to
// check that every busy mark was cleared again.
bool any_busy(const List* actors)
{
    for (Node* n = actors->head; n->next; n = n->next)
        if (reinterpret_cast<Actor*>(n)->flags & ACTOR_BUSY)
            return true;
    return false;
}

// Registers ball.qob as a plain object and road.qob as a straight path from the origin to (100, 0,
// 0), so the road is 100 long.
class Evaluator : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.AddFile("ball.qob", [] { return plain_object("BALL"); });
        project.AddFile("road.qob", [] { return path_object("ROAD", {{0, 0, 0}, {100, 0, 0}}); });
    }
    // Adds an actor whose object-file bar reads ball.qob over frames 1 to 10, the whole 10-frame
    // project.
    Actor* Ball(const char* name)
    {
        Actor* actor = project.AddActor(name);
        project.ObjectFile(actor, 1, 10, "ball.qob");
        return actor;
    }

    MessageRecorder messages;
    // A 10-frame project, so frame 10 is the last frame the sub-frame test depends on.
    StageProject project{10};
};

} // namespace

TEST_F(Evaluator, TheListBecomesCameraGlobalsThenTheOthersAndTheCameraLeadsTheOutput)
{
    Ball("ONE");
    Ball("TWO");
    // Put the special actors last.
    for (Actor* special : {project.Camera(), project.Globals()}) {
        list_remove(&special->node);
        list_add_tail(&project.actors, &special->node);
    }
    // Evaluate returns 1 for a whole frame and 0 when the frame fails, as the no-camera tests
    // show.
    ASSERT_EQ(project.Evaluate(1), 1);
    // After evaluation CAMERA and GLOBALS lead the list again, and the other actors keep their
    // original order.
    EXPECT_EQ(actor_order(&project.actors),
              (std::vector<std::string>{"CAMERA", "GLOBALS", "ONE", "TWO"}));
    // GLOBALS contributes no object.
    EXPECT_EQ(output_names(&project.output), (std::vector<std::string>{"CAMERA", "ONE", "TWO"}));
    EXPECT_FALSE(any_busy(&project.actors));
    // The memoise count must be back at zero once a frame ends.
    EXPECT_EQ(project.evaluator.memoise, 0u);
}

TEST_F(Evaluator, ActorsThatDependOnEachOtherAreToldOfTheLoop)
{
    project.evaluator.messageWindow = this;
    Actor* a = Ball("ALPHA");
    Actor* b = Ball("BETA");
    // ALPHA and BETA each name the other in an association bar, so building either one needs the
    // other first.
    project.AddBar(a, BARS_ASSOCIATION, BAR_ASSOCIATION, 1, 10, "BETA");
    project.AddBar(b, BARS_ASSOCIATION, BAR_ASSOCIATION, 1, 10, "ALPHA");
    project.Position(a, 1, 10, {1, 0, 0});
    project.Position(b, 1, 10, {2, 0, 0});
    // The loop is reported but the frame still succeeds.
    ASSERT_EQ(project.Evaluate(3), 1);
    ASSERT_GE(messages.count(), 1u);
    // The report names ALPHA, the first of the two in the list.
    EXPECT_EQ(messages.messages().front().text,
              "Error: loop in object dependencies.  Stage object \"ALPHA\"");
    EXPECT_FALSE(any_busy(&project.actors));
    // An actor that follows itself is caught the same way.
    messages.clear();
    Actor* self = Ball("SELF");
    // A track bar that names its own actor is the shortest possible loop.
    project.AddBar(self, BARS_ALIGNMENT, BAR_TRACK, 1, 10, "SELF");
    ASSERT_EQ(project.Evaluate(3), 1);
    EXPECT_EQ(messages.last_text(), "Error: loop in object dependencies.  Stage object \"SELF\"");
    // Even while the loop is being reported, SELF still gets an object.
    EXPECT_TRUE(project.Built("SELF"));
}

TEST_F(Evaluator, AHiddenActorThatAShownOneFollowsIsBuiltButNotShown)
{
    uint8_t layers[LAYER_SET_BYTES] = {0x01}; // layer 0 only
    // Only bit 0 is set, so only layer-0 actors reach the output.
    project.evaluator.layerMask = layers;
    Actor* ball = Ball("BALL");
    project.AddBar(ball, BARS_POSITION, BAR_FOLLOW_PATH, 1, 10, "ROAD");
    Actor* road = project.AddActor("ROAD");
    road->layer = 5;
    project.ObjectFile(road, 1, 10, "road.qob");
    Actor* far = Ball("FAR");
    far->layer = 150; // counts as layer 0
    ASSERT_EQ(project.Evaluate(5), 1);
    EXPECT_EQ(output_names(&project.output), (std::vector<std::string>{"CAMERA", "BALL", "FAR"}));
    // ROAD, on hidden layer 5, is built for BALL to follow but keeps no object once the frame is
    // done.
    EXPECT_EQ(road->object, nullptr);
    // Frame 5 of a bar over frames 1 to 10 is 5 of its 10 frames, so BALL is 50 along the 100-long
    // road.
    EXPECT_NEAR(project.Built("BALL")->frame.origin.x, 50.0, 1e-3);
}

TEST_F(Evaluator, AtTheLastFrameTheSubFrameCountsAsZero)
{
    Actor* ball = Ball("BALL");
    // A bar over frame 1 alone holds x at 0; the next bar moves to 90 by frame 10, which is 10 per
    // frame.
    project.Position(ball, 1, 1, {0, 0, 0});
    project.Position(ball, 2, 10, {90, 0, 0});
    // Sub-frame 200 at the last frame is dropped, so the result is exactly frame 10.
    ASSERT_EQ(project.Evaluate(10, 200), 1);
    EXPECT_EQ(project.evaluator.subFrame, 0);
    EXPECT_EQ(project.scene.globals.sub_frame, 0u);
    EXPECT_FLOAT_EQ(project.Built("BALL")->frame.origin.x, 90.0f);
    ASSERT_EQ(project.Evaluate(9, 128), 1);
    // Frame 9 with sub-frame 128 is half a frame past 80, giving 85.
    EXPECT_FLOAT_EQ(project.Built("BALL")->frame.origin.x, 85.0f);
}

TEST_F(Evaluator, WithoutACameraTheFrameFailsAndTheObjectsStay)
{
    project.evaluator.messageWindow = this;
    Ball("BALL");
    Actor* camera = project.Camera();
    list_remove(&camera->node);
    // The camera is unlinked before it is freed, so the list never holds a freed node.
    free_actor(camera);
    // Without a camera the frame fails, but BALL, already built, stays in the output.
    EXPECT_EQ(project.Evaluate(2), 0);
    EXPECT_EQ(messages.last_text(), "No Camera");
    EXPECT_EQ(project.evaluator.memoise, 0u);
    EXPECT_EQ(output_names(&project.output), std::vector<std::string>{"BALL"});
    // Freeing the output forgets every actor's object.
    project.evaluator.FreeOutput();
    // After FreeOutput, Built finds no object for BALL.
    EXPECT_EQ(project.Built("BALL"), nullptr);
}

TEST_F(Evaluator, ACameraThatCannotBeBuiltTakesTheNoCameraRoad)
{
    Ball("BALL");
    // The camera is built first; its object is the first allocation.
    mem_fail_nth(1);
    // With the first allocation failing, the camera gets no object and the whole frame returns 0.
    EXPECT_EQ(project.Evaluate(2), 0);
    // Passing 0 turns the injected failure off again.
    mem_fail_nth(0);
    EXPECT_EQ(project.Built("CAMERA"), nullptr);
    EXPECT_EQ(project.evaluator.memoise, 0u);
    EXPECT_FALSE(any_busy(&project.actors));
    // The next frame is whole again.
    EXPECT_EQ(project.Evaluate(3), 1);
    EXPECT_TRUE(project.Built("CAMERA"));
}

TEST_F(Evaluator, DisplayModesReachEveryObjectAlsoThoseBuiltEarly)
{
    project.AddFile("ground.qob", [] {
        Object* g = plain_object("GROUND");
        g->type = SHAPE_GROUND;
        return g;
    });
    project.AddFile("sphere.qob", [] { return sphere_object("SPHERE", 5); });
    project.AddFile("group.qob", [] {
        Object* top = plain_object("TOP");
        Object* child = sphere_object("KID", 1);
        child->parent = top;
        list_add_tail(&top->children, &child->node);
        return top;
    });
    struct Case {
        const char* actor;
        const char* file;
        uint16_t flags;
        uint8_t mode;
        uint16_t objectBits;
    };
    // Each case pairs an actor's display flags with the quick-draw property and object flag bits
    // its built object must end up with.
    const Case cases[] = {
        {"BOXED", "ball.qob", ACTOR_DISPLAY_1, 1, OBJ_BOX_DISPLAY},
        {"QUICK", "ball.qob", ACTOR_DISPLAY_2, 2, OBJ_QUICK_EDGES},
        {"PLAIN", "ball.qob", 0, 0, 0},
        {"GROUND", "ground.qob", 0, 0, OBJ_QUICK_EDGES},
        {"SPHERE", "sphere.qob", ACTOR_DISPLAY_2, 2, 0},
        {"GROUP", "group.qob", ACTOR_DISPLAY_1 | ACTOR_DISPLAY_2, 2,
         OBJ_BOX_DISPLAY | OBJ_QUICK_EDGES},
    };
    for (const Case& c : cases) {
        Actor* actor = project.AddActor(c.actor, c.flags);
        project.ObjectFile(actor, 1, 10, c.file);
    }
    // A light is no sphere, though its shape bits are zero.
    Actor* lamp = project.AddActor("LAMP", ACTOR_LIGHT | ACTOR_DISPLAY_2);
    project.AddBar(lamp, BARS_KIND, BAR_LIGHT, 1, 10);
    // An actor tracked by an earlier one is built before its turn.
    Actor* watcher = Ball("WATCHER");
    list_remove(&watcher->node);
    // WATCHER is moved ahead of QUICK, so tracking QUICK forces QUICK to be built before its own
    // turn in the list.
    list_insert(&project.actors, &watcher->node, &project.Globals()->node);
    project.AddBar(watcher, BARS_ALIGNMENT, BAR_TRACK, 1, 10, "QUICK");

    ASSERT_EQ(project.Evaluate(4), 1);
    for (const Case& c : cases) {
        const Object* o = project.Built(c.actor);
        ASSERT_TRUE(o) << c.actor;
        EXPECT_EQ(o->properties[PROPERTY_QUICKDRAW], c.mode) << c.actor;
        EXPECT_EQ(o->flags & (OBJ_BOX_DISPLAY | OBJ_QUICK_EDGES), c.objectBits) << c.actor;
    }
    const Object* kid = node_object(project.Built("GROUP")->children.head);
    EXPECT_EQ(kid->properties[PROPERTY_QUICKDRAW], 2);
    // The child gets the group's mode 2 but only the box bit, since quick edges are not set on a
    // sphere.
    EXPECT_EQ(kid->flags & (OBJ_BOX_DISPLAY | OBJ_QUICK_EDGES), OBJ_BOX_DISPLAY); // a sphere
    // The lamp's zero shape bits do not stop it getting quick edges.
    EXPECT_EQ(project.Built("LAMP")->flags & OBJ_QUICK_EDGES, OBJ_QUICK_EDGES);
}

TEST_F(Evaluator, NamesAreCutToSeventeenCharacters)
{
    Actor* actor = Ball("X");
    // The name field is filled to its end with no terminator.
    std::memset(actor->name, 'N', NAME_SIZE); // a damaged, unterminated field
    ASSERT_EQ(project.Evaluate(1), 1);
    ASSERT_TRUE(actor->object);
    // The built object's name still comes out as exactly 17 characters.
    EXPECT_EQ(std::string(actor->object->name), std::string(17, 'N'));
}

TEST_F(Evaluator, EachObjectFileIsReadOnceAndAFailedOneIsToldOnce)
{
    Ball("ONE");
    Ball("TWO");
    Actor* lost = project.AddActor("LOST");
    project.ObjectFile(lost, 1, 10, "missing.qob");
    // Five frames with the cache enabled: each frame uses ball.qob for ONE and TWO and tries
    // missing.qob.
    for (int f = 1; f <= 5; ++f)
        ASSERT_EQ(project.Evaluate(f), 1);
    // Over all five frames and both actors, ball.qob is read only once.
    EXPECT_EQ(project.Reads("ball.qob"), 1);
    EXPECT_EQ(project.Built("LOST"), nullptr);
    EXPECT_EQ(project.evaluator.warnings,
              std::vector<std::string>{"Can't open object file - missing.qob"});
    // Only ball.qob is kept, not the file that failed.
    EXPECT_EQ(project.evaluator.objectCache.KeptFiles(), 1);
}

TEST_F(Evaluator, APathOrTrackNamingGlobalsBuildsNothingForIt)
{
    Actor* ball = Ball("BALL");
    project.AddBar(ball, BARS_POSITION, BAR_FOLLOW_PATH, 1, 10, "GLOBALS");
    Bar* globals = project.AddBar(project.Globals(), BARS_KIND, BAR_GLOBALS, 1, 10);
    // Field 4 at 128 makes ambient[0] 128/256, which is 0.5.
    bar_set_float(globals, 4, 128.0f);
    ASSERT_EQ(project.Evaluate(6), 1);
    EXPECT_EQ(project.scene.globals.frame, 6u);
    EXPECT_FLOAT_EQ(project.scene.globals.ambient[0], 0.5f);
}

TEST_F(Evaluator, ChainsOfDependenciesAreBuiltOncePerFrameTheyAreAskedAt)
{
    // Each actor rides on the next; its bars end at other frames, where the
    // next one is built again, and so on down the chain.
    project.evaluator.objectCache.enabled = false; // every build reads its file
    constexpr int CHAIN = 12;
    for (int i = 0; i < CHAIN; ++i) {
        const std::string name = "LINK" + std::to_string(i);
        Actor* link = Ball(name.c_str());
        project.Position(link, 1, 3, {float(i), 0, 0});
        // Every link changes its position bar at frame 4, so a link built for the one above may be
        // needed at more frames than the current one.
        project.Position(link, 4, 8, {float(i), 10, 0});
        if (i + 1 < CHAIN)
            project.AddBar(link, BARS_ASSOCIATION, BAR_ASSOCIATION, 1, 10,
                           ("LINK" + std::to_string(i + 1)).c_str());
    }
    ASSERT_EQ(project.Evaluate(5), 1);
    EXPECT_TRUE(project.Built("LINK0"));
    // Each link at a handful of frames, not three times per link above it.
    EXPECT_LT(project.Reads("ball.qob"), CHAIN * 6);
}

TEST(DamagedProject, ABarThatEndsBeforeItStartsIsNotFollowedRoundForEver)
{
    // A looping project whose actor's only alignment bar runs from frame 33
    // back to 10: before it (and after it) the loop holds that bar, whose
    // end frame again lies before it.
    const char* data = std::getenv("SOLVANE_TEST_DATA");
    // The test data root comes from SOLVANE_TEST_DATA and falls back to tests/data when that
    // variable is unset.
    const std::string file =
        std::string(data ? data : "tests/data") + "/files/rebuilt_alignment.qst";
    StageProject project{30, true};
    // The project's own actors are dropped, so the list holds only what the staging file supplies.
    free_actor_list(&project.actors);
    uint16_t frames = 0, loop = 0;
    ASSERT_EQ(read_staging_file(file.c_str(), &project.actors, &frames, &loop, 0), 1);
    ASSERT_EQ(frames, 30);
    project.AddFile("cube.qob", [] { return cube_object("CUBE"); });
    // Every frame is evaluated at sub-frame 0 and 128 and must succeed, with no endless loop on
    // the damaged bar.
    for (int frame = 1; frame <= 30; ++frame)
        for (int subFrame : {0, 128})
            EXPECT_EQ(project.Evaluate(frame, subFrame), 1) << frame;
    EXPECT_TRUE(project.Built("CUBE"));
}
