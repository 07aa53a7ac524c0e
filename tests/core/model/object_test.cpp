/*
 * Tests creating, walking, freeing and transforming objects. new_object and new_object_geometry
 * are checked for their defaults, exact arrays and refusals; the ObjectWalk fixture checks that
 * first_object, next_object, prev_object, last_object and next_in_subtree walk a tree in pre-order
 * and keep inside the list or subtree they are given. The freeing tests use SolidViewRecord, whose
 * ObjectEditorHooks carry a context pointer back to the record, to check that free_object and the
 * routines that change an object tell the editor and hand back shade data only through the hooks
 * passed in. The rest cover freeing owned blocks and geometry, local and world coordinates, and
 * the pick node.
 */
#include "core/model/object.h"

#include "core/model/forms_data.h"
#include "core/model/object_attachments.h"
#include "core/model/object_cache.h"
#include "core/model/object_geometry.h"
#include "core/model/state.h"
#include "tests/core/object_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

TEST(Object, NewObjectHasTheDefaults)
{
    Object* o = new_object();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->type, SHAPE_PLAIN);
    // The record's self field points back at the record.
    EXPECT_EQ(o->self, o);
    EXPECT_EQ(o->reserved_id, -1);
    EXPECT_EQ(o->frame.origin.x, 0.0f);
    EXPECT_EQ(o->frame.axes.X.x, 1.0f);
    EXPECT_EQ(o->frame.axes.Y.y, 1.0f);
    EXPECT_EQ(o->frame.axes.Z.z, 1.0f);
    EXPECT_EQ(o->size.x, 32.0f);
    EXPECT_EQ(o->size.z, 32.0f);
    // Compared as raw bytes: only byte 6 is set.
    const uint8_t properties[8] = {0, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(std::memcmp(o->properties, properties, 8), 0);
    EXPECT_EQ(o->flags, 0x080f);
    const uint8_t white[4] = {0, 255, 255, 255};
    EXPECT_EQ(std::memcmp(o->color, white, 4), 0);
    EXPECT_EQ(o->intensity.y, 255.0f);
    EXPECT_EQ(o->particle_size, 10.0f);
    EXPECT_EQ(o->outline_points[0], 5);
    EXPECT_EQ(o->outline_points[1], 6);
    EXPECT_EQ(o->name[0], '\0');
    // Each of the six lists starts empty.
    for (const List* list :
         {&o->children, &o->maps, &o->extra_maps, &o->subgroups, &o->key_cells, &o->states})
        EXPECT_TRUE(list_is_empty(list));
    free_object(o, nullptr);
}

// A three-level tree: A (B (D, E), C (F)), G.
class ObjectWalk : public ::testing::Test {
protected:
    ObjectList objects;
    Object *a, *b, *c, *d, *e, *f, *g;
    // Each object is added after its parent and before its later siblings, so the list order is
    // already the pre-order of the walk.
    void SetUp() override
    {
        a = objects.add("A");
        b = objects.add("B", a);
        d = objects.add("D", b);
        e = objects.add("E", b);
        c = objects.add("C", a);
        f = objects.add("F", c);
        g = objects.add("G");
    }
};

TEST_F(ObjectWalk, PreOrderForwardAndBackward)
{
    EXPECT_EQ(walk_names(&objects.list), "A B D E C F G");
    std::string backward;
    // Walking back from the last object gives exactly the reverse of the pre-order.
    for (Object* o = last_object(&objects.list); o; o = prev_object(o, &objects.list))
        backward += o->name;
    EXPECT_EQ(backward, "GFCEDBA");
}

TEST_F(ObjectWalk, EdgesOfTheWalk)
{
    const List* list = &objects.list;
    struct Case {
        const char* what;
        Object* got;
        Object* want;
    };
    // E is B's last child, so next climbs to B's sibling C; F is last under C, itself last under
    // A, so next climbs two levels to G; G has neither child nor sibling, giving null.
    const Case cases[] = {
        {"first", first_object(list), a},
        {"last child climbs to the parent's sibling", next_object(e, list), c},
        {"deepest last climbs two levels", next_object(f, list), g},
        {"last top-level without children", next_object(g, list), nullptr},
        {"null gives null", next_object(nullptr, list), nullptr},
        {"first child's previous is its parent", prev_object(d, list), b},
        {"previous sibling's last descendant", prev_object(c, list), e},
        {"first of the list has no previous", prev_object(a, list), nullptr},
        {"last is the deepest last", last_object(list), g},
    };
    for (const Case& t : cases)
        EXPECT_EQ(t.got, t.want) << t.what;

    // Giving G a child makes H both G's successor and the new last object, which last_object
    // reaches by descending.
    Object* h = objects.add("H", g);
    EXPECT_EQ(next_object(g, list), h);
    EXPECT_EQ(next_object(h, list), nullptr);
    EXPECT_EQ(last_object(list), h);

    ObjectList empty;
    EXPECT_EQ(first_object(&empty.list), nullptr);
    EXPECT_EQ(last_object(&empty.list), nullptr);
}

