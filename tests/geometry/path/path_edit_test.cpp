/*
 * Tests path_knot_handles and the edit session lifecycle. The knot handles routine copies a knot
 * into a work record and derives five marked points from its frame and side lengths.
 * path_edit_begin, path_edit_refresh and path_edit_end build, update and free the arrays of
 * records, marks and picks. These tests cover the arrays' initial state, which marks and picks
 * survive a refresh, rebuilding after the knot count changes, and leaving no arrays behind when an
 * allocation fails.
 */
#include "geometry/path/path_edit.h"

#include "core/kernel/memory.h"
#include "geometry/path/knot.h"
#include "path_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Every derived point must hold the expected world position and be marked stale.
void expect_point(const CachePoint& point, const Vector& expected)
{
    EXPECT_FLOAT_EQ(point.world.x, expected.x);
    EXPECT_FLOAT_EQ(point.world.y, expected.y);
    EXPECT_FLOAT_EQ(point.world.z, expected.z);
    EXPECT_TRUE(cache_point_is_stale(&point));
}

TEST(PathKnotHandles, FivePointsAndACopy)
{
    Knot knot{};
    // Identity axes make every handle offset fall along the world x or z axis, so the expected
    // points can be read off directly.
    knot.frame.origin = vec(10, 20, 30);
    knot.frame.axes = identity_axes();
    knot.lengths[KNOT_SIDE_X] = 4.0f;
    knot.lengths[KNOT_SEGMENT] = 99.0f;
    knot.lengths[KNOT_SIDE_Z] = 2.0f;
    knot.flags = KNOT_SPLINE | KNOT_DISCONTINUOUS;
    KnotWorkRecord record;
    // The byte pattern ensures the knot copy and every point were written by the call, not left
    // over.
    std::memset(&record, 0x55, sizeof record);
    path_knot_handles(&record, &knot);
    EXPECT_EQ(std::memcmp(&record.knot, &knot, sizeof knot), 0);
    expect_point(record.points[KNOT_POINT], vec(10, 20, 30));
    // The X handle is the origin moved by the X side length along X: 10 + 4 = 14. The Z handle
    // likewise gives 30 + 2 = 32.
    expect_point(record.points[KNOT_POINT_X_HANDLE], vec(14, 20, 30));
    expect_point(record.points[KNOT_POINT_Z_HANDLE], vec(10, 20, 32));
    // The tips lie further out along the same axes. The segment length of 99 moves none of the
    // points.
    expect_point(record.points[KNOT_POINT_X_TIP], vec(22, 20, 30));
    expect_point(record.points[KNOT_POINT_Z_TIP], vec(10, 20, 40));
}

TEST(PathEdit, BeginBuildsShownUnpickedRecords)
{
    FakePathEditor editor;
    editor.edit(make_path({vec(0, 0, 0), vec(0, 50, 0), vec(0, 100, 0)}, false));
    const PathEditArrays& arrays = editor.path;
    ASSERT_EQ(arrays.knot_count, 3);
    EXPECT_EQ(arrays.current_knot, NO_KNOT);
    EXPECT_EQ(arrays.picked_knot_count, 0);
    EXPECT_EQ(arrays.picked_segment_count, 0);
    for (int i = 0; i < 3; i++) {
        // A fresh session gives every knot and segment the same initial mark value, with no picked
        // bit set.
        EXPECT_EQ(arrays.knot_marks[i], 15);
        EXPECT_EQ(arrays.segment_marks[i], 15);
        EXPECT_EQ(std::memcmp(&arrays.records[i].knot, &editor.owned->knots[i], sizeof(Knot)), 0);
    }
    // While the arrays match the current object, path_edit_object returns it.
    EXPECT_EQ(path_edit_object(&editor), editor.owned);
    path_edit_end(&editor);
    // Ending frees the arrays and resets the count, after which no object is being edited.
    EXPECT_EQ(editor.path.knot_count, 0);
    EXPECT_FALSE(editor.path.records);
    EXPECT_EQ(path_edit_object(&editor), nullptr);
}

