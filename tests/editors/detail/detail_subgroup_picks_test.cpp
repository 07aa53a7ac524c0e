// Pick More, Hide Unpicked and Unhide All on a small grid, without a window.
#include "core/model/object.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "tests/support/message_recorder.h"

#include "tests/geometry/mesh/grid_object.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace {

Object* make_grid()
{
    return make_grid_object(false);
}

class SubgroupPicks : public ::testing::Test {
protected:
    // Adding the grid to the object list and picking it makes it the editor's current object,
    // which each Pick More case asserts.
    void SetUp() override
    {
        grid = make_grid();
        list_add_tail(&editor.objectList, &grid->node);
        PickObject(&editor, grid, false);
    }
    // Gathers the listed indices and checks that each one is flagged picked, carries no highlight
    // mark and appears only once.
    std::set<int> picked(const ElementPicks& picks, const uint8_t* marks)
    {
        std::set<int> out;
        for (int i = 0; i < picks.count; ++i) {
            out.insert(picks.items[i]);
            EXPECT_TRUE(marks[picks.items[i]] & ELEMENT_PICKED) << "listed and flagged";
            EXPECT_FALSE(marks[picks.items[i]] & ELEMENT_HIGHLIGHTED) << "no mark left";
        }
        EXPECT_EQ(out.size(), size_t(picks.count)) << "each once";
        return out;
    }
    // Counts the elements with any ELEMENT_VIEWS bit set, i.e. those still visible in at least one
    // view.
    int shown(const uint8_t* marks, int count)
    {
        int n = 0;
        for (int i = 0; i < count; ++i)
            n += (marks[i] & ELEMENT_VIEWS) != 0;
        return n;
    }

    MessageRecorder messages;
    CDetailEditor editor;
    Object* grid = nullptr;
};

TEST_F(SubgroupPicks, PickMoreGrowsByOneRingOfFaces)
{
    struct Case {
        const char* what;
        int mode;
        int uses;
        std::set<int> points;
        int edges, faces;
    } cases[] = {
        // The six faces round the centre reach every point but 2 and 6.
        {"points: points only", PICK_POINTS, 1, {0, 1, 3, 4, 5, 7, 8}, 0, 0},
        {"points, twice: the whole grid", PICK_POINTS, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0, 0},
        {"edges: the ring's edges too", PICK_EDGES, 1, {0, 1, 3, 4, 5, 7, 8}, 12, 0},
        {"faces: the ring's faces and edges", PICK_FACES, 1, {0, 1, 3, 4, 5, 7, 8}, 12, 6},
    };
    // Each case sets its mode, then clears the picks and syncs the flags, so no picks carry over
    // from the previous case.
    for (const Case& c : cases) {
        editor.SetPickMode(c.mode);
        ClearPicks(&editor);
        SyncElementPickFlags(&editor);
        ASSERT_EQ(editor.current_object, grid) << c.what;
        // The seed is point 4, the centre of the nine points.
        pick_point(&editor, 4);
        // uses is the number of Pick More steps; a second step from the first ring reaches points
        // 2 and 6 as well.
        for (int i = 0; i < c.uses; ++i)
            editor.OnPickMore();
        EXPECT_EQ(picked(editor.picks.points, grid->point_marks), c.points) << c.what;
        EXPECT_EQ(picked(editor.picks.edges, grid->edge_marks).size(), size_t(c.edges)) << c.what;
        EXPECT_EQ(picked(editor.picks.faces, grid->face_marks).size(), size_t(c.faces)) << c.what;
        EXPECT_EQ(editor.picks.points.items[0], 4) << c.what << ": the first pick stays first";
    }
}

TEST_F(SubgroupPicks, HideUnpickedHidesWhatTouchesAHiddenPointAndUnhideAllShowsIt)
{
    editor.SetPickMode(PICK_POINTS);
    // Points 0, 1, 3 and 4 are the corners of the first cell.
    for (int p : {0, 1, 3, 4})
        pick_point(&editor, p);
    editor.OnHideUnpicked();
    EXPECT_EQ(shown(grid->point_marks, 9), 4);
    // Edges 0-1, 3-4, 0-3, 1-4 and the diagonal 0-4 keep both ends.
    EXPECT_EQ(shown(grid->edge_marks, grid->edge_count), 5);
    // Only the two triangles of the first cell keep every corner.
    EXPECT_EQ(shown(grid->face_marks, grid->face_count), 2);
    // Hiding must leave no point highlighted.
    for (int p = 0; p < 9; ++p)
        EXPECT_FALSE(grid->point_marks[p] & ELEMENT_HIGHLIGHTED) << p;
    editor.OnUnhideAll();
    EXPECT_EQ(shown(grid->point_marks, 9), 9);
    EXPECT_EQ(shown(grid->edge_marks, grid->edge_count), grid->edge_count);
    EXPECT_EQ(shown(grid->face_marks, grid->face_count), grid->face_count);
    // Unhide All restores visibility only; the four picks made before hiding are still listed.
    EXPECT_EQ(editor.picks.points.count, 4) << "picks survive hiding";
}

} // namespace
