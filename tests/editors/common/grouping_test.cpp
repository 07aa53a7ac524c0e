// Group, Cascade Group, UnGroup, UnHook and Hook on small scenes: the
// hierarchy made, the refusals, and the frames kept.
#include "editors/common/grouping.h"

#include "core/model/object_names.h"
#include "core/model/pick_modes.h"
#include "core/model/state_restore.h"
#include "editors/common/grouping_blocks.h"
#include "geometry/mesh/blob_field.h"
#include "tests/editors/common/undo_test_objects.h"
#include "tests/support/message_recorder.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

AxisFrame unit_frame(float x, float y)
{
    AxisFrame f{};
    f.origin.x = x;
    f.origin.y = y;
    f.axes.X.x = f.axes.Y.y = f.axes.Z.z = 1;
    return f;
}

void give_block(Object* o, const char* name, const AxisFrame& f)
{
    State* s = new_state(name, STATE_GROUPING);
    StateBlock* b = new_state_block(KIND_FRAME, FRAME_BLOCK_SIZE, 0);
    set_grouping_frame(b, f);
    insert_state_block(s, b);
    list_add_tail(&o->states, &s->node);
}

struct GroupingTest : ::testing::Test {
    TestPickContext c;
    List top;
    MessageRecorder messages;
    Object *a = nullptr, *b = nullptr, *cc = nullptr;
    void SetUp() override
    {
        list_new(&top);
        a = add_test_object(&top, nullptr, "A", 1);
        b = add_test_object(&top, nullptr, "B", 2);
        cc = add_test_object(&top, nullptr, "C", 3);
        for (Object* o : {a, b, cc})
            o->frame.axes.X.x = o->frame.axes.Y.y = o->frame.axes.Z.z = 1;
    }
    void TearDown() override
    {
        clear_test_picks(c);
        free_object_list(&top, nullptr);
    }
    void pick(std::initializer_list<Object*> list)
    {
        clear_test_picks(c);
        for (Object* o : list)
            pick_test_object(c, o);
    }
};

TEST_F(GroupingTest, GroupAndCascadeGroup)
{
    for (int cascade : {0, 1}) {
        TearDown();
        SetUp();
        pick({a, b, cc});
        ASSERT_EQ(group_picked(&c, &top, cascade, nullptr, nullptr), 1);
        EXPECT_EQ(names_of(&top), std::vector<std::string>{"A"});
        EXPECT_EQ(b->parent, a);
        EXPECT_EQ(cc->parent, cascade ? b : a);
        const std::vector<std::string> children =
            cascade ? std::vector<std::string>{"B"} : std::vector<std::string>{"B", "C"};
        EXPECT_EQ(names_of(&a->children), children);
        EXPECT_EQ(picked_names_of(c), std::vector<std::string>{"A"});
        EXPECT_EQ(messages.count(), 0u);
    }
}

// Grouping a blob with other spheres makes one blob: the members without blob
// attributes get the defaults with the root's density, and the root is
// marked for meshing again.
TEST_F(GroupingTest, GroupFillsInMissingBlobAttributes)
{
    for (Object* o : {a, b})
        o->type = SHAPE_SPHERE;
    a->blob = new_blob_attributes();
    a->blob->density = 12;
    a->blob->strength = 2.5f;
    pick({a, b, cc});
    int meshesCurrent = 1;
    ASSERT_EQ(group_picked(&c, &top, 0, &meshesCurrent, nullptr), 1);
    EXPECT_EQ(meshesCurrent, 0);
    EXPECT_TRUE(a->state_flags & STATE_FLAG_BLOB_PENDING);
    for (Object* o : {b, cc}) {
        ASSERT_NE(o->blob, nullptr);
        EXPECT_EQ(o->blob->density, 12);
        EXPECT_FLOAT_EQ(o->blob->strength, 1.0f);
    }
    EXPECT_FLOAT_EQ(a->blob->strength, 2.5f); // kept
}

TEST_F(GroupingTest, GroupRefusesAlreadyGroupedUnlessFirst)
{
    Object* d = add_test_object(&top, nullptr, "D", 4);
    pick({a, b});
    ASSERT_EQ(group_picked(&c, &top, 0, nullptr, nullptr), 1);
    pick({cc, b});
    EXPECT_EQ(group_picked(&c, &top, 0, nullptr, nullptr), 0);
    EXPECT_EQ(messages.last_text(), "Object already grouped");
    EXPECT_EQ(b->parent, a);
    EXPECT_EQ(cc->parent, nullptr);
    pick({b, d});
    EXPECT_EQ(group_picked(&c, &top, 0, nullptr, nullptr), 1);
    EXPECT_EQ(d->parent, b);
}

