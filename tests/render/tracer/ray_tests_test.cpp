// The exact ray tests and the walk's marks: start items, spheres seen from
// inside, grounds, shared edges; the overlap tests against references.
#include "core/model/object.h"
#include "render/tracer/octree.h"
#include "render/tracer/ray_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The normal is (b − a) × (c − a), normalised. For the floor below, e1 = (10,0,0) and e2 =
// (5,10,0) give a cross product of (0,0,100), so the normal is +z.
RenderFace triangle(Vector a, Vector b, Vector c)
{
    RenderFace f{};
    f.kind = RFACE_TRIANGLE;
    f.p[0] = a;
    f.p[1] = b;
    f.p[2] = c;
    Vector e1, e2, n;
    vsub(&e1, &b, &a);
    vsub(&e2, &c, &a);
    vcross(&n, &e1, &e2);
    vnormalize(&n);
    f.normal = n;
    // The face is then put in its hit-test form, as prepare_edges does for the random scenes.
    compute_face_edges(&f);
    return f;
}

// A sphere needs only its kind, its centre in p[0] and its radius in n; it gets no edges.
RenderFace sphere(Vector c, float r)
{
    RenderFace f{};
    f.kind = RFACE_SPHERE;
    f.p[0] = c;
    f.n = r;
    return f;
}

// A one-cell tree over the given items.
struct SmallTree {
    // The tree is assembled by hand rather than built: one root leaf whose box runs from -10 to 10
    // on each axis.
    Octree tree;
    // There is room for eight items, so each SmallTree takes at most eight.
    OctreeItem* items[8];
    SmallTree(std::initializer_list<OctreeItem*> list)
    {
        int n = 0;
        for (OctreeItem* i : list)
            items[n++] = i;
        // calloc leaves all eight children null, so the root is the only leaf.
        tree.root = static_cast<OctreeNode*>(calloc(1, sizeof(OctreeNode)));
        for (size_t a = 0; a < 3; ++a) {
            tree.root->box[2 * a] = -10.0f;
            tree.root->box[2 * a + 1] = 10.0f;
        }
        // The list has n + 1 entries, so it is non-null even for the empty tree in GroundPlanes,
        // and the entry after the last item stays null.
        tree.root->items = static_cast<OctreeItem**>(calloc(n + 1, sizeof(OctreeItem*)));
        for (int i = 0; i < n; ++i)
            tree.root->items[i] = items[i];
        tree.root->count = n;
        tree.items = static_cast<OctreeItem**>(calloc(n + 1, sizeof(OctreeItem*)));
        // The walk's list of marked items uses the same zeroed storage as tree.items, with n + 1
        // slots.
        tree.marked = tree.items;
        tree.markedCapacity = n + 1;
        tree.count = n;
    }
    ~SmallTree()
    {
        free(tree.root->items);
        free(tree.root);
        free(tree.items);
    }
    WalkRay walk(Vector o, Vector d, WalkMark* marks = nullptr, int markCount = 0,
                 OctreeItem* const* grounds = nullptr, int groundCount = 0)
    {
        WalkRay ray{};
        ray.origin = o;
        // The direction is normalised, so t is a distance. A ray from (-3,0,0) along +x meets the
        // unit sphere at t = 2.
        vnormalize(&d);
        ray.direction = d;
        octree_walk(&tree, &ray, marks, markCount, grounds, groundCount);
        return ray;
    }
};

TEST(RayTests, RayStartingOnAFaceDoesNotHitItAgain)
{
    RenderFace floor = triangle({-5, -5, 0}, {5, -5, 0}, {0, 5, 0});
    SmallTree t{&floor};
    // Without the mark the face is met at distance zero.
    WalkRay plain = t.walk({0, 0, 0}, {0.3f, 0.2f, 1});
    EXPECT_EQ(plain.item, &floor);
    EXPECT_FLOAT_EQ(plain.t, 0.0f);
    // The mark carries the face's kind with ITEM_MARKED set.
    WalkMark mark{&floor, static_cast<uint16_t>(ITEM_MARKED | RFACE_TRIANGLE)};
    WalkRay ray = t.walk({0, 0, 0}, {0.3f, 0.2f, 1}, &mark, 1);
    EXPECT_EQ(ray.item, nullptr);
    EXPECT_EQ(floor.kind, RFACE_TRIANGLE) << "the mark is cleared after the walk";
}

