// Pick/Sort and Pick Subgroup: renumbering keeps states and subgroups on the
// same geometry.
#include "core/model/actor.h"
#include "core/model/state.h"
#include "core/model/state_restore.h"
#include "core/model/state_store.h"
#include "editors/common/pick_ops.h"
#include "tests/editors/common/pick_test_support.h"
#include "tests/support/message_recorder.h"
#include "tests/support/prompt_script.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using Corners = std::vector<std::array<float, 3>>;

// The world positions of a face's corners, edge by edge.
Corners corners(const Object* o, int face)
{
    // Each face's edges are walked in stored order, and then each edge's two points, so every
    // corner shows up twice. For face 0 of the square (edges 0, 1, 4) the points come out as 0,1,
    // 1,2, 0,2. Two lists are equal only when both the positions and the edge-by-edge order match.
    Corners out;
    for (uint16_t e : o->faces[face].e)
        for (uint16_t p : o->edges[e].p)
            out.push_back({o->points[p].x, o->points[p].y, o->points[p].z});
    return out;
}

// A square with point 3 at (0,0,12), red bytes 100 and 101 on faces 0 and 1, and subgroup SG
// holding face 1. Shape and colours are stored as state "S" before any sort runs, and the picks
// start empty.
struct SortFixture : ::testing::Test {
    FakePickEditor ed;
    Object* sq = nullptr;
    Subgroup* sg = nullptr;

    void SetUp() override
    {
        sq = add_square(&ed.objects, "SQ");
        sq->points[3] = {0, 0, 12}; // no two faces alike
        for (int f = 0; f < 2; ++f) {
            // Each face has three colour bytes, and only the first one is set. After a sort,
            // face_colors[0] and face_colors[3] show which old face now sits at each index.
            sq->face_colors[3 * f] = static_cast<uint8_t>(100 + f);
            sq->face_colors[3 * f + 1] = sq->face_colors[3 * f + 2] = 0;
        }
        // The cache is refreshed after point 3 moves, so the cache check after the point sort
        // compares against z = 12.
        update_object_cache(sq, nullptr);
        sg = new_subgroup("SG");
        // The subgroup lists only face 1, so the face sort can check that it is renumbered to 0.
        sg->faces = static_cast<uint16_t*>(mem_alloc(sizeof(uint16_t), MEMF_CLEAR));
        sg->face_count = 1;
        sg->faces[0] = 1;
        list_add_tail(&sq->subgroups, &sg->node);
        // The state is stored under the old numbering. A later restore can land on the right
        // elements only if PickSort renumbered the stored data too.
        ASSERT_TRUE(state_store(sq, sq, "S", STATE_SHAPE | STATE_FACE_COLORS | STATE_NEW, false));
        ed.current_object = sq;
        ASSERT_TRUE(ClearPicks(&ed));
    }

    // Moves every point and recolours every face, then goes back to the
    // stored state.
    void spoil_and_restore()
    {
        // Every point and colour is overwritten, so anything the restore does not put back shows
        // up. If the stored state kept its old numbering, the restored positions and colours would
        // fill the wrong indices.
        for (int p = 0; p < sq->point_count; ++p)
            sq->points[p].x += 7;
        for (int i = 0; i < 3 * sq->face_count; ++i)
            sq->face_colors[i] = 1;
        ASSERT_TRUE(state_restore(sq, "S", STATE_SHAPE | STATE_FACE_COLORS, 1.0, false));
    }
};

