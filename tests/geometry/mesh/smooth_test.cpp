// Smoothing: one pass on a point with four neighbours, the mirrored pass of
// a negative count, the locked rim of an open grid and the free points of a
// closed mesh, the element locks of the Smoothing Tool, and the tool's all
// or nothing rule when memory runs out for one of several objects.
#include "geometry/mesh/smooth.h"
#include "geometry/mesh/smooth_set.h"

#include "core/kernel/memory.h"
#include "tests/geometry/mesh/mesh_builders.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A plus: point 0 at p with four neighbours on the unit cross around the
// origin; the arms have no other neighbours.
ObjectPtr plus_mesh(Vector p)
{
    return make_mesh({p, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}},
                     {{0, 1}, {0, 2}, {0, 3}, {0, 4}}, {});
}

// A 3x3 grid of points in the XZ plane, eight triangles: open, its rim the
// eight outer points; the centre (point 4) raised to y = 1.
ObjectPtr grid_mesh()
{
    std::vector<Vector> pts;
    for (int z = 0; z < 3; z++)
        for (int x = 0; x < 3; x++)
            pts.push_back({float(x), x == 1 && z == 1 ? 1.0f : 0.0f, float(z)});
    Object* o = new_object_geometry(9, 16, 8);
    for (int i = 0; i < 9; i++)
        o->points[i] = pts[i];
    int e = 0, f = 0;
    auto edge = [&](int a, int b) {
        o->edges[e] = Edge{{uint16_t(a), uint16_t(b)}};
        return uint16_t(e++);
    };
    uint16_t h[3][2], v[2][3], d[2][2];
    for (int z = 0; z < 3; z++)
        for (int x = 0; x < 2; x++)
            h[z][x] = edge(z * 3 + x, z * 3 + x + 1);
    for (int z = 0; z < 2; z++)
        for (int x = 0; x < 3; x++)
            v[z][x] = edge(z * 3 + x, z * 3 + x + 3);
    for (int z = 0; z < 2; z++)
        for (int x = 0; x < 2; x++)
            d[z][x] = edge(z * 3 + x, z * 3 + x + 4);
    for (int z = 0; z < 2; z++)
        for (int x = 0; x < 2; x++) {
            o->faces[f++] = Face{{h[z][x], v[z][x + 1], d[z][x]}};
            o->faces[f++] = Face{{v[z][x], h[z + 1][x], d[z][x]}};
        }
    return ObjectPtr(o);
}

// A closed tetrahedron.
ObjectPtr tetrahedron()
{
    return make_mesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}},
                     {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}},
                     {{0, 1, 2}, {0, 4, 3}, {1, 5, 4}, {2, 3, 5}});
}

void expect_point(const Vector& p, Vector want)
{
    EXPECT_NEAR(p.x, want.x, 1e-5);
    EXPECT_NEAR(p.y, want.y, 1e-5);
    EXPECT_NEAR(p.z, want.z, 1e-5);
}

} // namespace

TEST(SmoothPoints, OnePassMovesAFifthTowardTheCentreAndNegativeMirrors)
{
    // The centre of the four neighbours is the origin at first.
    struct Case {
        int iterations;
        Vector start;
        Vector want;
    } cases[] = {
        {1, {0, 5, 0}, {0, 4, 0}},   // c + 4/5 (p - c)
        {-1, {0, 5, 0}, {0, -4, 0}}, // c - 4/5 (p - c)
        {1, {0, 0, 0}, {0, 0, 0}},   // at the centre already
        {0, {0, 5, 0}, {0, 5, 0}},   // no pass
    };
    for (const Case& c : cases) {
        ObjectPtr o = plus_mesh(c.start);
        ASSERT_EQ(smooth_points(o.get(), c.iterations), 1);
        expect_point(o->points[0], c.want);
        // Each arm has the one neighbour: it moves half-way toward it.
        if (c.iterations == 1)
            expect_point(o->points[1], {0.5f, c.start.y / 2, 0});
    }
}

TEST(SmoothPoints, LockedPointsAndPointsWithoutEdgesStay)
{
    ObjectPtr o = plus_mesh({0, 5, 0});
    o->point_marks[0] |= MARK_LOCKED;
    ASSERT_EQ(smooth_points(o.get(), 3), 1);
    expect_point(o->points[0], {0, 5, 0});

    ObjectPtr loose = make_mesh({{1, 2, 3}}, {}, {});
    ASSERT_EQ(smooth_points(loose.get(), 2), 1);
    expect_point(loose->points[0], {1, 2, 3});
}

