// The Detail editor's pick modes and clicks without a window: switching
// modes, click sequences fed with their hits (pane, world point, point hit,
// Shift) and what they add and pick, hiding points, and Esc.
#include "core/kernel/memory.h"
#include "core/model/object_attachments.h"
#include "core/model/object_geometry.h"
#include "core/model/state.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/specify_range_dlg.h"
#include "geometry/path/path_objects.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/keys.h"
#include "tests/support/message_recorder.h"

#include "tests/geometry/mesh/grid_object.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The grid with the bottom chord, every element shown in all views.
Object* make_grid()
{
    Object* o = make_grid_object(true);
    if (!o)
        return nullptr;
    for (int i = 0; i < o->point_count; ++i)
        o->point_marks[i] = ELEMENT_VIEWS;
    for (int i = 0; i < o->edge_count; ++i)
        o->edge_marks[i] = ELEMENT_VIEWS;
    for (int i = 0; i < o->face_count; ++i)
        o->face_marks[i] = ELEMENT_VIEWS;
    return o;
}

class DetailClicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid = make_grid();
        ASSERT_NE(grid, nullptr);
        list_add_tail(&editor.objectList, &grid->node);
        PickObject(&editor, grid, false);
    }

    struct Click {
        int point; // -1: empty space
        int shift = 0;
        Vector world{0, 0, 0};
        int pane = 1;
    };

    void Run(const std::vector<Click>& clicks)
    {
        for (const Click& k : clicks) {
            DetailClick c;
            c.paneKind = k.pane;
            c.point = k.point;
            c.shift = k.shift;
            c.world = k.point >= 0 ? grid->points[k.point] : k.world;
            editor.ApplyClick(c);
        }
    }

    MessageRecorder messages;
    CDetailEditor editor;
    Object* grid = nullptr;
};

struct ClickCase {
    const char* what;
    int mode;
    std::vector<std::pair<int, int>> clicks; // point (-1 empty), Shift
    int points, edges, faces;                // the grid's counts after
    int pickedFaces, pickedEdges, pickedPoints;
    int awaited; // clicks still awaited
};

