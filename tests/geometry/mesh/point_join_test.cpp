/*
 * Checks joining the picked points of the current object. A plain join collapses all picks into
 * the first picked point, while a merge folds each picked point into the lowest earlier point at
 * exactly the same place. Edges and faces that collapse or fold onto others are dropped, subgroups
 * left without faces go, picks are renumbered, and a declined undo leaves the object as it was. A
 * quadratic reference scan checks plan_point_join's maps and counts on random meshes. Each of
 * those meshes is then joined live and checked with mesh_problem.
 */
#include "geometry/mesh/point_join.h"

#include "core/kernel/crt_rand.h"
#include "core/kernel/memory.h"
#include "core/model/object_attachments.h"
#include "core/model/pick_modes.h"
#include "tests/support/message_recorder.h"
#include "topo_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace topo_test;

// The square 0-1-2-3 split along 0-2: edges 01 12 20 23 30, faces
// (01 12 20) and (20 23 30).
ObjectPtr make_square()
{
    return make_mesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                     {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}}, {{0, 1, 2}, {2, 3, 4}});
}

TEST(PointJoin, JoinOfATrianglesCornersLeavesTheFirstPickedPointAlone)
{
    TestEditor t;
    Object* o = t.current(
        make_mesh({{0, 0, 0}, {5, 0, 0}, {0, 5, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}}),
        PICK_POINTS);
    // Point 1 is picked first, so all three corners end at its place (5,0,0) with the new number
    // 0, and every edge and the face collapse and go.
    t.ed.picks.points = {1, 0, 2};
    join_picked_points(&t.ed, false);
    ASSERT_EQ(o->point_count, 1);
    EXPECT_EQ(o->edge_count, 0);
    EXPECT_EQ(o->face_count, 0);
    EXPECT_EQ(o->points[0].x, 5.0f);
    EXPECT_EQ(t.ed.picks.points, std::vector<uint16_t>{0});
    EXPECT_EQ(o->point_marks[0] & 0x10, 0x10);
    EXPECT_EQ(t.undo_asked, 1);
}

TEST(PointJoin, JoinFoldsDuplicateEdgesAndFacesIntoTheLowerOnes)
{
    TestEditor t;
    Object* o = t.current(make_square(), PICK_POINTS);
    o->edge_marks[0] = 0x8f; // the sharp bit stays with the surviving edge
    add_subgroup(o, "both", {0, 1});
    add_subgroup(o, "second", {1});
    // Joining 1 and 3 at point 1 turns edges 23 and 30 into 21 and 10. These duplicate 12 and 01,
    // so 5 edges become 3, and the second face, now made of the same three edges as the first,
    // folds into face 0.
    t.ed.picks.points = {1, 3};
    join_picked_points(&t.ed, false);
    EXPECT_EQ(mesh_problem(o), "");
    EXPECT_EQ(o->point_count, 3);
    ASSERT_EQ(o->edge_count, 3);
    EXPECT_EQ(o->face_count, 1);
    EXPECT_EQ(o->edge_marks[0], 0x8f);
    // Point 3 is the one removed, so point 1 keeps its number and its place (1,0,0).
    EXPECT_EQ(o->points[1].x, 1.0f);
    EXPECT_EQ(o->points[1].y, 0.0f);
    // The subgroup left without faces is gone; the other holds face 0 once.
    ASSERT_FALSE(list_is_empty(&o->subgroups));
    Subgroup* left = reinterpret_cast<Subgroup*>(o->subgroups.head);
    EXPECT_STREQ(left->name, "both");
    ASSERT_EQ(left->face_count, 1);
    EXPECT_EQ(left->faces[0], 0);
    // The head's next being the list's back sentinel means exactly one subgroup remains; "second",
    // holding only face 1, was dropped.
    EXPECT_EQ(o->subgroups.head->next, &o->subgroups.back);
}

TEST(PointJoin, MergeFoldsIntoTheLowestEqualPointPickedOrNot)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> picked;
        int points;
        std::vector<uint16_t> picks_after;
    };
    // Points 0 and 3 share a place, and 1 and 4; 2 stands alone.
    const Case cases[] = {
        {"picked twin of an unpicked point", {3}, 4, {0}},
        {"both pairs", {4, 3}, 3, {1, 0}},
        {"lower point picked", {0, 1}, 5, {0, 1}},
        {"no equal point below", {2, 1, 0}, 5, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEditor t;
        Object* o =
            t.current(make_mesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {}, {}),
                      PICK_POINTS);
        t.ed.picks.points = c.picked;
        // A lone pick is refused, as the one-point test shows, so point 2 is added as a second
        // pick that merges with nothing.
        if (c.picked.size() < 2)
            t.ed.picks.points.push_back(2); // alone, stays
        join_picked_points(&t.ed, true);
        EXPECT_EQ(o->point_count, c.points);
        std::vector<uint16_t> expected = c.picks_after;
        if (c.picked.size() < 2)
            expected.push_back(2);
        // Picks keep their order and are renumbered: in "both pairs", picks 4 and 3 become 1 and
        // 0.
        EXPECT_EQ(t.ed.picks.points, expected);
    }
}

