/*
 * Checks the primitive builders: counts, closure, names and point placement for sphere, tube,
 * cone, torus, disk and plane, plus ring staggering and the single message shown when parameters
 * are refused. It also covers the deform tool lattice, whose unmoved form must leave an object in
 * place, and the primitive forms' field limits and defaults. Expected counts follow from the ring
 * and band numbers, with each cell split into two triangles. Builders return raw pointers, which
 * the tests wrap in ObjectPtr.
 */
#include "geometry/mesh/deform_tool.h"
#include "geometry/mesh/lattice_object.h"
#include "geometry/mesh/primitives.h"
#include "geometry/mesh/primitives_form.h"
#include "tests/geometry/mesh/mesh_builders.h"
#include "tests/geometry/mesh/mesh_checks.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Euclidean distance computed in double from the float coordinates.
double distance(const Vector& a, const Vector& b)
{
    return std::sqrt(double(a.x - b.x) * (a.x - b.x) + double(a.y - b.y) * (a.y - b.y) +
                     double(a.z - b.z) * (a.z - b.z));
}

TEST(Primitives, CountsClosureAndReferences)
{
    struct Case {
        const char* what;
        std::function<Object*()> make;
        int points, edges, faces;
        bool closed;
        const char* name;
    };
    // Sphere 24 x 12: 11 rings of 24 plus two poles give 266 points, and 266 − 792 + 528 = 2, as
    // for any closed sphere-like surface; the 3 x 2 sphere gives 3 + 2 = 5 points. Both tori have
    // 24 · 12 = 288 points, three edges and two faces per point, and 288 − 864 + 576 = 0. Plane 10
    // x 10 has 11 · 11 = 121 points and 110 + 110 + 100 = 320 edges; plane 3 x 1 has 3 · 2 + 4 + 3
    // = 13 edges.
    const Case cases[] = {
        {"sphere 24 x 12", [] { return make_sphere(50, 24, 12, true); }, 266, 792, 528, true,
         "SPHERE"},
        {"sphere 3 x 2", [] { return make_sphere(50, 3, 2, false); }, 5, 9, 6, true, "SPHERE"},
        {"open tube, one band", [] { return make_tube(50, 100, 8, 1, true, false, false); }, 16, 32,
         16, false, "TUBE"},
        {"tube closed both ends", [] { return make_tube(50, 100, 24, 12, true, true, true); },
         24 * 13 + 2, 24 * 13 + 2 * 24 * 12 + 48, 2 * 24 * 12 + 48, true, "TUBE"},
        {"tube closed at the bottom", [] { return make_tube(50, 100, 6, 2, false, false, true); },
         19, 18 + 24 + 6, 24 + 6, false, "TUBE"},
        {"cone, one section, open", [] { return make_cone(50, 100, 24, 1, true, false); }, 25, 48,
         24, false, "CONE"},
        {"cone, one section, closed", [] { return make_cone(50, 100, 24, 1, true, true); }, 26, 72,
         48, true, "CONE"},
        {"cone 4 sections", [] { return make_cone(50, 100, 10, 4, false, true); }, 42,
         10 * 4 + 2 * 10 * 3 + 20, 2 * 10 * 3 + 20, true, "CONE"},
        {"torus 24 x 12", [] { return make_torus(100, 50, 24, 12, false); }, 288, 864, 576, true,
         "TORUS"},
        {"staggered torus", [] { return make_torus(100, 50, 24, 12, true); }, 288, 864, 576, true,
         "TORUS"},
        {"disk", [] { return make_disk(50, 24); }, 25, 48, 24, false, "DISK"},
        {"plane 10 x 10", [] { return make_plane(100, 100, 10, 10); }, 121, 320, 200, false,
         "PLANE"},
        {"plane 3 x 1", [] { return make_plane(30, 10, 3, 1); }, 8, 13, 6, false, "PLANE"},
    };
    // Tube 24 x 12 closed at both ends has 13 rings of 24 plus two cap centres, with 24 spokes per
    // cap. The 4-section cone has 4 rings of 10 plus apex and base centre, giving 42 points, with
    // 10 spokes to each.
    for (const Case& c : cases) {
        ObjectPtr o(c.make());
        ASSERT_NE(o, nullptr) << c.what;
        EXPECT_EQ(o->point_count, c.points) << c.what;
        EXPECT_EQ(o->edge_count, c.edges) << c.what;
        EXPECT_EQ(o->face_count, c.faces) << c.what;
        EXPECT_TRUE(references_valid(o.get())) << c.what;
        EXPECT_TRUE(no_duplicates(o.get())) << c.what;
        // Caps or the torus wrap close a shape, while an open tube end, a disk or a plane leaves
        // it open.
        EXPECT_EQ(is_closed(o.get()), c.closed) << c.what;
        EXPECT_STREQ(o->name, c.name) << c.what;
    }
}

