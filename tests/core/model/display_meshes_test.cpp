/*
 * Tests the display meshes built for spheres and ground planes. The count functions predict
 * points, edges and faces for a section count and reject counts out of range. build_sphere_mesh
 * and build_ground_mesh fill an Object's arrays to match those counts. The helpers check that the
 * result is a closed triangle mesh, that a rebuild with equal counts reuses the arrays and only
 * moves points, and that refused counts or failed allocations leave no mesh. MessageRecorder
 * captures the message the user is shown for each refused count.
 */
#include "core/model/display_meshes.h"

#include "tests/core/math_test_support.h"
#include "tests/core/object_test_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Every edge joins two different points of the mesh, and every face's three
// edges close a triangle of three distinct points.
void expect_closed_triangles(const Object* o)
{
    // Every edge end must index an existing point.
    for (int e = 0; e < o->edge_count; e++) {
        ASSERT_LT(o->edges[e].p[0], o->point_count) << e;
        ASSERT_LT(o->edges[e].p[1], o->point_count) << e;
        ASSERT_NE(o->edges[e].p[0], o->edges[e].p[1]) << e;
    }
    // Each face's three edges together list every corner exactly twice, which happens only when
    // they close a triangle.
    for (int f = 0; f < o->face_count; f++) {
        std::multiset<int> corners;
        for (int k = 0; k < 3; k++) {
            int e = o->faces[f].e[k];
            ASSERT_LT(e, o->edge_count) << f;
            corners.insert(o->edges[e].p[0]);
            corners.insert(o->edges[e].p[1]);
        }
        std::set<int> distinct(corners.begin(), corners.end());
        ASSERT_EQ(distinct.size(), 3u) << "face " << f;
        for (int p : distinct)
            ASSERT_EQ(corners.count(p), 2u) << "face " << f;
    }
}

// The mesh builders take the radius from size.x, as the rebuild test shows by changing only that
// field.
Object* sphere(double radius)
{
    Object* o = new_object();
    if (!o)
        return nullptr;
    o->type = SHAPE_SPHERE;
    o->size = {static_cast<float>(radius), 1, 1};
    return o;
}

} // namespace

TEST(DisplayMeshes, CountsBySectionsAndDivisions)
{
    struct Case {
        bool (*counts)(int, MeshCounts*);
        int n;
        bool ok;
        MeshCounts expected;
    };
    // The rows fit points = 2n(n-1)+2, edges = 6n(n-1) and faces = 4n(n-1) for the sphere (n = 8
    // gives 114, 336 and 224), and points = (n+1)^2, edges = 3n^2+2n and faces = 2n^2 for the
    // ground (n = 8 gives 81, 208 and 128); 74 and 104 are the largest counts accepted.
    const Case cases[] = {
        {sphere_mesh_counts, 2, true, {6, 12, 8}},
        {sphere_mesh_counts, 8, true, {114, 336, 224}},
        {sphere_mesh_counts, 24, true, {1106, 3312, 2208}},
        {sphere_mesh_counts, 74, true, {10806, 32412, 21608}},
        {sphere_mesh_counts, 75, false, {}},
        {sphere_mesh_counts, 1, false, {}},
        {ground_mesh_counts, 1, true, {4, 5, 2}},
        {ground_mesh_counts, 8, true, {81, 208, 128}},
        {ground_mesh_counts, 12, true, {169, 456, 288}},
        {ground_mesh_counts, 104, true, {11025, 32656, 21632}},
        {ground_mesh_counts, 105, false, {}},
        {ground_mesh_counts, 0, false, {}},
    };
    for (const Case& c : cases) {
        MeshCounts counts{};
        EXPECT_EQ(c.counts(c.n, &counts), c.ok) << c.n;
        if (c.ok) {
            EXPECT_EQ(counts.points, c.expected.points) << c.n;
            EXPECT_EQ(counts.edges, c.expected.edges) << c.n;
            EXPECT_EQ(counts.faces, c.expected.faces) << c.n;
        }
    }
}

TEST(DisplayMeshes, SphereMeshIsClosedAndRound)
{
    // 2 is the smallest accepted section count and 74 the largest.
    for (int n : {2, 3, 8, 74}) {
        Object* o = sphere(50);
        // Set beforehand so the test can see that a full sphere build clears it.
        o->flags |= OBJ_QUICK_EDGES;
        o->frame.origin = {1, 2, 3};
        o->color[2] = 77;
        ASSERT_EQ(build_sphere_mesh(o, n), 1) << n;
        MeshCounts counts{};
        sphere_mesh_counts(n, &counts);
        EXPECT_EQ(o->point_count, counts.points);
        EXPECT_EQ(o->edge_count, counts.edges);
        EXPECT_EQ(o->face_count, counts.faces);
        EXPECT_FALSE(o->flags & OBJ_QUICK_EDGES);
        expect_closed_triangles(o);
        for (int i = 0; i < o->point_count; i++)
            EXPECT_NEAR(vdist(&o->points[i], &o->frame.origin), 50.0, 1e-3) << i;
        // The first point is the south pole at 3 - 50 = -47 on z, and the last is the north pole
        // at 3 + 50 = 53.
        expect_vector_near(o->points[0], {1, 2, -47}, 1e-4);
        expect_vector_near(o->points[o->point_count - 1], {1, 2, 53}, 1e-4);
        EXPECT_EQ(o->point_marks[1], 15);
        EXPECT_EQ(o->face_marks[0], 15);
        EXPECT_EQ(o->face_colors[1], 77);
        // The n - 1 rings of 2n points bound n - 2 bands of 2n quads each, so n = 8 gives 96 edges
        // marked 0.
        int hidden = static_cast<int>(std::count(o->edge_marks, o->edge_marks + o->edge_count, 0));
        EXPECT_EQ(hidden, 2 * n * (n - 2)); // one diagonal per band quad
        free_object(o, nullptr);
    }
}