TEST_F(DetailClicks, SequencesAddAndPick)
{
    const ClickCase cases[] = {
        {"face by its corners", PICK_FACES, {{0, 0}, {1, 0}, {4, 0}}, 9, 17, 8, 1, 3, 3, 0},
        {"no edge: abandoned", PICK_FACES, {{0, 0}, {8, 0}}, 9, 17, 8, 0, 0, 0, 0},
        {"abandoned, then a new start", PICK_FACES, {{0, 0}, {8, 0}, {1, 0}}, 9, 17, 8, 0, 0, 0, 2},
        {"edges but no face", PICK_FACES, {{0, 0}, {1, 0}, {2, 0}}, 9, 17, 8, 0, 0, 0, 0},
        {"add a face, two edges made",
         PICK_ADD_FACES,
         {{0, 0}, {2, 0}, {8, 0}},
         9,
         19,
         9,
         0,
         0,
         0,
         0},
        {"add faces fanning out",
         PICK_ADD_FACES,
         {{0, 0}, {2, 0}, {8, 1}, {8, 1}, {6, 1}},
         9,
         21,
         10,
         0,
         0,
         0,
         2},
        {"a face that exists", PICK_ADD_FACES, {{0, 0}, {1, 0}, {4, 0}}, 9, 17, 8, 0, 0, 0, 0},
        {"a point twice", PICK_ADD_FACES, {{0, 0}, {0, 0}, {1, 0}}, 9, 17, 8, 0, 0, 0, 0},
        {"edge by its ends", PICK_EDGES, {{0, 0}, {1, 0}}, 9, 17, 8, 0, 1, 2, 0},
        {"no such edge", PICK_EDGES, {{0, 0}, {8, 0}}, 9, 17, 8, 0, 0, 0, 0},
        {"one end clicked", PICK_EDGES, {{0, 0}}, 9, 17, 8, 0, 0, 0, 1},
        {"add an edge", PICK_ADD_EDGES, {{0, 0}, {8, 0}}, 9, 18, 8, 0, 0, 0, 0},
        {"add edges chained", PICK_ADD_EDGES, {{0, 0}, {8, 1}, {6, 1}}, 9, 19, 8, 0, 0, 0, 1},
        {"an edge that exists", PICK_ADD_EDGES, {{0, 0}, {1, 0}}, 9, 17, 8, 0, 0, 0, 0},
        {"pick points", PICK_POINTS, {{4, 0}, {4, 1}, {5, 1}}, 9, 17, 8, 0, 0, 2, 0},
        {"a click picks anew", PICK_POINTS, {{4, 0}, {5, 0}}, 9, 17, 8, 0, 0, 1, 0},
        {"empty space picks nothing", PICK_POINTS, {{-1, 0}}, 9, 17, 8, 0, 0, 0, 0},
        {"drag points picks", PICK_DRAG_POINTS, {{3, 0}}, 9, 17, 8, 0, 0, 1, 0},
        {"add points", PICK_ADD_POINTS, {{-1, 0}, {4, 0}}, 11, 17, 8, 0, 0, 0, 0},
        {"lines from empty space",
         PICK_ADD_LINES,
         {{-1, 0}, {-1, 0}, {0, 0}},
         11,
         19,
         8,
         0,
         0,
         0,
         0},
        {"lines from a point, not doubled",
         PICK_ADD_LINES,
         {{0, 0}, {0, 0}, {1, 0}},
         9,
         17,
         8,
         0,
         0,
         0,
         0},
        {"lines to a new point go on",
         PICK_ADD_LINES,
         {{0, 0}, {-1, 0}, {-1, 0}},
         11,
         19,
         8,
         0,
         0,
         0,
         0},
    };
    for (const ClickCase& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        editor.SetPickMode(PICK_GROUPS);
        ClearAllPicks(&editor);
        while (Node* n = list_rem_head(&editor.objectList))
            free_object(node_object(n), nullptr);
        SetUp();
        editor.SetPickMode(k.mode);
        ASSERT_EQ(editor.pick_mode, k.mode);
        ASSERT_EQ(editor.current_object, grid);
        std::vector<Click> clicks;
        float x = 100;
        for (auto [p, shift] : k.clicks) {
            clicks.push_back({p, shift, Vector{x, 0, 5}});
            x += 7;
        }
        Run(clicks);
        EXPECT_EQ(grid->point_count, k.points);
        EXPECT_EQ(grid->edge_count, k.edges);
        EXPECT_EQ(grid->face_count, k.faces);
        EXPECT_EQ(editor.picks.faces.count, k.pickedFaces);
        EXPECT_EQ(editor.picks.edges.count, k.pickedEdges);
        EXPECT_EQ(editor.picks.points.count, k.pickedPoints);
        EXPECT_EQ(editor.click.clicksAwaited, k.awaited);
        EXPECT_EQ(messages.count(), 0u);
    }
}

// Add Lines: the chain goes on from a new point and ends on an old one.
TEST_F(DetailClicks, LinesChain)
{
    editor.SetPickMode(PICK_ADD_LINES);
    Run({{-1, 0, Vector{50, 0, 50}}});
    EXPECT_EQ(editor.click.lastChainPoint, 9);
    EXPECT_TRUE(grid->point_marks[9] & ELEMENT_HIGHLIGHTED);
    Run({{-1, 0, Vector{60, 0, 50}}});
    EXPECT_EQ(editor.click.lastChainPoint, 10);
    EXPECT_EQ(find_edge(grid, 9, 10), 18);
    EXPECT_FALSE(grid->point_marks[9] & ELEMENT_HIGHLIGHTED);
    Run({{8, 0}});
    EXPECT_EQ(editor.click.lastChainPoint, -1);
    EXPECT_NE(find_edge(grid, 10, 8), 0);
    EXPECT_FALSE(grid->point_marks[10] & ELEMENT_HIGHLIGHTED);
    // Every adding click took an undo copy: Undo takes the last line away.
    ASSERT_EQ(editor.RestoreUndo(), 1);
    Object* restored = node_object(editor.objectList.head);
    EXPECT_EQ(restored->edge_count, 18);
}

