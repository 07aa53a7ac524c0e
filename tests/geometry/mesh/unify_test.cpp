/*
 * Tests for unify_object, which folds points whose coordinates are bit-for-bit equal and then
 * folds the edges and faces that become the same. It drops edges that collapse to one point or
 * reach past the points, and faces that lose an edge or no longer close. The first appearance of
 * each element keeps its place, its marks and its colours. The tests also follow the attached
 * subgroups and state blocks through the renumbering, check that a failed allocation leaves the
 * object untouched, and check that the record comparators never report a tie.
 */
#include "geometry/mesh/unify.h"

#include "core/kernel/memory.h"
#include "core/model/object_attachments.h"
#include "core/model/state.h"
#include "geometry/mesh/primitives.h"
#include "tests/geometry/mesh/mesh_builders.h"
#include "tests/geometry/mesh/mesh_checks.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

TEST(UnifyObject, CoincidentPointsFoldAndTheirEdgeAndFacesDrop)
{
    // Points 0 and 3 coincide; edge 4 joins them; face 1 uses edge 4. Edges
    // 0 (0-1) and 5 (3-1) become the same edge.
    auto mesh = make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
                          {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {0, 3}, {3, 1}},
                          {{0, 1, 2}, {4, 5, 0}, {5, 1, 3}});
    // The two edges that merge carry different marks, so the checks below can tell whose marks
    // survive.
    mesh->edge_marks[0] = 0x0f;
    mesh->edge_marks[5] = 0x03;
    // unify_object answers 1 on success; the allocation test below shows 0 on failure.
    ASSERT_EQ(unify_object(mesh.get(), nullptr), 1);
    // Point 3 folds into point 0. Edge 3 (2-3) becomes 2-0, a copy of edge 2. Edge 4 (0-3) becomes
    // 0-0 and drops. Edge 5 (3-1) becomes 0-1, a copy of edge 0. That leaves three points and
    // three edges.
    EXPECT_EQ(mesh->point_count, 3);
    EXPECT_EQ(mesh->edge_count, 3); // 0-1, 1-2, 2-0
    // Face 2 (edges 3-1, 1-2, 2-3) becomes face 0 again and folds into it.
    EXPECT_EQ(mesh->face_count, 1);
    // The kept edge keeps its own end order, and face 0 keeps its edge order, so the renumbering
    // changes nothing for first appearances.
    EXPECT_EQ(mesh->edges[0].p[0], 0);
    EXPECT_EQ(mesh->edges[0].p[1], 1);
    EXPECT_EQ(mesh->edge_marks[0], 0x0f); // the lower-numbered edge's flags
    EXPECT_EQ(mesh->faces[0].e[0], 0);
    EXPECT_EQ(mesh->faces[0].e[1], 1);
    EXPECT_EQ(mesh->faces[0].e[2], 2);
}

// Equality is exact: two floats one unit in the last place apart are different points, with no
// tolerance.
TEST(UnifyObject, PointsThatDifferInTheLastBitStay)
{
    // This is the smallest float above 1.0, so the two x values differ only in their lowest bit.
    float next = std::nextafter(1.0f, 2.0f);
    auto mesh = make_mesh({{1, 0, 0}, {next, 0, 0}}, {}, {});
    ASSERT_EQ(unify_object(mesh.get(), nullptr), 1);
    EXPECT_EQ(mesh->point_count, 2);
}