TEST(DisplayMeshes, GroundMeshIsALevelGrid)
{
    Object* o = new_object();
    o->type = SHAPE_GROUND;
    o->frame.origin = {500, 500, -20};
    // Eight divisions over a half-width of 1000 space the points 250 apart, with z taken from the
    // origin.
    ASSERT_EQ(build_ground_mesh(o, 8, 1000.0), 1);
    EXPECT_EQ(o->point_count, 81);
    EXPECT_EQ(o->edge_count, 208);
    EXPECT_EQ(o->face_count, 128);
    EXPECT_TRUE(o->flags & OBJ_QUICK_EDGES);
    expect_closed_triangles(o);
    // Centred on the vertical axis (the origin's x and y are not added), at
    // the ground's height.
    expect_vector_near(o->points[0], {-1000, -1000, -20}, 1e-3);
    expect_vector_near(o->points[80], {1000, 1000, -20}, 1e-3);
    // Points run along y first: index 8 ends the first row at x = -1000, and index 80 is the far
    // corner.
    expect_vector_near(o->points[8], {-1000, 1000, -20}, 1e-3);
    // Grid-line edges get mark 0x4f, while diagonals get 0.
    EXPECT_EQ(o->edge_marks[0], 0x4f);
    EXPECT_EQ(o->edge_marks[8 + 1], 0); // the first diagonal
    free_object(o, nullptr);
}

TEST(DisplayMeshes, SameCountsOnlyMoveThePoints)
{
    Object* o = sphere(10);
    ASSERT_EQ(build_sphere_mesh(o, 8), 1);
    // Kept so the test can show that a rebuild with equal counts writes into the same edge array.
    Edge* edges = o->edges;
    o->frame.origin = {0, 0, 100};
    o->size.x = 20;
    o->flags |= OBJ_QUICK_EDGES;
    ASSERT_EQ(build_sphere_mesh(o, 8), 1);
    EXPECT_EQ(o->edges, edges);              // same arrays
    EXPECT_TRUE(o->flags & OBJ_QUICK_EDGES); // flags only change on a full build
    // Point 113 is the north pole: origin z 100 plus the new radius 20.
    expect_vector_near(o->points[113], {0, 0, 120}, 1e-4);

    // Other geometry is left alone, and that counts as success.
    ASSERT_EQ(build_sphere_mesh(o, 6), 1);
    // The count is still the n = 8 value, because the n = 6 call left the existing geometry alone.
    EXPECT_EQ(o->point_count, 114);
    free_object(o, nullptr);
}

TEST(DisplayMeshes, RefusedSectionCountsChangeNothing)
{
    MessageRecorder messages;
    Object* o = sphere(10);
    EXPECT_EQ(build_sphere_mesh(o, 75), 0);
    EXPECT_EQ(messages.last_text(), "Too many points");
    EXPECT_EQ(build_sphere_mesh(o, 1), 0);
    EXPECT_EQ(messages.last_text(), "Illegal value");
    EXPECT_EQ(build_ground_mesh(o, 105, 100.0), 0);
    EXPECT_EQ(build_ground_mesh(o, 0, 100.0), 0);
    // Four refusals give four messages, so each refusal posts exactly one.
    EXPECT_EQ(messages.count(), 4u);
    EXPECT_EQ(o->point_count, 0);
    EXPECT_EQ(o->points, nullptr);
    free_object(o, nullptr);
}

TEST(DisplayMeshes, FailedAllocationsLeaveNoMesh)
{
    // The body returns -1 when a failed build leaves arrays or counts behind, so every injected
    // failure must give 0 and the uninjected run must give 1.
    for_each_allocation_failure<int>(
        [] {
            Object* o = sphere(5);
            if (!o)
                return 0;
            int ok = build_sphere_mesh(o, 6);
            bool empty = o->point_count == 0 && o->edge_count == 0 && o->face_count == 0 &&
                         !o->points && !o->edges && !o->faces;
            free_object(o, nullptr);
            return ok ? 1 : (empty ? 0 : -1);
        },
        [](int result, bool failed) { EXPECT_EQ(result, failed ? 0 : 1); });
}