TEST(RayTests, SphereStartsSeenFromInsideAndOutside)
{
    RenderFace ball = sphere({0, 0, 0}, 1.0f);
    SmallTree t{&ball};
    // A start from outside comes back with the word ITEM_START_INSIDE, and afterwards the sphere's
    // own kind reads ITEM_SPHERE again.
    WalkRay entry = t.walk({-3, 0, 0}, {1, 0, 0});
    ASSERT_EQ(entry.item, &ball);
    EXPECT_NEAR(entry.t, 2.0, 1e-6);
    EXPECT_EQ(entry.kind, ITEM_START_INSIDE) << "hit from outside, marked";
    EXPECT_EQ(ball.kind, ITEM_SPHERE);

    // A refracted ray keeps the word: it finds the far side of the sphere.
    WalkMark refracted{&ball, entry.kind};
    // The ray starts on the surface at (-1,0,0). Its normalised direction is about (0.995, 0.0995,
    // 0), so t² − 2·0.995·t = 0 gives a far hit at t ≈ 1.99.
    WalkRay inside = t.walk({-1, 0, 0}, {1, 0.1f, 0}, &refracted, 1);
    ASSERT_EQ(inside.item, &ball);
    EXPECT_GT(inside.t, 1.9f);
    EXPECT_EQ(inside.kind, ITEM_MARKED) << "the far side is met from inside";

    // A reflected ray flips the side bit: a plain mark, the sphere is passed.
    WalkMark reflected{&ball, static_cast<uint16_t>(entry.kind ^ ITEM_OUTSIDE)};
    // The ray points away from the sphere and starts on the surface it is told to skip, so it
    // meets nothing.
    WalkRay away = t.walk({-1, 0, 0}, {-1, 0.2f, 0}, &reflected, 1);
    EXPECT_EQ(away.item, nullptr);
}

TEST(RayTests, GroundPlanes)
{
    RenderFace ground{};
    // The ground is passed to the walk in its own list and is never an item of the tree.
    ground.kind = ITEM_GROUND;
    ground.p[0] = Vector{0, 0, -1};
    OctreeItem* grounds[] = {&ground};
    // The tree is empty, so any hit can only come from the ground list.
    SmallTree t{};
    struct Case {
        const char* name;
        Vector o, d;
        bool hit;
    } cases[] = {
        {"down onto it", {0, 0, 2}, {0.1f, 0, -1}, true},
        {"parallel above", {0, 0, 2}, {1, 0, 0}, false},
        {"parallel in its plane", {0, 0, -1}, {1, 1, 0}, false},
        {"from its height", {0, 0, -1}, {0, 0.3f, -1}, false},
        {"away from it", {0, 0, 2}, {0, 0, 1}, false},
        {"up from below", {0, 0, -4}, {0, 0, 1}, true},
    };
    // The cases show the ground is met from above and from below, but not by a ray parallel to it
    // or starting at its height. The ground's kind is the same after each walk.
    for (const Case& c : cases) {
        WalkRay ray = t.walk(c.o, c.d, nullptr, 0, grounds, 1);
        EXPECT_EQ(ray.item != nullptr, c.hit) << c.name;
        EXPECT_EQ(ground.kind, ITEM_GROUND) << c.name;
        if (c.hit) {
            EXPECT_EQ(ray.kind, ITEM_MARKED | ITEM_GROUND) << c.name;
        }
    }
}

