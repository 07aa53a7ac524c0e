// Delete, Cut, Copy and Paste of picked objects through the editor clipboard.
#include "editors/common/clipboard.h"

#include "core/kernel/memory.h"
#include "core/model/object_names.h"
#include "core/model/pick_modes.h"
#include "editors/common/grouping_blocks.h"
#include "tests/editors/common/undo_test_objects.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

namespace {

// The scene holds X, P with children C1 and C2, and Y at the top level, and the clipboard list
// starts empty; parent keeps P for the tests.
struct ClipboardTest : ::testing::Test {
    TestPickContext c;
    List top, clip;
    Object* parent = nullptr;
    void SetUp() override
    {
        list_new(&top);
        list_new(&clip);
        add_test_object(&top, nullptr, "X", 0);
        parent = add_test_object(&top, nullptr, "P", 10);
        add_test_object(&top, parent, "C1", 11);
        add_test_object(&top, parent, "C2", 12);
        add_test_object(&top, nullptr, "Y", 20);
    }
    void TearDown() override
    {
        // The picks are cleared before the lists are freed, so no pick is left pointing at a freed
        // object.
        clear_test_picks(c);
        free_object_list(&top, nullptr);
        free_object_list(&clip, nullptr);
    }
    // A state "S" on o whose Grouping block has origin x.
    static void give_block(Object* o, float x)
    {
        State* s = new_state("S", STATE_GROUPING);
        StateBlock* b = new_state_block(KIND_FRAME, FRAME_BLOCK_SIZE, 0);
        // The axes are the identity, so only the origin differs between blocks and the
        // re-expressed origin can be checked as a plain sum.
        AxisFrame f{};
        f.origin.x = x;
        f.axes.X.x = f.axes.Y.y = f.axes.Z.z = 1;
        set_grouping_frame(b, f);
        insert_state_block(s, b);
        list_add_tail(&o->states, &s->node);
    }
};

TEST_F(ClipboardTest, CutParentByPickMode)
{
    struct Case {
        int mode;
        std::vector<std::string> scene;
        std::vector<std::string> clipChildren;
    };
    for (const Case& k : {Case{PICK_OBJECT, {"X", "C2", "C1", "Y"}, {}},
                          Case{PICK_GROUPS, {"X", "Y"}, {"C1", "C2"}}}) {
        // The cut moves P out of the scene, so each case rebuilds the fixture first. In Object
        // mode C1 and C2 stay in the scene, C2 before C1; in Groups mode they go with P.
        TearDown();
        SetUp();
        c.pick_mode = k.mode;
        pick_test_object(c, parent);
        cut_picked_objects(&c, &top, &clip, nullptr, nullptr);
        EXPECT_EQ(names_of(&top), k.scene) << k.mode;
        EXPECT_EQ(names_of(&clip), std::vector<std::string>{"P"});
        EXPECT_EQ(names_of(&parent->children), k.clipChildren);
        EXPECT_EQ(parent->parent, nullptr);
        EXPECT_EQ(parent->flags & (OBJ_PICKED | OBJ_DRAG_OVERLAY), 0);
        EXPECT_EQ(c.picked_count, 0);
        // No object left in the scene may keep a parent link, including the children left behind
        // by an Object-mode cut.
        for (Object* o = first_object(&top); o; o = next_object(o, &top))
            EXPECT_EQ(o->parent, nullptr) << o->name;
    }
}

TEST_F(ClipboardTest, CutAndDeleteInObjectModeReexpressChildBlocks)
{
    // Cut and delete run in turn, each on a fresh scene with blocks at 10 on P and 1 on C1.
    for (int cut : {1, 0}) {
        TearDown();
        SetUp();
        give_block(parent, 10);
        Object* c1 = node_object(parent->children.head);
        give_block(c1, 1);
        c.pick_mode = PICK_OBJECT;
        pick_test_object(c, parent);
        if (cut)
            cut_picked_objects(&c, &top, &clip, nullptr, nullptr);
        else
            delete_picked_objects(&c, &top, nullptr, nullptr);
        // Relative to P (at 10 in S) it was 1: now absolute, 11.
        EXPECT_FLOAT_EQ(grouping_frame(grouping_block(c1, "S")).origin.x, 11) << cut;
    }
}

TEST_F(ClipboardTest, PasteTwiceGivesFreshNames)
{
    // The scene already has a CUBE, so the first paste is expected as CUBE.1 and the second as
    // CUBE.2. LID travels under each copy, and the clipboard keeps its own CUBE.
    Object* cube = add_test_object(&clip, nullptr, "CUBE", 0);
    add_test_object(&clip, cube, "LID", 0);
    add_test_object(&top, nullptr, "CUBE", 0);
    for (int i = 0; i < 2; ++i) {
        List pasted;
        list_new(&pasted);
        ASSERT_EQ(paste_objects(&clip, &pasted, nullptr), 1);
        // The pasted object has its cache built.
        EXPECT_EQ(node_object(pasted.head)->cache != nullptr, true);
        merge_objects(&pasted, &top, &top, false);
    }
    EXPECT_EQ(names_of(&top),
              (std::vector<std::string>{"X", "P", "Y", "CUBE", "CUBE.1", "CUBE.2"}));
    EXPECT_EQ(names_of(&clip), std::vector<std::string>{"CUBE"});
    EXPECT_EQ(names_of(&node_object(top.tailpred)->children).size(), 1u);
}

TEST_F(ClipboardTest, CopyTakesChildrenOnlyInGroupsMode)
{
    for (int mode : {PICK_GROUPS, PICK_OBJECT}) {
        // Without this reset each copy would add to the clipboard; the check expects exactly P
        // each time.
        free_object_list(&clip, nullptr);
        clear_test_picks(c);
        c.pick_mode = mode;
        pick_test_object(c, parent);
        ASSERT_EQ(copy_picked_objects(&c, &clip), 1);
        ASSERT_EQ(names_of(&clip), std::vector<std::string>{"P"});
        EXPECT_EQ(names_of(&node_object(clip.head)->children).size(),
                  mode == PICK_GROUPS ? 2u : 0u);
        EXPECT_EQ(names_of(&top), (std::vector<std::string>{"X", "P", "Y"}));
    }
}

TEST_F(ClipboardTest, CopyAndPasteFailuresChangeNothing)
{
    pick_test_object(c, parent);
    add_test_object(&clip, nullptr, "OLD", 0);
    // The third allocation fails, so the copy returns 0 and OLD stays the only clipboard entry; 0
    // switches failing off again.
    mem_fail_nth(3);
    EXPECT_EQ(copy_picked_objects(&c, &clip), 0);
    mem_fail_nth(0);
    EXPECT_EQ(names_of(&clip), std::vector<std::string>{"OLD"});

    // n rises until the paste ends before reaching the nth allocation, seen as a failure still
    // pending. Every earlier failure point must return 0 and leave the target empty.
    for (int n = 1;; ++n) {
        List target;
        list_new(&target);
        mem_fail_nth(n);
        const int ok = paste_objects(&clip, &target, nullptr);
        const bool pending = mem_fail_pending();
        mem_fail_nth(0);
        if (pending) {
            EXPECT_EQ(ok, 1);
            free_object_list(&target, nullptr);
            break;
        }
        EXPECT_EQ(ok, 0);
        EXPECT_TRUE(list_is_empty(&target)) << n;
    }
}

TEST_F(ClipboardTest, DeletingLastBlobChildMarksTheGroup)
{
    // P becomes a sphere with blob attributes, and both of its children are picked for deletion.
    BlobAttributes attrs{1.0f, 0.6f, 5};
    parent->type = SHAPE_SPHERE;
    // The blob record is owned by the object and freed with it.
    parent->blob = static_cast<BlobAttributes*>(mem_alloc(sizeof(BlobAttributes), 0));
    *parent->blob = attrs;
    clear_test_picks(c);
    pick_test_object(c, node_object(parent->children.head));
    pick_test_object(c, node_object(parent->children.tailpred));
    // This starts at 1, so the test can see the delete clear it to 0 when the last blob child
    // goes.
    int meshesCurrent = 1;
    EXPECT_EQ(delete_picked_objects(&c, &top, &meshesCurrent, nullptr), 2);
    EXPECT_TRUE(parent->state_flags & STATE_FLAG_BLOB_PENDING);
    EXPECT_EQ(meshesCurrent, 0);
    EXPECT_TRUE(list_is_empty(&parent->children));
}

} // namespace
