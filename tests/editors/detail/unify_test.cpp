/*
 * Tests unify_object, which folds points with exactly equal coordinates into one, remaps edges and
 * faces onto the surviving points, and drops edges that collapse, faces that no longer close or
 * that repeat an edge, and duplicate edges and faces. Survivors keep the order of first
 * appearance, and a merged element keeps the lower-numbered one's marks and colour. It returns 1
 * on success, or 0 with the object untouched when an allocation fails. The comparators it sorts
 * with never report a tie.
 */
#include "editors/detail/mesh/unify.h"

#include "core/kernel/memory.h"
#include "tests/editors/detail/mesh_builders.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(UnifyObject, CoincidentPointsFoldAndTheirEdgeAndFacesDrop)
{
    // Points 0 and 3 coincide; edge 4 joins them; face 1 uses edge 4. Edges
    // 0 (0-1) and 5 (3-1) become the same edge.
    auto mesh = make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
                          {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {0, 3}, {3, 1}},
                          {{0, 1, 2}, {4, 5, 0}, {5, 1, 3}});
    // Giving different marks to the two edges that merge shows which one survives.
    mesh->edge_marks[0] = 0x0f;
    mesh->edge_marks[5] = 0x03;
    ASSERT_EQ(unify_object(mesh.get(), nullptr), 1);
    EXPECT_EQ(mesh->point_count, 3);
    // Edge 4 (0-3) collapses to a point and drops, and edge 3 (2-3) becomes 2-0 and merges with
    // edge 2.
    EXPECT_EQ(mesh->edge_count, 3); // 0-1, 1-2, 2-0
    // Face 2 (edges 3-1, 1-2, 2-3) becomes face 0 again and folds into it.
    EXPECT_EQ(mesh->face_count, 1);
    EXPECT_EQ(mesh->edges[0].p[0], 0);
    EXPECT_EQ(mesh->edges[0].p[1], 1);
    EXPECT_EQ(mesh->edge_marks[0], 0x0f); // the lower-numbered edge's flags
    EXPECT_EQ(mesh->faces[0].e[0], 0);
    EXPECT_EQ(mesh->faces[0].e[1], 1);
    EXPECT_EQ(mesh->faces[0].e[2], 2);
}

TEST(UnifyObject, PointsThatDifferInTheLastBitStay)
{
    // Coordinates are compared exactly, so values one ulp apart remain two points.
    float next = std::nextafter(1.0f, 2.0f);
    auto mesh = make_mesh({{1, 0, 0}, {next, 0, 0}}, {}, {});
    ASSERT_EQ(unify_object(mesh.get(), nullptr), 1);
    EXPECT_EQ(mesh->point_count, 2);
}

TEST(UnifyObject, OrderOfFirstAppearanceAndColoursFollowTheLeader)
{
    // Point 2 repeats point 0, so face 1's edges 2-1, 1-3 and 3-2 become 0-1, 1-3 and 3-0, the
    // same loop as face 0.
    auto mesh = make_mesh({{5, 0, 0}, {1, 0, 0}, {5, 0, 0}, {0, 2, 0}},
                          {{0, 1}, {1, 3}, {3, 0}, {2, 1}, {1, 3}, {3, 2}}, {{0, 1, 2}, {3, 4, 5}});
    // Three colour bytes per face: face 0 gets 7 and face 1 gets 9.
    std::memset(mesh->face_colors, 7, 3);
    std::memset(mesh->face_colors + 3, 9, 3);
    ASSERT_EQ(unify_object(mesh.get(), nullptr), 1);
    ASSERT_EQ(mesh->point_count, 3);
    // Survivors keep their first-appearance order: x 5, then x 1, then the point at y 2.
    EXPECT_EQ(mesh->points[0].x, 5);
    EXPECT_EQ(mesh->points[1].x, 1);
    EXPECT_EQ(mesh->points[2].y, 2);
    EXPECT_EQ(mesh->edge_count, 3);
    ASSERT_EQ(mesh->face_count, 1);
    // The merged face keeps the first face's colour.
    EXPECT_EQ(mesh->face_colors[0], 7);
    EXPECT_EQ(mesh->point_marks[0], 0);
    EXPECT_EQ(mesh->face_marks[0], 0);
}