TEST(RayTests, RayThroughASharedEdgeHitsExactlyOneFace)
{
    // Two triangles of a square share the diagonal from (0,0) to (1,1).
    RenderFace lower = triangle({0, 0, 0}, {1, 0, 0}, {1, 1, 0});
    RenderFace upper = triangle({0, 0, 0}, {1, 1, 0}, {0, 1, 0});
    const float along[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (float s : along) {
        // Each offset gets a fresh tree, including the diagonal's two ends at 0 and 1.
        SmallTree t{&lower, &upper};
        WalkRay ray = t.walk({s, s, 3}, {0, 0, -1});
        ASSERT_NE(ray.item, nullptr) << s;
        EXPECT_NEAR(ray.t, 3.0, 1e-6);
        // Each face alone accepts the ray; together only the first is kept.
        WalkRay a{}, b{};
        a.origin = b.origin = Vector{s, s, 3};
        a.direction = b.direction = Vector{0, 0, -1};
        EXPECT_EQ(ray_face(&a, &lower), 1);
        EXPECT_EQ(ray_face(&b, &upper), 1);
        // Here a already holds t = 3 from lower, so upper at the same distance leaves it alone and
        // returns 0. Only a strictly nearer hit replaces the one found.
        EXPECT_EQ(ray_face(&a, &upper), 0) << "an equal distance is not nearer";
    }
}

// Exact reference: separating axes of a triangle and a box.
bool sat_overlap(const float box[6], const Vector v[3])
{
    // The box is stored as min/max pairs per axis and is turned into a centre and half-sizes, in
    // double. For {-0.5,0.5,-0.25,0.75,0,1} that gives c = (0,0.25,0.5) and h = (0.5,0.5,0.5).
    double c[3], h[3];
    for (size_t a = 0; a < 3; ++a) {
        c[a] = (double(box[2 * a]) + box[2 * a + 1]) / 2;
        h[a] = (double(box[2 * a + 1]) - box[2 * a]) / 2;
    }
    double p[3][3];
    for (int i = 0; i < 3; ++i) {
        p[i][0] = v[i].x - c[0];
        p[i][1] = v[i].y - c[1];
        p[i][2] = v[i].z - c[2];
    }
    // The three corners are projected onto the axis and compared with the box's projected radius.
    // The axis need not be unit length, because both sides scale alike. A zero axis gives lo = hi
    // = r = 0, which never separates.
    auto separated = [&](const double ax[3]) {
        double lo = 1e300, hi = -1e300;
        for (auto& q : p) {
            double d = q[0] * ax[0] + q[1] * ax[1] + q[2] * ax[2];
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        double r = h[0] * std::fabs(ax[0]) + h[1] * std::fabs(ax[1]) + h[2] * std::fabs(ax[2]);
        return lo > r || hi < -r;
    };
    // Edge i runs from corner i to corner i + 1, so e[2] closes the triangle.
    double e[3][3];
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            e[i][k] = p[(i + 1) % 3][k] - p[i][k];
    // Each box axis is tested, then its cross products with the three edges, and finally the
    // triangle's normal: thirteen axes in all.
    for (size_t a = 0; a < 3; ++a) {
        double ax[3] = {0, 0, 0};
        ax[a] = 1;
        if (separated(ax))
            return false;
        for (auto& ed : e) {
            double cr[3] = {ax[1] * ed[2] - ax[2] * ed[1], ax[2] * ed[0] - ax[0] * ed[2],
                            ax[0] * ed[1] - ax[1] * ed[0]};
            if (separated(cr))
                return false;
        }
    }
    double n[3] = {e[0][1] * e[1][2] - e[0][2] * e[1][1], e[0][2] * e[1][0] - e[0][0] * e[1][2],
                   e[0][0] * e[1][1] - e[0][1] * e[1][0]};
    return !separated(n);
}

TEST(BoxOverlap, FaceTestAgreesWithSeparatingAxes)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-2.0f, 2.0f);
    const float box[6] = {-0.5f, 0.5f, -0.25f, 0.75f, 0.0f, 1.0f};
    int overlaps = 0;
    // Corners drawn in -2..2 around a box about one unit across, checked against the exact test.
    for (int i = 0; i < 20000; ++i) {
        Vector v[3] = {{pos(rng), pos(rng), pos(rng)},
                       {pos(rng), pos(rng), pos(rng)},
                       {pos(rng), pos(rng), pos(rng)}};
        bool expected = sat_overlap(box, v);
        ASSERT_EQ(box_face_overlap(box, v), expected) << i;
        overlaps += expected;
    }
    // These bounds make sure both answers occur often, not just one of them.
    EXPECT_GT(overlaps, 2000);
    EXPECT_LT(overlaps, 18000);
}