TEST(UnifyObject, OrderOfFirstAppearanceAndColoursFollowTheLeader)
{
    // Point 2 repeats point 0, so edges 3, 4 and 5 become edges 0, 1 and 2 again, and face 1
    // becomes face 0. Point 3 moves down to index 2, which is why points[2].y is checked.
    auto mesh = make_mesh({{5, 0, 0}, {1, 0, 0}, {5, 0, 0}, {0, 2, 0}},
                          {{0, 1}, {1, 3}, {3, 0}, {2, 1}, {1, 3}, {3, 2}}, {{0, 1, 2}, {3, 4, 5}});
    // Face colours take three bytes per face: face 0 is filled with 7 and face 1 with 9.
    std::memset(mesh->face_colors, 7, 3);
    std::memset(mesh->face_colors + 3, 9, 3);
    ASSERT_EQ(unify_object(mesh.get(), nullptr), 1);
    ASSERT_EQ(mesh->point_count, 3);
    EXPECT_EQ(mesh->points[0].x, 5);
    EXPECT_EQ(mesh->points[1].x, 1);
    EXPECT_EQ(mesh->points[2].y, 2);
    EXPECT_EQ(mesh->edge_count, 3);
    ASSERT_EQ(mesh->face_count, 1);
    // Only 7 may remain, because the folded face 1 gives up its colour to its leader, face 0.
    EXPECT_EQ(mesh->face_colors[0], 7);
    // Marks keep the views that showed the element; picks and highlights go.
    EXPECT_EQ(mesh->point_marks[0], MARK_ALL_VIEWS);
    EXPECT_EQ(mesh->face_marks[0], MARK_ALL_VIEWS);
}

// Each case gives the counts expected after unifying. A face built on edges that do not close
// keeps its points and edges. An edge between coincident points drops. An edge naming point 5 in a
// one-point mesh drops. A face listing the same edge twice drops. An empty mesh still succeeds.
TEST(UnifyObject, FacesThatDoNotCloseAndLoneBrokenElementsDrop)
{
    struct Case {
        const char* what;
        ObjectPtr mesh;
        int points, edges, faces;
    };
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
    // In every case the call must succeed, even on an empty or broken mesh.
    for (Case& c : cases) {
        ASSERT_EQ(unify_object(c.mesh.get(), nullptr), 1) << c.what;
        EXPECT_EQ(c.mesh->point_count, c.points) << c.what;
        EXPECT_EQ(c.mesh->edge_count, c.edges) << c.what;
        EXPECT_EQ(c.mesh->face_count, c.faces) << c.what;
        // Whatever survives, no face may still name an edge past the new edge count.
        for (int f = 0; f < c.mesh->face_count; f++)
            for (int k = 0; k < 3; k++)
                EXPECT_LT(c.mesh->faces[f].e[k], c.mesh->edge_count) << c.what;
    }
}

// Makes the 1st, 2nd, 3rd… allocation fail in turn until a run finishes with no failure fired.
// Every run that did hit a failure must return 0 with all three counts as they were.
TEST(UnifyObject, FailedAllocationLeavesTheObjectAsItWas)
{
    // The loop has no upper bound; it ends only when unify_object needs fewer than n allocations.
    for (int n = 1;; n++) {
        auto mesh = make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
                              {{0, 1}, {1, 2}, {2, 0}, {3, 1}}, {{0, 1, 2}});
        mem_fail_nth(n);
        int result = unify_object(mesh.get(), nullptr);
        // If the injected failure is still pending, no allocation failed during this run.
        bool failed = !mem_fail_pending();
        // Injection is switched off before the object is freed or the next mesh is built.
        mem_fail_nth(0);
        if (!failed) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(mesh->point_count, 3);
            break;
        }
        EXPECT_EQ(result, 0);
        // Four points, four edges and one face are the counts as built; a successful run would
        // have folded point 3 into point 0.
        EXPECT_EQ(mesh->point_count, 4);
        EXPECT_EQ(mesh->edge_count, 4);
        EXPECT_EQ(mesh->face_count, 1);
    }
}