TEST(PointJoin, MergeOfNegativeAndPositiveZeroFoldsButNotANumberNever)
{
    TestEditor t;
    const float nan = std::nanf("");
    Object* o = t.current(make_mesh({{0, 0, 0}, {-0.0f, 0, 0}, {nan, 0, 0}, {nan, 0, 0}}, {}, {}),
                          PICK_POINTS);
    t.ed.picks.points = {1, 3};
    // Point 1 at -0 equals point 0 at +0 under == and folds into it. Point 3 never folds into
    // point 2, as NaN compares unequal to itself, so 4 points become 3.
    join_picked_points(&t.ed, true);
    EXPECT_EQ(o->point_count, 3);
}

TEST(PointJoin, DoesNothingOutsidePickPointsOrWithOnePoint)
{
    // Edge pick mode with two picks, and point mode with one pick, must both stop before asking
    // for undo.
    for (int mode : {int(PICK_EDGES), int(PICK_POINTS)}) {
        TestEditor t;
        Object* o = t.current(make_square(), mode);
        t.ed.picks.points =
            mode == PICK_POINTS ? std::vector<uint16_t>{1} : std::vector<uint16_t>{1, 3};
        join_picked_points(&t.ed, false);
        EXPECT_EQ(o->point_count, 4);
        EXPECT_EQ(t.undo_asked, 0);
    }
}

TEST(PointJoin, DeclinedUndoAndMemoryFailuresLeaveTheObjectAsItWas)
{
    {
        TestEditor t;
        Object* o = t.current(make_square(), PICK_POINTS);
        // An undo answer of 0 declines, and the join must then change nothing.
        t.undo_answer = 0;
        t.ed.picks.points = {1, 3};
        join_picked_points(&t.ed, false);
        EXPECT_EQ(o->point_count, 4);
        EXPECT_EQ(o->face_count, 2);
    }
    // Fails the nth allocation for n = 1, 2, .... Once the failure is still pending afterward, the
    // join never reached it and must have finished with 3 points. A join that left 4 points must
    // have told the user and kept both faces.
    for (int n = 1;; n++) {
        MessageRecorder messages;
        TestEditor t;
        Object* o = t.current(make_square(), PICK_POINTS);
        t.ed.picks.points = {1, 3};
        mem_fail_nth(n);
        join_picked_points(&t.ed, false);
        const bool pending = mem_fail_pending();
        mem_fail_nth(0);
        if (pending) {
            EXPECT_EQ(o->point_count, 3);
            break;
        }
        if (o->point_count == 4) {
            EXPECT_EQ(messages.last_text(), "Not enough memory");
            EXPECT_EQ(o->face_count, 2);
        }
        // Bounds the loop should the armed failure keep firing.
        ASSERT_LT(n, 100);
    }
}

