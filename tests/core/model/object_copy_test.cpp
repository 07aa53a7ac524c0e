/*
 * Tests copying objects. copy_object makes a deep copy: geometry, strings, knots, blob, forms,
 * subgroups, maps, key cells, states and children are duplicated, so the copy stays whole after
 * its source is freed. Caches, shade, face records, frame paths and extra maps are left out of the
 * copy. Every injected allocation failure must give null and free any partial work, both for
 * single objects and for copy_object_list. The tests also check clear_pick_flags on a tree and how
 * copies bind to actors.
 */
#include "core/model/actor.h"
#include "core/model/forms_data.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/object_cache.h"
#include "core/model/object_copy.h"
#include "core/model/state.h"
#include "core/model/state_convert.h"
#include "tests/core/object_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An object that owns one of everything a copy takes or leaves, with a child.
Object* rich_object()
{
    Object* o = new_object_geometry(1500, 3, 1);
    if (!o)
        return nullptr;
    set_name_field(o->name, "RICH");
    for (int i = 0; i < 1500; i++)
        o->points[i] = {static_cast<float>(i), 1, 2};
    o->edges[2] = Edge{{4, 5}};
    o->faces[0] = Face{{0, 1, 2}};
    o->face_colors[1] = 9;
    o->lamp = 3;
    o->reserved_id = 77;
    o->flags = 0x081f;
    o->fog_length = 12.5f;
    o->properties[2] = 44;
    o->joint_values[3] = 1.5f;
    o->outline_points[0] = 9;
    o->state_flags = STATE_FLAG_BLOB_PENDING;
    set_name_field(o->bone_subgroup1, "BONES");
    o->knots = static_cast<Knot*>(mem_alloc(2 * sizeof(Knot), MEMF_CLEAR));
    o->knot_count = 2;
    o->knots[1].next = 5;
    o->particle_file = str_dup("DUST.QOB");
    o->blob = static_cast<BlobAttributes*>(mem_alloc(sizeof(BlobAttributes), MEMF_CLEAR));
    o->blob->strength = 1.0f;
    o->forms = new_forms_data(3, 2, 2, 1);
    o->forms->points[6] = {1, 2, 3};
    o->forms->key_slices[0] = 1;
    // These three are allocated so the test can show they are copied, unlike frame_path and
    // face_records_b, which must come back null.
    o->frame_points = static_cast<Vector*>(mem_alloc(1500 * sizeof(Vector), MEMF_CLEAR));
    o->frame_size_copy = static_cast<FrameSize*>(mem_alloc(sizeof(FrameSize), MEMF_CLEAR));
    o->frame_copy = static_cast<AxisFrame*>(mem_alloc(sizeof(AxisFrame), MEMF_CLEAR));
    o->frame_path[0] = static_cast<Knot*>(mem_alloc(sizeof(Knot), MEMF_CLEAR));
    o->face_records_b = mem_alloc(16, MEMF_CLEAR);
    o->shade = nullptr;
    Subgroup* subgroup = new_subgroup("TOP");
    // Copying with 1 yields a subgroup with one face, as the copy's face_count of 1 later
    // confirms.
    Subgroup* with_faces = copy_subgroup(nullptr, 1, subgroup);
    free_subgroup(subgroup);
    with_faces->faces[0] = 0;
    with_faces->text = str_dup("NOTE");
    list_add_tail(&o->subgroups, &with_faces->node);
    MapEntry* texture = new_map(0);
    texture->name = str_dup("MARBLE.QTX");
    texture->texture.params[3] = 0.25f;
    list_add_tail(&o->maps, &texture->node);
    MapEntry* extra = new_map(1);
    extra->name = str_dup("EXTRA.BMP");
    list_add_tail(&o->extra_maps, &extra->node);
    auto* cell = static_cast<KeyCell*>(mem_alloc(sizeof(KeyCell), MEMF_CLEAR));
    cell->id = 42;
    list_add_tail(&o->key_cells, &cell->node);
    State* state = new_state("DEFAULT", STATE_SHAPE);
    // The block's extra value 0x02 and its float 3.0 must both survive the copy.
    StateBlock* size = new_state_block(KIND_SIZE, SIZE_BLOCK_SIZE, 0x02);
    set_block_float(size, 0, 3.0);
    insert_state_block(state, size);
    list_add_tail(&o->states, &state->node);
    Object* child = new_object();
    set_name_field(child->name, "CHILD");
    // The child is linked both ways, so the copy must point the copied child's parent at the copy.
    child->parent = o;
    list_add_tail(&o->children, &child->node);
    return o;
}

} // namespace

