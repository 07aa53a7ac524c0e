/*
 * Joins rings with the same structure and no faces into one skin object, then checks the point,
 * edge and face totals, marks, colours, edge order and child links of the result. Each test adds
 * rings to a TestEditor, calls skin_objects on its editor and reads back the editor's object and
 * pick lists. MessageRecorder captures the one message a refused skin leaves. The last test checks
 * check_object_types, which decides which picked objects may be skinned.
 */
#include "geometry/mesh/skin.h"

#include "core/model/object_attachments.h"
#include "core/model/object_geometry.h"
#include "core/model/pick_modes.h"
#include "geometry/mesh/type_check.h"
#include "tests/support/message_recorder.h"
#include "topo_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace topo_test;

// A closed ring of n points at height z.
ObjectPtr make_ring(int n, float z)
{
    // A unit-radius ring with n points and n edges and no faces; edge i joins point i to point (i
    // + 1) % n, so the last edge closes back to point 0.
    Object* o = new_object_geometry(n, n, 0);
    for (int i = 0; i < n; i++) {
        const double a = 2 * M_PI * i / n;
        vset(&o->points[i], std::cos(a), std::sin(a), z);
        o->edges[i] = Edge{{uint16_t(i), uint16_t((i + 1) % n)}};
    }
    return ObjectPtr(o);
}

Object* first_picked(TestEditor& t)
{
    return pick_node_object(t.picked.head);
}

// Three rings of 8 give 3 × 8 = 24 points and 24 ring edges, plus 16 connectors and 16 diagonals
// between the ring pairs (56 edges), and two triangles per connector (32 faces).
TEST(Skin, ThreeRingsOfEightMakeATubeOfThirtyTwoFaces)
{
    TestEditor t;
    t.ed.pick_mode = PICK_OBJECT;
    Object* a = t.add(make_ring(8, 0));
    std::strcpy(a->name, "RING");
    a->color[1] = 200;
    a->edge_marks[3] = 0x8f;
    t.add(make_ring(8, 1));
    t.add(make_ring(8, 2));
    // Added without being picked, this ring stays out of the skin and keeps its place after it in
    // the object list.
    Object* other = t.add(make_ring(3, 0), false);
    skin_objects(&t.ed);
    ASSERT_EQ(t.count(), 2);
    EXPECT_EQ(t.picked_count, 1);
    Object* skin = first_picked(t);
    EXPECT_EQ(node_object(t.objects.head), skin);
    EXPECT_EQ(node_object(t.objects.head->next), other);
    EXPECT_STREQ(skin->name, "RING");
    EXPECT_EQ(skin->point_count, 24);
    EXPECT_EQ(skin->edge_count, 56);
    EXPECT_EQ(skin->face_count, 32);
    EXPECT_EQ(mesh_problem(skin), "");
    // Point 8 + 2 is point 2 of the second ring, which was made at z = 1.
    EXPECT_EQ(skin->points[8 + 2].z, 1.0f);
    // Ring edges keep the first ring's marks in every ring, new edges are 15.
    EXPECT_EQ(skin->edge_marks[3], 0x8f);
    // Edge 24 + 3 is ring edge 3 of block 1, which follows the 24 edges of block 0.
    EXPECT_EQ(skin->edge_marks[24 + 3], 0x8f);
    EXPECT_EQ(skin->edge_marks[8], 15);
    // Byte 3 × 31 is the first colour byte of face 31, the last face, so the colour reaches every
    // block.
    EXPECT_EQ(skin->face_colors[3 * 31], 200);
    // Block 0: ring edges 0-7, connectors 8-15, diagonals 16-23; the first
    // face is connector at 0, diagonal 0, ring edge 0.
    EXPECT_EQ(skin->faces[0].e[0], 8);
    EXPECT_EQ(skin->faces[0].e[1], 16);
    EXPECT_EQ(skin->faces[0].e[2], 0);
    // Point 8 is point 0 of the second ring, so face 0 spans ring points 0 and 1 and the point
    // above 0, and face 1 completes that quad.
    EXPECT_EQ(face_corners(skin, 0), (std::vector<int>{0, 1, 8}));
    EXPECT_EQ(face_corners(skin, 1), (std::vector<int>{1, 8, 9}));
}

