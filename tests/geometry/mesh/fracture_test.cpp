/*
 * Tests two mesh operations. fracture_object and fracture_objects give every face its own three
 * points and edges, scaled about the face's centre. split_picked_edges puts a new point on each
 * picked edge and divides the faces around it. TestEditor supplies the editor context, the pick
 * lists and an undo question whose answer and ask count the tests read. Failures must leave point
 * counts unchanged, and mem_fail_nth drives an allocation failure at each step in turn until one
 * run completes.
 */
#include "geometry/mesh/edge_split.h"
#include "geometry/mesh/fracture.h"

#include "core/kernel/memory.h"
#include "core/model/object_geometry.h"
#include "core/model/pick_modes.h"
#include "geometry/mesh/edge_line.h"
#include "tests/support/message_recorder.h"
#include "topo_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace topo_test;

ObjectPtr make_cube()
{
    Object* o = new_object_geometry(0, 0, 0);
    for (int i = 0; i < 8; i++) {
        // Point i takes x, y and z from bits 0, 1 and 2 of i, so the eight corners of a unit cube.
        Vector p{float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)};
        add_points(o, &p);
    }
    // Each row holds a quad's corners in order; its two triangles share the q0-q2 diagonal, giving
    // 12 faces.
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& q : quads) {
        add_faces(o, q[0], q[1], q[2], nullptr);
        add_faces(o, q[0], q[2], q[3], nullptr);
    }
    return ObjectPtr(o);
}

TEST(Fracture, ScaleOneBreaksACubeIntoLooseFacesInTheSamePlaces)
{
    ObjectPtr cube = make_cube();
    ObjectPtr before = make_cube();
    // Faces 2 and 3 are the triangles of the third quad; faces keep their indices through
    // fracture, so the subgroup still names 2 and 3.
    add_subgroup(cube.get(), "TOP", {2, 3});
    ASSERT_EQ(cube->face_count, 12);
    ASSERT_EQ(fracture_object(cube.get(), 1.0, nullptr), 1);
    // 12 faces times 3 corners gives 36 points and 36 edges, and the face count does not change.
    EXPECT_EQ(cube->point_count, 36);
    EXPECT_EQ(cube->edge_count, 36);
    EXPECT_EQ(cube->face_count, 12);
    EXPECT_EQ(mesh_problem(cube.get()), "");
    EXPECT_EQ(subgroup_faces(cube.get(), "TOP"), (std::vector<int>{2, 3}));
    // At scale 1 no corner moves, so each new point must coincide with a corner of the same face
    // in the unfractured copy.
    for (int f = 0; f < 12; f++) {
        // Face k holds points 3k..3k+2, at the corners it had.
        EXPECT_EQ(face_corners(cube.get(), f), (std::vector<int>{3 * f, 3 * f + 1, 3 * f + 2}));
        std::vector<int> old = face_corners(before.get(), f);
        for (int i = 0; i < 3; i++) {
            const Vector& p = cube->points[3 * f + i];
            bool found = false;
            for (int q : old) {
                const Vector& o = before->points[q];
                found = found || (std::abs(p.x - o.x) < 1e-6 && std::abs(p.y - o.y) < 1e-6 &&
                                  std::abs(p.z - o.z) < 1e-6);
            }
            EXPECT_TRUE(found) << "face " << f << " corner " << i;
        }
        // 15 sets the four low view bits, so each new point shows in every view.
        EXPECT_EQ(cube->point_marks[3 * f], 15);
    }
}

TEST(Fracture, CornersComeInTheOrderOfTheFacesEdgesAndShrinkAboutTheCentre)
{
    // Edge 0 = (0, 1), edge 1 = (1, 2): corners 2 (e1 not on e0), 0 (e0 not
    // on e1), 1 (shared).
    ObjectPtr o =
        make_mesh({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}});
    // Scale 0.5 moves each corner halfway to the centre c: corner (0, 3) lands near (0.5, 2) as
    // point 0, and corner (3, 0) near x = 2 as point 2.
    ASSERT_EQ(fracture_object(o.get(), 0.5, nullptr), 1);
    // c = 0.33333333 · (3, 3, 0), a little below (1, 1).
    const double c = 0.33333333 * 3;
    EXPECT_FLOAT_EQ(o->points[0].x, float(c + 0.5 * (0 - c)));
    EXPECT_FLOAT_EQ(o->points[0].y, float(c + 0.5 * (3 - c)));
    EXPECT_FLOAT_EQ(o->points[1].x, float(c + 0.5 * (0 - c)));
    EXPECT_FLOAT_EQ(o->points[2].x, float(c + 0.5 * (3 - c)));
    // The new edges follow the new corner order: edge 0 joins points 1 and 2, edge 1 joins 2 and
    // 0.
    EXPECT_EQ(o->edges[0].p[0], 1);
    EXPECT_EQ(o->edges[0].p[1], 2);
    EXPECT_EQ(o->edges[1].p[0], 2);
    EXPECT_EQ(o->edges[1].p[1], 0);
}