TEST(BoxOverlap, FaceOnAMidPlaneIsListedOnBothSides)
{
    const float below[6] = {0, 1, 0, 1, 0, 1};
    const float above[6] = {0, 1, 0, 1, 1, 2};
    // The triangle lies in the plane z = 1 that the two boxes share; touching counts as overlap,
    // so both accept it.
    Vector v[3] = {{0.2f, 0.2f, 1.0f}, {0.8f, 0.2f, 1.0f}, {0.5f, 0.8f, 1.0f}};
    EXPECT_TRUE(box_face_overlap(below, v));
    EXPECT_TRUE(box_face_overlap(above, v));
}

// Splitting a node classifies an item against all eight octants at once; it
// must list the item in exactly the octants the one-box tests accept, also
// for corners on the box's faces and mid-planes (coordinates on a grid of
// eighths hit them often) and for triangles the outcodes cannot decide.
TEST(BoxOverlap, OctantMaskAgreesWithTheTestOfEachOctant)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> grid(-12, 20);
    std::uniform_real_distribution<float> pos(-1.5f, 2.5f);
    // The box's bounds and mid-planes (0.5, 0.5, 0.75) are all multiples of 1/8. So do the grid
    // coordinates from -1.5 to 2.5, which the float holds exactly.
    const float box[6] = {0.0f, 1.0f, -0.5f, 1.5f, 0.25f, 1.25f};
    int listed[9] = {};
    for (int i = 0; i < 20000; ++i) {
        RenderFace item{};
        // Even-numbered items use the grid and odd-numbered ones use free coordinates.
        const bool onGrid = i % 2 == 0;
        auto coordinate = [&] { return onGrid ? float(grid(rng)) / 8.0f : pos(rng); };
        // One item in ten is a sphere, with radius (grid + 13) / 16, from 1/16 to 33/16.
        if (i % 10 == 9) {
            item.kind = RFACE_SPHERE;
            item.p[0] = Vector{coordinate(), coordinate(), coordinate()};
            item.n = float(grid(rng) + 13) / 16.0f;
        } else {
            item.kind = RFACE_TRIANGLE;
            for (Vector& p : item.p)
                p = Vector{coordinate(), coordinate(), coordinate()};
        }
        // Bit k of the mask stands for octant k as octant_box gives it.
        const uint8_t mask = octant_overlap_mask(box, &item);
        int count = 0;
        for (int k = 0; k < 8; ++k) {
            float octant[6];
            octant_box(box, k, octant);
            const bool expected = item.kind == RFACE_SPHERE
                                      ? box_sphere_overlap(octant, item.p[0], item.n)
                                      : box_face_overlap(octant, item.p);
            ASSERT_EQ((mask >> k) & 1, expected ? 1 : 0) << "item " << i << " octant " << k;
            count += expected;
        }
        // listed[c] counts the items that lie in exactly c octants.
        ++listed[count];
    }
    // Items in no octant, in one, and in several all occur.
    EXPECT_GT(listed[0], 1000);
    EXPECT_GT(listed[1], 1000);
    // Only the counts of 2, 4 and 8 octants are summed, though other counts may occur.
    EXPECT_GT(listed[2] + listed[4] + listed[8], 1000);
}

TEST(BoxOverlap, OctantsMeetAtTheMidPlanes)
{
    const float box[6] = {-1.0f, 3.0f, 0.0f, 1.0f, 10.0f, 30.0f};
    float low[6], high[6];
    octant_box(box, 0, low);
    octant_box(box, 7, high);
    // Octant 0 takes the lower half on every axis and octant 7 the upper half. The halves meet
    // exactly at the mid-points 1, 0.5 and 20.
    const float expectedLow[6] = {-1.0f, 1.0f, 0.0f, 0.5f, 10.0f, 20.0f};
    const float expectedHigh[6] = {1.0f, 3.0f, 0.5f, 1.0f, 20.0f, 30.0f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(low[i], expectedLow[i]) << i;
        EXPECT_EQ(high[i], expectedHigh[i]) << i;
    }
}