// The renumbering as a scan over all elements of lower number.
PointJoinPlan quadratic_merge(const Object* o, const std::vector<uint16_t>& picked)
{
    // Renumbers in index order: picked point i takes the number of the first earlier point at
    // exactly the same place, else the next fresh number. Unpicked points never fold but can be
    // folded into. Entries left at 0x7fff get no new number.
    const int np = o->point_count, ne = o->edge_count, nf = o->face_count;
    PointJoinPlan p;
    std::vector<bool> is_picked(np);
    for (auto q : picked)
        is_picked[q] = true;
    p.point_map.assign(np, 0x7fff);
    for (int i = 0; i < np; i++) {
        int found = -1;
        if (is_picked[i]) {
            for (int j = 0; j < i && found < 0; j++) {
                const Vector &a = o->points[i], &b = o->points[j];
                if (a.x == b.x && a.y == b.y && a.z == b.z)
                    found = j;
            }
        }
        // found is below i, so its number is already set, which chains merges: a point equal to an
        // already folded point takes that point's target.
        p.point_map[i] = found >= 0 ? p.point_map[found] : uint16_t(p.points++);
    }
    p.edge_map.assign(ne, 0x7fff);
    std::vector<bool> removed(ne);
    auto ends = [&](int e) {
        return std::pair{p.point_map[o->edges[e].p[0]], p.point_map[o->edges[e].p[1]]};
    };
    for (int i = 0; i < ne; i++) {
        const Edge& e = o->edges[i];
        // Edges touching no picked point keep their ends, so they take a fresh number without any
        // search.
        if (!is_picked[e.p[0]] && !is_picked[e.p[1]]) {
            p.edge_map[i] = uint16_t(p.edges++);
            continue;
        }
        auto [a, b] = ends(i);
        // Both ends are now one point: the edge is dropped and its entry stays 0x7fff.
        if (a == b) {
            removed[i] = true;
            continue;
        }
        int found = -1;
        // Matches ends in either order against every earlier edge, touched or not. A duplicate
        // takes that edge's number but still counts as removed, which sends its faces through the
        // face check.
        for (int j = 0; j < i && found < 0; j++) {
            auto [c, d] = ends(j);
            if ((a == c && b == d) || (a == d && b == c))
                found = j;
        }
        if (found >= 0) {
            removed[i] = true;
            p.edge_map[i] = p.edge_map[found];
        } else {
            p.edge_map[i] = uint16_t(p.edges++);
        }
    }
    p.face_map.assign(nf, 0x7fff);
    auto key = [&](int f) {
        std::array<int, 3> k;
        for (int m = 0; m < 3; m++)
            k[m] = p.edge_map[o->faces[f].e[m]];
        std::sort(k.begin(), k.end());
        return k;
    };
    for (int i = 0; i < nf; i++) {
        bool lost = false;
        for (auto e : o->faces[i].e)
            lost = lost || removed[e];
        // A face with none of its edges removed keeps a place with a fresh number.
        if (!lost) {
            p.face_map[i] = uint16_t(p.faces++);
            continue;
        }
        auto k = key(i);
        // Sorting puts any 0x7fff last, so k[2] alone shows a dropped edge, and two equal edge
        // numbers mean the face folded flat; either way the face gets no number.
        if (k[2] == 0x7fff || k[0] == k[1] || k[1] == k[2])
            continue;
        bool twin = false;
        // A face whose sorted edge numbers equal those of any earlier face is a duplicate and gets
        // no number.
        for (int j = 0; j < i && !twin; j++)
            twin = key(j) == k;
        if (!twin)
            p.face_map[i] = uint16_t(p.faces++);
    }
    return p;
}

TEST(PointJoin, MergeRenumbersAsAScanOverLowerNumbersOnRandomMeshes)
{
    CrtRand rand(1234);
    for (int round = 0; round < 20; round++) {
        SCOPED_TRACE(round);
        ObjectPtr o = make_grid(6);
        // Snap the points to a coarse lattice so that many coincide.
        for (int i = 0; i < o->point_count; i++)
            vset(&o->points[i], rand.next() % 4, rand.next() % 3, 0);
        // About a third of the points are picked, then reversed so the picks are not in ascending
        // order.
        std::vector<uint16_t> picked;
        for (int i = 0; i < o->point_count; i++) {
            if (rand.next() % 3 == 0)
                picked.push_back(uint16_t(i));
        }
        std::reverse(picked.begin(), picked.end());
        PointJoinPlan plan;
        // 1 means a plan was made.
        ASSERT_EQ(plan_point_join(o.get(), picked, true, &plan), 1);
        const PointJoinPlan expected = quadratic_merge(o.get(), picked);
        EXPECT_EQ(plan.point_map, expected.point_map);
        EXPECT_EQ(plan.edge_map, expected.edge_map);
        EXPECT_EQ(plan.face_map, expected.face_map);
        EXPECT_EQ(plan.points, expected.points);
        EXPECT_EQ(plan.edges, expected.edges);
        EXPECT_EQ(plan.faces, expected.faces);

        TestEditor t;
        Object* live = t.current(std::move(o), PICK_POINTS);
        t.ed.picks.points = picked;
        join_picked_points(&t.ed, true);
        // A single pick is refused, so counts are compared only with two or more picks;
        // mesh_problem must report nothing either way.
        if (picked.size() >= 2) {
            EXPECT_EQ(live->point_count, expected.points);
            EXPECT_EQ(live->face_count, expected.faces);
        }
        EXPECT_EQ(mesh_problem(live), "");
    }
}

} // namespace