TEST_F(GroupingTest, GroupRebasesBlocksAndUngroupKeepsWorldFrames)
{
    give_block(a, "S", unit_frame(100, 0));
    give_block(b, "S", unit_frame(7, 0));
    const AxisFrame before[3] = {a->frame, b->frame, cc->frame};
    pick({a, b, cc});
    ASSERT_EQ(group_picked(&c, &top, 0, nullptr, nullptr), 1);
    // B is 1 from A now; in S that is placed in A's block: 101.
    EXPECT_FLOAT_EQ(grouping_frame(grouping_block(b, "S")).origin.x, 101);
    Object* last = add_test_object(&top, nullptr, "Z", 9);
    pick({a});
    c.pick_mode = PICK_OBJECT;
    EXPECT_EQ(ungroup_picked(&c, &top, nullptr, nullptr), 2);
    EXPECT_EQ(names_of(&top), (std::vector<std::string>{"A", "Z", "C", "B"}));
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(node_object(top.tailpred), b);
    (void)last;
    const AxisFrame after[3] = {a->frame, b->frame, cc->frame};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(&before[i], &after[i], sizeof(AxisFrame)), 0) << i;
    EXPECT_FLOAT_EQ(grouping_frame(grouping_block(b, "S")).origin.x, 0);
}

