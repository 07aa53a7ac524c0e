/*
 * Tests join_objects, which replaces the picked objects with one object holding their points,
 * edges, faces, knots and subgroups in pick order, optionally merging shared elements. JoinEditor
 * supplies the object list, the pick list and the undo answer. Add links each object under its
 * parent and picks it, so pick order follows Add order. After a join the editor's only pick is the
 * new object, in the first picked object's place; refusals and failed allocations must leave
 * objects and picks as they were.
 */
#include "geometry/mesh/join.h"

#include "core/kernel/memory.h"
#include "core/model/object_attachments.h"
#include "geometry/path/path_edit.h"
#include "tests/geometry/mesh/mesh_builders.h"
#include "tests/geometry/mesh/mesh_checks.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// An editor with an object list and a pick list; the undo question answers
// from a flag.
class JoinEditor : public CPathEditContext {
public:
    // The top-level list must be initialised before Add links into it.
    JoinEditor() { list_new(&objects); }
    // Frees whatever objects remain in the list when the editor goes.
    ~JoinEditor() override { free_object_list(&objects, nullptr); }
    int AskUndoMemory() override
    {
        // The count lets tests check whether join reached the undo question; the answer is 1
        // unless a test sets it.
        asked++;
        return undoAnswer;
    }
    // Adds at the top level (or under parent) and picks it.
    Object* Add(ObjectPtr object, Object* parent = nullptr, bool pick = true)
    {
        // From here the editor's lists hold the object.
        Object* o = object.release();
        o->parent = parent;
        list_add_tail(parent ? &parent->children : &objects, &o->node);
        // Picking sets the pick list node, the flag and the count together; tests check all three.
        if (pick) {
            list_add_tail(&picked_objects, &o->pick_node);
            o->flags |= OBJ_PICKED;
            picked_count++;
        }
        return o;
    }
    Object* FirstPicked() { return pick_node_object(picked_objects.head); }
    List objects;
    int undoAnswer = 1;
    int asked = 0;
};

// A row of count points along x from x0, joined by count - 1 edges.
ObjectPtr make_row(int count, float x0, float y = 0)
{
    // count - 1 edges, so a row of one point has none.
    Object* o = new_object_geometry(count, count - 1, 0);
    for (int i = 0; i < count; i++)
        o->points[i] = Vector{x0 + float(i), y, 0};
    for (int i = 0; i + 1 < count; i++)
        o->edges[i] = Edge{{uint16_t(i), uint16_t(i + 1)}};
    return ObjectPtr(o);
}

// A unit square of two triangles at x0: points (x0,0) (x0+1,0) (x0+1,1) (x0,1).
ObjectPtr make_square(float x0)
{
    // Edge 2 is the diagonal 2-0 shared by both triangles; make_square(1) shares the edge x = 1
    // with make_square(0).
    return make_mesh({{x0, 0, 0}, {x0 + 1, 0, 0}, {x0 + 1, 1, 0}, {x0, 1, 0}},
                     {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}}, {{0, 1, 2}, {2, 3, 4}});
}

TEST(JoinObjects, ElementsFollowInPickOrderWithOffsets)
{
    JoinEditor editor;
    MessageRecorder messages;
    // Rows of 10, 20 and 30 points put the second row's points from 10 and the third's from 30.
    Object* a = editor.Add(make_row(10, 0));
    set_name_field(a->name, "FIRST");
    a->frame.origin = Vector{5, 6, 7};
    a->color[1] = 12;
    editor.Add(make_row(20, 100));
    editor.Add(make_row(30, 200));
    ASSERT_EQ(join_objects(&editor, &editor.objects, 0, nullptr), 1);
    EXPECT_EQ(messages.count(), 0u);
    ASSERT_EQ(editor.picked_count, 1);
    Object* joined = editor.FirstPicked();
    EXPECT_EQ(node_object(editor.objects.head), joined);
    EXPECT_EQ(editor.objects.head->next->next, nullptr); // the three are gone
    ASSERT_EQ(joined->point_count, 60);
    // Point 9 is the first row's last (x = 9) and point 10 the second row's first (x = 100).
    EXPECT_EQ(joined->points[9].x, 9);
    EXPECT_EQ(joined->points[10].x, 100);
    EXPECT_EQ(joined->points[30].x, 200);
    ASSERT_EQ(joined->edge_count, 9 + 19 + 29);
    // Edge 3-4 of the second object becomes 13-14.
    EXPECT_EQ(joined->edges[9 + 3].p[0], 13);
    EXPECT_EQ(joined->edges[9 + 3].p[1], 14);
    // Name, frame origin and colour come from the first picked object.
    EXPECT_STREQ(joined->name, "FIRST");
    EXPECT_EQ(joined->frame.origin.y, 6);
    EXPECT_EQ(joined->color[1], 12);
    EXPECT_TRUE(joined->flags & OBJ_PICKED);
    EXPECT_EQ(joined->point_marks[0] & 0x0f, 0x0f); // shown in every view
    EXPECT_TRUE(references_valid(joined));
}