// A new point lies in the clicked pane's plane through the object's origin.
TEST_F(DetailClicks, PointAtClickTakesTheHiddenCoordinateFromTheOrigin)
{
    grid->frame.origin = Vector{1, 2, 3};
    editor.SetPickMode(PICK_ADD_POINTS);
    struct Case {
        int pane;
        int snap;
        Vector expected;
    } cases[] = {
        {0, 0, {14, 26, 38}}, {1, 0, {14, 2, 38}}, {2, 0, {1, 26, 38}},
        {3, 0, {14, 26, 3}},  {1, 1, {20, 2, 40}},
    };
    for (const Case& c : cases) {
        editor.gridSnap = c.snap;
        const int p = editor.AddPointAtClick(Vector{14, 26, 38}, c.pane);
        ASSERT_GE(p, 0);
        EXPECT_FLOAT_EQ(grid->points[p].x, c.expected.x) << c.pane;
        EXPECT_FLOAT_EQ(grid->points[p].y, c.expected.y) << c.pane;
        EXPECT_FLOAT_EQ(grid->points[p].z, c.expected.z) << c.pane;
    }
}

// The first point of an empty object is number 0, and that is no failure.
TEST_F(DetailClicks, FirstPointOfAnEmptyObject)
{
    Object* axis = new_object();
    ASSERT_NE(axis, nullptr);
    axis->type = SHAPE_PLAIN;
    list_add_tail(&editor.objectList, &axis->node);
    ClearAllPicks(&editor);
    PickObject(&editor, axis, false);
    ASSERT_TRUE(pick_mode_enabled(PICK_ADD_POINTS, editor.RuleState()));
    editor.SetPickMode(PICK_ADD_POINTS);
    ASSERT_EQ(editor.current_object, axis);
    DetailClick c;
    c.world = Vector{5, 5, 5};
    editor.ApplyClick(c);
    EXPECT_EQ(axis->point_count, 1);
    EXPECT_EQ(messages.count(), 0u);
}

// Hiding the middle point hides its six edges and the six faces on them.
TEST_F(DetailClicks, HidingPropagatesToEdgesAndFaces)
{
    editor.SetPickMode(PICK_HIDE_POINTS);
    grid->point_marks[4] |= ELEMENT_PICKED;
    grid->edge_marks[0] |= 0x80; // sharp
    Run({{4, 0}});
    EXPECT_EQ(grid->point_marks[4], ELEMENT_PICKED);
    int hiddenEdges = 0, hiddenFaces = 0;
    for (int e = 0; e < grid->edge_count; ++e) {
        const bool onFour = grid->edges[e].p[0] == 4 || grid->edges[e].p[1] == 4;
        EXPECT_EQ(!(grid->edge_marks[e] & ELEMENT_VIEWS), onFour) << e;
        hiddenEdges += onFour;
    }
    for (int f = 0; f < grid->face_count; ++f)
        hiddenFaces += !(grid->face_marks[f] & ELEMENT_VIEWS);
    EXPECT_EQ(hiddenEdges, 6);
    EXPECT_EQ(hiddenFaces, 6);
    EXPECT_EQ(grid->edge_marks[0], ELEMENT_VIEWS | 0x80);
    // Hiding the corner 0 as well leaves the two faces that touch neither.
    Run({{0, 0}});
    int visibleFaces = 0;
    for (int f = 0; f < grid->face_count; ++f)
        visibleFaces += (grid->face_marks[f] & ELEMENT_VIEWS) != 0;
    EXPECT_EQ(visibleFaces, 2); // 1-2-5 and 3-6-7
    // Leaving the element modes shows everything again.
    editor.SetPickMode(PICK_OBJECT);
    EXPECT_TRUE(grid->flags & OBJ_UNHIDDEN);
    EXPECT_EQ(grid->point_marks[4] & ELEMENT_VIEWS, ELEMENT_VIEWS);
}