// A plane with duplicates planted after its own elements: copies of the
// corners, edges and faces of random faces (some edges reversed), edges
// between a point and its copy, and faces on such edges.
ObjectPtr plant_duplicates(const Object* base, int copies, unsigned seed)
{
    // A fixed seed per test run makes every planted mesh repeatable.
    std::mt19937 random(seed);
    // The base elements go first, so they stay the first appearances and every planted copy must
    // fold back onto them.
    std::vector<Vector> points(base->points, base->points + base->point_count);
    std::vector<Edge> edges(base->edges, base->edges + base->edge_count);
    std::vector<Face> faces(base->faces, base->faces + base->face_count);
    for (int c = 0; c < copies; c++) {
        const Face& f = base->faces[random() % base->face_count];
        uint16_t copied_edges[3];
        for (int k = 0; k < 3; k++) {
            // Each copied edge gets fresh copies of both its ends, so a shared corner is planted
            // twice. Each copy is bit-equal to its base point.
            Edge e = base->edges[f.e[k]];
            for (auto& p : e.p) {
                points.push_back(base->points[p]);
                p = uint16_t(points.size() - 1);
            }
            // Half the copied edges are reversed, so folding must match edges whichever way round
            // their ends are stored.
            if (random() % 2)
                std::swap(e.p[0], e.p[1]);
            // The index is taken before the push, so it names the edge being appended.
            copied_edges[k] = uint16_t(edges.size());
            edges.push_back(e);
        }
        // The copied face lists its edges rotated to 2, 0, 1, so face matching cannot rely on edge
        // order.
        faces.push_back(Face{{copied_edges[2], copied_edges[0], copied_edges[1]}});
        // An edge whose ends fold together, and a face that uses it.
        const uint16_t p = base->edges[f.e[0]].p[0];
        points.push_back(base->points[p]);
        edges.push_back(Edge{{p, uint16_t(points.size() - 1)}});
        faces.push_back(Face{{uint16_t(edges.size() - 1), f.e[1], f.e[2]}});
    }
    // Indices are 16-bit, so the planted mesh must stay within uint16_t range; the counts passed
    // here size the arrays filled below.
    Object* o = new_object_geometry(int(points.size()), int(edges.size()), int(faces.size()));
    std::copy(points.begin(), points.end(), o->points);
    std::copy(edges.begin(), edges.end(), o->edges);
    std::copy(faces.begin(), faces.end(), o->faces);
    return ObjectPtr(o);
}

TEST(UnifyObject, PlantedDuplicatesFoldBackOntoTheFirstAppearance)
{
    for (unsigned seed = 1; seed <= 6; seed++) {
        ObjectPtr base(make_plane(90, 70, 9, 7));
        ObjectPtr mesh = plant_duplicates(base.get(), 40, seed);
        ASSERT_EQ(unify_object(mesh.get(), nullptr), 1) << seed;
        EXPECT_TRUE(references_valid(mesh.get())) << seed;
        EXPECT_TRUE(no_duplicates(mesh.get())) << seed;
        // Every planted point, edge and face must either fold or drop, leaving exactly the base
        // counts. Each element must also stay at its original index, with the same bits and the
        // same reference order.
        ASSERT_EQ(mesh->point_count, base->point_count) << seed;
        ASSERT_EQ(mesh->edge_count, base->edge_count) << seed;
        ASSERT_EQ(mesh->face_count, base->face_count) << seed;
        for (int i = 0; i < base->point_count; i++)
            EXPECT_EQ(std::memcmp(&mesh->points[i], &base->points[i], sizeof(Vector)), 0) << i;
        for (int e = 0; e < base->edge_count; e++) {
            EXPECT_EQ(mesh->edges[e].p[0], base->edges[e].p[0]) << e;
            EXPECT_EQ(mesh->edges[e].p[1], base->edges[e].p[1]) << e;
        }
        for (int f = 0; f < base->face_count; f++)
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(mesh->faces[f].e[k], base->faces[f].e[k]) << f;
    }
}