// With one ring there is nothing to join, so the skin copies its points and edges, adds no faces,
// replaces the ring and takes over its children.
TEST(Skin, OneRingGivesAFacelessCopyAndChildrenFollowTheSkin)
{
    TestEditor t;
    Object* ring = t.add(make_ring(5, 0));
    Object* child = new_object();
    child->parent = ring;
    list_add_tail(&ring->children, &child->node);
    skin_objects(&t.ed);
    Object* skin = first_picked(t);
    EXPECT_EQ(skin->point_count, 5);
    EXPECT_EQ(skin->edge_count, 5);
    EXPECT_EQ(skin->face_count, 0);
    ASSERT_EQ(t.count(), 1);
    EXPECT_EQ(node_object(skin->children.head), child);
    EXPECT_EQ(child->parent, skin);
}

TEST(Skin, RefusesWhatItCannotBuild)
{
    struct Case {
        const char* name;
        int second_points;
        bool faces;
        int count;
        const char* message;
    };
    // 6554 rings of 5 points give 32770 points, enough to be refused for points before any skin is
    // built.
    const Case cases[] = {
        {"different point counts", 6, false, 2,
         "All objects must be identically structured and faceless"},
        {"faces", 5, true, 2, "All objects must be identically structured and faceless"},
        {"too many points", 5, false, 6554, "Too many points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        TestEditor t;
        t.add(make_ring(5, 0));
        // The faces case passes make_fan(4, true) as the second object, which the case expects to
        // be refused for having faces.
        ObjectPtr second = c.faces ? make_fan(4, true) : make_ring(c.second_points, 1);
        t.add(std::move(second));
        for (int i = 2; i < c.count; i++)
            t.add(make_ring(5, float(i)));
        skin_objects(&t.ed);
        EXPECT_EQ(messages.last_text(), c.message);
        // A refused skin leaves every object in place and still picked, and never asks for undo.
        EXPECT_EQ(t.count(), c.count);
        EXPECT_EQ(t.picked_count, c.count);
        EXPECT_EQ(t.undo_asked, 0);
    }
}

TEST(Skin, EdgeTotalOverTheLimitSaysTooManyEdges)
{
    // Two points and one edge per ring: 2N points, 4N - 3 edges.
    MessageRecorder messages;
    TestEditor t;
    // 8193 rings give 16386 points but 4 × 8193 − 3 = 32769 edges, so the edge limit trips while
    // the point total still passes.
    const int rings = 8193;
    for (int i = 0; i < rings; i++)
        t.add(make_mesh({{0, 0, float(i)}, {1, 0, float(i)}}, {{0, 1}}, {}));
    skin_objects(&t.ed);
    EXPECT_EQ(messages.last_text(), "Too many edges");
    EXPECT_EQ(t.count(), rings);
}

TEST(TypeCheck, OnlyPlainObjectsWithoutKnotsPass)
{
    struct Case {
        const char* name;
        uint16_t second_type;
        int second_knots;
        int mode;
        int result;
    };
    const Case cases[] = {
        {"plain", SHAPE_PLAIN, 0, PICK_OBJECT, 1},
        {"path bit", SHAPE_PLAIN | TYPE_PATH, 0, PICK_OBJECT, 0},
        {"knots", SHAPE_PLAIN, 2, PICK_OBJECT, 0},
        {"sphere", SHAPE_SPHERE, 0, PICK_GROUPS, 0},
        {"element mode tests the first only", SHAPE_SPHERE, 0, PICK_POINTS, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        TestEditor t;
        t.ed.pick_mode = c.mode;
        t.add(make_ring(3, 0));
        Object* second = t.add(make_ring(3, 0));
        second->type = c.second_type;
        second->knot_count = uint16_t(c.second_knots);
        EXPECT_EQ(check_object_types(&t.ed), c.result);
        EXPECT_EQ(messages.count(), c.result ? 0u : 1u);
        if (!c.result) {
            EXPECT_EQ(messages.last_text(), "Illegal object type");
        }
        second->knot_count = 0;
    }
    // An editor with no objects passes the type check.
    TestEditor empty;
    EXPECT_EQ(check_object_types(&empty.ed), 1);
}

} // namespace