TEST_F(ObjectWalk, WalkOverAChildrenListStaysInsideIt)
{
    // B's children list: the walk must not climb out to C.
    EXPECT_EQ(walk_names(&b->children), "D E");
    // Within B's children D has no predecessor; in the full walk it would be B.
    EXPECT_EQ(prev_object(d, &b->children), nullptr);
    std::string subtree;
    // next_in_subtree yields the root's descendants in pre-order, without the root itself, and
    // null once the walk would leave it.
    for (Object* o = next_in_subtree(a, a); o; o = next_in_subtree(o, a))
        subtree += o->name;
    EXPECT_EQ(subtree, "BDECF");
    EXPECT_EQ(next_in_subtree(g, g), nullptr);
}

TEST(Object, NewObjectGeometryMakesExactArrays)
{
    Object* o = new_object_geometry(4, 5, 2);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->point_count, 4);
    EXPECT_EQ(o->edge_count, 5);
    EXPECT_EQ(o->face_count, 2);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(o->point_marks[i], 15);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(o->edge_marks[i], 15);
    // Per-face arrays are checked at 3*i, the first of each face's three entries.
    for (std::size_t i = 0; i < 2; i++) {
        EXPECT_EQ(o->face_marks[i], 15);
        EXPECT_EQ(o->face_colors[3 * i], 255);
        EXPECT_EQ(o->face_reflects[3 * i], 0);
    }
    ASSERT_NE(o->cache, nullptr);
    EXPECT_EQ(o->cache->point_slots, 4u);
    free_object(o, nullptr);

    // A count of 32768 of any kind, one past 32767, and a negative count are all refused with
    // null.
    const int refused[][3] = {{32768, 0, 0}, {0, 32768, 0}, {0, 0, 32768}, {-1, 0, 0}};
    for (auto& counts : refused)
        EXPECT_EQ(new_object_geometry(counts[0], counts[1], counts[2]), nullptr) << counts[0];
    Object* empty = new_object_geometry(0, 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->points, nullptr);
    free_object(empty, nullptr);
}

TEST(Object, NewObjectGeometryLeavesNothingWhenAnAllocationFails)
{
    // free_object is also called on the null results of failed runs, which it accepts.
    int failures =
        for_each_allocation_failure<Object*>([] { return new_object_geometry(10, 12, 6); },
                                             [](Object* o, bool failed) {
                                                 EXPECT_EQ(o == nullptr, failed);
                                                 free_object(o, nullptr);
                                             });
    EXPECT_GE(failures, 10); // record, nine arrays, the cache
}

namespace {

// An editor's side of the hooks: what its solid view was told, through the
// context it handed in.
struct SolidViewRecord {
    std::vector<const Object*> stopped;
    std::vector<const Object*> shaded;
    // The lambdas capture nothing; the record is reached through the context pointer the hooks
    // hand back.
    ObjectEditorHooks hooks()
    {
        ObjectEditorHooks h;
        h.context = this;
        h.stop_solid_view = [](void* context, Object* o) {
            static_cast<SolidViewRecord*>(context)->stopped.push_back(o);
        };
        h.free_shade_data = [](void* context, Object* o) {
            static_cast<SolidViewRecord*>(context)->shaded.push_back(o);
        };
        return h;
    }
};

} // namespace

