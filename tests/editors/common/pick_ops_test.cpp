// Picking objects and elements, the highlight and its commands, hit tests
// over fake panes.
#include "core/kernel/memory.h"
#include "editors/common/pick_ops.h"
#include "tests/editors/common/pick_test_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

namespace {

// A square "SQ" made the current object.
Object* current_square(FakePickEditor& ed)
{
    // Tests that pick or highlight points, edges or faces go through here, because
    // FindPointAtClick, MoveHighlight and the element pick calls work on ed.current_object.
    Object* sq = add_square(&ed.objects, "SQ");
    ed.current_object = sq;
    return sq;
}

// The same with empty element pick arrays; null when they could not be made.
Object* square_to_pick(FakePickEditor& ed)
{
    Object* sq = current_square(ed);
    // ClearPicks returns 0 when the pick arrays cannot be allocated, as
    // ClearPicksLeavesNoArraysWhenMemoryRunsOut shows. Callers therefore check for null before
    // they pick elements.
    return ClearPicks(&ed) ? sq : nullptr;
}

std::vector<Object*> picked_objects(FakePickEditor& ed)
{
    std::vector<Object*> out;
    // The loop stops at the node whose next is null, so that terminal node is never read as an
    // object, and an empty list gives an empty vector.
    for (Node* n = ed.picked_objects.head; n->next; n = n->next)
        out.push_back(pick_node_object(n));
    return out;
}

TEST(PickObjects, GroupIsListedOnceAfterAChildWasPicked)
{
    FakePickEditor ed;
    ed.pick_mode = PICK_GROUPS;
    Object* top = add_test_object(&ed.objects, "TOP", {0, 0, 0});
    Object* child = add_test_object(&ed.objects, "CHILD", {5, 0, 0}, top);
    Object* grandchild = add_test_object(&ed.objects, "GRAND", {6, 0, 0}, child);

    // The child is listed first, in Object mode. Picking its group afterwards in Groups mode must
    // drop that entry, so the list ends with the group alone while every member keeps OBJ_PICKED.
    ed.pick_mode = PICK_OBJECT;
    PickObject(&ed, child, false);
    ed.pick_mode = PICK_GROUPS;
    PickObject(&ed, top, true);

    EXPECT_EQ(picked_objects(ed), std::vector<Object*>{top});
    EXPECT_EQ(ed.picked_count, 1);
    EXPECT_TRUE(child->flags & OBJ_PICKED);
    EXPECT_TRUE(grandchild->flags & OBJ_PICKED);
    // Each object is drawn once, the group before its descendants, in depth-first order.
    EXPECT_EQ(ed.log, (std::vector<std::string>{"object TOP", "object CHILD", "object GRAND"}));

    // Picking again changes nothing.
    PickObject(&ed, top, true);
    EXPECT_EQ(ed.picked_count, 1);
}

TEST(PickObjects, UnpickClearsPickedAndHighlightedWithOneMaskOverTheGroup)
{
    FakePickEditor ed;
    ed.pick_mode = PICK_GROUPS;
    Object* top = add_test_object(&ed.objects, "TOP", {0, 0, 0});
    Object* child = add_test_object(&ed.objects, "CHILD", {5, 0, 0}, top);
    PickObject(&ed, top, false);
    top->flags |= OBJ_HIGHLIGHTED | OBJ_DRAG_OVERLAY;
    child->flags |= OBJ_HIGHLIGHTED;

    // Only the group is on the picked list, so unpicking the child finds no entry and leaves its
    // OBJ_PICKED bit set.
    UnpickObject(&ed, child); // not listed: nothing
    EXPECT_TRUE(child->flags & OBJ_PICKED);

    UnpickObject(&ed, top);
    EXPECT_EQ(ed.picked_count, 0);
    EXPECT_TRUE(list_is_empty(&ed.picked_objects));
    // Every flag in the low 16 bits outside OBJ_UNPICK_MASK must be clear on the group after the
    // unpick. The child is checked only for its picked and highlighted bits.
    EXPECT_EQ(top->flags & ~OBJ_UNPICK_MASK & 0xffff, 0);
    EXPECT_EQ(child->flags & (OBJ_PICKED | OBJ_HIGHLIGHTED), 0);
}

TEST(PickObjects, ClearAllPicksEmptiesTheListAndTheElementCounts)
{
    FakePickEditor ed;
    ed.pick_mode = PICK_OBJECT;
    Object* a = add_test_object(&ed.objects, "A", {0, 0, 0});
    Object* b = add_test_object(&ed.objects, "B", {1, 0, 0});
    PickObject(&ed, a, false);
    PickObject(&ed, b, false);
    ClearAllPicks(&ed);
    EXPECT_EQ(ed.picked_count, 0);
    EXPECT_EQ(a->flags & OBJ_PICKED, 0);
    // Clearing also unlinks each object's pick node, which leaves its next null.
    EXPECT_EQ(b->pick_node.next, nullptr);

    Object* sq = square_to_pick(ed);
    ASSERT_NE(sq, nullptr) << "ClearPicks";
    ed.pick_mode = PICK_FACES;
    pick_face(&ed, 1);
    ClearAllPicks(&ed);
    // Element picks go too: all three counts drop to zero, and no edge of the square keeps
    // ELEMENT_PICKED.
    EXPECT_EQ(ed.picks.faces.count + ed.picks.edges.count + ed.picks.points.count, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sq->edge_marks[i] & ELEMENT_PICKED, 0);
}

TEST(PickObjects, ClearPicksLeavesNoArraysWhenMemoryRunsOut)
{
    FakePickEditor ed;
    ed.current_object = add_square(&ed.objects, "SQ");
    MessageRecorder messages;
    // mem_fail_nth(2) makes a later allocation inside ClearPicks fail. Whatever arrays were made
    // before the failure must not be left behind, so all three items pointers are expected null.
    mem_fail_nth(2);
    EXPECT_EQ(ClearPicks(&ed), 0);
    EXPECT_EQ(ed.picks.points.items, nullptr);
    EXPECT_EQ(ed.picks.edges.items, nullptr);
    EXPECT_EQ(ed.picks.faces.items, nullptr);
    EXPECT_EQ(messages.last_text(), "Not enough memory");
    // The failure does not stick. Once allocations work again, a second ClearPicks succeeds and
    // makes the arrays.
    EXPECT_EQ(ClearPicks(&ed), 1);
    EXPECT_NE(ed.picks.faces.items, nullptr);
}

// The arrays are sized for the object when picks are cleared; an object that
// grew since still gets every pick.
TEST(PickObjects, ElementArraysGrowPastTheirSize)
{
    ElementPicks picks;
    // 2500 appends run past any initial size, so the array must grow and each append must still
    // return true.
    for (int i = 0; i < 2500; ++i)
        ASSERT_TRUE(element_picks_append(&picks, static_cast<uint16_t>(i)));
    EXPECT_EQ(picks.count, 2500);
    EXPECT_EQ(picks.items[2499], 2499);
    // Removal goes by value, not index. Value 7 is found once and the later items shift down one
    // in order, so 8 now sits at index 7. A second removal of 7 finds nothing and returns false.
    EXPECT_TRUE(element_picks_remove(&picks, 7));
    EXPECT_FALSE(element_picks_remove(&picks, 7));
    EXPECT_EQ(picks.items[7], 8);
    PickState state;
    state.points = picks;
    FreePickArrays(&state);
    EXPECT_EQ(state.points.items, nullptr);
}

// Origins: A at x 0, B at x 1 (2 pixels away); the click at B's pixel.
TEST(HitTest, FirstObjectInDepthFirstOrderWins)
{
    FakePickEditor ed;
    ed.pick_mode = PICK_OBJECT;
    Object* group = add_test_object(&ed.objects, "G", {40, 0, 20});
    Object* a = add_test_object(&ed.objects, "A", {0, 0, 0}, group);
    Object* b = add_test_object(&ed.objects, "B", {1, 0, 0});
    const PickClick click = ed.click_at(PANE_FRONT, 102, 50);
    ASSERT_NEAR(click.world.x, 1, 0.5);

    // Both origins are within reach: A is two pixels off at pixel 100 and B is under the click at
    // 102. A wins because the search walks G, then its child A, then B, and returns the first hit
    // rather than the nearest.
    EXPECT_EQ(FindObjectAtClick(&ed, click, false), a);
    PickObject(&ed, a, false);
    EXPECT_EQ(FindObjectAtClick(&ed, click, false), b) << "picked objects are skipped";
    EXPECT_EQ(FindObjectAtClick(&ed, click, true), nullptr) << "no current object";
    ed.current_object = group;
    // With G current, the search keeps to G's members and returns A even though A is picked.
    EXPECT_EQ(FindObjectAtClick(&ed, click, true), a) << "within the current group";

    // Hidden from the pane, or from picking.
    b->flags &= ~0x0002;
    EXPECT_EQ(FindObjectAtClick(&ed, click, false), nullptr);
    b->flags |= 0x0002 | OBJ_HIDDEN_FROM_PICKING;
    EXPECT_EQ(FindObjectAtClick(&ed, click, false), nullptr);
    // Four pixels off misses.
    b->flags &= ~OBJ_HIDDEN_FROM_PICKING;
    // At pixel 106, B is four pixels off and A, which is picked anyway, is six, so nothing is
    // returned.
    EXPECT_EQ(FindObjectAtClick(&ed, ed.click_at(PANE_FRONT, 106, 50), false), nullptr);
    // The Stage editor picks only actors' objects.
    ed.kind = EDITOR_STAGE;
    EXPECT_EQ(FindObjectAtClick(&ed, click, false), nullptr);
}

TEST(HitTest, PerspectivePaneFindsNothingOutsideEditMode)
{
    FakePickEditor ed;
    ed.view.camera.origin = {0, -100, 0};
    ed.view.camera.axes.X = {1, 0, 0};
    ed.view.camera.axes.Y = {0, 1, 0};
    ed.view.camera.axes.Z = {0, 0, 1};
    ed.view.viewDistance = 100;
    ed.view.zoomRatio = 1;
    SetupProjection(ed.panes[PANE_PERSPECTIVE], Rect{0, 0, 200, 100});
    Object* a = add_test_object(&ed.objects, "A", {0, 0, 0});
    PanePoint p;
    // The test needs ProjectPoint to return 0 before it uses p. The click then lands 3 pixels
    // right of and 3 above A's projected origin.
    ASSERT_EQ(ProjectPoint(ed.panes[PANE_PERSPECTIVE], &a->cache->entries[CACHE_ORIGIN], &p), 0);
    PickClick click;
    click.proj = &ed.panes[PANE_PERSPECTIVE];
    click.x = p.x + 3;
    click.y = p.y - 3;
    // In the default perspective mode that offset still counts as a hit.
    EXPECT_EQ(FindObjectAtClick(&ed, click, false), a);
    ed.persp_mode = 3; // Shaded
    // The same click finds nothing once persp_mode changes, with A unchanged.
    EXPECT_EQ(FindObjectAtClick(&ed, click, false), nullptr);
}

TEST(HitTest, PointsCycleThroughCoincidentOnes)
{
    FakePickEditor ed;
    Object* sq = add_square(&ed.objects, "SQ");
    sq->points[3] = sq->points[1]; // 1 and 3 coincide at (10, 0, 0)
    // The cache holds the world positions that hit tests read, so it is rebuilt after point 3 is
    // moved.
    update_object_cache(sq, nullptr);
    ed.current_object = sq;
    const PickClick click = ed.click_at(PANE_FRONT, 120, 50);
    // Results are one-based, with 0 for none. The click at (10, 0) first gives 2, which is point
    // 1. Passing 2 back continues past it to 4, which is point 3, and passing 4 gives 0 because no
    // later point lies there.
    EXPECT_EQ(FindPointAtClick(&ed, click, 0), 2);
    EXPECT_EQ(FindPointAtClick(&ed, click, 2), 4);
    EXPECT_EQ(FindPointAtClick(&ed, click, 4), 0);
    sq->point_marks[1] &= ~0x02; // not shown in the front pane
    // With point 1 hidden from this pane, the first search goes straight to point 3.
    EXPECT_EQ(FindPointAtClick(&ed, click, 0), 4);
}

TEST(Highlight, WrapAroundSkipsHiddenElements)
{
    FakePickEditor ed;
    Object* sq = current_square(ed);
    ed.pick_mode = PICK_POINTS;
    sq->point_marks[0] = 0;
    sq->point_marks[2] = 0; // shown in no view
    struct Step {
        int step;
        int expected;
    };
    // Only points 1 and 3 are still shown. Next and Prev alternate between them and wrap at both
    // ends, and First always returns to 1.
    const Step steps[] = {{HIGHLIGHT_FIRST, 1}, {HIGHLIGHT_NEXT, 3}, {HIGHLIGHT_NEXT, 1},
                          {HIGHLIGHT_PREV, 3},  {HIGHLIGHT_PREV, 1}, {HIGHLIGHT_FIRST, 1}};
    for (const Step& s : steps) {
        MoveHighlight(&ed, s.step);
        EXPECT_EQ(ed.picks.highlight_point, s.expected) << "step " << s.step;
        // After every step exactly one point carries ELEMENT_HIGHLIGHTED: the one at the cursor.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ((sq->point_marks[i] & ELEMENT_HIGHLIGHTED) != 0, i == s.expected);
    }
    // Nothing highlighted: Prev lands on the last shown element.
    ClearAllPicks(&ed);
    ed.ClearHighlights();
    MoveHighlight(&ed, HIGHLIGHT_PREV);
    EXPECT_EQ(ed.picks.highlight_point, 3);
    // None shown: no highlight.
    sq->point_marks[1] = sq->point_marks[3] = 0;
    MoveHighlight(&ed, HIGHLIGHT_NEXT);
    // With nothing shown, the cursor becomes NO_HIGHLIGHT rather than staying on 3.
    EXPECT_EQ(ed.picks.highlight_point, NO_HIGHLIGHT);
}

TEST(Highlight, AHighlightedFaceMarksItsEdges)
{
    FakePickEditor ed;
    Object* sq = current_square(ed);
    ed.pick_mode = PICK_FACES;
    MoveHighlight(&ed, HIGHLIGHT_FIRST);
    // First lands on face 0 and Next on face 1, whose edges are 2, 3 and 4. Only those edges get
    // ELEMENT_HIGHLIGHTED; edges 0 and 1 stay clear.
    MoveHighlight(&ed, HIGHLIGHT_NEXT);
    EXPECT_EQ(ed.picks.highlight_face, 1);
    for (int e = 0; e < 5; ++e)
        EXPECT_EQ((sq->edge_marks[e] & ELEMENT_HIGHLIGHTED) != 0, e == 2 || e == 3 || e == 4);
}

TEST(Highlight, ObjectsStepThroughTopLevelInGroupsAndAllInObjectMode)
{
    FakePickEditor ed;
    Object* a = add_test_object(&ed.objects, "A", {0, 0, 0});
    Object* a1 = add_test_object(&ed.objects, "A1", {0, 0, 0}, a);
    Object* b = add_test_object(&ed.objects, "B", {0, 0, 0});
    ed.pick_mode = PICK_GROUPS;
    MoveHighlight(&ed, HIGHLIGHT_FIRST);
    // Groups mode steps through top-level objects only: A, then B, then back to A. Highlighting a
    // group marks its members too, and moving on clears A1's mark.
    EXPECT_EQ(ed.picks.highlighted, a);
    EXPECT_TRUE(a1->flags & OBJ_HIGHLIGHTED) << "the whole group";
    MoveHighlight(&ed, HIGHLIGHT_NEXT);
    EXPECT_EQ(ed.picks.highlighted, b);
    EXPECT_FALSE(a1->flags & OBJ_HIGHLIGHTED);
    MoveHighlight(&ed, HIGHLIGHT_NEXT);
    EXPECT_EQ(ed.picks.highlighted, a);
    MoveHighlight(&ed, HIGHLIGHT_PREV);
    EXPECT_EQ(ed.picks.highlighted, b);

    ed.pick_mode = PICK_OBJECT;
    ed.ClearHighlights();
    MoveHighlight(&ed, HIGHLIGHT_NEXT);
    // In Object mode with no highlight, Next starts at the first object and walks every object
    // depth first: A, A1, B. Two Prevs from A1 go back to A and then wrap to B.
    EXPECT_EQ(ed.picks.highlighted, a);
    MoveHighlight(&ed, HIGHLIGHT_NEXT);
    EXPECT_EQ(ed.picks.highlighted, a1);
    MoveHighlight(&ed, HIGHLIGHT_PREV);
    MoveHighlight(&ed, HIGHLIGHT_PREV);
    EXPECT_EQ(ed.picks.highlighted, b);
}

TEST(Cascade, PickHighlightedBringsEdgesAndPoints)
{
    FakePickEditor ed;
    Object* sq = square_to_pick(ed);
    ASSERT_NE(sq, nullptr) << "ClearPicks";

    ed.pick_mode = PICK_FACES;
    ed.picks.highlight_face = 1;
    // Picking a highlighted face cascades in a fixed order: the face, then its edges 4, 2 and 3,
    // then its points 0, 2 and 3. The arrays and the draw log both follow this order.
    PickHighlighted(&ed, false);
    EXPECT_EQ(picked(ed.picks.faces), std::vector<int>{1});
    EXPECT_EQ(picked(ed.picks.edges), (std::vector<int>{4, 2, 3}));
    EXPECT_EQ(picked(ed.picks.points), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(ed.log, (std::vector<std::string>{"face1", "edge4", "edge2", "edge3", "point0",
                                                "point2", "point3"}));

    // With Shift the earlier picks stay; points picked already stay once.
    ed.picks.highlight_face = 0;
    // Face 0 adds only what is not yet listed: edges 0 and 1 and point 1 are appended after the
    // earlier picks.
    PickHighlighted(&ed, true);
    EXPECT_EQ(picked(ed.picks.faces), (std::vector<int>{1, 0}));
    EXPECT_EQ(picked(ed.picks.edges), (std::vector<int>{4, 2, 3, 0, 1}));
    EXPECT_EQ(picked(ed.picks.points), (std::vector<int>{0, 2, 3, 1}));

    // Without Shift everything is unpicked first.
    ed.pick_mode = PICK_EDGES;
    ed.picks.highlight_edge = 1;
    // Edge 1 is picked alone, with its points 1 and 2. The faces picked before are unpicked and
    // lose ELEMENT_PICKED in their marks.
    PickHighlighted(&ed, false);
    EXPECT_TRUE(picked(ed.picks.faces).empty());
    EXPECT_EQ(picked(ed.picks.edges), std::vector<int>{1});
    EXPECT_EQ(picked(ed.picks.points), (std::vector<int>{1, 2}));
    for (int f = 0; f < 2; ++f)
        EXPECT_EQ(sq->face_marks[f] & ELEMENT_PICKED, 0);

    // A cursor on nothing or beyond the count does nothing.
    ed.picks.highlight_edge = 9;
    // Edge 9 is past the square's five edges, so even with Shift the single picked edge stays
    // alone.
    PickHighlighted(&ed, true);
    EXPECT_EQ(ed.picks.edges.count, 1);
}

TEST(Cascade, UnpickLastPickedKeepsTheOrderAndSwitchesTheScheme)
{
    FakePickEditor ed;
    Object* sq = square_to_pick(ed);
    ASSERT_NE(sq, nullptr) << "ClearPicks";
    ed.pick_mode = PICK_POINTS;
    // Points are listed in the order they are picked (3, 0, 2), not by index.
    for (int p : {3, 0, 2})
        pick_point(&ed, p);
    ed.scheme = 4;
    ed.log.clear();
    ed.picks.highlight_point = 0;
    // Unpicking the highlighted point 0 removes it from the middle and keeps 3 before 2.
    // UnpickLastPicked then takes the tail, point 2.
    UnpickHighlighted(&ed);
    EXPECT_EQ(picked(ed.picks.points), (std::vector<int>{3, 2}));
    UnpickLastPicked(&ed);
    EXPECT_EQ(picked(ed.picks.points), std::vector<int>{3});
    EXPECT_EQ(sq->point_marks[2] & ELEMENT_PICKED, 0);
    // Each unpick draws its point between a switch to scheme 36 and a switch back to the editor's
    // scheme, 4.
    EXPECT_EQ(ed.log, (std::vector<std::string>{"scheme36", "point0", "scheme4", "scheme36",
                                                "point2", "scheme4"}));
}

TEST(Cascade, UnpickHighlightedObjectKeepsItsHighlight)
{
    FakePickEditor ed;
    ed.pick_mode = PICK_GROUPS;
    Object* a = add_test_object(&ed.objects, "A", {0, 0, 0});
    Object* a1 = add_test_object(&ed.objects, "A1", {0, 0, 0}, a);
    // Centering the views on A highlights it, so PickHighlighted then picks the group that A
    // heads.
    CenterViewsOnObject(&ed, a, false);
    PickHighlighted(&ed, false);
    EXPECT_EQ(ed.picked_count, 1);
    UnpickHighlighted(&ed);
    EXPECT_EQ(ed.picked_count, 0);
    EXPECT_EQ(a->flags & OBJ_PICKED, 0);
    // Unpicking clears the picked bit on A and A1 but leaves the highlight on both.
    EXPECT_TRUE(a->flags & OBJ_HIGHLIGHTED);
    EXPECT_TRUE(a1->flags & OBJ_HIGHLIGHTED);
    EXPECT_EQ(a1->flags & OBJ_PICKED, 0);
}

TEST(Cascade, DragHighlightsBecomePicks)
{
    FakePickEditor ed;
    Object* sq = square_to_pick(ed);
    ASSERT_NE(sq, nullptr) << "ClearPicks";
    ed.pick_mode = PICK_POINTS;
    pick_point(&ed, 2);
    for (int p : {1, 2, 3})
        sq->point_marks[p] |= ELEMENT_HIGHLIGHTED;
    // Highlighted points become picks after those already listed, and point 2 is not listed twice.
    PickHighlightedPoints(&ed, false);
    EXPECT_EQ(picked(ed.picks.points), (std::vector<int>{2, 1}));
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(sq->point_marks[p] & ELEMENT_HIGHLIGHTED, 0) << "all highlights go";

    sq->point_marks[0] |= ELEMENT_HIGHLIGHTED;
    sq->point_marks[3] |= ELEMENT_HIGHLIGHTED;
    // With true, the earlier picks stay and the new highlights, 0 and 3, are appended in index
    // order.
    PickHighlightedPoints(&ed, true);
    EXPECT_EQ(picked(ed.picks.points), (std::vector<int>{2, 1, 0, 3}));
}

TEST(Cascade, PickAllSkipsHiddenAndPickedElements)
{
    FakePickEditor ed;
    Object* sq = square_to_pick(ed);
    ASSERT_NE(sq, nullptr) << "ClearPicks";
    ed.pick_mode = PICK_EDGES;
    sq->edge_marks[0] = 0; // hidden
    pick_edge(&ed, 3);
    // PickAll appends edges in index order, skipping hidden edge 0 and the already picked edge 3.
    // Each edge brings its points: 3 and 0 from edge 3 first, then 1 and 2.
    PickAll(&ed);
    EXPECT_EQ(picked(ed.picks.edges), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(picked(ed.picks.points), (std::vector<int>{3, 0, 1, 2}));
}

TEST(Cascade, PickRangeClampsAndUnpicks)
{
    FakePickEditor ed;
    Object* sq = square_to_pick(ed);
    ASSERT_NE(sq, nullptr) << "ClearPicks";
    ed.pick_mode = PICK_POINTS;
    // Index 4 is past the square's last point, 3, so a single pick of it fails and returns 0.
    EXPECT_EQ(PickRange(&ed, 4, 0, RANGE_SINGLE, false, false), 0);
    // The range end 99 is clamped to 3, so points 2 and 3 are picked.
    EXPECT_EQ(PickRange(&ed, 2, 99, RANGE_BETWEEN, false, false), 1);
    EXPECT_EQ(picked(ed.picks.points), (std::vector<int>{2, 3}));
    EXPECT_EQ(PickRange(&ed, 0, 0, RANGE_SINGLE, false, true), 1);
    EXPECT_EQ(picked(ed.picks.points), (std::vector<int>{2, 3, 0}));
    // RANGE_FROM 2 with the unpick flag removes every point from 2 to the last, which leaves only
    // 0.
    EXPECT_EQ(PickRange(&ed, 2, 0, RANGE_FROM, true, false), 1);
    EXPECT_EQ(picked(ed.picks.points), std::vector<int>{0});
    // RANGE_TO 1 covers points 0 and 1. Point 0 is already picked and stays listed once, so only 1
    // is appended.
    EXPECT_EQ(PickRange(&ed, 0, 1, RANGE_TO, false, false), 1);
    EXPECT_EQ(picked(ed.picks.points), (std::vector<int>{0, 1}));
}

TEST(Elements, SyncTakesTheArraysAsTheAuthority)
{
    FakePickEditor ed;
    Object* sq = square_to_pick(ed);
    ASSERT_NE(sq, nullptr) << "ClearPicks";
    sq->point_marks[0] |= ELEMENT_PICKED | ELEMENT_HIGHLIGHTED;
    element_picks_append(&ed.picks.points, 2);
    element_picks_append(&ed.picks.edges, 4);
    // The arrays decide the marks. Point 0's hand-set marks are rewritten to match its absence
    // from the array, and the listed point 2 and edge 4 end with the same marks as each other.
    SyncElementPickFlags(&ed);
    EXPECT_EQ(sq->point_marks[0], 0x0f);
    EXPECT_EQ(sq->point_marks[2], 0x1f);
    EXPECT_EQ(sq->edge_marks[4], 0x1f);

    ed.pick_mode = PICK_DRAG_POINTS;
    ed.log.clear();
    // The edges of picked point 2 are appended after edge 4, which is already listed: first 1,
    // then 2.
    PickEdgesOfPickedPoints(&ed);
    EXPECT_EQ(picked(ed.picks.edges), (std::vector<int>{4, 1, 2}));
    EXPECT_TRUE(ed.log.empty()) << "Drag Points draws no edges";
}

TEST(Elements, SnapPutsPickedPointsOnTheGrid)
{
    FakePickEditor ed;
    Object* sq = add_square(&ed.objects, "SQ");
    sq->points[1] = {12.6f, -2.5f, 0.4f};
    update_object_cache(sq, nullptr);
    ed.current_object = sq;
    ASSERT_TRUE(ClearPicks(&ed));
    ed.pick_mode = PICK_POINTS;
    pick_point(&ed, 1);
    ed.grid = 5;
    // Each coordinate goes to the nearest multiple of the grid. 12.6 / 5 = 2.52 gives 15; -2.5 / 5
    // = -0.5 rounds away from zero to -5; 0.4 / 5 = 0.08 gives 0.
    SnapPickedPoints(&ed);
    EXPECT_FLOAT_EQ(sq->points[1].x, 15);
    EXPECT_FLOAT_EQ(sq->points[1].y, -5) << "halves go away from zero";
    EXPECT_FLOAT_EQ(sq->points[1].z, 0);
    // The cached world position is updated too, so hit tests see the snapped point.
    EXPECT_FLOAT_EQ(sq->cache->points[1].world.x, 15);
}

TEST(Knots, PickKnotBringsItsSegments)
{
    FakePickEditor ed;
    ASSERT_TRUE(path_edit_arrays_alloc(&ed.path, 3));
    ed.path.knot_count = 3;
    ed.pick_mode = PICK_EDIT_PATH;
    // 0 -> 1 -> 2, open.
    ed.path.records[0].knot.flags = 0x0004;
    ed.path.records[0].knot.next = 1;
    ed.path.records[1].knot.flags = 0x0006;
    ed.path.records[1].knot.prev = 0;
    ed.path.records[1].knot.next = 2;
    ed.path.records[2].knot.flags = 0x0002;
    ed.path.records[2].knot.prev = 1;
    for (int i = 0; i < 3; ++i)
        ed.path.knot_marks[i] = ed.path.segment_marks[i] = 0x0f;

    // Knot 1 has a neighbour on each side, so picking it draws both segments, 1 then 0, before the
    // knot itself.
    PickKnot(&ed, 1);
    EXPECT_EQ(ed.log, (std::vector<std::string>{"segment1", "segment0", "knot1"}));
    PickKnot(&ed, 1);
    PickKnot(&ed, 7);
    // Picking knot 1 again adds nothing, and knot 7, past knot_count 3, is ignored. One knot and
    // its two segments remain.
    EXPECT_EQ(ed.path.picked_knot_count, 1);
    EXPECT_EQ(ed.path.picked_segment_count, 2);
    PickAll(&ed);
    // PickAll adds knots 0 and 2 after 1. An open path of three knots has only two segments, so
    // the segment count stays 2.
    EXPECT_EQ(ed.path.picked_knot_count, 3);
    EXPECT_EQ(ed.path.picked_knots[2], 2);
    EXPECT_EQ(ed.path.picked_segment_count, 2);
}

TEST(CenterViews, AsksOnlyWhenTheOriginIsOutOfView)
{
    FakePickEditor ed;
    ed.pick_mode = PICK_OBJECT;
    Object* near = add_test_object(&ed.objects, "NEAR", {10, 0, 0});
    Object* far = add_test_object(&ed.objects, "FAR", {100, 0, 0});
    MessageRecorder messages;
    // NEAR at x 10 is in view, so no question is asked; the object is only highlighted and drawn.
    CenterViewsOnObject(&ed, near, true);
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(ed.picks.highlighted, near);
    EXPECT_EQ(ed.log.back(), "object NEAR");

    // The recorder answers Yes to the next question, so the views move.
    messages.answer(ANSWER_YES);
    CenterViewsOnObject(&ed, far, true);
    EXPECT_EQ(messages.last_text(), "Center views on object \"FAR\" ?");
    // The view centre moves to FAR's x of 100, and the highlight passes from NEAR to FAR.
    EXPECT_EQ(ed.view.centre.x, 100);
    EXPECT_EQ(ed.log.back(), "camera moved");
    EXPECT_FALSE(near->flags & OBJ_HIGHLIGHTED);
    EXPECT_TRUE(far->flags & OBJ_HIGHLIGHTED);
}

} // namespace

namespace {

// Front pane: 200 x 100 pixels, 2 pixels a unit, centred on the origin, so
// world (x, z) shows at pixel (100 + 2x, 50 - 2z).
TEST(DragSelect, BoxHandsObjectsAndPointsInsideToTheCallbacks)
{
    FakePickEditor ed;
    ed.pick_mode = PICK_OBJECT;
    Object* a = add_test_object(&ed.objects, "A", {0, 0, 0});
    Object* b = add_test_object(&ed.objects, "B", {10, 0, 0});
    add_test_object(&ed.objects, "C", {-10, 0, 0});
    Object* hidden = add_test_object(&ed.objects, "H", {5, 0, 0});
    hidden->flags |= OBJ_HIDDEN_FROM_PICKING;
    std::vector<Object*> got;
    const PickObjectCallback onObject = [&](Object* o) {
        got.push_back(o);
        return 0;
    };
    // Edges count: B's pixel (120, 50) lies on the right edge.
    PickInBox(&ed, Rect{100, 40, 120, 60}, ed.panes[PANE_FRONT], onObject, nullptr);
    // A at (100, 50) is inside the box, C at (80, 50) is outside, and H at (110, 50) is inside but
    // hidden from picking. So only A and B reach the callback.
    EXPECT_EQ(got, (std::vector<Object*>{a, b}));

    current_square(ed);
    ed.pick_mode = PICK_POINTS;
    std::vector<int> points;
    const PickElementCallback onPoint = [&](int i) {
        points.push_back(i);
        return 0;
    };
    // Points 1 (10, 0) at pixel (120, 50) and 2 (10, 10) at (120, 30).
    PickInBox(&ed, Rect{110, 25, 130, 55}, ed.panes[PANE_FRONT], nullptr, onPoint);
    // Point 0 at pixel (100, 50) is left of the box, which starts at x 110.
    EXPECT_EQ(points, (std::vector<int>{1, 2}));
}

TEST(DragSelect, LassoHandsPointsInsideTheOutline)
{
    FakePickEditor ed;
    current_square(ed);
    ed.pick_mode = PICK_FACES; // element modes select points
    // A triangle around points 0 (100, 50) and 1 (120, 50) only.
    LassoTable lasso;
    // Row 50 of this triangle runs from x 95 to 125, because each side moves one pixel sideways
    // per row from the apex at (110, 35). Pixels 100 and 120 are therefore inside, while point 2
    // at row 30 is above the apex.
    ASSERT_TRUE(lasso_build_table(&lasso, {{110, 35}, {135, 60}, {85, 60}}, 0, 100, nullptr));
    std::vector<int> points;
    PickInLasso(&ed, lasso, ed.panes[PANE_FRONT], nullptr, [&](int i) {
        points.push_back(i);
        return 0;
    });
    EXPECT_EQ(points, (std::vector<int>{0, 1}));
    // The perspective pane offers nothing outside Edit mode.
    ed.persp_mode = 2;
    points.clear();
    PickInLasso(&ed, lasso, ed.panes[PANE_PERSPECTIVE], nullptr, [&](int i) {
        points.push_back(i);
        return 0;
    });
    // In the perspective pane with this persp_mode, the callback is never called.
    EXPECT_TRUE(points.empty());
}

} // namespace
