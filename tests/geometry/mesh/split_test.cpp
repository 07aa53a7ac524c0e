/*
 * Runs split_object, taut_points and latticize_object on small grid and triangle meshes held by a
 * TestEditor. After each run it checks element counts, renumbered subgroups, copied attributes and
 * the editor's pick state. Each test builds its object through t.current, so the current object,
 * pick mode and picked list are set before the operation runs. Failure paths come from three
 * sources: a declined undo prompt (undo_answer), a cancelled scripted prompt, or one allocation
 * made to fail through mem_fail_nth. In each case the test then checks that the source object is
 * left as it was.
 */
#include "geometry/mesh/latticize.h"
#include "geometry/mesh/split.h"
#include "geometry/mesh/taut.h"

#include "core/kernel/memory.h"
#include "core/model/object_attachments.h"
#include "core/model/object_names.h"
#include "core/model/pick_modes.h"
#include "geometry/mesh/edge_line.h"
#include "tests/support/message_recorder.h"
#include "tests/support/prompt_script.h"
#include "topo_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace topo_test;

// Walks the editor's object list up to the node whose next is null, so the result keeps list
// order. The split tests index it that way: the detached child first, then the two parts.
std::vector<Object*> top_objects(TestEditor& t)
{
    std::vector<Object*> objects;
    for (Node* n = t.objects.head; n->next; n = n->next)
        objects.push_back(node_object(n));
    return objects;
}

// A 2 × 2 grid named GRID with a brush, a subgroup of its first and last
// faces and a child.
Object* add_grid(TestEditor& t, int mode)
{
    // make_grid(2) gives 9 points, 16 edges and 8 faces. Face 0 lies in the lower left cell and
    // face 7 in the upper right one, so ENDS spans both rows.
    Object* o = t.current(make_grid(2), mode);
    std::strcpy(o->name, "GRID");
    // Fog, flags and the first edge mark get values unlike a fresh object's, so the tests can see
    // that each part carries them over.
    o->fog_length = 7;
    o->flags |= 0x0240;
    o->edge_marks[0] = 0x8f;
    MapEntry* brush = new_map(1);
    list_add_tail(&o->maps, &brush->node);
    add_subgroup(o, "ENDS", {0, 7});
    Object* child = new_object();
    std::strcpy(child->name, "CHILD");
    child->parent = o;
    list_add_tail(&o->children, &child->node);
    return o;
}

TEST(Split, PickPointsDropsWhatCrossesTheBorder)
{
    TestEditor t;
    add_grid(t, PICK_POINTS);
    // The upper row (y = 2) and the middle row: points 3..8.
    t.ed.picks.points = {3, 4, 5, 6, 7, 8};
    // Picks 3..8 leave the 3 vertical edges and 2 diagonals between rows 0 and 1 with one end on
    // each side. Neither part keeps them, so 16 edges become 9 + 2, and every lower face, which
    // uses such an edge, is dropped.
    ASSERT_EQ(split_object(&t.ed), 1);
    std::vector<Object*> objects = top_objects(t);
    ASSERT_EQ(objects.size(), 3u);
    Object* child = objects[0];
    Object* one = objects[1];
    Object* two = objects[2];
    EXPECT_STREQ(child->name, "CHILD");
    // The child ends up at the top level with no parent rather than inside either part.
    EXPECT_EQ(child->parent, nullptr);
    // Part one: six points, the upper cells' 9 edges and 4 faces; part two:
    // the lower row alone, 3 points and 2 edges.
    EXPECT_EQ(one->point_count, 6);
    EXPECT_EQ(one->edge_count, 9);
    EXPECT_EQ(one->face_count, 4);
    EXPECT_EQ(two->point_count, 3);
    EXPECT_EQ(two->edge_count, 2);
    EXPECT_EQ(two->face_count, 0);
    for (Object* part : {one, two}) {
        EXPECT_EQ(mesh_problem(part), "");
        EXPECT_EQ(part->fog_length, 7.0f);
        EXPECT_EQ(part->flags & 0x0240, 0x0240);
        EXPECT_FALSE(list_is_empty(&part->maps));
        for (int i = 0; i < part->point_count; i++)
            EXPECT_EQ(part->point_marks[i], 0x0f);
        for (int i = 0; i < part->face_count; i++)
            EXPECT_EQ(part->face_marks[i], 0x0f);
    }
    EXPECT_STRNE(one->name, two->name);
    EXPECT_EQ(std::string(one->name).substr(0, 4), "GRID");
    // Part two's edge 0 is the grid's edge 0, the first lower horizontal edge, so its 0x8f mark
    // shows that marks travel with the edge.
    EXPECT_EQ(two->edge_marks[0], 0x8f);
    // Face 7 (the last upper face) is face 3 of part one.
    EXPECT_EQ(subgroup_faces(one, "ENDS"), std::vector<int>{3});
    // Face 0 crossed the border and part two has no faces, so it gets no ENDS subgroup at all.
    EXPECT_EQ(find_subgroup("ENDS", &two->subgroups), nullptr);
    // After a split nothing is current or picked: the editor is in object mode with an empty pick
    // list.
    EXPECT_EQ(t.ed.pick_mode, PICK_OBJECT);
    EXPECT_EQ(t.ed.object, nullptr);
    EXPECT_EQ(t.picked_count, 0);
}