// Esc ends a multi-click edit; in Points it leaves the picks.
TEST_F(DetailClicks, EscapeEndsTheEdit)
{
    editor.SetPickMode(PICK_ADD_FACES);
    Run({{0, 0}, {1, 0}});
    EXPECT_EQ(editor.click.clicksAwaited, 1);
    EXPECT_TRUE(grid->point_marks[1] & ELEMENT_HIGHLIGHTED);
    EXPECT_EQ(editor.OnKeyDown(VK_ESCAPE, 1, 0), 1);
    EXPECT_EQ(editor.click.clicksAwaited, 0);
    EXPECT_FALSE(grid->point_marks[0] & ELEMENT_HIGHLIGHTED);
    EXPECT_FALSE(grid->point_marks[1] & ELEMENT_HIGHLIGHTED);
    EXPECT_FALSE(grid->edge_marks[0] & ELEMENT_HIGHLIGHTED);
    editor.SetPickMode(PICK_POINTS);
    Run({{2, 0}});
    EXPECT_EQ(editor.OnKeyDown(VK_ESCAPE, 1, 0), 1);
    EXPECT_EQ(editor.picks.points.count, 1);
}

// Mode switches: the current object, its being-edited mark, the pick
// arrays, the draw scheme and the edge line.
TEST_F(DetailClicks, ModeSwitches)
{
    struct Step {
        int mode;
        bool current;
        int scheme;
        bool arrays;
        bool keepsLine;
    } steps[] = {
        {PICK_FACES, true, DETAIL_SCHEME_ELEMENTS, true, false},
        {PICK_EDGES, true, DETAIL_SCHEME_ELEMENTS, true, true},
        {PICK_HIDE_POINTS, true, DETAIL_SCHEME_POINTS, false, true},
        {PICK_POINTS, true, DETAIL_SCHEME_POINTS, true, false},
        {PICK_ADD_LINES, true, DETAIL_SCHEME_ELEMENTS, false, false},
        {PICK_DRAG_POINTS, true, DETAIL_SCHEME_POINTS, true, false},
        {PICK_OBJECT, false, DETAIL_SCHEME_OBJECTS, false, false},
        {PICK_EDGES, true, DETAIL_SCHEME_ELEMENTS, true, true},
        {PICK_GROUPS, false, DETAIL_SCHEME_OBJECTS, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        ASSERT_EQ(edge_line_alloc(&editor.edgeLine, 1), 1);
        editor.SetPickMode(s.mode);
        EXPECT_EQ(editor.pick_mode, s.mode);
        EXPECT_EQ(editor.current_object, s.current ? grid : nullptr);
        EXPECT_EQ((grid->flags & OBJ_BEING_EDITED) != 0, s.current);
        EXPECT_EQ(editor.drawing.drawScheme, s.scheme);
        EXPECT_EQ(editor.picks.points.items != nullptr, s.arrays);
        EXPECT_EQ(edge_line_exists(editor.edgeLine), s.keepsLine);
        EXPECT_TRUE(grid->flags & OBJ_PICKED);
    }
}

// The current mode chosen again only ends the multi-click edit.
TEST_F(DetailClicks, SameModeAgain)
{
    editor.SetPickMode(PICK_FACES);
    Run({{0, 0}, {1, 0}, {4, 0}});
    ASSERT_EQ(editor.picks.faces.count, 1);
    Run({{0, 1}});
    ASSERT_EQ(editor.click.clicksAwaited, 2);
    ASSERT_EQ(edge_line_alloc(&editor.edgeLine, 2), 1);
    editor.SetPickMode(PICK_FACES);
    EXPECT_EQ(editor.click.clicksAwaited, 0);
    EXPECT_FALSE(grid->point_marks[0] & ELEMENT_HIGHLIGHTED);
    EXPECT_EQ(editor.picks.faces.count, 1);
    EXPECT_TRUE(edge_line_exists(editor.edgeLine));
}

// Leaving Groups for Object unpicks the groups' members; the way back picks
// them again.
TEST_F(DetailClicks, GroupsAndObject)
{
    Object* child = new_object();
    ASSERT_NE(child, nullptr);
    child->parent = grid;
    list_add_tail(&grid->children, &child->node);
    ClearAllPicks(&editor);
    PickObject(&editor, grid, false);
    EXPECT_TRUE(child->flags & OBJ_PICKED);
    editor.SetPickMode(PICK_OBJECT);
    EXPECT_FALSE(child->flags & OBJ_PICKED);
    EXPECT_TRUE(grid->flags & OBJ_PICKED);
    editor.SetPickMode(PICK_GROUPS);
    EXPECT_TRUE(child->flags & OBJ_PICKED);
}

// A declined undo question ends the click's edit and adds nothing.
TEST_F(DetailClicks, RefusedUndoAddsNothing)
{
    editor.SetPickMode(PICK_ADD_EDGES);
    Run({{0, 0}});
    mem_fail_nth(1);
    messages.answer(ANSWER_NO);
    Run({{8, 0}});
    EXPECT_EQ(messages.last_text(), "Not enough RAM for Undo.  Proceed ?");
    EXPECT_EQ(grid->edge_count, 17);
}

// A face under way whose clicked point went away starts afresh.
TEST_F(DetailClicks, VanishedPointRestartsTheEdit)
{
    editor.SetPickMode(PICK_ADD_FACES);
    Run({{8, 0}, {7, 0}});
    ASSERT_EQ(editor.click.clicksAwaited, 1);
    grid->point_count = 8; // point 8 is gone
    Run({{0, 0}});
    EXPECT_EQ(editor.click.clicksAwaited, 2);
    EXPECT_EQ(grid->face_count, 8);
    grid->point_count = 9;
}

// Out of memory for the pick arrays: "Not enough memory" and back to Groups.
TEST_F(DetailClicks, NoMemoryForThePickArrays)
{
    mem_fail_nth(1);
    editor.SetPickMode(PICK_FACES);
    EXPECT_EQ(messages.last_text(), "Not enough memory");
    EXPECT_EQ(editor.pick_mode, PICK_GROUPS);
    EXPECT_EQ(editor.current_object, nullptr);
    EXPECT_FALSE(grid->flags & OBJ_BEING_EDITED);
    EXPECT_EQ(editor.drawing.drawScheme, DETAIL_SCHEME_OBJECTS);
}

// Adding points and faces asks first when states hold what the edit would
// lose; Cancel adds nothing, OK drops that data from the states.
TEST_F(DetailClicks, StateDataQuestion)
{
    State* state = new_state("BENT", STATE_SHAPE | STATE_FACE_COLORS);
    ASSERT_NE(state, nullptr);
    list_add_tail(&grid->states, &state->node);
    editor.SetPickMode(PICK_ADD_POINTS);
    messages.answer(ANSWER_CANCEL);
    Run({{-1, 0, Vector{50, 0, 50}}});
    EXPECT_EQ(messages.last_text(), "State data will be lost.");
    EXPECT_EQ(grid->point_count, 9);
    editor.SetPickMode(PICK_ADD_FACES);
    messages.answer(ANSWER_CANCEL);
    Run({{0, 0}, {2, 0}, {8, 0}});
    EXPECT_EQ(messages.count(), 2u);
    EXPECT_EQ(grid->face_count, 8);
    messages.answer(ANSWER_OK);
    Run({{0, 0}, {2, 0}, {8, 0}});
    EXPECT_EQ(messages.count(), 3u);
    EXPECT_EQ(grid->face_count, 9);
    // The states keep no face colours now: no question the next time.
    Run({{0, 0}, {6, 0}, {8, 0}});
    EXPECT_EQ(messages.count(), 3u);
    EXPECT_EQ(grid->face_count, 10);
}

// Edit Path: the knots of the path are edited; a click picks the knot hit,
// leaving the mode ends the editing.
TEST_F(DetailClicks, EditPath)
{
    Object* path = create_path_object(0);
    ASSERT_NE(path, nullptr);
    list_add_tail(&editor.objectList, &path->node);
    ClearAllPicks(&editor);
    PickObject(&editor, path, false);
    ASSERT_TRUE(pick_mode_enabled(PICK_EDIT_PATH, editor.RuleState()));
    ASSERT_FALSE(pick_mode_enabled(PICK_FACES, editor.RuleState()));
    editor.SetPickMode(PICK_EDIT_PATH);
    ASSERT_EQ(editor.pick_mode, PICK_EDIT_PATH);
    ASSERT_EQ(editor.path.knot_count, path->knot_count);
    DetailClick c;
    c.knot = 1;
    editor.ApplyClick(c);
    EXPECT_EQ(editor.path.picked_knot_count, 1);
    EXPECT_TRUE(editor.IsCommandEnabled(ID_EDIT_DELETE));
    EXPECT_TRUE(editor.IsCommandEnabled(ID_TRANSFORMATION));
    editor.SetPickMode(PICK_OBJECT);
    EXPECT_EQ(editor.path.knot_count, 0);
    EXPECT_EQ(editor.current_object, nullptr);
}

} // namespace

