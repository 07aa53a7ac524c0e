// Command handlers of the Detail editor without a frame: Randomize Face Clrs
// in Groups reaches the descendants with one seeded sequence, and Join stops
// when the user keeps the state data.
#include "core/kernel/random_color.h"
#include "core/model/state.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/detail_elements.h"
#include "geometry/mesh/primitives.h"
#include "tests/geometry/mesh/mesh_builders.h"
#include "tests/support/message_recorder.h"
#include "tests/support/prompt_script.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Add links an object at the end of its parent's children, or of the editor's top-level list when
// there is no parent, and picks it unless told not to; the handlers then read answers queued on
// messages and prompts.
class DetailCommands : public ::testing::Test {
protected:
    Object* Add(Object* o, Object* parent = nullptr, bool pick = true)
    {
        o->parent = parent;
        list_add_tail(parent ? &parent->children : &editor.objectList, &o->node);
        // The Groups test leaves the child unpicked, so it only gets new colours if the handler
        // walks down from the picked parent.
        if (pick)
            PickObject(&editor, o, false);
        return o;
    }
    MessageRecorder messages;
    PromptScript prompts;
    CDetailEditor editor;
};

TEST_F(DetailCommands, RandomFaceColoursInGroupsReachTheDescendants)
{
    editor.pick_mode = PICK_GROUPS;
    Object* parent = Add(make_plane(10, 10, 2, 1));
    Object* child = Add(make_disk(5, 4), parent, false);
    ObjectPtr expected_parent(make_plane(10, 10, 2, 1));
    ObjectPtr expected_child(make_disk(5, 4));
    // One generator seeded with 7 colours the parent and then the child. The comparison matches
    // only if the handler also draws from one sequence, in that order, across the descendants.
    CrtRand random(7);
    randomize_object_face_colors(expected_parent.get(), random, nullptr);
    randomize_object_face_colors(expected_child.get(), random, nullptr);
    // The queued "7" answers the seed prompt. The test then checks that the prompt is titled
    // "Random Seed" and starts at "0".
    prompts.answer("7");
    editor.OnRandomizeFaceColors();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].prompt, "Random Seed");
    EXPECT_EQ(prompts.asked()[0].start, "0");
    // Each face holds three colour bytes, so 3 * face_count bytes are compared.
    for (int i = 0; i < 3 * parent->face_count; i++)
        EXPECT_EQ(parent->face_colors[i], expected_parent->face_colors[i]) << i;
    for (int i = 0; i < 3 * child->face_count; i++)
        EXPECT_EQ(child->face_colors[i], expected_child->face_colors[i]) << i;

    // Cancel at the seed changes nothing.
    const std::vector<uint8_t> before(child->face_colors, child->face_colors + 3);
    prompts.cancel();
    editor.OnRandomizeFaceColors();
    EXPECT_EQ(std::vector<uint8_t>(child->face_colors, child->face_colors + 3), before);
}

TEST_F(DetailCommands, JoinAsksAboutStatesFirst)
{
    editor.pick_mode = PICK_OBJECT;
    Object* a = Add(make_disk(5, 4));
    Add(make_disk(5, 5));
    list_add_tail(&a->states, &new_state("OPEN", STATE_SHAPE)->node);
    // Cancelling the state-loss warning must leave both disks picked and unjoined.
    messages.answer(ANSWER_CANCEL);
    editor.JoinPickedObjects(0);
    EXPECT_EQ(messages.last_text(), "State data will be lost.");
    EXPECT_EQ(editor.picked_count, 2);
    messages.answer(ANSWER_OK);
    editor.JoinPickedObjects(0);
    EXPECT_EQ(editor.picked_count, 1);
    EXPECT_EQ(node_object(editor.objectList.head)->point_count, 5 + 6);
    EXPECT_EQ(editor.objectList.head->next->next, nullptr);
}

TEST_F(DetailCommands, JoinOfObjectsNeedsPlainMeshes)
{
    editor.pick_mode = PICK_OBJECT;
    Add(make_disk(5, 4));
    Object* ball = Add(make_sphere(5, 6, 4, false));
    // Marking the second pick as a sphere makes it an object that Join refuses. The error is
    // reported and the pick count stays at 2.
    ball->type = SHAPE_SPHERE;
    editor.JoinPickedObjects(1);
    EXPECT_EQ(messages.last_text(), "Illegal object type");
    EXPECT_EQ(editor.picked_count, 2);
}

} // namespace