// Points 3 and 1 are picked in that order, so the sort moves old 3 to 0 and old 1 to 1. The
// unpicked points keep their order behind them: old 0 becomes 2 and old 2 becomes 3. That is why
// point 2 is expected to be unpicked.
TEST_F(SortFixture, PointSortKeepsTheStoredShapeOnTheSameGeometry)
{
    const Corners face0 = corners(sq, 0), face1 = corners(sq, 1);
    const Vector p3 = sq->points[3], p1 = sq->points[1];
    ed.pick_mode = PICK_POINTS;
    pick_point(&ed, 3);
    pick_point(&ed, 1);
    ed.picks.highlight_point = 3;
    ASSERT_EQ(PickSort(&ed), 1);

    EXPECT_EQ(picked(ed.picks.points), (std::vector<int>{0, 1}));
    EXPECT_EQ(ed.picks.highlight_point, 0);
    EXPECT_FLOAT_EQ(sq->points[0].z, p3.z);
    EXPECT_FLOAT_EQ(sq->points[1].x, p1.x);
    EXPECT_EQ(sq->point_marks[0] & ELEMENT_PICKED, ELEMENT_PICKED);
    EXPECT_EQ(sq->point_marks[2] & ELEMENT_PICKED, 0);
    // Edges must now name the new point numbers. If they did not, the same edges would reach
    // different positions.
    EXPECT_EQ(corners(sq, 0), face0);
    EXPECT_EQ(corners(sq, 1), face1);
    EXPECT_FLOAT_EQ(sq->cache->points[0].world.z, p3.z);

    spoil_and_restore();
    EXPECT_EQ(corners(sq, 0), face0);
    EXPECT_EQ(corners(sq, 1), face1);
}

// Picking face 1 alone moves it to index 0 and old face 0 to index 1. Its colour 101 and the
// subgroup's entry should follow it there.
TEST_F(SortFixture, FaceSortMovesColoursStatesAndSubgroupsAlong)
{
    const Corners face1 = corners(sq, 1);
    ed.pick_mode = PICK_FACES;
    pick_face(&ed, 1);
    ASSERT_EQ(PickSort(&ed), 1);

    EXPECT_EQ(picked(ed.picks.faces), std::vector<int>{0});
    EXPECT_EQ(corners(sq, 0), face1);
    EXPECT_EQ(sq->face_colors[0], 101);
    EXPECT_EQ(sg->faces[0], 0);
    EXPECT_EQ(corners(sq, sg->faces[0]), face1);

    spoil_and_restore();
    EXPECT_EQ(sq->face_colors[0], 101) << "the stored colour follows its face";
    EXPECT_EQ(sq->face_colors[3], 100);
    EXPECT_EQ(corners(sq, sg->faces[0]), face1);
}

// Edges 4 then 2 become edges 0 and 1, so edge 0 is old edge 4, which joins points 0 and 2. The
// faces' edge lists are renumbered to match.
TEST_F(SortFixture, EdgeSortRenumbersTheFaces)
{
    const Corners face0 = corners(sq, 0), face1 = corners(sq, 1);
    ed.pick_mode = PICK_EDGES;
    pick_edge(&ed, 4);
    pick_edge(&ed, 2);
    ASSERT_EQ(PickSort(&ed), 1);
    EXPECT_EQ(picked(ed.picks.edges), (std::vector<int>{0, 1}));
    EXPECT_EQ(sq->edges[0].p[0], 0);
    EXPECT_EQ(sq->edges[0].p[1], 2);
    // Corner order within a face follows its edges, so compare as sets.
    auto sorted = [](Corners c) {
        std::sort(c.begin(), c.end());
        return c;
    };
    EXPECT_EQ(sorted(corners(sq, 0)), sorted(face0));
    EXPECT_EQ(sorted(corners(sq, 1)), sorted(face1));
}

