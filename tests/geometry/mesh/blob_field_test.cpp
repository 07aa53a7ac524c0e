#include "geometry/mesh/blob_field.h"
#include "geometry/mesh/blob_mesher.h"
#include "geometry/mesh/smooth.h"

#include "core/kernel/memory.h"

#include "blob_fixtures.h"
#include "mesh_builders.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(BlobField, CentreOfALoneUnitElementIsStrengthMinusThreshold)
{
    for (float s : {1.0f, 2.5f, 0.6f, 0.3f, -1.0f}) {
        ObjectPtr e(make_blob(1, 2, 3, 1.0f, s));
        const Vector centre{1, 2, 3};
        EXPECT_NEAR(blob_field(e.get(), &centre), double(s) - 0.6, 1e-6) << s;
    }
}

TEST(BlobField, NothingInReachIsMinusOneAndBoundaryIsExclusive)
{
    ObjectPtr e(make_blob(0, 0, 0, 2.0f));
    const Vector far{5, 0, 0}, edge{2, 0, 0};
    EXPECT_EQ(blob_field(e.get(), &far), -1.0);
    EXPECT_EQ(blob_field(e.get(), &edge), -1.0); // r² > d² must hold strictly
}

TEST(BlobField, SignOfZeroCountsAsInside)
{
    EXPECT_TRUE(blob_inside(0.0));
    EXPECT_TRUE(blob_inside(-0.0));
    EXPECT_TRUE(blob_inside(1e-9));
    EXPECT_FALSE(blob_inside(-1e-9));
}

TEST(BlobField, RadiusFactorOnlyAboveThreshold)
{
    EXPECT_EQ(blob_radius_factor(0.6f), 0.0);
    EXPECT_EQ(blob_radius_factor(0.5f), 0.0);
    EXPECT_EQ(blob_radius_factor(0.0f), 0.0);
    EXPECT_EQ(blob_radius_factor(-2.0f), 0.0);
    // At the converted radius a lone element's field reaches the threshold at
    // the visible radius.
    for (float s : {1.0f, 3.0f}) {
        const double factor = blob_radius_factor(s);
        ObjectPtr e(make_blob(0, 0, 0, float(2.0 / factor), s));
        const Vector at{2, 0, 0};
        EXPECT_NEAR(blob_field(e.get(), &at), 0.0, 1e-5) << s;
    }
}

TEST(BlobHierarchy, NextStopsAtTheTopOfTheHierarchy)
{
    List list;
    list_new(&list);
    Object* a = make_blob(0, 0, 0, 1);
    Object* b = make_blob(0, 0, 0, 1);
    Object* a1 = make_blob(0, 0, 0, 1);
    Object* a11 = make_blob(0, 0, 0, 1);
    Object* a2 = make_blob(0, 0, 0, 1);
    list_add_tail(&list, &a->node);
    list_add_tail(&list, &b->node);
    add_child(a, a1);
    add_child(a1, a11);
    add_child(a, a2);
    EXPECT_EQ(next_in_hierarchy(a), a1);
    EXPECT_EQ(next_in_hierarchy(a1), a11);
    EXPECT_EQ(next_in_hierarchy(a11), a2);
    EXPECT_EQ(next_in_hierarchy(a2), nullptr); // not b
    EXPECT_EQ(next_in_hierarchy(b), nullptr);
    EXPECT_EQ(hierarchy_root(a11), a);
    free_object_list(&list, nullptr);
}

TEST(BlobHierarchy, DefaultsTakeTheRootsDensityAndFreeingClearsAll)
{
    ObjectPtr root(make_blob(0, 0, 0, 1));
    root->blob->density = 12;
    Object* child = new_object();
    child->type = SHAPE_SPHERE;
    add_child(root.get(), child);
    Object* grandchild = make_blob(0, 0, 0, 1, 2.0f);
    grandchild->blob->density = 3;
    add_child(child, grandchild);

    ASSERT_EQ(set_blob_defaults(grandchild), 1);
    ASSERT_NE(child->blob, nullptr);
    EXPECT_EQ(child->blob->strength, 1.0f);
    EXPECT_FLOAT_EQ(child->blob->factor, 0.6f);
    EXPECT_EQ(child->blob->density, 12);
    EXPECT_EQ(grandchild->blob->density, 12);
    EXPECT_EQ(grandchild->blob->strength, 2.0f);

    mem_free(root->blob, 0);
    root->blob = nullptr;
    ASSERT_EQ(set_blob_defaults(child), 1);
    EXPECT_EQ(root->blob->density, 8);
    EXPECT_EQ(grandchild->blob->density, 8);

    free_blob_attributes(grandchild);
    EXPECT_EQ(root->blob, nullptr);
    EXPECT_EQ(child->blob, nullptr);
    EXPECT_EQ(grandchild->blob, nullptr);
}