TEST(JoinObjects, CountChecksAndMergeWithinTheLimit)
{
    // 16384 + 16384 points: one too many for Join; Merge folds the shared
    // first point and fits exactly.
    for (int merge = 0; merge <= 1; merge++) {
        JoinEditor editor;
        MessageRecorder messages;
        Object* a = editor.Add(make_row(16384, 0));
        // b starts at x = 16383, so its first point lies on a's last point.
        Object* b = editor.Add(make_row(16384, 16383, 0));
        ASSERT_EQ(b->points[0].x, a->points[16383].x);
        int result = join_objects(&editor, &editor.objects, merge, nullptr);
        // Without merge 32768 points are refused before the undo question: asked stays 0 and both
        // objects stay picked.
        if (!merge) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(messages.last_text(), "Too many points");
            EXPECT_EQ(editor.picked_count, 2);
            EXPECT_TRUE(a->flags & OBJ_PICKED);
            EXPECT_EQ(editor.asked, 0);
            continue;
        }
        ASSERT_EQ(result, 1) << messages.last_text();
        Object* joined = editor.FirstPicked();
        // The one shared point folds, leaving 32767 points, and 16383 + 16383 = 32766 edges.
        EXPECT_EQ(joined->point_count, 32767);
        EXPECT_EQ(joined->edge_count, 32766);
        EXPECT_TRUE(references_valid(joined));
    }
}

TEST(JoinObjects, MergeFoldsASharedBorder)
{
    JoinEditor editor;
    editor.Add(make_square(0));
    editor.Add(make_square(1)); // shares the edge x = 1
    ASSERT_EQ(join_objects(&editor, &editor.objects, 1, nullptr), 1);
    Object* joined = editor.FirstPicked();
    // The squares share points (1, 0) and (1, 1) and the edge between them: 8 - 2 = 6 points, 10 -
    // 1 = 9 edges, 4 faces.
    EXPECT_EQ(joined->point_count, 6);
    EXPECT_EQ(joined->edge_count, 9);
    EXPECT_EQ(joined->face_count, 4);
    EXPECT_TRUE(references_valid(joined));
    EXPECT_TRUE(no_duplicates(joined));
}

TEST(JoinObjects, SubgroupsFollowTheirFaces)
{
    JoinEditor editor;
    ObjectPtr first = make_square(0);
    ObjectPtr second = make_square(0); // the same square: its faces fold onto the first's
    Subgroup* sg = new_subgroup("TOP");
    // BOTH in the first object has three entries: faces 1, 0 and the out-of-range 9.
    Subgroup* both = copy_subgroup("BOTH", 3, sg);
    both->faces[0] = 1;
    both->faces[1] = 0;
    both->faces[2] = 9; // past the faces: a damaged file
    list_add_tail(&first->subgroups, &both->node);
    // BOTH in the second object lists face 0 twice.
    Subgroup* again = copy_subgroup("BOTH", 2, sg);
    again->faces[0] = 0;
    again->faces[1] = 0;
    list_add_tail(&second->subgroups, &again->node);
    free_subgroup(sg);
    editor.Add(std::move(first));
    editor.Add(std::move(second));
    ASSERT_EQ(join_objects(&editor, &editor.objects, 1, nullptr), 1);
    Object* joined = editor.FirstPicked();
    ASSERT_EQ(joined->face_count, 2);
    std::vector<Subgroup*> groups;
    for (Node* n = joined->subgroups.head; n->next; n = n->next)
        groups.push_back(reinterpret_cast<Subgroup*>(n));
    // The first BOTH keeps faces 1 and 0 and drops 9; the second is renamed and holds face 0 only
    // once.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_STREQ(groups[0]->name, "BOTH");
    ASSERT_EQ(groups[0]->face_count, 2);
    EXPECT_EQ(groups[0]->faces[0], 1);
    EXPECT_EQ(groups[0]->faces[1], 0);
    EXPECT_STRNE(groups[1]->name, "BOTH"); // made unique
    ASSERT_EQ(groups[1]->face_count, 1);   // face 0 once
    EXPECT_EQ(groups[1]->faces[0], 0);
    // No joined face keeps the 0x10 mark bit.
    for (int f = 0; f < joined->face_count; f++)
        EXPECT_EQ(joined->face_marks[f] & 0x10, 0);
}