TEST(Primitives, PointsLieWhereTheShapeSays)
{
    ObjectPtr sphere(make_sphere(50, 24, 12, true));
    // Every sphere point, poles included, lies at the radius.
    for (int i = 0; i < sphere->point_count; i++)
        EXPECT_NEAR(distance(sphere->points[i], {0, 0, 0}), 50.0, 1e-3) << i;
    EXPECT_FLOAT_EQ(sphere->points[0].z, -50);
    EXPECT_FLOAT_EQ(sphere->points[sphere->point_count - 1].z, 50);
    EXPECT_EQ(sphere->size.x, 50);

    // A torus point lies at tube radius from the ring circle.
    ObjectPtr torus(make_torus(100, 30, 16, 8, false));
    for (int i = 0; i < torus->point_count; i++) {
        const Vector& p = torus->points[i];
        // The offset from the ring circle in the plane, combined with z, gives the tube radius.
        double ring = std::hypot(double(p.x), double(p.y)) - 100;
        EXPECT_NEAR(std::hypot(ring, double(p.z)), 30.0, 1e-3) << i;
    }
    // size.x and size.z hold half extents: 100 + 30 and 30 here, like the sphere's 50 and the
    // plane's 50 and 30.
    EXPECT_EQ(torus->size.x, 130);
    EXPECT_EQ(torus->size.z, 30);

    // The cone narrows to its apex; the disk lies in the XZ plane.
    ObjectPtr cone(make_cone(40, 90, 12, 3, false, false));
    // Point 12 starts ring 1 of 3 rings of 12: one third up at z = 30, with two thirds of the base
    // radius, 40 · 2/3 = 80/3. The last point is the apex at the full height.
    EXPECT_NEAR(std::hypot(double(cone->points[12].x), double(cone->points[12].y)), 80.0 / 3, 1e-4);
    EXPECT_FLOAT_EQ(cone->points[12].z, 30);
    EXPECT_FLOAT_EQ(cone->points[cone->point_count - 1].z, 90);
    ObjectPtr disk(make_disk(20, 8));
    for (int i = 0; i < disk->point_count; i++)
        EXPECT_EQ(disk->points[i].y, 0);
    EXPECT_EQ(disk->size.x, 20);
    EXPECT_EQ(disk->size.y, 32); // the new object's default
    ObjectPtr plane(make_plane(100, 60, 4, 3));
    // The plane is centred: corners lie at minus and plus half of 100 by 60.
    EXPECT_FLOAT_EQ(plane->points[0].x, -50);
    EXPECT_FLOAT_EQ(plane->points[0].z, -30);
    EXPECT_FLOAT_EQ(plane->points[plane->point_count - 1].x, 50);
    EXPECT_FLOAT_EQ(plane->points[plane->point_count - 1].z, 30);
    EXPECT_EQ(plane->size.x, 50);
    EXPECT_EQ(plane->size.z, 30);
}

TEST(Primitives, StaggeredRingsLieHalfASectionApart)
{
    // Tube rings: ring k turned by (2k - m)·(π/2)/n.
    const int n = 8, m = 2;
    ObjectPtr tube(make_tube(10, 20, n, m, true, false, false));
    auto angle = [&](int k, int i) {
        const Vector& p = tube->points[ring_point(n, false, k, i)];
        return std::atan2(double(p.y), double(p.x));
    };
    // With m = 2, ring 1 turns by 0 and ring 2 by π/8, half of a 2π/8 section; ring 0 turns by
    // −π/8, so spacing within ring 0 is still a full section.
    const double section = 2 * M_PI / n;
    EXPECT_NEAR(angle(0, 1) - angle(0, 0), section, 1e-5);
    EXPECT_NEAR(angle(1, 0), 0.0, 1e-6); // the middle ring is not turned
    EXPECT_NEAR(angle(2, 0) - angle(1, 0), section / 2, 1e-5);

    // Staggered torus: the seam joins ring m-1 to ring 0 shifted by m/2.
    ObjectPtr torus(make_torus(100, 50, 24, 12, true));
    const int seam = 24 + 3 * 24 * 11; // first wrap edge
    EXPECT_EQ(torus->edges[seam].p[0], ring_point(24, false, 11, 0));
    EXPECT_EQ(torus->edges[seam].p[1], ring_point(24, false, 0, 6));
}

