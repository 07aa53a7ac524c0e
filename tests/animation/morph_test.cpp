// Object actors: states, morphs between bars, what cannot morph, and
// pictures that count through a bar.
#include "animation/morph.h"
#include "animation/picture_sequence.h"
#include "tests/animation/stage_project.h"
#include "tests/support/message_recorder.h"

#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/object_copy.h"
#include "core/model/state.h"
#include "core/model/state_store.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A cube whose points, scaled, are stored as states "SMALL" (x0.5) and "BIG"
// (x2); the file's own points are the unit cube.
Object* cube_with_states()
{
    Object* cube = cube_object("CUBE");
    for (auto [name, scale] : {std::pair{"SMALL", 0.5f}, std::pair{"BIG", 2.0f}}) {
        // Each state is made from a copy, so the cube keeps its own unit points while the copy is
        // scaled in place and stored under the name.
        Object* shape = copy_object(cube);
        for (int i = 0; i < shape->point_count; ++i)
            vscale(&shape->points[i], scale, &shape->points[i]);
        // A failed store is recorded as a test failure, but the cube is still returned.
        EXPECT_EQ(state_store(cube, shape, name, STATE_NEW | STATE_SHAPE, false), 1);
        free_object(shape, nullptr);
    }
    return cube;
}

// Every test gets a 20-frame project whose cube.qob holds the unit cube with its two states, and a
// CUBE actor with no bars; each test adds its own object-file bars.
class ObjectActor : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.AddFile("cube.qob", cube_with_states);
        cube = project.AddActor("CUBE");
    }
    const Object* At(int frame, int subFrame = 0) { return project.At("CUBE", frame, subFrame); }

    // Declared before the project, so it is destroyed after it.
    MessageRecorder messages;
    StageProject project{20};
    Actor* cube = nullptr;
};

} // namespace

TEST_F(ObjectActor, ABarWithoutAPreviousOneShowsItsStateThroughout)
{
    // With no bar before it, the BIG state shows at every frame of the bar, so corner 7 sits at x
    // = 2 throughout.
    project.ObjectFile(cube, 1, 10, "cube.qob", "BIG");
    for (int f : {1, 5, 10})
        EXPECT_FLOAT_EQ(At(f)->points[7].x, 2.0f) << f;
    // Outside every object-file bar the actor is absent.
    EXPECT_EQ(At(12), nullptr);
}

TEST_F(ObjectActor, MorphsHalfwayBetweenTwoStatesOfACube)
{
    project.ObjectFile(cube, 1, 1, "cube.qob", "SMALL");
    project.ObjectFile(cube, 2, 11, "cube.qob", "BIG");
    // Frame 6: t = 0.5 of the way from 0.5 to 2.
    const Object* o = At(6);
    ASSERT_TRUE(o);
    // The morph scales uniformly, so all eight corners have the same magnitudes in x and z.
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(std::fabs(o->points[i].x), 1.25, 1e-5) << i;
        EXPECT_NEAR(std::fabs(o->points[i].z), 1.25, 1e-5) << i;
    }
    // The second state is reached exactly at the bar's end.
    EXPECT_FLOAT_EQ(At(11)->points[0].x, -2.0f);
    EXPECT_FLOAT_EQ(At(1)->points[0].x, -0.5f);
    // And the morph runs smoothly through the bar.
    double previous = 0.5;
    // Ten frames share the 1.5 between 0.5 and 2, so each adds 0.15: frame 2 is already at 0.65, a
    // tenth of the way along, and frame 11 reaches 2.
    for (int f = 2; f <= 11; ++f) {
        const double now = At(f)->points[7].x;
        EXPECT_NEAR(now - previous, 0.15, 1e-5) << f;
        previous = now;
    }
}

TEST_F(ObjectActor, DifferentPointCountsMorphTheRestAndKeepThePoints)
{
    // With a message window set the evaluator shows its warnings, and the recorder's last text can
    // be checked.
    project.evaluator.messageWindow = this;
    project.AddFile("ball.qob", [] {
        Object* ball = plain_object("BALL");
        ball->size = Vector{4, 4, 4};
        return ball;
    });
    project.ObjectFile(cube, 1, 1, "ball.qob");
    project.ObjectFile(cube, 2, 11, "cube.qob");
    const Object* o = At(6);
    ASSERT_TRUE(o);
    // The point counts differ, so the points are not morphed and the cube's corner stays at 1.
    EXPECT_FLOAT_EQ(o->points[7].x, 1.0f);
    EXPECT_NEAR(o->size.x, 2.0, 1e-5); // sizes 4 to 1 by ratio: 2 halfway
    // Both mismatches are reported: the face-count warning is the last one shown, while the
    // point-count one is found in the warnings list.
    EXPECT_EQ(messages.last_text(), "Warning: Can't morph objects with different face counts");
    EXPECT_NE(std::find(project.evaluator.warnings.begin(), project.evaluator.warnings.end(),
                        "Warning: Can't morph objects with different point counts"),
              project.evaluator.warnings.end());
}