TEST(Fracture, RefusesObjectsThatWouldPassThePointLimit)
{
    MessageRecorder messages;
    ObjectPtr grid = make_grid(74); // 74² · 2 = 10952 faces, 32856 points
    std::strcpy(grid->name, "GRID");
    const int points = grid->point_count;
    // Three points per face would need 32856 points, so the grid is refused by name and keeps its
    // points.
    EXPECT_EQ(fracture_object(grid.get(), 1.0, nullptr), 0);
    EXPECT_EQ(messages.last_text(), "Too many faces in object GRID");
    EXPECT_EQ(grid->point_count, points);
}

TEST(Fracture, ObjectsWalksGroupsAndStopsAtTheFirstFailure)
{
    MessageRecorder messages;
    TestEditor t;
    // In group mode the picked parent carries its child, so both cubes are fractured.
    t.ed.pick_mode = PICK_GROUPS;
    Object* parent = t.add(make_cube());
    ObjectPtr child = make_cube();
    child->parent = parent;
    list_add_tail(&parent->children, &child.release()->node);
    // The grid sits between the cubes; its failure ends the walk, so the cube added after it keeps
    // 8 points.
    Object* big = t.add(make_grid(74));
    Object* after = t.add(make_cube());
    fracture_objects(&t.ed, 1.0);
    EXPECT_EQ(parent->point_count, 36);
    EXPECT_EQ(node_object(parent->children.head)->point_count, 36);
    EXPECT_EQ(big->face_count, 10952);
    EXPECT_EQ(after->point_count, 8);
    // The undo question is asked once for the whole walk.
    EXPECT_EQ(t.undo_asked, 1);
}