// Three knots at x = 0, 1 and 2 are linked in a chain 0→1→2, with NO_KNOT at both ends.
TEST(PickSortKnots, KnotLinksFollowTheNewNumbers)
{
    FakePickEditor ed;
    Object* path = add_test_object(&ed.objects, "PATH", {0, 0, 0});
    path->knots = static_cast<Knot*>(mem_alloc(3 * sizeof(Knot), MEMF_CLEAR));
    path->knot_count = 3;
    for (int i = 0; i < 3; ++i) {
        path->knots[i].frame.origin = {float(i), 0, 0};
        path->knots[i].flags = (i > 0 ? 0x0002 : 0) | (i < 2 ? 0x0004 : 0);
        path->knots[i].prev = static_cast<uint16_t>(i > 0 ? i - 1 : NO_KNOT);
        path->knots[i].next = static_cast<uint16_t>(i < 2 ? i + 1 : NO_KNOT);
    }
    ed.current_object = path;
    ed.pick_mode = PICK_EDIT_PATH;
    ASSERT_TRUE(path_edit_begin(&ed));

    // The knots show at pixels (100, 50), (102, 50) and (104, 50).
    std::vector<int> boxed;
    // The box runs from pixel x 101 to 105, which holds the knots at 102 and 104 but not the one
    // at 100.
    PickInBox(&ed, Rect{101, 45, 105, 55}, ed.panes[PANE_FRONT], nullptr, [&](int i) {
        boxed.push_back(i);
        return 0;
    });
    EXPECT_EQ(boxed, (std::vector<int>{1, 2}));
    // The results count from 1, with 0 for none, so 3 here means knot 2. At 106, knot 1 is 4 px
    // off and only knot 2 is found.
    EXPECT_EQ(FindKnotAtClick(&ed, ed.click_at(PANE_FRONT, 106, 50)), 3);
    // At 105, knot 1 is 3 px off and knot 2 is 1 px off. Both are found, and the lower index wins
    // even though knot 2 is closer.
    EXPECT_EQ(FindKnotAtClick(&ed, ed.click_at(PANE_FRONT, 105, 50)), 2) << "the first in order";

    PickKnot(&ed, 2);
    EXPECT_EQ(FindKnotAtClick(&ed, ed.click_at(PANE_FRONT, 106, 50)), 0)
        << "picked knots are skipped";
    // Picked knot 2 becomes 0, and knots 0 and 1 become 1 and 2. So old 0→1 is now 1→2, and old
    // 1→2 is now 2→0.
    ASSERT_EQ(PickSort(&ed), 1);
    EXPECT_FLOAT_EQ(path->knots[0].frame.origin.x, 2);
    EXPECT_EQ(path->knots[0].prev, 2); // old knot 1 is now 2
    EXPECT_EQ(path->knots[2].next, 0);
    EXPECT_EQ(path->knots[1].next, 2);
    EXPECT_EQ(ed.path.picked_knots[0], 0);
    EXPECT_EQ(ed.path.knot_marks[0] & ELEMENT_PICKED, ELEMENT_PICKED);
    EXPECT_EQ(ed.path.picked_segments[0], 2) << "the segment from old knot 1";
    EXPECT_FLOAT_EQ(ed.path.records[0].knot.frame.origin.x, 2);
}

// Picks C then B, so the sort puts them first in pick order and leaves A after them. C1 is a child
// of C and stays out of the top-level list.
TEST(PickSortObjects, PickedObjectsComeFirstInPickOrder)
{
    FakePickEditor ed;
    ed.pick_mode = PICK_OBJECT;
    Object* a = add_test_object(&ed.objects, "A", {0, 0, 0});
    Object* b = add_test_object(&ed.objects, "B", {0, 0, 0});
    Object* c = add_test_object(&ed.objects, "C", {0, 0, 0});
    Object* c1 = add_test_object(&ed.objects, "C1", {0, 0, 0}, c);
    PickObject(&ed, c, false);
    PickObject(&ed, b, false);
    ASSERT_EQ(PickSort(&ed), 1);
    std::vector<Object*> order;
    // The list ends at a node whose next is null, so the loop stops before it.
    for (Node* n = ed.objects.head; n->next; n = n->next)
        order.push_back(node_object(n));
    EXPECT_EQ(order, (std::vector<Object*>{c, b, a}));

    MessageRecorder messages;
    // C1's parent is C, while the other picks sit at top level, so the sort refuses and returns 0.
    PickObject(&ed, c1, false);
    EXPECT_EQ(PickSort(&ed), 0);
    EXPECT_EQ(messages.last_text(), "All objects must have the same parent");
}