TEST(Split, PickFacesCopiesTheBorderIntoBothParts)
{
    TestEditor t;
    add_grid(t, PICK_FACES);
    t.ed.picks.faces = {0, 1}; // the lower left cell
    ASSERT_EQ(split_object(&t.ed), 1);
    std::vector<Object*> objects = top_objects(t);
    ASSERT_EQ(objects.size(), 3u);
    Object* one = objects[1];
    Object* two = objects[2];
    EXPECT_EQ(one->point_count, 4);
    EXPECT_EQ(one->edge_count, 5);
    EXPECT_EQ(one->face_count, 2);
    EXPECT_EQ(two->point_count, 8);
    EXPECT_EQ(two->face_count, 6);
    // The picked cell uses edges 0, 2, 6, 8 and 12. Edges 2 (its top) and 8 (its right side) also
    // bound unpicked faces 3 and 4, so part two has its own copies: 5 + 13 = 18.
    EXPECT_EQ(one->edge_count + two->edge_count, 16 + 2); // two border edges twice
    EXPECT_EQ(mesh_problem(one), "");
    EXPECT_EQ(mesh_problem(two), "");
    EXPECT_EQ(subgroup_faces(one, "ENDS"), std::vector<int>{0});
    // Face numbers are rebuilt per part. Face 0 stays 0 in part one, and face 7 becomes 7 - 2 = 5
    // in part two because the two picked faces before it are gone.
    EXPECT_EQ(subgroup_faces(two, "ENDS"), std::vector<int>{5});
}

TEST(Split, PickEdgesCopiesThePickedEdgesOut)
{
    TestEditor t;
    add_grid(t, PICK_EDGES);
    // Edges 0 and 1 run from point 0 through 1 to 2, giving a 3-point, 2-edge part. Part two still
    // has all 8 faces, so picked edges are copied rather than cut out.
    t.ed.picks.edges = {0, 1};
    ASSERT_EQ(split_object(&t.ed), 1);
    std::vector<Object*> objects = top_objects(t);
    Object* one = objects[1];
    Object* two = objects[2];
    EXPECT_EQ(one->point_count, 3);
    EXPECT_EQ(one->edge_count, 2);
    EXPECT_EQ(one->face_count, 0);
    EXPECT_EQ(two->face_count, 8);
    EXPECT_EQ(mesh_problem(two), "");
}

TEST(Split, FailuresAndADeclinedUndoLeaveTheSourceAsItWas)
{
    {
        TestEditor t;
        Object* o = add_grid(t, PICK_POINTS);
        t.ed.picks.points = {0};
        t.undo_answer = 0;
        // With the undo prompt declined, split_object returns 0 and leaves both the list and the
        // current object alone.
        EXPECT_EQ(split_object(&t.ed), 0);
        EXPECT_EQ(top_objects(t), std::vector<Object*>{o});
        EXPECT_EQ(t.ed.object, o);
    }
    // Fails allocation n for n = 1, 2, ... in turn. When the armed failure is still pending after
    // the call, split_object made fewer than n allocations, so that run was clean and must
    // succeed. ASSERT_LT caps the search at 200.
    for (int n = 1;; n++) {
        MessageRecorder messages;
        TestEditor t;
        Object* o = add_grid(t, PICK_POINTS);
        t.ed.picks.points = {0, 1, 2};
        mem_fail_nth(n);
        const int result = split_object(&t.ed);
        const bool pending = mem_fail_pending();
        // Disarmed before the checks, so the failure can only have struck inside split_object.
        mem_fail_nth(0);
        if (pending) {
            EXPECT_EQ(result, 1);
            break;
        }
        // A refused split must say so and give back the untouched 9-point grid. Runs that still
        // return 1 after a failed allocation are not checked here.
        if (!result) {
            EXPECT_EQ(messages.last_text(), "Not enough memory");
            EXPECT_EQ(top_objects(t), std::vector<Object*>{o});
            EXPECT_EQ(o->point_count, 9);
        }
        ASSERT_LT(n, 200);
    }
}