TEST(JoinObjects, PathsKeepTheirKnotLinks)
{
    JoinEditor editor;
    for (int o = 0; o < 2; o++) {
        ObjectPtr path(new_object());
        path->type = SHAPE_PLAIN | TYPE_PATH;
        path->knots = static_cast<Knot*>(mem_alloc(3 * sizeof(Knot), MEMF_CLEAR));
        path->knot_count = 3;
        for (int k = 0; k < 3; k++) {
            // Knot k links to k - 1 and k + 1; flag 0x02 marks a real previous link and 0x04 a
            // real next link, so knot 0's prev and knot 2's next are not links.
            path->knots[k].prev = uint16_t(k - 1);
            path->knots[k].next = uint16_t(k + 1);
            path->knots[k].flags = uint16_t((k > 0 ? 0x02 : 0) | (k < 2 ? 0x04 : 0));
        }
        editor.Add(std::move(path));
    }
    ASSERT_EQ(join_objects(&editor, &editor.objects, 0, nullptr), 1);
    Object* joined = editor.FirstPicked();
    ASSERT_EQ(joined->knot_count, 6);
    EXPECT_TRUE(joined->type & TYPE_PATH);
    // The second path's links move up by three knots; its unflagged prev of uint16_t(-1) is not
    // moved.
    EXPECT_EQ(joined->knots[3].next, 4);
    EXPECT_EQ(joined->knots[4].prev, 3);
    EXPECT_EQ(joined->knots[5].prev, 4);
    EXPECT_EQ(joined->knots[3].prev, uint16_t(-1)); // not a link: left alone
    // Each flagged next link must stay within the six joined knots.
    for (int k = 0; k < 6; k++) {
        if (joined->knots[k].flags & 0x04) {
            EXPECT_LT(joined->knots[k].next, 6);
        }
    }
}

TEST(JoinObjects, ChildrenMoveUnderTheNewObjectWhichTakesTheFirstPlace)
{
    JoinEditor editor;
    // before and parent are unpicked top-level objects; a is picked under parent with an unpicked
    // sibling after it; b is picked at top level with an unpicked child; picked_child is picked
    // under a and has its own unpicked child.
    Object* before = editor.Add(make_row(2, 0), nullptr, false);
    Object* parent = editor.Add(make_row(2, 0), nullptr, false);
    Object* a = editor.Add(make_row(3, 0), parent);
    editor.Add(make_row(2, 5), parent, false); // an unpicked sibling after a
    Object* b = editor.Add(make_row(4, 0));
    Object* child_of_b = editor.Add(make_row(2, 9), b, false);
    Object* picked_child = editor.Add(make_row(2, 7), a); // picked, with a picked ancestor
    Object* grandchild = editor.Add(make_row(2, 8), picked_child, false);
    // Pick order is a, b, picked_child, so 3 + 4 + 2 points; the joined object takes a's place
    // under parent while before stays first at the top.
    ASSERT_EQ(join_objects(&editor, &editor.objects, 0, nullptr), 1);
    Object* joined = editor.FirstPicked();
    EXPECT_EQ(editor.picked_count, 1);
    EXPECT_EQ(joined->parent, parent);
    EXPECT_EQ(node_object(parent->children.head), joined); // where a was
    EXPECT_EQ(node_object(editor.objects.head), before);
    EXPECT_EQ(joined->point_count, 3 + 4 + 2);
    EXPECT_EQ(child_of_b->parent, joined);
    EXPECT_EQ(grandchild->parent, joined);
    int children = 0;
    for (Node* n = joined->children.head; n->next; n = n->next)
        children++;
    // The two children are child_of_b and grandchild; the unpicked sibling stays under parent.
    EXPECT_EQ(children, 2);
    EXPECT_FALSE(child_of_b->flags & OBJ_PICKED);
}

