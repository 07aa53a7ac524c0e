/*
 * Tests how path objects are built: create_path_object makes a two-knot open or closed path, and
 * make_path_from_axes joins the picked axis objects of an editor into one path. MakePathTest keeps
 * an object list and a FakePathEditor; add_axis and pick fill them, and each test then calls
 * make_path_from_axes. The tests then read the editor's counters, the list and the knots. The
 * memory tests arm mem_fail_nth before the call and disarm it after, using mem_fail_pending to
 * learn whether the armed failure struck.
 */
#include "geometry/path/path_objects.h"

#include "core/kernel/memory.h"
#include "core/model/object_cache.h"
#include "geometry/path/knot.h"
#include "geometry/path/path_distance.h"
#include "path_test_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CreatePathObject, OpenPathOfTwoKnots)
{
    Object* path = create_path_object(0);
    ASSERT_TRUE(path);
    EXPECT_STREQ(path->name, "PATH");
    EXPECT_EQ(path->type, SHAPE_PLAIN | TYPE_PATH);
    EXPECT_TRUE(path->cache);
    ASSERT_EQ(path->knot_count, 2);
    const Knot* k = path->knots;
    EXPECT_EQ(k[0].frame.origin.y, -50.0f);
    EXPECT_EQ(k[1].frame.origin.y, 50.0f);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(k[i].frame.axes.X.x, 1.0f);
        EXPECT_EQ(k[i].frame.axes.Y.y, 1.0f);
        EXPECT_EQ(k[i].frame.axes.Z.z, 1.0f);
        EXPECT_EQ(k[i].lengths[KNOT_SIDE_X], 32.0f);
        EXPECT_EQ(k[i].lengths[KNOT_SIDE_Z], 32.0f);
    }
    EXPECT_EQ(k[0].flags, KNOT_HAS_NEXT);
    EXPECT_EQ(k[0].next, 1);
    EXPECT_EQ(k[1].flags, KNOT_HAS_PREV);
    EXPECT_EQ(k[1].prev, 0);
    // A straight chord from -50 to 50 solves to a segment length of about its own 100.
    EXPECT_NEAR(k[0].lengths[KNOT_SEGMENT], 100.0f, 0.01);
    // The last knot of an open path has no next segment, so its length stays 0.
    EXPECT_EQ(k[1].lengths[KNOT_SEGMENT], 0.0f);
    // The box follows the knots.
    EXPECT_EQ(path->bbox_min.y, -50.0f);
    EXPECT_EQ(path->bbox_max.y, 50.0f);
    free_object(path, nullptr);
}

TEST(CreatePathObject, ClosedPathBowsOutBothWays)
{
    Object* path = create_path_object(1);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->type, SHAPE_PLAIN | TYPE_PATH | TYPE_CLOSED_PATH);
    const Knot* k = path->knots;
    // The knots' Y axes point opposite ways along x, so one segment bows to each side of the
    // chord.
    EXPECT_EQ(k[0].frame.axes.Y.x, -1.0f);
    EXPECT_EQ(k[1].frame.axes.Y.x, 1.0f);
    EXPECT_EQ(k[0].frame.axes.X.y, 1.0f);
    EXPECT_EQ(k[1].frame.axes.X.y, -1.0f);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(k[i].flags, KNOT_LINKED);
        EXPECT_EQ(k[i].next, 1 - i);
        EXPECT_EQ(k[i].prev, 1 - i);
    }
    // Two symmetric half loops, each longer than the straight 100.
    EXPECT_GT(k[0].lengths[KNOT_SEGMENT], 100.0f);
    EXPECT_FLOAT_EQ(k[0].lengths[KNOT_SEGMENT], k[1].lengths[KNOT_SEGMENT]);
    // Half way round the loop lies the second knot.
    AxisFrame half;
    // The two segments have equal lengths, so half the total length ends on the second knot at y =
    // 50.
    path_frame_at_distance(&half, nullptr, path, path_total_length(path) / 2);
    EXPECT_NEAR(half.origin.y, 50.0f, 1e-3);
    free_object(path, nullptr);
}