TEST(Primitives, RefusalsTellTheUserOnce)
{
    struct Case {
        const char* what;
        std::function<Object*()> make;
        const char* message;
    };
    const Case cases[] = {
        {"two sections", [] { return make_ring_grid(2, 3, false, false, false, false); },
         "Illegal Parameters"},
        {"no ring", [] { return make_ring_grid(5, 0, false, false, false, false); },
         "Illegal Parameters"},
        {"too many points", [] { return make_sphere(50, 10000, 10000, true); },
         "Illegal Parameters"},
        {"odd staggered torus", [] { return make_torus(100, 50, 24, 11, true); },
         "\"Tube Sections\" must be even to stagger points - torus only"},
        {"empty plane", [] { return make_plane(10, 10, 0, 4); }, "Illegal parameters"},
        {"huge plane", [] { return make_plane(10, 10, 10000, 10000); }, "Illegal parameters"},
        {"huge tool", [] { return make_deform_tool_object(1, 1, 1, 40, 40, 40); },
         "Too many points in tool"},
    };
    // Each refused build returns null and shows exactly one message. Texts are compared exactly,
    // so both capitalisations of "Illegal parameters" matter.
    for (const Case& c : cases) {
        MessageRecorder messages;
        EXPECT_EQ(c.make(), nullptr) << c.what;
        ASSERT_EQ(messages.count(), 1u) << c.what;
        EXPECT_EQ(messages.last_text(), c.message) << c.what;
    }
    // The odd torus is fine without stagger.
    ObjectPtr torus(make_torus(100, 50, 24, 11, false));
    EXPECT_NE(torus, nullptr);
}

TEST(DeformTool, LatticeLayout)
{
    ObjectPtr tool(make_deform_tool_object(110, 60, 30, 3, 3, 3));
    ASSERT_NE(tool, nullptr);
    // 3 divisions per axis give 4 · 4 · 4 = 64 points and 3 · 4 · 4 = 48 edges along each axis,
    // 144 in all, which is why e / 48 below gives the axis.
    EXPECT_EQ(tool->point_count, 64);
    EXPECT_EQ(tool->edge_count, 144);
    EXPECT_EQ(tool->face_count, 0);
    EXPECT_STREQ(tool->name, "DTOOL_3_3_3");
    EXPECT_TRUE(references_valid(tool.get()));
    EXPECT_TRUE(no_duplicates(tool.get()));
    // The lattice is centred on the origin: its origin is minus half of 110, 60 and 30.
    EXPECT_EQ(tool->frame.origin.x, -55);
    EXPECT_EQ(tool->frame.origin.y, -30);
    EXPECT_EQ(tool->frame.origin.z, -15);
    EXPECT_EQ(tool->size.y, 60);
    // i fastest, then j, then k.
    EXPECT_FLOAT_EQ(tool->points[1].x, -55 + 110.0f / 3);
    // Point 4 is j = 1, one step of 60/3 = 20 up from −30; point 16 is k = 1, one step of 10 from
    // −15.
    EXPECT_FLOAT_EQ(tool->points[4].y, -10);
    EXPECT_FLOAT_EQ(tool->points[16].z, -5);
    // Every edge is one lattice step long along one axis; x edges come first.
    const float steps[3] = {110.0f / 3, 20.0f, 10.0f};
    for (int e = 0; e < tool->edge_count; e++) {
        const Vector& a = tool->points[tool->edges[e].p[0]];
        const Vector& b = tool->points[tool->edges[e].p[1]];
        const int axis = e / 48;
        const float d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(d[k], k == axis ? steps[k] : 0.0f, 1e-4) << e;
    }
    ObjectPtr uneven(make_deform_tool_object(10, 10, 10, 2, 1, 4));
    EXPECT_STREQ(uneven->name, "DTOOL_2_1_4");
    EXPECT_EQ(uneven->point_count, 3 * 2 * 5);
    // Divisions 2, 1 and 4 give 3 · 2 · 5 points; x edges number 2 per row over 2 · 5 rows, y
    // edges 1 over 3 · 5, and z edges 4 over 3 · 2.
    EXPECT_EQ(uneven->edge_count, 2 * 2 * 5 + 1 * 3 * 5 + 4 * 3 * 2);
}

TEST(DeformTool, AnUnmovedLatticeLeavesAnObjectInsideAsItWas)
{
    ObjectPtr tool(make_deform_tool_object(110, 110, 110, 3, 2, 4));
    int counts[3] = {};
    // Fills counts with the divisions per axis, which are then passed to apply_deform_tool.
    ASSERT_EQ(check_deform_tool(tool.get(), counts), DTOOL_OK);
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[2], 4);
    ObjectPtr sphere(make_sphere(40, 12, 6, true));
    Vector* a = nullptr;
    Vector* b = nullptr;
    // The tool's scratch buffers are allocated before the deformation and freed after it with the
    // same tool.
    ASSERT_EQ(alloc_deform_tool_scratch(tool.get(), &a, &b), 1);
    // An identically built sphere serves as the unchanged reference.
    ObjectPtr before(make_sphere(40, 12, 6, true));
    // Radius 40 lies inside the 110 cube, so an unmoved lattice must leave every point in place
    // within 1e-3.
    apply_deform_tool(sphere.get(), counts, tool.get(), a, b, 0);
    free_deform_tool_scratch(tool.get(), a, b);
    for (int i = 0; i < sphere->point_count; i++) {
        EXPECT_NEAR(sphere->points[i].x, before->points[i].x, 1e-3) << i;
        EXPECT_NEAR(sphere->points[i].y, before->points[i].y, 1e-3) << i;
        EXPECT_NEAR(sphere->points[i].z, before->points[i].z, 1e-3) << i;
    }
}