TEST(JoinObjects, RefusalsLeaveThePicksAsTheyWere)
{
    {
        // One object without merge: nothing happens, nothing is said.
        JoinEditor editor;
        MessageRecorder messages;
        editor.Add(make_row(3, 0));
        // A single object with merge off returns 0 and posts nothing.
        EXPECT_EQ(join_objects(&editor, &editor.objects, 0, nullptr), 0);
        EXPECT_EQ(messages.count(), 0u);
    }
    {
        // A declined undo question ends without a message.
        JoinEditor editor;
        MessageRecorder messages;
        Object* a = editor.Add(make_row(3, 0));
        editor.Add(make_row(3, 5));
        // With merge on and the undo declined, join returns 0 silently and a keeps its 3 points.
        editor.undoAnswer = 0;
        EXPECT_EQ(join_objects(&editor, &editor.objects, 1, nullptr), 0);
        EXPECT_EQ(messages.count(), 0u);
        EXPECT_EQ(editor.picked_count, 2);
        EXPECT_EQ(a->point_count, 3);
    }
    {
        // Merge checks the knots too.
        JoinEditor editor;
        MessageRecorder messages;
        for (int o = 0; o < 2; o++) {
            ObjectPtr path(new_object());
            // Two paths of 20000 knots, 40000 in all, are refused even with merge, and both stay
            // picked.
            path->knots = static_cast<Knot*>(mem_alloc(20000 * sizeof(Knot), MEMF_CLEAR));
            path->knot_count = 20000;
            editor.Add(std::move(path));
        }
        EXPECT_EQ(join_objects(&editor, &editor.objects, 1, nullptr), 0);
        EXPECT_EQ(messages.last_text(), "Too many knots");
        EXPECT_EQ(editor.picked_count, 2);
    }
}

TEST(JoinObjects, FailedAllocationsChangeNothing)
{
    // Fails the n-th allocation for n = 1, 2, ... until a join ends with the failure still
    // pending. Each failed run must post the memory message, keep a first in the list and among
    // the two picks, and leave b its two faces.
    for (int n = 1;; n++) {
        JoinEditor editor;
        MessageRecorder messages;
        Object* a = editor.Add(make_square(0));
        Subgroup* sg = new_subgroup("S");
        list_add_tail(&a->subgroups, &sg->node);
        Object* b = editor.Add(make_square(1));
        mem_fail_nth(n);
        int result = join_objects(&editor, &editor.objects, 1, nullptr);
        // failed means the planned allocation failure was reached during the join.
        const bool failed = !mem_fail_pending();
        mem_fail_nth(0);
        if (!failed) {
            EXPECT_EQ(result, 1);
            break;
        }
        EXPECT_EQ(result, 0) << n;
        EXPECT_EQ(messages.last_text(), "Not enough memory") << n;
        EXPECT_EQ(editor.picked_count, 2);
        EXPECT_EQ(editor.FirstPicked(), a);
        EXPECT_EQ(b->face_count, 2);
        EXPECT_EQ(node_object(editor.objects.head), a);
    }
}

TEST(JoinObjects, DamagedReferencesDropInsteadOfReachingTheNextObject)
{
    JoinEditor editor;
    // The first object's edge names point 5, which it does not have; in the
    // concatenation that would be a point of the second object.
    editor.Add(make_mesh({{0, 0, 0}, {1, 0, 0}}, {{0, 1}, {0, 5}}, {}));
    // The second object has one edge, but its face names edge 0 twice and edge 7.
    editor.Add(make_mesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}, {3, 3, 3}},
                         {{0, 1}}, {{0, 0, 7}}));
    ASSERT_EQ(join_objects(&editor, &editor.objects, 0, nullptr), 1);
    Object* joined = editor.FirstPicked();
    // Points are 2 + 6 = 8; of the three edges the one naming point 5 is dropped, and the face
    // naming edge 7 is dropped too.
    EXPECT_EQ(joined->point_count, 8);
    EXPECT_EQ(joined->edge_count, 2);
    EXPECT_EQ(joined->face_count, 0);
    // Every kept edge names a point of the joined object.
    for (int e = 0; e < joined->edge_count; e++) {
        EXPECT_LT(joined->edges[e].p[0], joined->point_count);
        EXPECT_LT(joined->edges[e].p[1], joined->point_count);
    }
}

} // namespace