TEST(Split, ASubgroupThatCannotBeCopiedIsLostAndTheSplitGoesOn)
{
    // Counts the runs whose failed allocation hit a subgroup copy. Such a run must give one
    // message and return 1 with both parts complete.
    int lost = 0;
    for (int n = 1;; n++) {
        MessageRecorder messages;
        TestEditor t;
        add_grid(t, PICK_FACES);
        t.ed.picks.faces = {0, 1};
        mem_fail_nth(n);
        const int result = split_object(&t.ed);
        const bool pending = mem_fail_pending();
        mem_fail_nth(0);
        if (pending)
            break;
        if (messages.count() > 0 &&
            messages.last_text() == "Some face subgroups lost - not enough RAM") {
            ++lost;
            EXPECT_EQ(messages.count(), 1u) << n;
            EXPECT_EQ(result, 1) << n;
            const std::vector<Object*> objects = top_objects(t);
            ASSERT_EQ(objects.size(), 3u) << n;
            EXPECT_EQ(objects[1]->face_count, 2) << n;
            EXPECT_EQ(objects[2]->face_count, 6) << n;
            const bool both = find_subgroup("ENDS", &objects[1]->subgroups) &&
                              find_subgroup("ENDS", &objects[2]->subgroups);
            // At least one part lost ENDS; the other may keep it, since its own copy could have
            // succeeded.
            EXPECT_FALSE(both) << n;
        }
        ASSERT_LT(n, 200);
    }
    // Guards the test itself: without such a run, the checks above never ran.
    EXPECT_GT(lost, 0) << "a failed subgroup copy was never met";
}

TEST(Taut, InteriorPointsLandOnTheLineThroughFirstAndLast)
{
    TestEditor t;
    Object* o = t.current(
        make_mesh({{0, 0, 0}, {1, 5, 0}, {14, -3, 2}, {10, 0, 0}, {3, 3, 3}}, {}, {}), PICK_POINTS);
    // First pick 0 and last pick 3 span the x axis from (0,0,0) to (10,0,0). Point 1 (1,5,0) drops
    // to (1,0,0), and point 2 (14,-3,2) to (14,0,0), past the end rather than clamped.
    t.ed.picks.points = {0, 1, 2, 3};
    ASSERT_EQ(taut_points(&t.ed), 1);
    EXPECT_FLOAT_EQ(o->points[1].x, 1);
    EXPECT_FLOAT_EQ(o->points[1].y, 0);
    EXPECT_FLOAT_EQ(o->points[2].x, 14); // beyond B stays beyond B
    EXPECT_FLOAT_EQ(o->points[2].z, 0);
    EXPECT_FLOAT_EQ(o->points[3].x, 10);
    EXPECT_FLOAT_EQ(o->points[4].x, 3); // not picked
}

TEST(Taut, FirstAndLastInOnePlaceMoveNothing)
{
    MessageRecorder messages;
    TestEditor t;
    Object* o = t.current(make_mesh({{1, 1, 1}, {4, 5, 6}, {1, 1, 1}}, {}, {}), PICK_POINTS);
    t.ed.picks.points = {0, 1, 2};
    // Points 0 and 2 both lie at (1,1,1), so there is no line: nothing moves and the undo prompt
    // is never asked.
    EXPECT_EQ(taut_points(&t.ed), 0);
    EXPECT_EQ(messages.last_text(), "First and last point must be distinct");
    EXPECT_EQ(o->points[1].x, 4.0f);
    EXPECT_EQ(t.undo_asked, 0);
    t.ed.picks.points.clear();
    // With no picks it also returns 0, but silently, as the message count stays at one.
    EXPECT_EQ(taut_points(&t.ed), 0);
    EXPECT_EQ(messages.count(), 1u);
}

TEST(Latticize, OneFaceMakesARingOfSixAroundAHalfSizeHole)
{
    PromptScript prompts;
    prompts.answer("0.5");
    TestEditor t;
    Object* o = t.current(
        make_mesh({{0, 0, 0}, {6, 0, 0}, {0, 6, 0}}, {{1, 2}, {2, 0}, {0, 1}}, {{0, 1, 2}}),
        PICK_OBJECT);
    EdgeLine line;
    const uint16_t first = 0;
    set_edge_line(&line, o, &first, 1);
    // The edge line holds edge 0 (B-C); the operation leaves it empty, as line.count shows.
    t.ed.edge_line = &line;
    ASSERT_EQ(latticize_object(&t.ed), 1);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].prompt, "Size Fraction");
    // The face becomes a ring. There are 3 outer and 3 inner points, and 3 outer, 3 inner and 6
    // connecting edges. Each side's band is two triangles, giving 6 faces around the hole.
    EXPECT_EQ(o->point_count, 6);
    EXPECT_EQ(o->edge_count, 12);
    EXPECT_EQ(o->face_count, 6);
    EXPECT_EQ(mesh_problem(o), "");
    EXPECT_EQ(line.count, 0);
    // e0 = 1-2 = B-C, e1 = 2-0 = C-A: A = 0, B = 1, C = 2. The inner
    // triangle is the face halved about its centre (2, 2).
    EXPECT_FLOAT_EQ(o->points[3].x, 1);
    EXPECT_FLOAT_EQ(o->points[3].y, 1);
    EXPECT_FLOAT_EQ(o->points[4].x, 4);
    EXPECT_FLOAT_EQ(o->points[4].y, 1);
    EXPECT_FLOAT_EQ(o->points[5].x, 1);
    EXPECT_FLOAT_EQ(o->points[5].y, 4);
    // The first sub-face is (e0, C-I_C, B-I_C); none uses the inner edges
    // alone.
    EXPECT_EQ(face_corners(o, 0), (std::vector<int>{1, 2, 5}));
    for (int f = 0; f < 6; f++) {
        EXPECT_NE(face_corners(o, f), (std::vector<int>{3, 4, 5}));
        EXPECT_EQ(o->face_marks[f], 0x0f);
    }
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(o->point_marks[i], 0x0f);
}