TEST_F(ObjectActor, DifferentGroupsCannotMorph)
{
    project.evaluator.messageWindow = this;
    project.AddFile("pair.qob", [] {
        Object* top = cube_object("PAIR");
        Object* child = cube_object("KID");
        child->parent = top;
        list_add_tail(&top->children, &child->node);
        return top;
    });
    project.ObjectFile(cube, 1, 1, "pair.qob");
    project.ObjectFile(cube, 2, 11, "cube.qob");
    EXPECT_EQ(At(6), nullptr);
    // The text is matched exactly as the evaluator gives it, with its two spaces.
    EXPECT_EQ(messages.last_text(), "Warning:  Can't morph objects with different group structure");
    EXPECT_TRUE(At(11)); // at its end frame the bar shows its own object
}

TEST(MorphGroups, SameShapePairsParentsAndEndsTogether)
{
    // Builds a top with the given number of children, either all hung on the top or each hung on
    // the one made before it.
    auto group = [](int children, bool nested) {
        Object* top = plain_object("TOP");
        Object* last = top;
        for (int i = 0; i < children; ++i) {
            Object* child = plain_object("KID");
            Object* parent = nested ? last : top;
            child->parent = parent;
            list_add_tail(&parent->children, &child->node);
            last = child;
        }
        return top;
    };
    Object* flat2 = group(2, false);
    Object* flat2b = group(2, false);
    Object* chain2 = group(2, true);
    Object* flat3 = group(3, false);
    EXPECT_TRUE(check_same_groups(flat2, flat2b));
    // Same number of objects but a different parent for the second child, so the groups differ.
    EXPECT_FALSE(check_same_groups(flat2, chain2));
    // Checked both ways round, so an extra child on either side fails.
    EXPECT_FALSE(check_same_groups(flat2, flat3));
    EXPECT_FALSE(check_same_groups(flat3, flat2));
    for (Object* o : {flat2, flat2b, chain2, flat3})
        free_object(o, nullptr);
}

TEST_F(ObjectActor, ChildFramesMorphInTheirParentsCoordinates)
{
    auto group = [](float offset) {
        // Returns a factory that captures the offset, so each file gets its own child position.
        return [offset] {
            Object* top = plain_object("TOP");
            Object* child = plain_object("KID", {offset, 0, 0});
            child->parent = top;
            list_add_tail(&top->children, &child->node);
            return top;
        };
    };
    project.AddFile("near.qob", group(10));
    project.AddFile("far.qob", group(30));
    project.ObjectFile(cube, 1, 1, "near.qob");
    project.ObjectFile(cube, 2, 11, "far.qob");
    project.Position(cube, 1, 20, {100, 0, 0}); // the top is the tracks'
    const Object* top = At(6);
    ASSERT_TRUE(top);
    const Object* kid = node_object(top->children.head);
    EXPECT_FLOAT_EQ(top->frame.origin.x, 100.0f);
    // The child's offset goes halfway from 10 to 30, giving 20, and is added to the top's 100 from
    // the tracks, giving 120.
    EXPECT_NEAR(kid->frame.origin.x, 120.0, 1e-4);
}

TEST(PictureSequence, NumbersCountThroughTheBar)
{
    Bar* bar = new_bar(BAR_OBJECT_FILE, nullptr);
    bar->start = 11;
    bar->end = 20;
    struct Case {
        int frame, subFrame;
        long count;
        int expected;
    };
    // The bar spans frames 11 to 20. Before it the first picture is shown and after it the last,
    // sub-frame 128 at frame 15 still gives 5, a single picture always gives 1, and the sixth of
    // ten frames with four pictures gives picture 2.
    const Case cases[] = {{11, 0, 10, 1},  {12, 0, 10, 2}, {20, 0, 10, 10}, {15, 128, 10, 5},
                          {25, 0, 10, 10}, {5, 0, 10, 1},  {20, 0, 1, 1},   {16, 0, 4, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(sequence_index(c.frame, c.subFrame, bar, c.count), c.expected)
            << c.frame << " " << c.count;
    // The bar was never added to a project, so it is freed here.
    free_bar(bar);
}

TEST_F(ObjectActor, BrushesCountThroughTheirSequences)
{
    project.AddFile("brushed.qob", [] {
        Object* o = plain_object("BRUSHED");
        MapEntry* brush = new_map(1);
        // The name new_map gives is released before a copied one is set.
        str_free(brush->name);
        brush->name = str_dup("wood07.tga");
        brush->brush.max_sequence = 5;
        list_add_tail(&o->maps, &brush->node);
        MapEntry* video = new_map(1);
        str_free(video->name);
        // A video file that does not exist.
        video->name = str_dup("missing.AVI");
        list_add_tail(&o->maps, &video->node);
        return o;
    });
    project.ObjectFile(cube, 1, 5, "brushed.qob");
    const Object* o = At(3);
    ASSERT_TRUE(o);
    const MapEntry* brush = reinterpret_cast<const MapEntry*>(o->maps.head);
    const MapEntry* video = reinterpret_cast<const MapEntry*>(o->maps.head->next);
    // At frame 3 of a five-frame bar with five pictures, the stored 07 in the name becomes 03.
    EXPECT_STREQ(brush->name, "wood03.tga");
    // A video that cannot be read counts as one frame.
    EXPECT_EQ(video->brush.sequence_frame, 1);
}