TEST(Object, FreeObjectTellsTheEditorAndFreesTheSubtree)
{
    SolidViewRecord view, other;
    const ObjectEditorHooks hooks = view.hooks();
    const ObjectEditorHooks other_hooks = other.hooks();

    ObjectList objects;
    Object* parent = objects.add("P");
    Object* child = objects.add("C", parent);
    int marker = 0;
    child->shade = &marker; // owned by the solid view, handed back through the hook
    // Unlinked from the list first, so the list no longer reaches the freed objects.
    list_remove(&parent->node);
    free_object(parent, &hooks);
    // A null object is accepted and reports nothing: the stopped list stays at two entries.
    free_object(nullptr, &hooks);

    // Parent then child: the subtree is reported parent first, and only the child, which had shade
    // data, is handed back.
    ASSERT_EQ(view.stopped.size(), 2u);
    EXPECT_EQ(view.stopped[0], parent); // the solid view stops before anything is freed
    EXPECT_EQ(view.stopped[1], child);
    ASSERT_EQ(view.shaded.size(), 1u);
    EXPECT_EQ(view.shaded[0], child);
    // Each editor hears only of the objects freed with its own hooks: there
    // is no shared record.
    Object* elsewhere = new_object();
    ASSERT_NE(elsewhere, nullptr);
    free_object(elsewhere, &other_hooks);
    ASSERT_EQ(other.stopped.size(), 1u);
    EXPECT_EQ(other.stopped[0], elsewhere);
    EXPECT_EQ(view.stopped.size(), 2u);
}

TEST(Object, WithoutHooksTheShadeDataIsForgotten)
{
    int marker = 0;
    Object* o = new_object_geometry(3, 0, 0);
    ASSERT_NE(o, nullptr);
    o->shade = &marker;
    // Without hooks the shade pointer is only cleared; the marker is a stack int that nothing may
    // free.
    drop_shade_data(o, nullptr);
    EXPECT_EQ(o->shade, nullptr);
    o->shade = &marker;
    ObjectEditorHooks partial; // a context but no routines
    partial.context = &marker;
    free_object_geometry(o, &partial);
    EXPECT_EQ(o->shade, nullptr);
    o->shade = &marker;
    free_object(o, nullptr); // nothing to call; the marker is not freed
}

// Every routine that changes what the solid view shows hands the shade data
// back through the hooks it was given.
TEST(Object, RoutinesThatChangeAnObjectReturnItsShadeData)
{
    const struct {
        const char* name;
        std::function<void(Object*, const ObjectEditorHooks*)> run;
    } cases[] = {
        {"drop_shade_data", [](Object* o, const ObjectEditorHooks* h) { drop_shade_data(o, h); }},
        {"update_object_cache",
         [](Object* o, const ObjectEditorHooks* h) { update_object_cache(o, h); }},
        {"reset_object_cache",
         [](Object* o, const ObjectEditorHooks* h) { reset_object_cache(o, true, h); }},
        {"add_faces", [](Object* o, const ObjectEditorHooks* h) { add_faces(o, 0, 1, 2, h); }},
        {"free_object_geometry",
         [](Object* o, const ObjectEditorHooks* h) { free_object_geometry(o, h); }},
    };
    // A fresh object and record per case: the routine must clear the pointer and hand it back
    // exactly once, and the later free must report no more.
    for (const auto& c : cases) {
        SolidViewRecord view;
        const ObjectEditorHooks hooks = view.hooks();
        Object* o = new_object_geometry(3, 0, 0);
        ASSERT_NE(o, nullptr);
        int marker = 0;
        o->shade = &marker;
        c.run(o, &hooks);
        EXPECT_EQ(o->shade, nullptr) << c.name;
        ASSERT_EQ(view.shaded.size(), 1u) << c.name;
        EXPECT_EQ(view.shaded[0], o) << c.name;
        free_object(o, &hooks); // no shade data left to return
        EXPECT_EQ(view.shaded.size(), 1u) << c.name;
    }
}

TEST(Object, FreeObjectFreesEveryOwnedPart)
{
    // Everything an object can own, freed under the leak check.
    Object* o = new_object_geometry(3, 3, 1);
    ASSERT_NE(o, nullptr);
    // knot_count and face_record_a_count are set with their blocks, since they say how many
    // entries the blocks hold.
    o->knots = static_cast<Knot*>(mem_alloc(2 * sizeof(Knot), MEMF_CLEAR));
    o->knot_count = 2;
    o->forms = new_forms_data(3, 2, 0, 1);
    o->particle_file = str_dup("SPARK.QOB");
    o->blob = static_cast<BlobAttributes*>(mem_alloc(sizeof(BlobAttributes), MEMF_CLEAR));
    o->frame_points = static_cast<Vector*>(mem_alloc(3 * sizeof(Vector), 0));
    o->frame_size_copy = static_cast<FrameSize*>(mem_alloc(sizeof(FrameSize), 0));
    o->frame_copy = static_cast<AxisFrame*>(mem_alloc(sizeof(AxisFrame), 0));
    o->frame_path[0] = static_cast<Knot*>(mem_alloc(sizeof(Knot), 0));
    o->frame_path[1] = static_cast<Knot*>(mem_alloc(sizeof(Knot), 0));
    o->face_records_a = mem_alloc(40, 0);
    o->face_record_a_count = 2;
    o->face_records_b = mem_alloc(20, 0);
    list_add_tail(&o->subgroups, &new_subgroup("TOP")->node);
    MapEntry* brush = new_map(1);
    brush->name = str_dup("WOOD.BMP");
    list_add_tail(&o->maps, &brush->node);
    list_add_tail(&o->extra_maps, &new_map(0)->node);
    auto* cell = static_cast<KeyCell*>(mem_alloc(sizeof(KeyCell), MEMF_CLEAR));
    list_add_tail(&o->key_cells, &cell->node);
    State* state = new_state("DEFAULT", STATE_SHAPE);
    insert_state_block(state, new_state_block(KIND_SIZE, 12, 0));
    list_add_tail(&o->states, &state->node);
    // Only forms and particle_file are checked, as they come from constructors rather than
    // mem_alloc.
    ASSERT_TRUE(o->forms && o->particle_file);
    free_object(o, nullptr);
}