TEST(CreatePathObject, MemoryShortageTellsOnceAndLeavesNothing)
{
    // n grows until the path needs fewer than n allocations, so each allocation is made to fail
    // once. n % 2 alternates between open and closed paths.
    for (int n = 1;; n++) {
        MessageRecorder messages;
        mem_fail_nth(n);
        Object* path = create_path_object(n % 2);
        // A failure still pending means no nth allocation happened, so the build ran clean.
        bool failed = !mem_fail_pending();
        // Disarmed before the checks, so freeing and the message checks are not failed too.
        mem_fail_nth(0);
        if (!failed) {
            // The shortage struck no allocation: the path was made.
            ASSERT_TRUE(path);
            free_object(path, nullptr);
            break;
        }
        EXPECT_FALSE(path);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), "Not enough memory");
    }
}

// An editor with axis objects in its list, picked in the order given.
class MakePathTest : public ::testing::Test {
protected:
    void SetUp() override { list_new(&objects); }
    void TearDown() override { free_object_list(&objects, nullptr); }

    // The default size differs from the one given to b below, so the knot sides can be traced to
    // their axis.
    Object* add_axis(const Vector& at, const Vector& size = vec(5, 6, 7))
    {
        Object* object = new_object();
        object->frame.origin = at;
        object->size = size;
        list_add_tail(&objects, &object->node);
        return object;
    }
    void pick(Object* object)
    {
        object->flags |= OBJ_PICKED;
        list_add_tail(&editor.picked_objects, &object->pick_node);
        editor.picked_count++;
    }
    int object_count()
    {
        int n = 0;
        // The walk stops at the node whose next is null, and that node is not counted.
        for (Node* node = objects.head; node->next; node = node->next)
            n++;
        return n;
    }

    List objects;
    FakePathEditor editor;
};

TEST_F(MakePathTest, PickedAxesBecomeOnePathInPickOrder)
{
    Object* a = add_axis(vec(0, 0, 0));
    Object* b = add_axis(vec(0, 100, 0), vec(1, 2, 3));
    Object* c = add_axis(vec(100, 100, 0));
    // The pick order c, a, b differs from the list order a, b, c, so the knots must follow the
    // picks.
    for (Object* o : {c, a, b})
        pick(o);
    // b is removed by the join, so the editor must drop this pointer.
    editor.current_object = b;
    MessageRecorder messages;
    make_path_from_axes(&editor, 0);
    // The editor keeps no pointer to an object that went.
    EXPECT_EQ(editor.current_object, nullptr);
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(editor.undo_asked, 1);
    EXPECT_EQ(editor.highlights_cleared, 1);
    EXPECT_EQ(editor.dirty_erased, 1);
    EXPECT_EQ(editor.redrawn, 1);
    // c, picked first, is the path; a and b are gone.
    ASSERT_EQ(object_count(), 1);
    ASSERT_EQ(node_object(objects.head), c);
    EXPECT_EQ(editor.picked_count, 1);
    EXPECT_EQ(editor.picked_objects.head, &c->pick_node);
    EXPECT_EQ(c->type, SHAPE_PLAIN | TYPE_PATH);
    ASSERT_EQ(c->knot_count, 3);
    const Knot* k = c->knots;
    // k[0] comes from c at (100,100,0), k[1] from a at the origin, and k[2] from b at (0,100,0).
    EXPECT_EQ(k[0].frame.origin.x, 100.0f);
    EXPECT_EQ(k[1].frame.origin.y, 0.0f);
    EXPECT_EQ(k[2].frame.origin.y, 100.0f);
    // b's size (1,2,3) gives side X 1 and side Z 3, its x and z.
    EXPECT_EQ(k[2].lengths[KNOT_SIDE_X], 1.0f);
    EXPECT_EQ(k[2].lengths[KNOT_SIDE_Z], 3.0f);
    EXPECT_EQ(k[0].flags, KNOT_HAS_NEXT);
    EXPECT_EQ(k[1].flags, KNOT_LINKED);
    EXPECT_EQ(k[2].flags, KNOT_HAS_PREV);
    expect_links_agree(c);
    // Each segment solved from its own ends; the open end holds 0.
    for (int i = 0; i < 2; i++) {
        float solved = path_segment_handle_length(&k[i].frame.origin, &k[i].frame.axes.Y,
                                                  &k[i + 1].frame.origin, &k[i + 1].frame.axes.Y);
        // Exact equality: the join must solve each segment with this same routine and these same
        // ends.
        EXPECT_EQ(k[i].lengths[KNOT_SEGMENT], solved);
    }
    EXPECT_EQ(k[2].lengths[KNOT_SEGMENT], 0.0f);
}