TEST(PrimitiveForms, DefaultsAndLimits)
{
    struct Case {
        PrimitiveKind kind;
        int field;
        double value;
        bool valid;
    };
    const Case cases[] = {
        {PRIMITIVE_SPHERE, 2, 3, true},
        {PRIMITIVE_SPHERE, 2, 2, false},
        {PRIMITIVE_SPHERE, 3, 2, true},
        {PRIMITIVE_SPHERE, 3, 1, false},
        {PRIMITIVE_SPHERE, 3, 10000, true},
        {PRIMITIVE_SPHERE, 3, 10001, false},
        {PRIMITIVE_SPHERE, 2, 4.5, false},
        {PRIMITIVE_SPHERE, 0, 2, false},
        {PRIMITIVE_TUBE, 3, 1, true},
        {PRIMITIVE_TUBE, 3, 0, false},
        {PRIMITIVE_TUBE, 2, 3, true},
        {PRIMITIVE_TUBE, 2, 2, false},
        {PRIMITIVE_CONE, 3, 1, true},
        {PRIMITIVE_CONE, 3, 0, false},
        {PRIMITIVE_TORUS, 2, 3, true},
        {PRIMITIVE_TORUS, 3, 2, false},
        {PRIMITIVE_TORUS, 3, 10000, true},
        {PRIMITIVE_DISK, 1, 3, true},
        {PRIMITIVE_DISK, 1, 2, false},
        {PRIMITIVE_PLANE, 2, 1, true},
        {PRIMITIVE_PLANE, 3, 0, false},
        {PRIMITIVE_PLANE, 3, 10001, false},
        {PRIMITIVE_DEFORM_TOOL, 1, 1, true},
        {PRIMITIVE_DEFORM_TOOL, 5, 0, false},
        {PRIMITIVE_DEFORM_TOOL, 3, 10000, true},
        {PRIMITIVE_DISK, 0, -5, true},
        {PRIMITIVE_DISK, 0, NAN, false},
        {PRIMITIVE_DISK, 2, 1, false},
    };
    // Sphere field 2 must be whole and at least 3, and field 3 must run from 2 to 10000. Disk
    // field 0 takes −5 but not NaN, and disk field 2 with value 1 is refused.
    for (const Case& c : cases)
        EXPECT_EQ(primitive_value_valid(c.kind, c.field, c.value), c.valid)
            << primitive_form(c.kind).caption << " field " << c.field << " = " << c.value;

    EXPECT_STREQ(primitive_form(PRIMITIVE_TORUS).caption, "Torus Properties");
    EXPECT_EQ(primitive_form(PRIMITIVE_DEFORM_TOOL).template_id, 173);
    // The defaults build the objects the dialogs promise.
    struct Built {
        PrimitiveKind kind;
        int points, edges, faces;
    };
    const Built built[] = {{PRIMITIVE_SPHERE, 266, 792, 528},  {PRIMITIVE_TUBE, 312, 888, 576},
                           {PRIMITIVE_CONE, 25, 48, 24},       {PRIMITIVE_TORUS, 288, 864, 576},
                           {PRIMITIVE_DISK, 25, 48, 24},       {PRIMITIVE_PLANE, 121, 320, 200},
                           {PRIMITIVE_DEFORM_TOOL, 64, 144, 0}};
    // Each form's defaults must pass its own checks and build the listed counts. For example, the
    // tube's 13 rings of 24 give 312 points and 312 + 2 · 288 = 888 edges.
    for (const Built& b : built) {
        PrimitiveValues values = primitive_defaults(b.kind);
        for (int i = 0; i < primitive_form(b.kind).field_count; i++)
            EXPECT_TRUE(primitive_value_valid(b.kind, i, values.v[i]));
        ObjectPtr o(build_primitive(b.kind, values));
        ASSERT_NE(o, nullptr) << b.kind;
        EXPECT_EQ(o->point_count, b.points) << b.kind;
        EXPECT_EQ(o->edge_count, b.edges) << b.kind;
        EXPECT_EQ(o->face_count, b.faces) << b.kind;
    }
}

} // namespace