TEST(Latticize, PickFacesReplacesOnlyThePickedFacesAndPicksTheirRings)
{
    PromptScript prompts;
    prompts.answer("0.25");
    TestEditor t;
    Object* o = t.current(make_grid(1), PICK_FACES);
    add_subgroup(o, "S", {1, 0});
    t.ed.picks.faces = {1};
    ASSERT_EQ(latticize_object(&t.ed), 1);
    // make_grid(1) has 4 points, 5 edges and 2 faces. Latticizing face 1 adds 3 inner points and 9
    // edges, and turns it into 6 faces, while face 0 keeps its number.
    EXPECT_EQ(o->point_count, 4 + 3);
    EXPECT_EQ(o->edge_count, 5 + 9);
    EXPECT_EQ(o->face_count, 1 + 6);
    EXPECT_EQ(mesh_problem(o), "");
    // S listed face 1 first, and that entry expands in place into the six ring faces.
    EXPECT_EQ(subgroup_faces(o, "S"), (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    // The picks move to the ring: its 6 faces, its 6 points and its 12 edges.
    EXPECT_EQ(t.ed.picks.faces, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(t.ed.picks.points.size(), 6u);
    EXPECT_EQ(t.ed.picks.edges.size(), 12u);
}

TEST(Latticize, CancelTooManyFacesAndDeclinedUndoChangeNothing)
{
    {
        PromptScript prompts;
        // A cancelled Size Fraction prompt returns 0 with the grid's 2 faces intact.
        prompts.cancel();
        TestEditor t;
        Object* o = t.current(make_grid(1), PICK_OBJECT);
        EXPECT_EQ(latticize_object(&t.ed), 0);
        EXPECT_EQ(o->face_count, 2);
    }
    {
        PromptScript prompts;
        prompts.answer("0.5");
        TestEditor t;
        Object* o = t.current(make_grid(1), PICK_OBJECT);
        // The prompt is answered but undo is declined, and the result is again 0 and no change.
        t.undo_answer = 0;
        EXPECT_EQ(latticize_object(&t.ed), 0);
        EXPECT_EQ(o->face_count, 2);
    }
    {
        MessageRecorder messages;
        PromptScript prompts;
        TestEditor t;
        // 40·40·2 = 3200 faces. The count is refused before any prompt, since prompts.asked stays
        // empty.
        Object* o = t.current(make_grid(40), PICK_OBJECT); // 3200 faces · 9 edges
        EXPECT_EQ(latticize_object(&t.ed), 0);
        EXPECT_EQ(messages.last_text(), "Too may faces");
        EXPECT_TRUE(prompts.asked().empty());
        EXPECT_EQ(o->face_count, 3200);
    }
}

} // namespace

namespace {

TEST(Latticize, NewElementsTakeTheObjectsViews)
{
    // An object shown in two views gives its elements those two; one with
    // no view bits at all (hidden) gives them all four.
    for (uint16_t views : {uint16_t(0x03), uint16_t(0)}) {
        PromptScript prompts;
        prompts.answer("0.5");
        TestEditor t;
        Object* o = t.current(make_grid(1), PICK_OBJECT);
        // Replaces only the low four flag bits with the view set under test.
        o->flags = uint16_t((o->flags & ~0x0f) | views);
        ASSERT_EQ(latticize_object(&t.ed), 1);
        // Views 0x03 give marks 0x03; views 0 give 0x0f, all four.
        const uint8_t expected = views ? uint8_t(views) : uint8_t(0x0f);
        for (int i = 0; i < o->point_count; i++)
            EXPECT_EQ(o->point_marks[i], expected);
        for (int i = 0; i < o->face_count; i++)
            EXPECT_EQ(o->face_marks[i], expected);
    }
}

} // namespace