TEST_F(MakePathTest, ClosedPathLinksTheLastKnotToTheFirst)
{
    Object* a = add_axis(vec(0, 0, 0));
    Object* b = add_axis(vec(0, 100, 0));
    pick(a);
    pick(b);
    make_path_from_axes(&editor, 1);
    EXPECT_EQ(a->type, SHAPE_PLAIN | TYPE_PATH | TYPE_CLOSED_PATH);
    ASSERT_EQ(a->knot_count, 2);
    EXPECT_EQ(a->knots[1].flags, KNOT_LINKED);
    // Closing links knot 1 back to knot 0, so both knots have both links.
    EXPECT_EQ(a->knots[1].next, 0);
    EXPECT_EQ(a->knots[0].prev, 1);
    expect_links_agree(a);
    EXPECT_GT(a->knots[1].lengths[KNOT_SEGMENT], 0.0f);
}

TEST_F(MakePathTest, OnlyPlainAxesAreJoined)
{
    struct Case {
        const char* what;
        void (*spoil)(Object*);
    } cases[] = {
        {"light", [](Object* o) { o->type |= 0x0100; }},
        {"camera", [](Object* o) { o->type |= 0x0800; }},
        {"sphere", [](Object* o) { o->type = SHAPE_SPHERE; }},
        {"points", [](Object* o) { o->point_count = 1; }},
        {"knots", [](Object* o) { o->knot_count = 1; }},
        {"children", [](Object* o) { list_add_tail(&o->children, &new_object()->node); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* a = add_axis(vec(0, 0, 0));
        Object* b = add_axis(vec(0, 100, 0));
        pick(a);
        pick(b);
        // Only the second picked object is spoiled, so the check must cover every pick and not
        // just the first.
        c.spoil(b);
        MessageRecorder messages;
        make_path_from_axes(&editor, 0);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), "objects must be axes only");
        EXPECT_EQ(editor.undo_asked, 0);
        EXPECT_EQ(object_count(), 2);
        // The refusal comes before any knot is written into the first axis.
        EXPECT_EQ(a->knot_count, 0);
        // These counts were set with no arrays behind them. They are cleared, and both objects
        // unpicked, before the list is freed for the next case.
        b->point_count = 0;
        b->knot_count = 0;
        list_remove(&a->pick_node);
        list_remove(&b->pick_node);
        editor.picked_count = 0;
        free_object_list(&objects, nullptr);
    }
}

TEST_F(MakePathTest, OneAxisOrARefusedUndoChangesNothing)
{
    Object* a = add_axis(vec(0, 0, 0));
    pick(a);
    MessageRecorder messages;
    // A single axis is left alone without asking for undo memory.
    make_path_from_axes(&editor, 0);
    EXPECT_EQ(a->knot_count, 0);
    EXPECT_EQ(editor.undo_asked, 0);

    Object* b = add_axis(vec(0, 100, 0));
    pick(b);
    editor.undo_answer = 0;
    // With two axes the undo is asked once. Its refusal leaves both objects, the type and the
    // knots as they were, and gives no message.
    make_path_from_axes(&editor, 0);
    EXPECT_EQ(editor.undo_asked, 1);
    EXPECT_EQ(object_count(), 2);
    EXPECT_EQ(a->knot_count, 0);
    EXPECT_EQ(a->type, SHAPE_PLAIN);
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(MakePathTest, MemoryShortageChangesNothing)
{
    Object* a = add_axis(vec(0, 0, 0));
    Object* b = add_axis(vec(0, 100, 0));
    pick(a);
    pick(b);
    MessageRecorder messages;
    // The first allocation fails, so the join stops before asking for undo memory and keeps both
    // objects.
    mem_fail_nth(1);
    make_path_from_axes(&editor, 0);
    mem_fail_nth(0);
    EXPECT_EQ(messages.last_text(), "Not enough memory");
    EXPECT_EQ(editor.undo_asked, 0);
    EXPECT_EQ(object_count(), 2);
    EXPECT_EQ(a->knot_count, 0);
}

} // namespace
