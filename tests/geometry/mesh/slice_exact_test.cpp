/*
 * Tests the slice workspace, which turns objects into lists of points, edges, faces and objects
 * with exact fixed-point coordinates (1 << 16 per unit, as the offset test shows), and the exact
 * test of whether an edge crosses a triangle. The fixture fills a workspace from one triangle in
 * the z = 0 plane and one segment, then tests that segment against the triangle's face. Other
 * tests check that edges or faces naming missing points or edges are dropped, that a conversion
 * failing on memory leaves only what was there before, and that slice_choose_offset followed by
 * slice_add_object refuses points out of range.
 */
#include "geometry/mesh/slice_workspace.h"

#include "core/kernel/memory.h"
#include "tests/geometry/mesh/mesh_builders.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A workspace holding one triangle (0,0,0), (4,0,0), (0,4,0) and one edge.
struct CrossingCase {
    const char* name;
    // The segment's two ends and whether it is expected to cross the triangle.
    Vector p;
    Vector q;
    bool crosses;
};

class EdgeAgainstTriangle : public ::testing::Test {
protected:
    void SetUp() override { slice_workspace_init(&ws); }
    void TearDown() override { slice_workspace_free(&ws); }

    // The face and the edge of a workspace filled from a triangle and a segment.
    void load(Vector p, Vector q)
    {
        // The triangle's legs run 4 units along x and y from the origin, so its long edge is the
        // line x + y = 4.
        triangle =
            make_mesh({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}});
        segment = make_mesh({p, q}, {{0, 1}}, {});
        SliceAddResult why;
        ASSERT_NE(slice_add_object(&ws, triangle.get(), &why), nullptr);
        ASSERT_NE(slice_add_object(&ws, segment.get(), &why), nullptr);
        // The triangle is added first, so its one face heads the face list; the segment is added
        // second, so its edge is the last edge, reached through tailpred.
        face = reinterpret_cast<SliceFace*>(ws.faces.head);
        edge = reinterpret_cast<SliceEdge*>(ws.edges.tailpred);
    }

    SliceWorkspace ws;
    ObjectPtr triangle;
    ObjectPtr segment;
    SliceFace* face = nullptr;
    SliceEdge* edge = nullptr;
};

TEST_F(EdgeAgainstTriangle, OnlyAStrictCrossingOfTheInsideCounts)
{
    const CrossingCase cases[] = {
        {"through the inside", {1, 1, -1}, {1, 1, 1}, true},
        {"slanted through the inside", {0.5f, 0.25f, -2}, {1.5f, 1.25f, 3}, true},
        {"ending in the plane", {1, 1, 0}, {1, 1, 1}, false},
        {"starting in the plane", {1, 1, -1}, {1, 1, 0}, false},
        {"through a vertex", {4, 0, -1}, {4, 0, 1}, false},
        {"through an edge", {2, 0, -1}, {2, 0, 1}, false},
        {"through the long edge", {2, 2, -1}, {2, 2, 1}, false},
        {"lying in the plane across it", {-1, 1, 0}, {5, 1, 0}, false},
        {"beside the triangle", {3, 3, -1}, {3, 3, 1}, false},
        {"above the plane", {1, 1, 0.5f}, {1, 1, 1}, false},
    };
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The workspace is emptied before each load so that it holds only this case's triangle and
        // segment.
        slice_workspace_free(&ws);
        load(c.p, c.q);
        SliceCrossing at;
        EXPECT_EQ(slice_edge_crosses_face(face, edge, &at), c.crosses ? 1 : 0);
    }
}

TEST_F(EdgeAgainstTriangle, CrossingGivesPointParameterAndWeights)
{
    // A vertical segment at (1, 2) from z = −1 to z = 3 meets z = 0 after 1 of its 4 units, so t
    // is a quarter and the point is (1 << 16, 2 << 16, 0); corner C's weight, 2/4, is left implied
    // by the other two.
    load({1, 2, -1}, {1, 2, 3});
    SliceCrossing at;
    ASSERT_EQ(slice_edge_crosses_face(face, edge, &at), 1);
    // The divisions truncate a shifted denominator: a unit in the last place.
    EXPECT_NEAR(at.point[0], 1 << 16, 1);
    EXPECT_NEAR(at.point[1], 2 << 16, 1);
    EXPECT_NEAR(at.point[2], 0, 1);
    EXPECT_NEAR(at.t, SLICE_ONE / 4, 2); // a quarter of the way from z = -1 to z = 3
    // Corner A (0,0,0) weighs 1 - 1/4 - 2/4, corner B (4,0,0) a quarter.
    EXPECT_NEAR(at.w1, SLICE_ONE / 4, 2);
    EXPECT_NEAR(at.w2, SLICE_ONE / 4, 2);
}

TEST_F(EdgeAgainstTriangle, ReversedEdgeGivesTheSamePoint)
{
    // The same slanted segment loaded both ways must give the same point to the last bit, and
    // parameters that add up to SLICE_ONE.
    load({0.3f, 1.7f, -0.9f}, {1.1f, 0.2f, 2.3f});
    SliceCrossing forward;
    ASSERT_EQ(slice_edge_crosses_face(face, edge, &forward), 1);
    slice_workspace_free(&ws);
    load({1.1f, 0.2f, 2.3f}, {0.3f, 1.7f, -0.9f});
    SliceCrossing backward;
    ASSERT_EQ(slice_edge_crosses_face(face, edge, &backward), 1);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(forward.point[axis], backward.point[axis]);
    EXPECT_NEAR(forward.t + backward.t, SLICE_ONE, 2);
}