TEST_F(GroupingTest, UngroupInGroupsModePicksChildrenAfterParent)
{
    pick({a, b, cc});
    ASSERT_EQ(group_picked(&c, &top, 0, nullptr, nullptr), 1);
    pick({a});
    c.pick_mode = PICK_GROUPS;
    EXPECT_EQ(ungroup_picked(&c, &top, nullptr, nullptr), 2);
    EXPECT_EQ(names_of(&top), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(picked_names_of(c), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(c.picked_count, 3);
}

TEST_F(GroupingTest, UnhookTopLevelAndChild)
{
    // Top level: a new axis beside A, A stays where it is.
    pick({a});
    ASSERT_EQ(unhook_picked(&c, &top, nullptr), 1);
    EXPECT_EQ(names_of(&top), (std::vector<std::string>{"A", "A.1", "B", "C"}));
    EXPECT_EQ(a->parent, nullptr);

    // A child with a child of its own: the axis takes its place and its
    // Grouping blocks; the object goes free and keeps its children.
    pick({a, b, cc});
    ASSERT_EQ(group_picked(&c, &top, 1, nullptr, nullptr), 1); // B under A, C under B
    give_block(b, "S", unit_frame(5, 0));
    pick({b});
    ASSERT_EQ(unhook_picked(&c, &top, nullptr), 1);
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(node_object(top.tailpred), b);
    EXPECT_EQ(names_of(&b->children), std::vector<std::string>{"C"});
    EXPECT_EQ(cc->parent, b);
    ASSERT_EQ(names_of(&a->children), std::vector<std::string>{"B.1"});
    Object* axis = node_object(a->children.head);
    EXPECT_EQ(object_shape(axis), SHAPE_PLAIN);
    EXPECT_EQ(std::memcmp(&axis->frame, &b->frame, sizeof(AxisFrame)), 0);
    EXPECT_TRUE(list_is_empty(&axis->children));
    ASSERT_NE(grouping_block(axis, "S"), nullptr);
    EXPECT_FLOAT_EQ(grouping_frame(grouping_block(axis, "S")).origin.x, 5);
    EXPECT_EQ(grouping_block(b, "S"), nullptr);
}

// The freed object's descendants keep their Grouping blocks' places
// relative to it: the blocks, taken against B's block before, are taken
// against B's own frame after (C 3 from B, D 1 from C), so restoring the
// state after the unhook puts them where they were relative to B.
TEST_F(GroupingTest, UnhookKeepsTheChildrensStatesWithTheObject)
{
    Object* d = add_test_object(&top, nullptr, "D", 4);
    d->frame.axes.X.x = d->frame.axes.Y.y = d->frame.axes.Z.z = 1;
    pick({a, b, cc, d});
    ASSERT_EQ(group_picked(&c, &top, 1, nullptr, nullptr), 1); // A > B > C > D
    give_block(b, "S", unit_frame(5, 0));
    give_block(cc, "S", unit_frame(8, 0));
    give_block(d, "S", unit_frame(9, 0));
    pick({b});
    c.pick_mode = PICK_GROUPS;
    ASSERT_EQ(unhook_picked(&c, &top, nullptr), 1);
    EXPECT_EQ(cc->parent, b);
    EXPECT_EQ(d->parent, cc);
    EXPECT_FLOAT_EQ(grouping_frame(grouping_block(cc, "S")).origin.x, 3);
    EXPECT_FLOAT_EQ(grouping_frame(grouping_block(d, "S")).origin.x, 4);
    // B moved far away; the state brings C and D back to 3 and 4 from it.
    b->frame.origin.x = 50;
    cc->frame.origin.x = -20;
    d->frame.origin.x = 70;
    ASSERT_EQ(state_restore_tree(b, "S", STATE_GROUPING, 1.0), 1);
    EXPECT_FLOAT_EQ(b->frame.origin.x, 50);
    EXPECT_FLOAT_EQ(cc->frame.origin.x, 53);
    EXPECT_FLOAT_EQ(d->frame.origin.x, 54);
}

// The axis that Unhook leaves is a hook axis: hooking the object back onto
// it puts the object, with its children, back in its place.
TEST_F(GroupingTest, UnhookThenHookPutsTheObjectBack)
{
    pick({a, b, cc});
    ASSERT_EQ(group_picked(&c, &top, 1, nullptr, nullptr), 1); // A > B > C
    pick({b});
    c.pick_mode = PICK_GROUPS;
    ASSERT_EQ(unhook_picked(&c, &top, nullptr), 1);
    Object* axis = node_object(a->children.head);
    pick({axis, b});
    ASSERT_EQ(hook_picked(&c, &top, nullptr, nullptr), 1);
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(names_of(&top), std::vector<std::string>{"A"});
    EXPECT_EQ(names_of(&a->children), std::vector<std::string>{"B"});
    EXPECT_EQ(b->parent, a);
    EXPECT_EQ(cc->parent, b);
}

TEST_F(GroupingTest, HookRefusals)
{
    // Second object with a parent.
    pick({b, cc});
    ASSERT_EQ(group_picked(&c, &top, 0, nullptr, nullptr), 1);
    Object* d = add_test_object(&top, nullptr, "D", 4);
    d->frame.axes.X.x = d->frame.axes.Y.y = d->frame.axes.Z.z = 1;
    pick({a, cc});
    EXPECT_EQ(hook_picked(&c, &top, nullptr, nullptr), 0);
    EXPECT_EQ(messages.last_text(), "Pick a hook axis 1st, then a \"free\" object");
    // A hook axis with children of its own.
    pick({b, d});
    EXPECT_EQ(hook_picked(&c, &top, nullptr, nullptr), 0);
    EXPECT_EQ(messages.last_text(), "Hook axis has children");
    // A second object with children outside Groups mode.
    c.pick_mode = PICK_OBJECT;
    pick({a, b});
    EXPECT_EQ(hook_picked(&c, &top, nullptr, nullptr), 0);
    EXPECT_EQ(messages.last_text(), "Use Pick Group mode when 2nd object has children");
    // Only one picked.
    pick({a});
    EXPECT_EQ(hook_picked(&c, &top, nullptr, nullptr), 0);
    EXPECT_EQ(names_of(&top), (std::vector<std::string>{"A", "B", "D"}));
}

TEST_F(GroupingTest, HookReplacesTheAxis)
{
    // H = B under A; F = C, free.
    pick({a, b});
    ASSERT_EQ(group_picked(&c, &top, 0, nullptr, nullptr), 1);
    give_block(b, "S", unit_frame(3, 0));
    cc->size = Vector{2, 3, 4};
    pick({b, cc});
    ASSERT_EQ(hook_picked(&c, &top, nullptr, nullptr), 1);
    EXPECT_EQ(names_of(&top), std::vector<std::string>{"A"});
    EXPECT_EQ(names_of(&a->children), std::vector<std::string>{"C"});
    EXPECT_EQ(cc->parent, a);
    EXPECT_FLOAT_EQ(cc->frame.origin.x, 2);
    EXPECT_FLOAT_EQ(cc->size.z, 4);
    ASSERT_NE(grouping_block(cc, "S"), nullptr);
    EXPECT_FLOAT_EQ(grouping_frame(grouping_block(cc, "S")).origin.x, 3);
    EXPECT_EQ(picked_names_of(c), std::vector<std::string>{"C"});
}

} // namespace
