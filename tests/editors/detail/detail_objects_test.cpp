/*
 * Tests for the Detail editor's object helpers. make_standard_object builds each standard kind
 * around a given centre, and the tests check its name, origin and mesh. place_at_centre moves a
 * primitive's origin and points onto a centre. Freeze words are released across a whole list or on
 * one object, with or without its children.
 */
#include "editors/detail/detail_objects.h"

#include "geometry/mesh/primitives.h"
#include "tests/geometry/mesh/mesh_builders.h"

#include <gtest/gtest.h>

namespace {

TEST(StandardObjects, NamesPlacesAndMeshes)
{
    const Vector centre{10, 20, 30};
    // The axis takes the centre as its origin but has no points.
    ObjectPtr axis(make_standard_object(STANDARD_AXIS, centre, 8, 12, 1000));
    EXPECT_STREQ(axis->name, "AXIS");
    EXPECT_EQ(axis->frame.origin.y, 20);
    EXPECT_EQ(axis->point_count, 0);
    ObjectPtr sphere(make_standard_object(STANDARD_SPHERE, centre, 8, 12, 1000));
    EXPECT_STREQ(sphere->name, "SPHERE");
    EXPECT_EQ(object_shape(sphere.get()), SHAPE_SPHERE);
    EXPECT_EQ(sphere->frame.origin.z, 30);
    EXPECT_GT(sphere->face_count, 0);
    // The ground stands at the world origin whatever the views show.
    ObjectPtr ground(make_standard_object(STANDARD_GROUND, centre, 8, 12, 1000));
    EXPECT_STREQ(ground->name, "GROUND");
    EXPECT_EQ(object_shape(ground.get()), SHAPE_GROUND);
    EXPECT_EQ(ground->frame.origin.x, 0);
    EXPECT_EQ(ground->size.x, 320);
    EXPECT_EQ(ground->size.y, 200);
    EXPECT_EQ(ground->size.z, 1);
    EXPECT_GT(ground->face_count, 0);
    ObjectPtr path(make_standard_object(STANDARD_CLOSED_PATH, centre, 8, 12, 1000));
    EXPECT_STREQ(path->name, "PATH");
    EXPECT_TRUE(path->type & TYPE_PATH);
}

TEST(StandardObjects, APrimitiveMovesToTheCentre)
{
    ObjectPtr disk(make_disk(10, 4));
    place_at_centre(disk.get(), Vector{1, 2, 3});
    EXPECT_EQ(disk->frame.origin.x, 1);
    EXPECT_EQ(disk->points[0].z, 3);
    // The points shift with the origin: point 0 ends at z 3 and point 1 at x 11.
    EXPECT_EQ(disk->points[1].x, 11);
}

TEST(Freeze, ReleaseClearsAndReleaseAllKeepsTheTopBits)
{
    List list;
    list_new(&list);
    Object* parent = new_object();
    Object* child = new_object();
    child->parent = parent;
    list_add_tail(&parent->children, &child->node);
    list_add_tail(&list, &parent->node);
    freeze_word(parent) = 0xf3f0;
    freeze_word(child) = 0x5e07;
    // The children are reached through their parent, and only the top four bits survive: 0xf3f0
    // becomes 0xf000 and 0x5e07 becomes 0x5000.
    release_all_freeze(&list);
    EXPECT_EQ(freeze_word(parent), 0xf000);
    EXPECT_EQ(freeze_word(child), 0x5000);
    // With false, only the parent's whole word is cleared and the child keeps 0x5000; with true,
    // the child is cleared too.
    release_freeze(parent, false);
    EXPECT_EQ(freeze_word(parent), 0);
    EXPECT_EQ(freeze_word(child), 0x5000);
    release_freeze(parent, true);
    EXPECT_EQ(freeze_word(child), 0);
    free_object_list(&list, nullptr);
}

} // namespace