TEST(SliceWorkspace, ElementsNamingMissingNumbersAreLeftOut)
{
    // The fourth edge names point 7 of a three-point mesh, and faces 1 and 2 depend on a missing
    // edge and on the dropped edge.
    auto mesh = make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}, {0, 7}},
                          {{0, 1, 2}, {0, 1, 9}, {3, 1, 2}});
    SliceWorkspace ws;
    slice_workspace_init(&ws);
    SliceAddResult why;
    ASSERT_NE(slice_add_object(&ws, mesh.get(), &why), nullptr);
    int edges = 0, faces = 0;
    // Each list is walked until the node whose next is null, its end marker, so the marker itself
    // is never counted.
    for (Node* n = ws.edges.head; n->next; n = n->next)
        ++edges;
    for (Node* n = ws.faces.head; n->next; n = n->next)
        ++faces;
    EXPECT_EQ(edges, 3); // edge 3 names point 7
    EXPECT_EQ(faces, 1); // face 1 names edge 9, face 2 names the skipped edge 3
    slice_workspace_free(&ws);
}

TEST(SliceWorkspace, FailedConversionLeavesNothingOfTheObject)
{
    auto first =
        make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}});
    auto second = make_mesh({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}},
                            {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}}, {{0, 1, 2}, {3, 4, 1}});
    // Fail each allocation of the second conversion in turn: the workspace
    // then holds exactly the first object again.
    for (int nth = 1;; ++nth) {
        SliceWorkspace ws;
        slice_workspace_init(&ws);
        SliceAddResult why;
        ASSERT_NE(slice_add_object(&ws, first.get(), &why), nullptr);
        mem_fail_nth(nth);
        SliceObject* added = slice_add_object(&ws, second.get(), &why);
        // The pending flag is read before mem_fail_nth(0) disarms the failure.
        bool pending = mem_fail_pending();
        mem_fail_nth(0);
        if (added) {
            slice_workspace_free(&ws);
            ASSERT_TRUE(pending);
            break;
        }
        EXPECT_EQ(why, SLICE_ADD_NO_MEMORY);
        int points = 0, edges = 0, faces = 0, objects = 0;
        for (Node* n = ws.points.head; n->next; n = n->next)
            ++points;
        for (Node* n = ws.edges.head; n->next; n = n->next)
            ++edges;
        for (Node* n = ws.faces.head; n->next; n = n->next)
            ++faces;
        for (Node* n = ws.objects.head; n->next; n = n->next)
            ++objects;
        // After a failed conversion the workspace must hold exactly the first triangle's 3 points,
        // 3 edges, 1 face and 1 object.
        EXPECT_EQ(points, 3);
        EXPECT_EQ(edges, 3);
        EXPECT_EQ(faces, 1);
        EXPECT_EQ(objects, 1);
        slice_workspace_free(&ws);
    }
}

TEST(SliceWorkspace, PointsBeyondFixedPointRangeAreRefused)
{
    const struct {
        float x;
        SliceAddResult why;
    } cases[] = {
        {32767.0f, SLICE_ADD_TOO_SPREAD}, // representable, but too far from the other point
        {40000.0f, SLICE_ADD_TOO_FAR},
        {-40000.0f, SLICE_ADD_TOO_FAR},
    };
    for (const auto& c : cases) {
        auto mesh = make_mesh({{0, 0, 0}, {c.x, 0, 0}}, {{0, 1}}, {});
        Object* objects[] = {mesh.get()};
        SliceWorkspace ws;
        slice_workspace_init(&ws);
        // The offset is chosen from the objects before any is added, and the range checks are made
        // against it.
        slice_choose_offset(&ws, objects, 1);
        SliceAddResult why;
        EXPECT_EQ(slice_add_object(&ws, mesh.get(), &why), nullptr);
        EXPECT_EQ(why, c.why);
        // A refused object leaves no points behind.
        EXPECT_TRUE(list_is_empty(&ws.points));
        slice_workspace_free(&ws);
    }
}

TEST(SliceWorkspace, FarObjectsCloseTogetherKeepSmallExactValues)
{
    // Points near (30000, −30000) one unit apart: the offset brings them near zero, so the first
    // exact value is under one unit, the two differ by exactly 1 << 16, and the float position
    // keeps 30000.
    auto mesh = make_mesh({{30000, -30000, 100}, {30001, -30000, 100}}, {{0, 1}}, {});
    Object* objects[] = {mesh.get()};
    SliceWorkspace ws;
    slice_workspace_init(&ws);
    slice_choose_offset(&ws, objects, 1);
    SliceAddResult why;
    ASSERT_NE(slice_add_object(&ws, mesh.get(), &why), nullptr);
    auto* first = reinterpret_cast<SlicePoint*>(ws.points.head);
    auto* second = reinterpret_cast<SlicePoint*>(ws.points.head->next);
    EXPECT_EQ(second->exact[0] - first->exact[0], 1 << 16);
    EXPECT_LT(std::abs(first->exact[0]), 1 << 16);
    EXPECT_FLOAT_EQ(first->position[0], 30000.0f);
    slice_workspace_free(&ws);
}

} // namespace