TEST(EdgeSplit, OneEdgeSharedByTwoFacesAddsAPointThreeEdgesAndTwoFaces)
{
    TestEditor t;
    // A square of two triangles sharing edge 2, the diagonal 2-0.
    Object* o =
        t.current(make_mesh({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
                            {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}}, {{0, 1, 2}, {2, 3, 4}}),
                  PICK_EDGES);
    EdgeLine line;
    uint16_t one = 0;
    // An established edge line is set so the test can see that the split clears it to count 0.
    set_edge_line(&line, o, &one, 1);
    t.ed.edge_line = &line;
    // Edge 2 gets the 0x10 mark bit as well as its entry in the edge pick list.
    o->edge_marks[2] |= 0x10;
    t.ed.picks.edges = {2};
    ASSERT_EQ(split_picked_edges(&t.ed, nullptr, nullptr, nullptr), 1);
    // The midpoint (1, 1) becomes point 4; edges grow by three to 8 and each of the two faces is
    // halved, giving 4.
    EXPECT_EQ(o->point_count, 5);
    EXPECT_EQ(o->edge_count, 8);
    EXPECT_EQ(o->face_count, 4);
    EXPECT_EQ(mesh_problem(o), "");
    EXPECT_EQ(o->points[4].x, 1.0f);
    EXPECT_EQ(o->points[4].y, 1.0f);
    EXPECT_EQ(line.count, 0);
    // The halves and the new edges are picked, with all their ends.
    EXPECT_EQ(t.ed.picks.points, (std::vector<uint16_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(t.ed.picks.edges, (std::vector<uint16_t>{2, 3, 6, 7}));
}

TEST(EdgeSplit, AllThreeEdgesOfALoneFaceMakeFourFaces)
{
    TestEditor t;
    Object* o = t.current(
        make_mesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}}),
        PICK_EDGES);
    t.ed.picks.edges = {0, 1, 2};
    // Three midpoints 3, 4 and 5 are added; each edge splits in two (6) and three inner edges join
    // the midpoints (9); one face becomes four.
    ASSERT_EQ(split_picked_edges(&t.ed, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(o->point_count, 6);
    EXPECT_EQ(o->edge_count, 9);
    EXPECT_EQ(o->face_count, 4);
    EXPECT_EQ(mesh_problem(o), "");
    for (int p = 3; p < 6; p++)
        EXPECT_EQ(o->point_marks[p] & 0x10, 0x10);
    // The centre face joins the three midpoints.
    EXPECT_EQ(face_corners(o, 3), (std::vector<int>{3, 4, 5}));
}

// Splitting k edges adds k points, 2k edges and k faces; point 3 at (9, 9, 9) is on no edge and
// must not disturb this. Subgroup S starts with face 0 and must end with every face 0..k.
TEST(EdgeSplit, EveryCountOfSplitEdgesGivesClosedSubFacesAndSubgroupsFollow)
{
    // Each row splits a different set of the triangle's edges, with every
    // rotation of the face's edge order.
    const std::vector<std::vector<uint16_t>> sets = {{0}, {1}, {2}, {0, 1}, {1, 2}, {0, 2}};
    for (int rotation = 0; rotation < 3; rotation++) {
        for (const auto& set : sets) {
            SCOPED_TRACE(testing::Message() << "rotation " << rotation << " first " << set[0]);
            TestEditor t;
            // The face lists its edges starting at rotation, so each set is tried in all three
            // edge orders.
            const int e[3] = {rotation, (rotation + 1) % 3, (rotation + 2) % 3};
            Object* o = t.current(make_mesh({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {9, 9, 9}},
                                            {{0, 1}, {1, 2}, {2, 0}}, {{e[0], e[1], e[2]}}),
                                  PICK_EDGES);
            add_subgroup(o, "S", {0});
            t.ed.picks.edges = set;
            ASSERT_EQ(split_picked_edges(&t.ed, nullptr, nullptr, nullptr), 1);
            const int k = int(set.size());
            EXPECT_EQ(o->point_count, 4 + k);
            EXPECT_EQ(o->edge_count, 3 + 2 * k);
            EXPECT_EQ(o->face_count, 1 + k);
            EXPECT_EQ(mesh_problem(o), "");
            std::vector<int> all;
            for (int f = 0; f <= k; f++)
                all.push_back(f);
            EXPECT_EQ(subgroup_faces(o, "S"), all);
        }
    }
}

TEST(EdgeSplit, PickFacesSplitsTheEdgesOfThePickedFacesAndPicksTheSubFaces)
{
    TestEditor t;
    Object* o = t.current(make_grid(1), PICK_FACES);
    o->face_marks[0] |= 0x10;
    t.ed.picks.faces = {0};
    // make_grid(1) has 4 points and 2 faces; face 0 splits into four, and face 1, which shares one
    // split edge with it, into two.
    ASSERT_EQ(split_picked_edges(&t.ed, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(o->point_count, 4 + 3);
    EXPECT_EQ(o->face_count, 4 + 2);
    EXPECT_EQ(mesh_problem(o), "");
    // Afterwards only the four sub-faces of the picked face are picked.
    EXPECT_EQ(t.ed.picks.faces, (std::vector<uint16_t>{0, 1, 2, 3}));
}

TEST(EdgeSplit, CallbacksPlaceTheNewPoints)
{
    struct Seen {
        int prepared = 0;
        std::vector<std::pair<int, int>> placed;
    } seen;
    TestEditor t;
    Object* o = t.current(make_mesh({{0, 0, 0}, {2, 0, 0}}, {{0, 1}}, {}), PICK_EDGES);
    t.ed.picks.edges = {0};
    // The first callback gets the point array once; the second gets each new point with its edge's
    // end indices and sets its position.
    ASSERT_EQ(split_picked_edges(
                  &t.ed, &seen,
                  [](void* c, Vector* points) {
                      static_cast<Seen*>(c)->prepared++;
                      points[0].z = 5;
                  },
                  [](void* c, Vector* p, int a, int b) {
                      static_cast<Seen*>(c)->placed.push_back({a, b});
                      *p = Vector{7, 7, 7};
                  }),
              1);
    EXPECT_EQ(seen.prepared, 1);
    EXPECT_EQ(seen.placed, (std::vector<std::pair<int, int>>{{0, 1}}));
    // Point 0's z of 5 and the new point's x of 7 show that both callbacks' results are kept.
    EXPECT_EQ(o->points[0].z, 5.0f);
    EXPECT_EQ(o->points[2].x, 7.0f);
}

TEST(EdgeSplit, FailuresLeaveTheObjectUnchanged)
{
    {
        TestEditor t;
        Object* o = t.current(make_grid(2), PICK_EDGES);
        // A declined undo question returns 0 and adds no points.
        t.undo_answer = 0;
        t.ed.picks.edges = {0, 1};
        EXPECT_EQ(split_picked_edges(&t.ed, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(o->point_count, 9);
    }
    {
        TestEditor t;
        // In point pick mode the edge picks are not used and nothing is split.
        Object* o = t.current(make_grid(2), PICK_POINTS);
        t.ed.picks.edges = {0, 1};
        EXPECT_EQ(split_picked_edges(&t.ed, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(o->point_count, 9);
    }
    // Fails the n-th allocation for n = 1, 2, ... until a run ends with the failure still pending.
    // Each run that returns 0 must post the memory message and keep all 9 points, and every run
    // must leave a valid mesh.
    for (int n = 1;; n++) {
        MessageRecorder messages;
        TestEditor t;
        Object* o = t.current(make_grid(2), PICK_EDGES);
        add_subgroup(o, "S", {0, 1});
        t.ed.picks.edges = {0, 1};
        mem_fail_nth(n);
        const int result = split_picked_edges(&t.ed, nullptr, nullptr, nullptr);
        const bool pending = mem_fail_pending();
        mem_fail_nth(0);
        if (pending) {
            EXPECT_EQ(result, 1);
            break;
        }
        if (!result) {
            EXPECT_EQ(o->point_count, 9);
            EXPECT_EQ(messages.last_text(), "Not enough memory");
        }
        EXPECT_EQ(mesh_problem(o), "");
        // Bounds the loop if the split never stops allocating.
        ASSERT_LT(n, 100);
    }
}

} // namespace