// B and A are picked in that order. The expected lists show where the sort puts them: actors go
// CAMERA, GLOBALS, B, A and objects go CAMERA, B, A, GLOBALS.
TEST(PickSortObjects, StageMovesActorsWithCameraFirstAndGlobalsSecond)
{
    FakePickEditor ed;
    ed.kind = EDITOR_STAGE;
    ed.pick_mode = PICK_OBJECT;
    const char* names[] = {"GLOBALS", "A", "CAMERA", "B"};
    Actor* actors[4];
    Object* objects[4];
    for (int i = 0; i < 4; ++i) {
        objects[i] = add_test_object(&ed.objects, names[i], {0, 0, 0});
        actors[i] = new_actor();
        std::strncpy(actors[i]->name, names[i], NAME_SIZE - 1);
        actors[i]->object = objects[i];
        objects[i]->actor = actors[i];
        list_add_tail(&ed.actors, &actors[i]->node);
    }
    PickObject(&ed, objects[3], false);
    PickObject(&ed, objects[1], false);
    ASSERT_EQ(PickSort(&ed), 1);
    std::vector<std::string> actor_order, object_order;
    for (Node* n = ed.actors.head; n->next; n = n->next)
        actor_order.push_back(reinterpret_cast<Actor*>(n)->name);
    for (Node* n = ed.objects.head; n->next; n = n->next)
        object_order.push_back(node_object(n)->name);
    EXPECT_EQ(actor_order, (std::vector<std::string>{"CAMERA", "GLOBALS", "B", "A"}));
    EXPECT_EQ(object_order, (std::vector<std::string>{"CAMERA", "B", "A", "GLOBALS"}));
    // Only the actor list is freed here; the editor's destructor frees the objects.
    free_actor_list(&ed.actors);
}

// Both faces are in the subgroup, so edge 4 is interior, as the two faces share it, and edges 0 to
// 3 are the boundary.
TEST(PickSubgroup, EdgesAndPointsByInteriorAndBoundary)
{
    FakePickEditor ed;
    Object* sq = add_square(&ed.objects, "SQ");
    Subgroup* sg = new_subgroup("SG");
    sg->faces = static_cast<uint16_t*>(mem_alloc(2 * sizeof(uint16_t), MEMF_CLEAR));
    sg->face_count = 2;
    sg->faces[0] = 0;
    sg->faces[1] = 1;
    list_add_tail(&sq->subgroups, &sg->node);
    ed.current_object = sq;
    ASSERT_TRUE(ClearPicks(&ed));
    PromptScript prompts;

    ed.pick_mode = PICK_EDGES;
    prompts.answer("0"); // Interior Edges
    ASSERT_EQ(PickSubgroup(&ed, sg, SUBGROUP_PICK), 1);
    ASSERT_EQ(prompts.asked().back().prompt, "Which edges ?");
    EXPECT_EQ(picked(ed.picks.edges), std::vector<int>{4});
    prompts.answer("1"); // Boundary Edges
    PickSubgroup(&ed, sg, SUBGROUP_PICK);
    // Boundary edges are added after the edge 4 picked before, in their own order.
    EXPECT_EQ(picked(ed.picks.edges), (std::vector<int>{4, 0, 1, 2, 3}));
    prompts.answer("2");
    PickSubgroup(&ed, sg, SUBGROUP_UNPICK);
    EXPECT_TRUE(picked(ed.picks.edges).empty());
    // When the question is cancelled, PickSubgroup returns 0.
    prompts.cancel();
    EXPECT_EQ(PickSubgroup(&ed, sg, SUBGROUP_PICK), 0);

    ed.pick_mode = PICK_POINTS;
    // Point 2's marks are cleared first, so its ELEMENT_VIEWS bit can only come back through
    // UNHIDE.
    sq->point_marks[2] = 0;
    prompts.answer("2"); // All Points
    PickSubgroup(&ed, sg, SUBGROUP_UNHIDE);
    EXPECT_EQ(prompts.asked().back().prompt, "Which points ?");
    EXPECT_EQ(sq->point_marks[2] & ELEMENT_VIEWS, ELEMENT_VIEWS);

    ed.pick_mode = PICK_FACES;
    // With face_count cut to 1, only faces[0] = 0 counts. No answer is queued for faces.
    sg->face_count = 1;
    PickSubgroup(&ed, sg, SUBGROUP_PICK);
    EXPECT_EQ(picked(ed.picks.faces), std::vector<int>{0});
}

} // namespace