TEST(ObjectCopy, DeepCopyIsIndependentOfItsSource)
{
    Object* source = rich_object();
    ASSERT_NE(source, nullptr);
    Object* copy = copy_object(source);
    ASSERT_NE(copy, nullptr);

    // Taken whole.
    EXPECT_EQ(copy->self, copy);
    EXPECT_EQ(copy->parent, nullptr);
    EXPECT_STREQ(copy->name, "RICH");
    EXPECT_EQ(copy->point_count, 1500);
    EXPECT_NE(copy->points, source->points);
    EXPECT_EQ(copy->reserved_id, 77);
    EXPECT_EQ(copy->outline_points[0], 9);
    EXPECT_EQ(copy->state_flags, STATE_FLAG_BLOB_PENDING);
    EXPECT_NE(copy->particle_file, source->particle_file);
    EXPECT_NE(copy->forms, source->forms);
    EXPECT_NE(copy->frame_points, nullptr);
    EXPECT_NE(copy->frame_size_copy, nullptr);
    EXPECT_NE(copy->frame_copy, nullptr);
    Object* child = first_object(&copy->children);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->parent, copy);
    EXPECT_STREQ(child->name, "CHILD");

    // Left out.
    EXPECT_TRUE(list_is_empty(&copy->extra_maps));
    EXPECT_EQ(copy->cache, nullptr);
    EXPECT_EQ(copy->shade, nullptr);
    EXPECT_EQ(copy->face_records_a, nullptr);
    EXPECT_EQ(copy->face_records_b, nullptr);
    EXPECT_EQ(copy->frame_path[0], nullptr);

    // Freed source: the copy must still read whole (the sanitizer watches).
    free_object(source, nullptr);
    // Index 1499 is the last point, so the whole array must have been duplicated.
    EXPECT_EQ(copy->points[1499].x, 1499.0f);
    EXPECT_EQ(copy->edges[2].p[1], 5);
    EXPECT_EQ(copy->face_colors[1], 9);
    EXPECT_EQ(copy->knots[1].next, 5);
    EXPECT_STREQ(copy->particle_file, "DUST.QOB");
    EXPECT_EQ(copy->blob->strength, 1.0f);
    EXPECT_EQ(copy->forms->points[6].z, 3.0f);
    EXPECT_EQ(copy->forms->key_slices[0], 1);
    auto* subgroup = reinterpret_cast<Subgroup*>(copy->subgroups.head);
    EXPECT_STREQ(subgroup->name, "TOP");
    EXPECT_STREQ(subgroup->text, "NOTE");
    EXPECT_EQ(subgroup->face_count, 1);
    auto* texture = reinterpret_cast<MapEntry*>(copy->maps.head);
    EXPECT_STREQ(texture->name, "MARBLE.QTX");
    EXPECT_EQ(texture->texture.params[3], 0.25f);
    EXPECT_EQ(reinterpret_cast<KeyCell*>(copy->key_cells.head)->id, 42u);
    State* state = find_state(copy, "DEFAULT");
    ASSERT_NE(state, nullptr);
    StateBlock* size = find_state_block(state, KIND_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->extra, 0x02);
    EXPECT_EQ(block_float(size, 0), 3.0f);
    free_object(copy, nullptr);
}

TEST(ObjectCopy, FailedCopiesLeaveNothing)
{
    Object* source = rich_object();
    ASSERT_NE(source, nullptr);
    int failures = for_each_allocation_failure<Object*>([source] { return copy_object(source); },
                                                        [](Object* copy, bool failed) {
                                                            EXPECT_EQ(copy == nullptr, failed);
                                                            free_object(copy, nullptr);
                                                        });
    // More than 20 failure points means a deep copy makes more than 20 separate allocations, each
    // of which must unwind cleanly.
    EXPECT_GT(failures, 20);
    free_object(source, nullptr);
}