TEST(BlobContour, CrossingIsTheSameFromEitherCorner)
{
    const BlobCorner cases[][2] = {
        {{0.3f, {0, 0, 0}}, {-0.7f, {0.1f, 0, 0}}},
        {{-1e-6f, {1.7f, 2.3f, -0.1f}}, {0.9f, {1.7f, 2.4f, -0.1f}}},
        {{0.123456f, {-3, 4, 5.5f}}, {-0.654321f, {-3, 4, 5.6f}}},
    };
    for (const auto& c : cases) {
        float ab[3], ba[3];
        blob_crossing(c[0], c[1], ab);
        blob_crossing(c[1], c[0], ba);
        for (int a = 0; a < 3; a++)
            EXPECT_EQ(ab[a], ba[a]);
    }
}

TEST(BlobContour, ZeroCornerCrossesNothing)
{
    ObjectPtr e(make_blob(0, 0, 0, 1));
    BlobMesher mesher(e.get(), nullptr);
    ASSERT_EQ(mesher.set_up(), BLOB_OK);
    for (float zero : {0.0f, -0.0f}) {
        const BlobCorner a{1, {0, 0, 0}}, b{zero, {1, 0, 0}}, c{-1, {1, 1, 0}}, d{-1, {0, 1, 0}};
        BlobSegment s[2];
        // Only d-a is crossed: one crossing gives no segment.
        EXPECT_EQ(contour_blob_face(mesher, &a, &b, &c, &d, s), 0);
    }
    const BlobCorner a{1, {0, 0, 0}}, b{-1, {1, 0, 0}}, c{-1, {1, 1, 0}}, d{-1, {0, 1, 0}};
    BlobSegment s[2];
    ASSERT_EQ(contour_blob_face(mesher, &a, &b, &c, &d, s), 1);
    // From the crossing whose second corner is inside (d-a) to the other.
    EXPECT_FLOAT_EQ(s[0].start[1], 0.5f);
    EXPECT_FLOAT_EQ(s[0].end[0], 0.5f);
}

TEST(BlobContour, FourCrossingsPairByTheCentre)
{
    // Grid-sized face far from the element: the centre is outside, so the
    // two inside corners stay apart.
    ObjectPtr e(make_blob(100, 100, 100, 1));
    BlobMesher mesher(e.get(), nullptr);
    ASSERT_EQ(mesher.set_up(), BLOB_OK);
    const BlobCorner a{1, {0, 0, 0}}, b{-1, {1, 0, 0}}, c{1, {1, 1, 0}}, d{-1, {0, 1, 0}};
    BlobSegment s[2];
    ASSERT_EQ(contour_blob_face(mesher, &a, &b, &c, &d, s), 2);
    // Crossings: c0 on a-b (leaving), c1 on b-c (entering), c2 on c-d, c3 on
    // d-a. The centre is outside, as c0 is not entering: the pairs are
    // (c1, c2) and (c3, c0), cutting off corners c and a.
    EXPECT_FLOAT_EQ(s[0].start[0], 1.0f); // c1 on b-c
    EXPECT_FLOAT_EQ(s[0].end[1], 1.0f);   // c2 on c-d
    EXPECT_FLOAT_EQ(s[1].start[0], 0.0f); // c3 on d-a
    EXPECT_FLOAT_EQ(s[1].end[1], 0.0f);   // c0 on a-b
}

TEST(Smoothing, OnePassMovesAFifthTowardFourNeighbours)
{
    // A centre point with four neighbours, all in a fan of four triangles.
    ObjectPtr m = make_mesh({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
                            {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 3}, {3, 4}, {4, 1}},
                            {{0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {3, 0, 7}});
    ObjectPtr copy = make_mesh({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
                               {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 3}, {3, 4}, {4, 1}},
                               {{0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {3, 0, 7}});
    ASSERT_EQ(smooth_object(m.get(), 1, true), 1);
    EXPECT_FLOAT_EQ(m->points[0].z, 0.8f);
    EXPECT_EQ(m->points[1].x, 1.0f); // rim locked
    EXPECT_EQ(m->point_marks[0] & MARK_LOCKED, 0);
    EXPECT_EQ(m->point_marks[1] & MARK_LOCKED, 0);
    ASSERT_EQ(smooth_object(copy.get(), -1, true), 1);
    EXPECT_FLOAT_EQ(copy->points[0].z, -0.8f);
}