TEST(UnifyObject, FacesThatDoNotCloseAndLoneBrokenElementsDrop)
{
    struct Case {
        const char* what;
        ObjectPtr mesh;
        int points, edges, faces;
    };
    // In the open face, edges 0-1, 1-2 and 3-4 do not close, so only the face drops. In the lone
    // face, points 0 and 1 fold, edge 0-1 collapses, and edges 1-2 and 2-0 merge into one, so the
    // face is left with one edge and drops. An edge naming point 5 of a single-point mesh is
    // dropped.
    Case cases[] = {
        {"open face",
         make_mesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
                   {{0, 1}, {1, 2}, {3, 4}}, {{0, 1, 2}}),
         5, 3, 0},
        {"lone folded edge", make_mesh({{0, 0, 0}, {0, 0, 0}}, {{0, 1}}, {}), 1, 0, 0},
        {"lone face on a dropped edge",
         make_mesh({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}}), 2, 1,
         0},
        {"edge past the points", make_mesh({{0, 0, 0}}, {{0, 5}}, {}), 1, 0, 0},
        {"face with a repeated edge",
         make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 0, 1}}), 3, 3,
         0},
        {"empty", make_mesh({}, {}, {}), 0, 0, 0},
    };
    for (Case& c : cases) {
        ASSERT_EQ(unify_object(c.mesh.get(), nullptr), 1) << c.what;
        EXPECT_EQ(c.mesh->point_count, c.points) << c.what;
        EXPECT_EQ(c.mesh->edge_count, c.edges) << c.what;
        EXPECT_EQ(c.mesh->face_count, c.faces) << c.what;
        // After remapping, every kept face may refer only to kept edges.
        for (int f = 0; f < c.mesh->face_count; f++)
            for (int k = 0; k < 3; k++)
                EXPECT_LT(c.mesh->faces[f].e[k], c.mesh->edge_count) << c.what;
    }
}

TEST(UnifyObject, FailedAllocationLeavesTheObjectAsItWas)
{
    for (int n = 1;; n++) {
        auto mesh = make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
                              {{0, 1}, {1, 2}, {2, 0}, {3, 1}}, {{0, 1, 2}});
        // The nth allocation is set to fail; if the failure is still pending afterwards,
        // unify_object made fewer than n allocations and completed.
        mem_fail_nth(n);
        int result = unify_object(mesh.get(), nullptr);
        bool failed = !mem_fail_pending();
        mem_fail_nth(0);
        if (!failed) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(mesh->point_count, 3);
            // The loop stops at the first n beyond the last allocation, after every earlier
            // failure point has been tried.
            break;
        }
        EXPECT_EQ(result, 0);
        // On each failure the result is 0 and all counts stay as built.
        EXPECT_EQ(mesh->point_count, 4);
        EXPECT_EQ(mesh->edge_count, 4);
        EXPECT_EQ(mesh->face_count, 1);
    }
}

TEST(UnifyObject, ComparatorsNeverAnswerEqual)
{
    UnifyRecord r[2] = {};
    // Even two zeroed records with identical content are ordered, r[0] before r[1], so no
    // comparison reports a tie.
    EXPECT_EQ(compare_unify_points(&r[0].node, &r[1].node), -1);
    EXPECT_EQ(compare_unify_points(&r[1].node, &r[0].node), 1);
    EXPECT_EQ(compare_unify_edges(&r[0].node, &r[1].node), -1);
    EXPECT_EQ(compare_unify_faces(&r[1].node, &r[0].node), 1);
}

} // namespace