TEST(ObjectCopy, CopyListReplacesTheTargetOrLeavesItEmpty)
{
    ObjectList source;
    source.add("ONE");
    source.add("TWO");
    source.add("THREE");
    ObjectList target;
    target.add("OLD"); // freed by the copy, not leaked
    Object parent_stand_in{};
    // Success returns 1, replaces the old target contents and sets each copy's parent to the
    // object given.
    ASSERT_EQ(copy_object_list(&parent_stand_in, &target.list, &source.list, nullptr), 1);
    EXPECT_EQ(walk_names(&target.list), "ONE TWO THREE");
    EXPECT_EQ(first_object(&target.list)->parent, &parent_stand_in);
    EXPECT_EQ(walk_names(&source.list), "ONE TWO THREE");

    // Each object takes one allocation: the third copy failing empties the
    // target.
    mem_fail_nth(3);
    // The first two copies have already been made when the third fails, and they must be freed to
    // leave the target empty.
    EXPECT_EQ(copy_object_list(nullptr, &target.list, &source.list, nullptr), 0);
    mem_fail_nth(0);
    EXPECT_TRUE(list_is_empty(&target.list));
}

TEST(ObjectCopy, ClearPickFlagsClearsPickBitsOfTheWholeTree)
{
    ObjectList objects;
    Object* parent = objects.add("P");
    Object* child = objects.add("C", parent);
    // The parent starts with every low 16 bit set except OBJ_CACHE_STALE.
    parent->flags = 0xffff & ~OBJ_CACHE_STALE;
    child->flags = OBJ_PICKED | OBJ_DRAG_OVERLAY | 0x0003;
    clear_pick_flags(&objects.list);
    // The parent loses exactly the 0x0530 bits that lie outside OBJ_UNPICK_MASK, as the last check
    // pins down: 0xffff less 0x0530 is 0xfacf.
    EXPECT_EQ(parent->flags, 0xfacf);
    // The child is reached through its parent, so the whole tree is cleared.
    EXPECT_EQ(child->flags, 0x0803);
    EXPECT_EQ(0xffff & ~OBJ_UNPICK_MASK, 0x0530);
}

TEST(ObjectCopy, CopiesBelongToTheActorCopiesWhileActorsAreCopied)
{
    ObjectList objects;
    Object* parent = objects.add("P");
    Object* child = objects.add("C", parent);
    List actors, copies;
    list_new(&actors);
    list_new(&copies);
    Actor* parent_actor = new_actor();
    Actor* child_actor = new_actor();
    list_add_tail(&actors, &parent_actor->node);
    list_add_tail(&actors, &child_actor->node);
    parent->actor = parent_actor;
    parent_actor->object = parent;
    child->actor = child_actor;
    child_actor->object = child;

    // Without copy links the copy shares the source's actor.
    Object* plain = copy_object(parent);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->actor, parent_actor);
    EXPECT_EQ(parent_actor->object, parent);
    free_object(plain, nullptr);

    // After this call each actor's copy field points at its new copy.
    ASSERT_EQ(copy_actor_list(&copies, &actors, true), 1);
    // A copy that fails leaves the actor copies alone.
    for_each_allocation_failure<Object*>([parent] { return copy_object(parent); },
                                         [&](Object* copy, bool failed) {
                                             if (failed) {
                                                 EXPECT_EQ(copy, nullptr);
                                                 // A failed copy must leave the actor copy without an
                                                 // object.
                                                 EXPECT_EQ(parent_actor->copy->object, nullptr);
                                             }
                                             free_object(copy, nullptr);
                                             // The links are cleared after each pass so the next
                                             // one starts unbound.
                                             parent_actor->copy->object = nullptr;
                                             child_actor->copy->object = nullptr;
                                         });
    Object* copy = copy_object(parent);
    ASSERT_NE(copy, nullptr);
    Object* child_copy = first_object(&copy->children);
    // A successful copy and its child are bound to the actor copies in both directions.
    EXPECT_EQ(copy->actor, parent_actor->copy);
    EXPECT_EQ(parent_actor->copy->object, copy);
    EXPECT_EQ(child_copy->actor, child_actor->copy);
    EXPECT_EQ(child_actor->copy->object, child_copy);
    EXPECT_EQ(parent->actor, parent_actor); // the source keeps its own
    free_object(copy, nullptr);
    // The copies are freed before the actors they were made from.
    free_actor_list(&copies);
    free_actor_list(&actors);
}