TEST(SmoothObject, OpenGridKeepsItsRimAndClosedMeshMovesEveryPoint)
{
    ObjectPtr grid = grid_mesh();
    ASSERT_EQ(smooth_object(grid.get(), 1, true), 1);
    for (int p = 0; p < 9; p++) {
        if (p != 4)
            expect_point(grid->points[p], {float(p % 3), 0, float(p / 3)});
        EXPECT_EQ(grid->point_marks[p] & MARK_LOCKED, 0) << p;
    }
    for (int e = 0; e < grid->edge_count; e++)
        EXPECT_EQ(grid->edge_marks[e] & MARK_LOCKED, 0) << e;
    // Six neighbours at y = 0: it moves 1/7 of the way down.
    EXPECT_NEAR(grid->points[4].y, 6.0 / 7, 1e-5);

    ObjectPtr tetra = tetrahedron();
    ObjectPtr before = tetrahedron();
    ASSERT_EQ(smooth_object(tetra.get(), 1, true), 1);
    for (int p = 0; p < 4; p++) {
        const Vector& a = tetra->points[p];
        const Vector& b = before->points[p];
        EXPECT_TRUE(a.x != b.x || a.y != b.y || a.z != b.z) << p;
    }
}

TEST(SmoothingTool, ElementLocksLeaveOnlyPointsWhoseElementsAreAllPicked)
{
    // Faces mode with one picked face of the grid: each of its points is on
    // an unpicked face too, so nothing moves.
    ObjectPtr grid = grid_mesh();
    grid->face_marks[0] |= 0x10;
    lock_unpicked_element_points(grid.get(), 2);
    ASSERT_EQ(smooth_object(grid.get(), 1, false), 1);
    expect_point(grid->points[4], {1, 1, 1});

    // Every face picked: the centre moves (the rim is locked by the option).
    ObjectPtr all = grid_mesh();
    for (int f = 0; f < all->face_count; f++)
        all->face_marks[f] |= 0x10;
    lock_unpicked_element_points(all.get(), 2);
    ASSERT_EQ(smooth_object(all.get(), 1, true), 1);
    EXPECT_NEAR(all->points[4].y, 6.0 / 7, 1e-5);

    // Points mode: only the picked centre may move; edges mode with no
    // edge picked locks everything.
    ObjectPtr points = grid_mesh();
    points->point_marks[4] |= 0x10;
    lock_unpicked_element_points(points.get(), 4);
    EXPECT_EQ(points->point_marks[4] & MARK_LOCKED, 0);
    EXPECT_NE(points->point_marks[0] & MARK_LOCKED, 0);
    ObjectPtr edges = grid_mesh();
    lock_unpicked_element_points(edges.get(), 3);
    for (int p = 0; p < 9; p++)
        EXPECT_NE(edges->point_marks[p] & MARK_LOCKED, 0) << p;
    clear_point_locks(edges.get());
    for (int p = 0; p < 9; p++)
        EXPECT_EQ(edges->point_marks[p] & MARK_LOCKED, 0) << p;
}

TEST(SmoothingTool, MemoryFailureForOneObjectLeavesEveryObjectAsItWas)
{
    // Failures injected at every allocation in turn: each run either smooths
    // all three objects or leaves all three as they were.
    const ObjectPtr reference = grid_mesh();
    bool sawFailure = false;
    for (int n = 1;; n++) {
        ObjectPtr a = grid_mesh(), b = plus_mesh({0, 5, 0}), c = grid_mesh();
        mem_fail_nth(n);
        const int ok = smooth_object_set({a.get(), b.get(), c.get()}, 2, true);
        const bool pending = mem_fail_pending();
        mem_fail_nth(0);
        if (ok) {
            EXPECT_NE(a->points[4].y, 1.0f);
            EXPECT_NE(b->points[0].y, 5.0f);
            EXPECT_NE(c->points[4].y, 1.0f);
        } else {
            sawFailure = true;
            for (int p = 0; p < 9; p++) {
                expect_point(a->points[p], reference->points[p]);
                expect_point(c->points[p], reference->points[p]);
                EXPECT_EQ(a->point_marks[p] & MARK_LOCKED, 0);
            }
            expect_point(b->points[0], {0, 5, 0});
        }
        if (pending)
            break;
    }
    EXPECT_TRUE(sawFailure);
}
