/*
 * Tests for weld_points, which merges the two ends of any edge no longer than the given distance
 * into one point at their average. Edges and faces that become copies are then removed. Points
 * that are close but not joined by an edge stay apart, and the weld still succeeds when the
 * allocation for its table fails.
 */
#include "geometry/mesh/weld.h"

#include "core/kernel/memory.h"
#include "tests/geometry/mesh/mesh_builders.h"

#include <gtest/gtest.h>

namespace {

TEST(WeldPoints, ShortEdgesMergeToTheAverageAndDuplicatesGo)
{
    // A triangle 0-1-2 whose corner 2 has a near twin 3 joined by a short
    // edge; a face 0-1-3 repeats the triangle once 3 folds into 2.
    auto mesh = make_mesh({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 10.5f, 0}},
                          {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {1, 3}, {3, 0}}, {{0, 1, 2}, {0, 4, 5}});
    // Edge 2-3 is exactly 0.5 long, so the limit includes equality.
    ASSERT_EQ(weld_points(mesh.get(), 0.5, nullptr), 1); // inclusive distance
    EXPECT_EQ(mesh->point_count, 3);
    EXPECT_EQ(mesh->edge_count, 3);
    EXPECT_EQ(mesh->face_count, 1);
    // Points 2 and 3 merge at the average of y = 10 and y = 10.5, which is 10.25.
    EXPECT_FLOAT_EQ(mesh->points[2].y, 10.25f);
}

TEST(WeldPoints, PointsWithoutAJoiningEdgeStay)
{
    // Points 0 and 1 are only 0.1 apart, but no edge joins them, so they stay.
    auto mesh = make_mesh({{0, 0, 0}, {0.1f, 0, 0}, {5, 0, 0}}, {{0, 2}, {1, 2}}, {});
    ASSERT_EQ(weld_points(mesh.get(), 1.0, nullptr), 1);
    EXPECT_EQ(mesh->point_count, 3);
}

TEST(WeldPoints, WithoutMemoryForTheTableTheEdgesAreMarked)
{
    auto mesh = make_mesh({{0, 0, 0}, {10, 0, 0}, {10, 0.2f, 0}}, {{0, 1}, {1, 2}}, {});
    // With the first allocation failing, the two points still merge to y = 0.1, and the 0x10 mark
    // bit ends clear on the remaining edge.
    mem_fail_nth(1);
    ASSERT_EQ(weld_points(mesh.get(), 0.5, nullptr), 1);
    mem_fail_nth(0);
    EXPECT_EQ(mesh->point_count, 2);
    EXPECT_EQ(mesh->edge_count, 1);
    EXPECT_FLOAT_EQ(mesh->points[1].y, 0.1f);
    EXPECT_EQ(mesh->edge_marks[0] & 0x10, 0);
}

} // namespace
