/*
 * Tests the object cache. update_bbox computes a box along an object's own axes, from its points,
 * from its knots when it has no points, or from a default size. update_object_cache fills the
 * glyph entries (origin, axis ends, box corners, label, parent origin) and keeps a per-point array
 * sized to point_count. The reset routines mark view data stale and the free routines drop caches;
 * ensure_list_caches creates caches for a whole list. The picked-set routines update only objects
 * on a pick list, or only points flagged OBJ_PICKED.
 */
#include "core/model/object_cache.h"
#include "core/model/object_geometry.h"

#include "tests/core/math_test_support.h"
#include "tests/core/object_test_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

TEST(ObjectCache, BoundingBoxCases)
{
    struct Case {
        const char* what;
        int points;
        int knots;
        bool bone;
        bool fixed;
        Vector min, max;
    };
    // Every row starts from the same preset box, and only the fixed row keeps it, which shows that
    // update_bbox otherwise ignores the previous box.
    const Case cases[] = {
        {"one point always contains the origin", 1, 0, false, false, {0, 0, 0}, {10, 0, 0}},
        {"knots when there are no points", 0, 1, false, false, {0, -3, 0}, {10, 0, 0}},
        {"axis object", 0, 0, false, false, {-32, -32, -32}, {32, 32, 32}},
        {"bone", 0, 0, true, false, {-32, -32, 0}, {32, 32, 32}},
        {"fixed box", 0, 0, false, true, {-1, -2, -3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        Object* o = new_object_geometry(c.points, 0, 0);
        ASSERT_NE(o, nullptr);
        if (c.points)
            o->points[0] = {10, 0, 0};
        if (c.knots) {
            o->knots = static_cast<Knot*>(mem_alloc(sizeof(Knot), MEMF_CLEAR));
            o->knot_count = 1;
            o->knots[0].frame.origin = {10, -3, 0};
        }
        // A name in bone_subgroup2 selects the bone default, whose box starts at z = 0 instead of
        // -32.
        if (c.bone)
            set_name_field(o->bone_subgroup2, "LIMB");
        o->bbox_min = {-1, -2, -3};
        o->bbox_max = {1, 2, 3};
        if (c.fixed)
            o->flags |= OBJ_FIXED_BOX;
        update_bbox(o);
        // A tolerance of 0 demands exact values.
        expect_vector_near(o->bbox_min, c.min, 0);
        expect_vector_near(o->bbox_max, c.max, 0);
        free_object(o, nullptr);
    }
}

TEST(ObjectCache, BoxIsAlongTheObjectsOwnAxes)
{
    Object* o = new_object_geometry(2, 0, 0);
    ASSERT_NE(o, nullptr);
    o->frame.origin = {100, 0, 0};
    // Local coordinates are the offset from the origin dotted with each axis: (97,0,2) - (100,0,0)
    // = (-3,0,2) gives x = 0, and a y of 3 from the axis (-1,0,0).
    o->frame.axes = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    o->points[0] = {100, 5, 0}; // local (5, 0, 0)
    o->points[1] = {97, 0, 2};  // local (0, 3, 2)
    update_bbox(o);
    expect_vector_near(o->bbox_min, {0, 0, 0}, 1e-5);
    expect_vector_near(o->bbox_max, {5, 3, 2}, 1e-5);
    free_object(o, nullptr);
}

TEST(ObjectCache, GlyphEntriesFollowFrameSizeAndBox)
{
    ObjectList objects;
    Object* parent = objects.add("P");
    Object* child = objects.add("C", parent);
    ASSERT_TRUE(ensure_list_caches(&objects.list, nullptr));
    parent->frame.origin = {1, 2, 3};
    parent->size = {4, 5, 6};
    update_object_cache(parent, nullptr);
    const ObjectCache* cache = parent->cache;
    expect_vector_near(cache->entries[CACHE_ORIGIN].world, {1, 2, 3}, 0);
    // Each axis end is the origin plus the size along that axis: x gives 1 + 4 = 5, and z gives 3
    // + 6 = 9.
    expect_vector_near(cache->entries[CACHE_AXIS_X].world, {5, 2, 3}, 0);
    expect_vector_near(cache->entries[CACHE_AXIS_Z].world, {1, 2, 9}, 0);
    // Here the corners span origin minus size to origin plus size on each axis; in the corner
    // index, 4 picks max x, 2 max y and 1 max z.
    expect_vector_near(cache->entries[CACHE_BOX].world, {-3, -3, -3}, 0);    // min min min
    expect_vector_near(cache->entries[CACHE_BOX + 1].world, {-3, -3, 9}, 0); // min min max
    expect_vector_near(cache->entries[CACHE_BOX + 4].world, {5, -3, -3}, 0); // max min min
    expect_vector_near(cache->entries[CACHE_BOX + 7].world, {5, 7, 9}, 0);   // max max max
    expect_vector_near(cache->entries[CACHE_LABEL_Y].world, {1, 15, 3}, 0);
    // Updating only the parent is enough to refresh the child's parent-origin entry.
    expect_vector_near(child->cache->entries[CACHE_PARENT_ORIGIN].world, {1, 2, 3}, 0);
    // Every entry counts as stale because nothing has projected it yet.
    for (int i = CACHE_ORIGIN; i < CACHE_ENTRY_COUNT; i++)
        EXPECT_TRUE(cache_point_is_stale(&cache->entries[i])) << i;
}

TEST(ObjectCache, ResetMarksViewDataStale)
{
    Object* o = new_object_geometry(2, 0, 0);
    ASSERT_NE(o, nullptr);
    update_object_cache(o, nullptr);
    ObjectList holder;
    list_add_tail(&holder.list, &o->node);
    Object* child = holder.add("C", o);
    ASSERT_TRUE(ensure_object_cache(child, nullptr));
    for (CachePoint* p : {&o->cache->points[1], &o->cache->entries[CACHE_ORIGIN],
                          &child->cache->entries[CACHE_PARENT_ORIGIN]})
        p->view_x = 12.0f; // as a pane would after projecting
    // This reset marks the glyph entries stale, the child's parent-origin entry included, but
    // keeps per-point view data; reset_list_caches below marks that stale as well.
    reset_object_cache(o, false, nullptr);
    EXPECT_FALSE(cache_point_is_stale(&o->cache->points[1]));
    EXPECT_TRUE(cache_point_is_stale(&o->cache->entries[CACHE_ORIGIN]));
    EXPECT_TRUE(cache_point_is_stale(&child->cache->entries[CACHE_PARENT_ORIGIN]));
    reset_list_caches(&holder.list, nullptr);
    EXPECT_TRUE(cache_point_is_stale(&o->cache->points[1]));
}

TEST(ObjectCache, PerPointArrayFollowsThePointCount)
{
    Object* o = new_object_geometry(2, 0, 0);
    ASSERT_NE(o, nullptr);
    // A freshly built object starts with OBJ_CACHE_STALE set.
    EXPECT_TRUE(o->flags & OBJ_CACHE_STALE);
    // Padding makes room for add_point to append, which returns the new point's index.
    ASSERT_TRUE(pad_geometry_arrays(o));
    Vector p = {7, 8, 9};
    ASSERT_EQ(add_point(o, &p), 2);
    update_object_cache(o, nullptr);
    // The per-point array grows with the point count, to 3 here.
    ASSERT_EQ(o->cache->point_slots, 3u);
    EXPECT_EQ(o->cache->points[2].world.z, 9.0f);

    // Without memory for the new array the array goes and the user is told.
    MessageRecorder messages;
    ASSERT_EQ(add_point(o, &p), 3);
    // The first allocation in this update is the larger per-point array; on failure the old array
    // is dropped too, not kept at the wrong size.
    mem_fail_nth(1);
    update_object_cache(o, nullptr);
    mem_fail_nth(0);
    EXPECT_EQ(o->cache->points, nullptr);
    EXPECT_EQ(o->cache->point_slots, 0u);
    EXPECT_EQ(messages.last_text(), "Not enough memory");
    // The next update with memory available builds the array at the new count of 4.
    update_object_cache(o, nullptr);
    EXPECT_EQ(o->cache->point_slots, 4u);
    free_object(o, nullptr);
}

TEST(ObjectCache, EnsureCachesStopsAtTheFirstFailure)
{
    ObjectList objects;
    Object* a = objects.add("A");
    objects.add("B", a);
    objects.add("C");
    // Each pass frees every cache and then ensures them again, so each injected failure is tried
    // from the same empty state.
    for_each_allocation_failure<int>(
        [&objects] {
            free_list_caches(&objects.list, nullptr);
            return ensure_list_caches(&objects.list, nullptr);
        },
        [](int ok, bool failed) { EXPECT_EQ(ok, failed ? 0 : 1); });
    // The last, uninjected pass leaves a cache on every object the walk visits.
    for (Object* o = first_object(&objects.list); o; o = next_object(o, &objects.list))
        EXPECT_NE(o->cache, nullptr);
}

TEST(ObjectCache, PickedSetRoutines)
{
    ObjectList objects;
    Object* group = objects.add("G");
    Object* child = objects.add("C", group);
    Object* other = objects.add("O");
    ASSERT_TRUE(ensure_list_caches(&objects.list, nullptr));
    List picked;
    list_new(&picked);
    // Only the group is on the pick list; its child is reached through it, while the other object
    // is not.
    list_add_tail(&picked, &group->pick_node);

    group->frame.origin = {1, 0, 0};
    child->frame.origin = {2, 0, 0};
    other->frame.origin = {3, 0, 0};
    // With false only the picked object's own origin is refreshed and its child gets only the
    // parent-origin entry; true also refreshes the child's own origin.
    update_picked_axis_caches(&picked, false);
    EXPECT_EQ(group->cache->entries[CACHE_ORIGIN].world.x, 1.0f);
    EXPECT_EQ(child->cache->entries[CACHE_ORIGIN].world.x, 0.0f);
    EXPECT_EQ(child->cache->entries[CACHE_PARENT_ORIGIN].world.x, 1.0f);
    update_picked_axis_caches(&picked, true);
    EXPECT_EQ(child->cache->entries[CACHE_ORIGIN].world.x, 2.0f);
    EXPECT_EQ(other->cache->entries[CACHE_ORIGIN].world.x, 0.0f);

    child->size = {1, 1, 1};
    // The picked group's child gets a box recomputed from its new size, while the unpicked object
    // keeps its box.
    update_picked_caches(&picked, nullptr);
    EXPECT_EQ(child->bbox_max.x, 1.0f);
    EXPECT_EQ(other->bbox_max.x, 32.0f);

    Object* mesh = new_object_geometry(3, 0, 0);
    ASSERT_NE(mesh, nullptr);
    for (int i = 0; i < 3; i++)
        mesh->points[i] = {static_cast<float>(i + 1), 0, 0};
    // Only point 1 is flagged, so only its cache entry receives a world position and point 0 stays
    // at zero.
    mesh->point_marks[1] |= OBJ_PICKED;
    update_picked_point_cache(mesh);
    EXPECT_EQ(mesh->cache->points[0].world.x, 0.0f);
    EXPECT_EQ(mesh->cache->points[1].world.x, 2.0f);
    free_object(mesh, nullptr);
}