TEST(Object, FreeObjectGeometryKeepsTheRecordAndKnots)
{
    Object* o = new_object_geometry(5, 4, 2);
    ASSERT_NE(o, nullptr);
    o->knots = static_cast<Knot*>(mem_alloc(sizeof(Knot), MEMF_CLEAR));
    o->knot_count = 1;
    list_add_tail(&o->subgroups, &new_subgroup("S")->node);
    // The geometry arrays, per-face arrays and subgroups go and the cache's points are emptied,
    // but the knots and the cache record itself stay.
    free_object_geometry(o, nullptr);
    EXPECT_EQ(o->point_count + o->edge_count + o->face_count, 0);
    EXPECT_EQ(o->points, nullptr);
    EXPECT_EQ(o->faces, nullptr);
    EXPECT_EQ(o->face_colors, nullptr);
    EXPECT_TRUE(list_is_empty(&o->subgroups));
    EXPECT_EQ(o->knot_count, 1);
    EXPECT_NE(o->knots, nullptr);
    ASSERT_NE(o->cache, nullptr);
    EXPECT_EQ(o->cache->points, nullptr);
    EXPECT_EQ(o->cache->point_slots, 0u);
    free_object(o, nullptr);
}

TEST(Object, FreeFrameTransformClearsTheWorkBlocks)
{
    Object* o = new_object();
    o->frame_copy = static_cast<AxisFrame*>(mem_alloc(sizeof(AxisFrame), 0));
    o->frame_path[1] = static_cast<Knot*>(mem_alloc(sizeof(Knot), 0));
    // Each freed block's pointer is set to null, so a second call finds nothing to free.
    free_frame_transform(o);
    EXPECT_EQ(o->frame_copy, nullptr);
    EXPECT_EQ(o->frame_path[1], nullptr);
    free_frame_transform(o); // null blocks are skipped
    free_object(o, nullptr);
}

TEST(Object, LocalAndWorldCoordinatesAreInverse)
{
    Object* o = new_object_geometry(1, 0, 0);
    ASSERT_NE(o, nullptr);
    o->frame.origin = {10, 20, 30};
    // Point minus origin is (0, 5, 0); its dot products with X (0, 1, 0) and Y (-1, 0, 0) give
    // local (5, 0, 0), and a knot frame equal to the object's frame becomes origin zero with unit
    // axes; object_to_world maps both back.
    o->frame.axes = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}; // turned 90° about Z
    o->points[0] = {10, 25, 30};
    o->knots = static_cast<Knot*>(mem_alloc(sizeof(Knot), MEMF_CLEAR));
    o->knot_count = 1;
    o->knots[0].frame = o->frame;
    object_to_local(o);
    EXPECT_NEAR(o->points[0].x, 5.0f, 1e-5);
    EXPECT_NEAR(o->points[0].y, 0.0f, 1e-5);
    EXPECT_NEAR(o->knots[0].frame.origin.x, 0.0f, 1e-5);
    EXPECT_NEAR(o->knots[0].frame.axes.X.x, 1.0f, 1e-5);
    object_to_world(o);
    EXPECT_NEAR(o->points[0].y, 25.0f, 1e-5);
    EXPECT_NEAR(o->knots[0].frame.origin.z, 30.0f, 1e-5);
    free_object(o, nullptr);
}

TEST(Object, PickNodeLeadsBackToItsObject)
{
    Object* o = new_object();
    // pick_node_object recovers the object from the address of its embedded pick node.
    EXPECT_EQ(pick_node_object(&o->pick_node), o);
    free_object(o, nullptr);
}
