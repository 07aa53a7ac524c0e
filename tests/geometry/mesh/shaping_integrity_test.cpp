// Shaping results stay sound meshes: a disk extruded into a closed
// cylinder and twisted, and each mold kind, pass the integrity check.
#include "core/files/object_check.h"
#include "geometry/mesh/deform_objects.h"
#include "geometry/mesh/mold.h"
#include "tests/geometry/mesh/shaping_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A disk of n sections in the XZ plane: the centre, a ring, n spokes, n
// ring edges and n faces.
ObjectPtr make_disk(int n, double radius)
{
    Object* disk = new_object_geometry(n + 1, 2 * n, n);
    disk->type = SHAPE_PLAIN;
    disk->points[0] = Vector{0, 0, 0};
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        vset(&disk->points[1 + i], radius * std::cos(a), 0, radius * std::sin(a));
        disk->edges[i] = Edge{{0, uint16_t(1 + i)}};
        disk->edges[n + i] = Edge{{uint16_t(1 + i), uint16_t(1 + (i + 1) % n)}};
        disk->faces[i] = Face{{uint16_t(i), uint16_t(n + i), uint16_t((i + 1) % n)}};
    }
    disk->size = Vector{float(radius), 100, float(radius)};
    return ObjectPtr(disk);
}

TEST(ShapingIntegrity, ADiskExtrudedIntoACylinderAndTwisted)
{
    auto disk = make_disk(24, 50);
    ASSERT_EQ(check_object(disk.get(), CHECK_SILENT), 0);
    ExtrudeGeneral general;
    general.length = 100;
    general.sections = 6;
    ASSERT_EQ(extrude_object(nullptr, disk.get(), 1, 0, general, {}, nullptr), 1);
    // Both caps (centre and spokes twice) and 6 bands of 2 × 24 triangles.
    EXPECT_EQ(disk->point_count, 2 + 24 * 7);
    EXPECT_EQ(disk->face_count, 24 * 2 + 6 * 48);
    EXPECT_EQ(check_object(disk.get(), CHECK_SILENT), 0);

    DeformParams twist = deform_defaults(DEFORM_TWIST);
    twist.length_axis = 1; // along the extrusion
    PickList picks{disk.get()};
    ASSERT_EQ(deform_objects(&picks.list, 1, twist, nullptr), 1);
    EXPECT_EQ(check_object(disk.get(), CHECK_SILENT), 0);
    // The top ring turned by +45°, the bottom by -45°, around local Y.
    const Vector& bottom = disk->points[1]; // copy 0 of ring point 0
    const Vector& top = disk->points[1 + 6 * 24];
    EXPECT_NEAR(std::atan2(double(bottom.x), double(bottom.z)),
                std::numbers::pi / 2 - std::numbers::pi / 4, 1e-4);
    EXPECT_NEAR(std::atan2(double(top.x), double(top.z)),
                std::numbers::pi / 2 + std::numbers::pi / 4, 1e-4);
    EXPECT_NEAR(top.y, 100, 1e-3);
}

TEST(ShapingIntegrity, EveryMoldKindGivesASoundMesh)
{
    OwnedList objects;
    objects.add(make_straight_path("PATH", {{0, 0, 0}, {0, 100, 0}, {0, 200, 50}}));
    struct Case {
        const char* name;
        int replicate;
        int pick_mode;
        int method;
        int sections;
    };
    const Case cases[] = {
        {"extrude", 0, 1, EXTRUDE_TO_LENGTH, 5},
        {"extrude along a path", 0, 1, EXTRUDE_ALONG_PATH, 5},
        {"extrude faces", 0, 2, EXTRUDE_TO_LENGTH, 3},
        {"extrude edges", 0, 3, EXTRUDE_TO_LENGTH, 3},
        {"replicate", 1, 1, EXTRUDE_TO_LENGTH, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto disk = make_disk(8, 20);
        disk->face_marks[0] |= OBJ_PICKED;
        disk->face_marks[1] |= OBJ_PICKED;
        disk->edge_marks[8] |= OBJ_PICKED;
        ExtrudeGeneral g;
        g.method = c.method;
        g.length = 60;
        g.sections = c.sections;
        ASSERT_EQ(
            extrude_object(&objects.list, disk.get(), c.pick_mode, c.replicate, g, {}, nullptr), 1);
        EXPECT_EQ(check_object(disk.get(), CHECK_SILENT), 0);
    }
    // A profile spun all the way round closes without a seam.
    auto profile =
        make_mesh({{0, 0, 0}, {10, 0, 5}, {12, 0, 15}, {0, 0, 20}}, {{0, 1}, {1, 2}, {2, 3}}, {});
    ASSERT_EQ(spin_object(profile.get(), 1, 1, SpinParams{360, 16}, nullptr), 1);
    EXPECT_EQ(profile->point_count, 2 + 2 * 16);
    EXPECT_EQ(check_object(profile.get(), CHECK_SILENT), 0);
}

} // namespace