TEST(PathEdit, ObjectWithoutKnotsAllocatesNothing)
{
    FakePathEditor editor;
    editor.edit(new_object());
    EXPECT_EQ(editor.path.knot_count, 0);
    EXPECT_FALSE(editor.path.records);
    // No current object at all is the same.
    editor.current_object = nullptr;
    // Having nothing to edit still counts as success, with nothing allocated.
    EXPECT_EQ(path_edit_begin(&editor), 1);
    EXPECT_FALSE(editor.path.records);
}

TEST(PathEdit, RefreshKeepsOrResetsTheMarks)
{
    FakePathEditor editor;
    editor.edit(straight_path());
    editor.pick_knots({1});
    editor.path.segment_marks[0] |= KNOT_MARK_HIGHLIGHTED;
    editor.path.current_knot = 1;
    editor.owned->knots[1].frame.origin.x = 7.0f;

    // Refreshing with 1 copies the changed knot into its record and keeps the picks, but always
    // clears the current knot.
    ASSERT_EQ(path_edit_refresh(&editor, 1), 1);
    EXPECT_EQ(editor.path.records[1].knot.frame.origin.x, 7.0f);
    EXPECT_EQ(editor.path.knot_marks[1], 15 | KNOT_MARK_PICKED);
    EXPECT_EQ(editor.path.picked_knot_count, 1);
    EXPECT_EQ(editor.path.current_knot, NO_KNOT);

    // Refreshing with 0 resets every mark, the highlight on segment 0 included, and empties the
    // pick list.
    ASSERT_EQ(path_edit_refresh(&editor, 0), 1);
    EXPECT_EQ(editor.path.knot_marks[1], 15);
    EXPECT_EQ(editor.path.segment_marks[0], 15);
    EXPECT_EQ(editor.path.picked_knot_count, 0);
    EXPECT_EQ(editor.path.picked_knots[0], 0);
}

TEST(PathEdit, RefreshAfterTheKnotCountChangedRebuildsTheArrays)
{
    // An undo may swap in a copy of the path with another knot count.
    FakePathEditor editor;
    editor.edit(straight_path());
    editor.pick_knots({0});
    Object* other = make_path({vec(0, 0, 0), vec(0, 50, 0), vec(0, 100, 0), vec(9, 9, 9)}, false);
    editor.current_object = other;
    // The current object has 4 knots while the arrays hold 2, so no object is reported as being
    // edited until the refresh rebuilds the arrays.
    EXPECT_EQ(path_edit_object(&editor), nullptr);
    ASSERT_EQ(path_edit_refresh(&editor, 1), 1);
    EXPECT_EQ(editor.path.knot_count, 4);
    // A rebuild drops the picks, since old indices no longer name the same knots.
    EXPECT_EQ(editor.path.picked_knot_count, 0);
    EXPECT_EQ(editor.path.knot_marks[3], 15);
    EXPECT_EQ(editor.path.records[3].knot.frame.origin.x, 9.0f);
    EXPECT_EQ(path_edit_object(&editor), other);

    // When memory is short the edit ends without arrays.
    free_object(other, nullptr);
    editor.current_object = editor.owned;
    // Failing the first allocation during the rebuild for the 2-knot object makes refresh return 0
    // and end the session; mem_fail_nth(0) switches failure off again.
    mem_fail_nth(1);
    EXPECT_EQ(path_edit_refresh(&editor, 1), 0);
    mem_fail_nth(0);
    EXPECT_EQ(editor.path.knot_count, 0);
    EXPECT_FALSE(editor.path.records);
}

TEST(PathEdit, BeginFailsCleanlyWhenMemoryIsShort)
{
    for (int n = 1; n <= 5; n++) {
        FakePathEditor editor;
        // The editor is set up directly so that path_edit_begin runs only here, with the failure
        // armed.
        editor.owned = editor.current_object = straight_path();
        // Each pass fails a different one of the first five allocations. Every one must leave no
        // partial arrays behind.
        mem_fail_nth(n);
        EXPECT_EQ(path_edit_begin(&editor), 0) << n;
        mem_fail_nth(0);
        EXPECT_EQ(editor.path.knot_count, 0);
        EXPECT_FALSE(editor.path.records);
        EXPECT_FALSE(editor.path.knot_marks);
        EXPECT_FALSE(editor.path.picked_segments);
    }
}

} // namespace