TEST(BoxOverlap, SphereSurfaceThroughTheBox)
{
    // Only the surface counts. A box wholly inside the sphere is not overlapped, since its
    // farthest corner is 0.866 from (0.5,0.5,0.5), which is less than 2.
    const float box[6] = {0, 1, 0, 1, 0, 1};
    struct Case {
        const char* name;
        Vector c;
        float r;
        bool expected;
    } cases[] = {
        {"inside the box", {0.5f, 0.5f, 0.5f}, 0.2f, true},
        {"encloses the box", {0.5f, 0.5f, 0.5f}, 2.0f, false},
        {"cuts a face", {0.5f, 0.5f, -0.2f}, 0.5f, true},
        {"beyond a face", {0.5f, 0.5f, -0.2f}, 0.1f, false},
        {"near an edge, outside two slabs", {1.2f, 1.2f, 0.5f}, 0.3f, true},
        {"off a corner", {1.5f, 1.5f, 1.5f}, 0.8f, false},
        {"around a corner", {1.5f, 1.5f, 1.5f}, 0.9f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(box_sphere_overlap(box, c.c, c.r), c.expected) << c.name;
}

TEST(OctreeBuild, EmptySceneEndsAtOnce)
{
    Octree tree;
    List objects;
    list_new(&objects);
    const float centre[3] = {0, 0, 0};
    const float size[3] = {1, 1, 1};
    ASSERT_EQ(octree_init(&tree, nullptr, 0, &objects, 0, 6, 5120, centre, size), 1);
    // With no items the first step returns 0 and a further step returns 3.
    EXPECT_EQ(octree_build_step(&tree), 0);
    EXPECT_EQ(octree_build_step(&tree), 3) << "a finished build is in no state";
    // A second init on this tree, with depth 7, returns 0.
    EXPECT_EQ(octree_init(&tree, nullptr, 0, &objects, 0, 7, 5120, centre, size), 0);
    // The test relies on release being allowed twice in a row.
    octree_release(&tree);
    octree_release(&tree);
}

TEST(OctreeBuild, SphereEnclosingACellIsNotListedThere)
{
    Object* holder = new_object();
    holder->type = SHAPE_SPHERE;
    RenderFace ball = sphere({0, 0, 0}, 0.9f);
    ball.object = holder;
    List objects;
    list_new(&objects);
    list_add_tail(&objects, &holder->node);
    Octree tree;
    const float centre[3] = {0, 0, 0};
    // With depth 2 the cells of level 2 are 0.5 wide. In the octant spanning 0..1, the cell 0..0.5
    // has its farthest corner at 0.866, inside the radius of 0.9, while the others reach beyond
    // it.
    const float size[3] = {2, 2, 2};
    ASSERT_EQ(octree_init(&tree, &ball, 1, &objects, 1, 2, 5120, centre, size), 1);
    while (octree_build_step(&tree) == 1) {
    }
    // Cells of level 2 are 0.5 wide: in each octant the one at the centre
    // lies wholly inside the sphere and is left out.
    for (int k = 0; k < 8; ++k) {
        OctreeNode* c = tree.root->child[k];
        ASSERT_NE(c, nullptr);
        int listed = 0;
        for (OctreeNode* g : c->child)
            listed += g != nullptr;
        EXPECT_EQ(listed, 7) << k;
        // Cell k ^ 7 of octant k is its grandchild at the tree's centre.
        EXPECT_EQ(c->child[k ^ 7], nullptr) << "the cell at the centre";
    }
    octree_release(&tree);
    // The object leaves the list before it is freed, as in RandomScene's destructor.
    list_remove(&holder->node);
    free_object(holder, nullptr);
}

} // namespace