// Face 1 lists face 0's edges in reverse order and still counts as the same face. Face 2 is
// distinct.
TEST(UnifyObject, SubgroupsAndStatesFollowTheMesh)
{
    // Face 1 repeats face 0; face 2 is its own.
    auto mesh =
        make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                  {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}}, {{0, 1, 2}, {2, 1, 0}, {1, 3, 4}});
    Subgroup* sg = new_subgroup("SIDE");
    // The copy gets room for the four face entries written below.
    Subgroup* side = copy_subgroup(nullptr, 4, sg);
    free_subgroup(sg);
    side->faces[0] = 2;
    side->faces[1] = 1;
    // The subgroup names faces 2, 1 and 0. Face 1 folds into 0 and face 2 moves to 1, so the list
    // becomes 1, 0, 0. The duplicate 0 and the out-of-range 40 both go, leaving 1, 0.
    side->faces[2] = 0;
    side->faces[3] = 40; // past the faces
    list_add_tail(&mesh->subgroups, &side->node);
    State* state = new_state("S", STATE_SHAPE | STATE_FACE_COLORS);
    // The point block is sized for 4 points at 12 bytes each, and the face-colour block for 3
    // faces at 3 bytes each. Each block is kept only if its element count still holds after
    // unifying.
    insert_state_block(state, new_state_block(KIND_POINTS, 4 * 12, 0));
    insert_state_block(state, new_state_block(KIND_FACE_COLORS, 3 * 3, 0));
    list_add_tail(&mesh->states, &state->node);

    ASSERT_EQ(unify_object(mesh.get(), nullptr), 1);
    ASSERT_EQ(mesh->face_count, 2);
    ASSERT_EQ(side->face_count, 2);
    EXPECT_EQ(side->faces[0], 1);
    EXPECT_EQ(side->faces[1], 0);
    // The points stayed, the faces did not: only the face colours go.
    State* s = reinterpret_cast<State*>(mesh->states.head);
    ASSERT_NE(s->node.next, nullptr);
    EXPECT_NE(find_state_block(s, KIND_POINTS), nullptr);
    EXPECT_EQ(find_state_block(s, KIND_FACE_COLORS), nullptr);

    // Folding a point drops the shape data.
    mesh->points[3] = mesh->points[0];
    ASSERT_EQ(unify_object(mesh.get(), nullptr), 1);
    // The list ends at the node whose next is null; no state may keep point data now.
    for (Node* n = mesh->states.head; n->next; n = n->next)
        EXPECT_EQ(find_state_block(reinterpret_cast<State*>(n), KIND_POINTS), nullptr);
    EXPECT_TRUE(references_valid(mesh.get()));
    for (int i = 0; i < side->face_count; i++)
        EXPECT_LT(side->faces[i], mesh->face_count);
}

// The block describes 9 points, but the mesh has 3. The block does not match the count before
// unifying, so unify_object leaves it in place rather than drop or remap it.
TEST(UnifyObject, StateDataThatDidNotFitIsLeftForTheCaller)
{
    // A mesh rebuilt by its caller: the state still describes 9 points.
    auto mesh = make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {}, {});
    State* state = new_state("OLD", STATE_SHAPE);
    insert_state_block(state, new_state_block(KIND_POINTS, 9 * 12, 0));
    list_add_tail(&mesh->states, &state->node);
    ASSERT_EQ(unify_object(mesh.get(), nullptr), 1);
    EXPECT_EQ(mesh->point_count, 2);
    EXPECT_NE(find_state_block(state, KIND_POINTS), nullptr);
}

TEST(UnifyObject, MarksKeepTheirViewsAndLoseThePicks)
{
    auto mesh = make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}});
    // Only the low four bits survive: 0x33 becomes 0x03, 0x1f becomes 0x0f, and a zero mark stays
    // zero. The untouched point 2 keeps its 0x0f.
    mesh->point_marks[0] = 0x10 | 0x20 | 0x03;
    mesh->point_marks[1] = 0x00; // hidden
    mesh->face_marks[0] = 0x1f;
    ASSERT_EQ(unify_object(mesh.get(), nullptr), 1);
    EXPECT_EQ(mesh->point_marks[0], 0x03);
    EXPECT_EQ(mesh->point_marks[1], 0x00);
    EXPECT_EQ(mesh->point_marks[2], 0x0f);
    EXPECT_EQ(mesh->face_marks[0], 0x0f);
}

// The two zeroed records have equal contents, yet each comparator still orders r[0] before r[1],
// so a sort never sees a tie.
TEST(UnifyObject, ComparatorsNeverAnswerEqual)
{
    UnifyRecord r[2] = {};
    EXPECT_EQ(compare_unify_points(&r[0].node, &r[1].node), -1);
    EXPECT_EQ(compare_unify_points(&r[1].node, &r[0].node), 1);
    EXPECT_EQ(compare_unify_edges(&r[0].node, &r[1].node), -1);
    EXPECT_EQ(compare_unify_faces(&r[1].node, &r[0].node), 1);
}

} // namespace