namespace {

// Pick Range and Unpick Range: the numbers the Specify Range dialog gives,
// from its start toward its end by the step, picked or unpicked in the
// current object; a range of several numbers needs a step.
TEST(SpecifyRange, RefusalAndElements)
{
    struct Case {
        SpecifyRange range;
        const char* refusal;
        std::vector<int> elements; // with 8 the highest number
    };
    const Case cases[] = {
        {{3, 3, 0}, "", {3}},          {{1, 4, 0}, "Please enter a non-zero step size", {}},
        {{1, 7, 2}, "", {1, 3, 5, 7}}, {{7, 1, -3}, "", {7, 4, 1}},
        {{6, 20, 1}, "", {6, 7, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(specify_range_refusal(c.range), c.refusal);
        if (!*c.refusal) {
            EXPECT_EQ(specify_range_elements(c.range, 8), c.elements);
        }
    }
}

TEST_F(DetailClicks, PickRangeAndUnpickRange)
{
    editor.SetPickMode(PICK_POINTS);
    ASSERT_EQ(editor.current_object, grid);
    SpecifyRange answer{1, 7, 2};
    editor.rangeDialog = [&answer](SpecifyRange* r) {
        *r = answer;
        return true;
    };
    editor.OnPickRange();
    std::vector<int> picked(editor.picks.points.items,
                            editor.picks.points.items + editor.picks.points.count);
    EXPECT_EQ(picked, (std::vector<int>{1, 3, 5, 7}));
    answer = SpecifyRange{3, 3, 0};
    editor.OnUnpickRange();
    picked.assign(editor.picks.points.items, editor.picks.points.items + editor.picks.points.count);
    EXPECT_EQ(picked, (std::vector<int>{1, 5, 7}));
    EXPECT_FALSE(grid->point_marks[3] & OBJ_PICKED);
    // Cancel changes nothing.
    editor.rangeDialog = [](SpecifyRange*) { return false; };
    editor.OnPickRange();
    EXPECT_EQ(editor.picks.points.count, 3);
}

} // namespace

namespace {

// Pick Subgroup picks the chosen subgroup's faces in Faces mode and Unpick
// Subgroup takes them back; Unmake Subgroup deletes the chosen subgroup; no
// choice (Cancel) does nothing.
TEST_F(DetailClicks, SubgroupPickUnpickAndUnmake)
{
    Subgroup* sg = new_subgroup("PAIR");
    ASSERT_NE(sg, nullptr);
    sg->faces = static_cast<uint16_t*>(mem_alloc(2 * sizeof(uint16_t), MEMF_CLEAR));
    sg->faces[0] = 1;
    sg->faces[1] = 6;
    sg->face_count = 2;
    list_add_tail(&grid->subgroups, &sg->node);
    Object* asked = nullptr;
    editor.subgroupChooser = [&](Object* o) {
        asked = o;
        return sg;
    };
    editor.SetPickMode(PICK_FACES);
    editor.OnPickSubgroup();
    EXPECT_EQ(asked, grid);
    std::vector<int> faces(editor.picks.faces.items,
                           editor.picks.faces.items + editor.picks.faces.count);
    EXPECT_EQ(faces, (std::vector<int>{1, 6}));
    editor.OnUnpickSubgroup();
    EXPECT_EQ(editor.picks.faces.count, 0);

    editor.subgroupChooser = [](Object*) -> Subgroup* { return nullptr; };
    editor.OnUnmakeSubgroup();
    EXPECT_FALSE(list_is_empty(&grid->subgroups));
    editor.subgroupChooser = [&](Object*) { return sg; };
    editor.OnUnmakeSubgroup();
    EXPECT_TRUE(list_is_empty(&grid->subgroups));
}

} // namespace
