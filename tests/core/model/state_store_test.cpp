// Storing, restoring, blending, copying and rolling back states.
#include "core/model/object_attachments.h"
#include "core/model/object_geometry.h"
#include "core/model/state.h"
#include "core/model/state_convert.h"
#include "core/model/state_copy.h"
#include "core/model/state_restore.h"
#include "core/model/state_store.h"

#include "core/kernel/rotation.h"
#include "tests/core/math_test_support.h"
#include "tests/core/object_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

MapEntry* add_map(Object* o, uint16_t kind, const char* name)
{
    // Adds a map with identity axes of size 32. A nonzero kind gets the brush fields mix, from, to
    // and label; kind 0 gets the texture mix and two parameters. Maps are appended at the tail, so
    // the first call's map becomes maps.head.
    MapEntry* entry = new_map(kind);
    entry->name = str_dup(name);
    entry->axes.frame = identity_frame();
    entry->axes.size = {32, 32, 32};
    if (kind) {
        entry->brush.mix = 1.0f;
        entry->brush.from = 10.0f;
        entry->brush.to = 300.0f;
        set_name_field(entry->brush.label, "WOOD");
    } else {
        entry->texture.mix = 0.5f;
        entry->texture.params[0] = 4.0f;
        entry->texture.params[15] = 255.0f;
    }
    list_add_tail(&o->maps, &entry->node);
    return entry;
}

// A mesh object with face colours, properties, two maps and two knots.
Object* shaped_object(const char* name)
{
    Object* o = new_object_geometry(3, 3, 1);
    set_name_field(o->name, name);
    // The three points sit 1, 2 and 3 units from the origin (10, 0, 0) along x, y and z; later
    // tests use them to trace where the mesh went.
    o->frame.origin = {10, 0, 0};
    o->points[0] = {11, 0, 0};
    o->points[1] = {10, 2, 0};
    o->points[2] = {10, 0, 3};
    o->edges[0] = Edge{{0, 1}};
    o->edges[1] = Edge{{1, 2}};
    o->edges[2] = Edge{{2, 0}};
    o->faces[0] = Face{{0, 1, 2}};
    // With one face, indices 0, 1 and 2 are that face's three bytes in each colour array, as
    // data_bytes reads 3 bytes per face.
    o->face_colors[0] = 200;
    o->face_filters[1] = 100;
    o->face_reflects[2] = 50;
    o->lamp = 1;
    o->fog_length = 8.0f;
    o->properties[0] = 100;
    o->properties[7] = 1;
    o->specular[2] = 80;
    // The allocation is cleared, so knot fields not set below are zero.
    o->knots = static_cast<Knot*>(mem_alloc(2 * sizeof(Knot), MEMF_CLEAR));
    o->knot_count = 2;
    for (int i = 0; i < 2; i++) {
        o->knots[i].frame = identity_frame();
        o->knots[i].frame.origin = {10.0f + i, 1, 1};
        o->knots[i].lengths[1] = 5.0f;
        o->knots[i].next = static_cast<uint16_t>(i + 1);
    }
    add_map(o, 1, "WOOD.BMP");
    add_map(o, 0, "MARBLE.QTX");
    return o;
}

// Every byte of every state of the object and its descendants.
std::string states_bytes(const Object* root)
{
    std::string bytes;
    // Appends each state's name, its flags and each block's size field and data, with '|' after
    // each state and '/' after each object. Any change to names, flags, block order or contents
    // therefore alters the string.
    for (const Object* o = root; o; o = next_in_subtree(o, root)) {
        for (Node* s = o->states.head; s->next; s = s->next) {
            auto* state = reinterpret_cast<const State*>(s);
            bytes.append(state->name, NAME_SIZE);
            bytes.append(reinterpret_cast<const char*>(&state->flags), 2);
            for (Node* b = state->blocks.head; b->next; b = b->next) {
                auto* block = reinterpret_cast<const StateBlock*>(b);
                bytes.append(reinterpret_cast<const char*>(&block->size), 8);
                bytes.append(reinterpret_cast<const char*>(state_block_data(block)), block->size);
            }
            bytes += '|';
        }
        bytes += '/';
    }
    return bytes;
}

// The data a state can hold, as bytes.
std::string data_bytes(const Object* o)
{
    std::string bytes;
    auto add = [&bytes](const void* p, std::size_t n) {
        bytes.append(static_cast<const char*>(p), n);
    };
    add(&o->frame, sizeof o->frame);
    add(&o->size, sizeof o->size);
    const std::size_t faces = o->face_count;
    // Points take 12 bytes each and each face array 3 bytes per face; each map adds its axes and
    // only the brush or texture fields its kind selects.
    add(o->points, std::size_t{12} * o->point_count);
    add(o->knots, sizeof(Knot) * o->knot_count);
    add(o->face_colors, 3 * faces);
    add(o->face_filters, 3 * faces);
    add(o->face_reflects, 3 * faces);
    add(o->properties, 8);
    add(&o->lamp, 2);
    add(&o->intensity, 12);
    add(&o->fog_length, 4);
    add(o->color, 16);
    for (Node* n = o->maps.head; n->next; n = n->next) {
        auto* entry = reinterpret_cast<const MapEntry*>(n);
        add(&entry->axes, sizeof entry->axes);
        if (entry->kind)
            add(&entry->brush, sizeof entry->brush);
        else
            add(&entry->texture, sizeof entry->texture);
    }
    return bytes;
}

// Changes everything a state holds, except the frame.
void change_data(Object* o)
{
    for (int i = 0; i < 3; i++)
        o->points[i].z += 4.0f;
    o->knots[0].frame.origin.y = 7.0f;
    o->knots[1].lengths[1] = 9.0f;
    o->size = {1, 2, 3};
    o->face_colors[0] = 0;
    o->face_filters[1] = 200;
    o->face_reflects[2] = 250;
    o->lamp = 3;
    o->intensity = {100, 100, 100};
    o->fog_length = 2.0f;
    o->properties[0] = 0;
    o->properties[7] = 0;
    o->color[1] = 0;
    o->specular[2] = 0;
    // Relies on the add_map order in shaped_object: the brush is the first map and the texture the
    // second.
    auto* brush = reinterpret_cast<MapEntry*>(o->maps.head);
    brush->axes.frame.origin = {4, 4, 4};
    brush->brush.mix = 0.0f;
    auto* texture = reinterpret_cast<MapEntry*>(o->maps.head->next);
    texture->texture.params[0] = 8.0f;
    texture->axes.size = {64, 64, 64};
}

// Creates the state if needed and stores every group.
constexpr uint16_t STORE_ALL = STATE_NEW | STATE_ALL;

} // namespace

TEST(StateStore, StoreMakesEveryBlockInOrder)
{
    Object* o = shaped_object("A");
    ASSERT_EQ(state_store(o, o, "S", STORE_ALL, false), 1);
    State* s = find_state(o, "S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->flags, STATE_ALL);
    std::vector<int> kinds;
    for (Node* n = s->blocks.head; n->next; n = n->next) {
        auto* b = reinterpret_cast<StateBlock*>(n);
        kinds.push_back(b->kind);
        EXPECT_EQ(b->extra, STATE_ALL) << b->kind; // made with the mask, marks cleared
        EXPECT_EQ(static_cast<int32_t>(b->size), state_block_size(o, b->kind, 0, b->size));
    }
    // Kinds 101 to 108 come first, then each map as a 109 name block followed by its map block:
    // 112 for the brush and 113 for the texture, in map order.
    EXPECT_EQ(kinds,
              (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 109, 112, 109, 113}));
    // Points and knots are held in the object's own frame; a top-level
    // object's placement in its group is the identity.
    StateBlock* points = find_state_block(s, KIND_POINTS);
    // The stored point is the world point less the origin: (11, 0, 0) − (10, 0, 0) gives x 1, and
    // point 1 gives y 2 at offset 16.
    EXPECT_EQ(block_float(points, 0), 1.0f);
    EXPECT_EQ(block_float(points, 12 + 4), 2.0f);
    StateBlock* knots = find_state_block(s, KIND_KNOTS);
    // The second knot's origin x of 11, less the origin's 10.
    EXPECT_EQ(block_float(knots, sizeof(Knot)), 1.0f);
    AxisFrame frame;
    std::memcpy(&frame, state_block_data(find_state_block(s, KIND_FRAME)), sizeof frame);
    EXPECT_EQ(frame.origin.x, 0.0f);
    EXPECT_EQ(frame.axes.X.x, 1.0f);
    StateBlock* name = find_state_block(s, KIND_MAP_NAME);
    EXPECT_STREQ(reinterpret_cast<const char*>(state_block_data(name)), "WOOD.BMP");
    // The name block holds WOOD.BMP and its terminator in 10 bytes.
    EXPECT_EQ(name->size, 10u);
    free_object(o, nullptr);
}

TEST(StateStore, RestoreAtOneGivesTheStoredDataAndAtZeroChangesNothing)
{
    Object* o = shaped_object("A");
    std::string stored = data_bytes(o);
    ASSERT_EQ(state_store(o, o, "S", STORE_ALL, false), 1);
    change_data(o);
    std::string changed = data_bytes(o);

    // At 0.0 the stored data has no weight, so every byte matches the changed object.
    ASSERT_EQ(state_restore(o, "S", STATE_ALL, 0.0, false), 1);
    EXPECT_EQ(data_bytes(o), changed);

    // At 1.0 every group comes back byte for byte, maps included.
    ASSERT_EQ(state_restore(o, "S", STATE_ALL, 1.0, false), 1);
    EXPECT_EQ(data_bytes(o), stored);
    free_object(o, nullptr);
}

TEST(StateStore, BlendInBetween)
{
    Object* o = shaped_object("A");
    ASSERT_EQ(state_store(o, o, "S", STORE_ALL, false), 1);
    change_data(o);
    // Each result is the midpoint of the changed and stored values given on its line. Intensity
    // blends its length: (173.2 + 441.7) / 2 = 307.45, which spread over three equal components
    // gives 177.5.
    ASSERT_EQ(state_restore(o, "S", STATE_ALL, 0.5, false), 1);
    EXPECT_FLOAT_EQ(o->points[0].z, 2.0f);              // 4 and 0
    EXPECT_FLOAT_EQ(o->size.x, 16.5f);                  // 1 and 32
    EXPECT_EQ(o->face_colors[0], 100);                  // 0 and 200
    EXPECT_EQ(o->face_reflects[2], 150);                // 250 and 50
    EXPECT_EQ(o->properties[0], 50);                    // 0 and 100
    EXPECT_EQ(o->properties[7], 0);                     // only the first five blend
    EXPECT_EQ(o->lamp, 3);                              // copied only at 1.0
    EXPECT_FLOAT_EQ(o->fog_length, 5.0f);               // 2 and 8
    EXPECT_NEAR(o->intensity.x, 177.5, 0.01);           // lengths blend: 173.2 and 441.7
    EXPECT_NEAR(o->knots[0].frame.origin.y, 4.0, 1e-5); // 7 and 1
    EXPECT_FLOAT_EQ(o->knots[1].lengths[1], 7.0f);      // 9 and 5
    auto* brush = reinterpret_cast<MapEntry*>(o->maps.head);
    // Brush origin blends 4 and 0, mix 0 and 1, texture parameter 8 and 4, and size 64 and 32.
    EXPECT_NEAR(brush->axes.frame.origin.x, 2.0, 1e-6);
    EXPECT_FLOAT_EQ(brush->brush.mix, 0.5f);
    auto* texture = reinterpret_cast<MapEntry*>(o->maps.head->next);
    EXPECT_FLOAT_EQ(texture->texture.params[0], 6.0f);
    EXPECT_FLOAT_EQ(texture->axes.size.x, 48.0f);
    free_object(o, nullptr);
}

TEST(StateStore, MapsOfAnotherKindAreLeftAlone)
{
    Object* o = shaped_object("A");
    ASSERT_EQ(state_store(o, o, "S", STORE_ALL, false), 1);
    auto* first = reinterpret_cast<MapEntry*>(o->maps.head);
    // The stored block for this slot is a brush block, so restore must not write it into a map
    // that now holds a texture.
    first->kind = 0; // the brush slot now holds a texture
    first->texture.params[0] = 3.0f;
    first->axes.frame.origin = {9, 9, 9};
    state_restore(o, "S", STATE_MAPS, 1.0, false);
    EXPECT_EQ(first->texture.params[0], 3.0f);
    EXPECT_EQ(first->axes.frame.origin.x, 9.0f);
    free_object(o, nullptr);
}

TEST(StateStore, BlocksOfAnotherCountAreSkipped)
{
    Object* o = shaped_object("A");
    ASSERT_EQ(state_store(o, o, "S", STORE_ALL, false), 1);
    Vector extra = {0, 0, 0};
    ASSERT_TRUE(pad_geometry_arrays(o));
    // add_point returns the new point's index, 3.
    ASSERT_EQ(add_point(o, &extra), 3);
    o->size = {5, 5, 5};
    o->points[0] = {50, 50, 50};
    state_restore(o, "S", STATE_SHAPE, 1.0, false);
    EXPECT_EQ(o->points[0].x, 50.0f); // 12 × 3 bytes no longer fit 4 points
    EXPECT_EQ(o->size.x, 32.0f);      // the size block still fits
    free_object(o, nullptr);
}

TEST(StateStore, StoreWithoutCreateRewritesOnlyHeldGroups)
{
    Object* o = shaped_object("A");
    EXPECT_EQ(state_store(o, o, "S", STATE_SHAPE, false), 0); // no state, no create
    EXPECT_EQ(find_state(o, "S"), nullptr);
    ASSERT_EQ(state_store(o, o, "S", STATE_NEW | STATE_SHAPE, false), 1);
    o->size = {7, 7, 7};
    // The state holds only the shape group, so without STATE_NEW the props group is not added and
    // the flags stay as they were. The shape blocks are rewritten with the new size.
    ASSERT_EQ(state_store(o, o, "S", STATE_SHAPE | STATE_PROPS, false), 1);
    State* s = find_state(o, "S");
    EXPECT_EQ(find_state_block(s, KIND_PROPS), nullptr);
    EXPECT_EQ(s->flags, STATE_SHAPE);
    EXPECT_EQ(block_float(find_state_block(s, KIND_SIZE), 0), 7.0f);
    int sizes = 0;
    for (Node* n = s->blocks.head; n->next; n = n->next)
        sizes += reinterpret_cast<StateBlock*>(n)->kind == KIND_SIZE;
    EXPECT_EQ(sizes, 1); // the old block was replaced
    free_object(o, nullptr);
}

TEST(StateStore, AFailedStoreLeavesTheStateExactlyAsItWas)
{
    Object* o = shaped_object("A");
    ASSERT_EQ(state_store(o, o, "S", STATE_NEW | STATE_SHAPE | STATE_PROPS, false), 1);
    // Changed data and a third map make the full store differ from the held state. It must write
    // new and bigger blocks, so it can fail at many allocations.
    change_data(o);
    add_map(o, 1, "THIRD.BMP");
    std::string before = states_bytes(o);
    std::string data = data_bytes(o);
    // The helper runs the store with one allocation failing in each run. The callback gets the
    // result and whether a failure struck, and the number of failed runs is returned.
    int failures =
        for_each_allocation_failure<int>([o] { return state_store(o, o, "S", STORE_ALL, false); },
                                         [&](int ok, bool failed) {
                                             if (failed) {
                                                 EXPECT_EQ(ok, 0);
                                                 // A failed store must leave every state byte and all
                                                 // object data as they were before.
                                                 EXPECT_EQ(states_bytes(o), before);
                                                 EXPECT_EQ(data_bytes(o), data);
                                             } else {
                                                 EXPECT_EQ(ok, 1);
                                             }
                                         });
    EXPECT_GE(failures, 12);
    // A new state that cannot be made whole is not left behind.
    for_each_allocation_failure<int>([o] { return state_store(o, o, "NEW", STORE_ALL, false); },
                                     [o](int ok, bool failed) {
                                         if (failed)
                                             EXPECT_EQ(find_state(o, "NEW"), nullptr);
                                         else
                                             EXPECT_EQ(ok, 1);
                                         // Deleting NEW after every run makes each run start
                                         // without it, so the check above sees only what that run
                                         // left.
                                         state_delete_data(o, "NEW", STORE_ALL);
                                     });
    free_object(o, nullptr);
}

TEST(StateStore, AFailedTreeStoreLeavesEveryStateOfTheTree)
{
    ObjectList objects;
    Object* p = shaped_object("P");
    list_add_tail(&objects.list, &p->node);
    Object* c = shaped_object("C");
    adopt(p, c);
    Object* g = shaped_object("G");
    adopt(c, g);
    // The first tree store holds grouping and shape for all three objects; the later full store
    // must add the other groups to each of them.
    ASSERT_EQ(state_store_tree(p, p, "S", STATE_NEW | STATE_GROUPING | STATE_SHAPE), 1);
    change_data(c);
    std::string before = states_bytes(p);
    int failures =
        for_each_allocation_failure<int>([p] { return state_store_tree(p, p, "S", STORE_ALL); },
                                         [&](int ok, bool failed) {
                                             if (failed) {
                                                 EXPECT_EQ(ok, 0);
                                                 // A failure anywhere in the tree must leave the
                                                 // states of every object unchanged, not only those
                                                 // of the object being written.
                                                 EXPECT_EQ(states_bytes(p), before);
                                             } else {
                                                 EXPECT_EQ(ok, 1);
                                             }
                                         });
    EXPECT_GE(failures, 30);
    // The last run did not fail and stored every group down to the grandchild.
    EXPECT_EQ(find_state(g, "S")->flags, STATE_ALL);
}

TEST(StateStore, TopLevelObjectsKeepTheirGroupingBlockAndPlace)
{
    Object* o = shaped_object("A");
    ASSERT_EQ(state_store(o, o, "S", STATE_NEW | STATE_GROUPING, false), 1);
    StateBlock* block = find_state_block(find_state(o, "S"), KIND_FRAME);
    set_block_float(block, 0, 5.0); // as left by an earlier life inside a group
    o->frame.origin = {20, 0, 0};
    // A store without STATE_NEW on a top-level object keeps the frame block as it was, even though
    // the origin moved to 20.
    ASSERT_EQ(state_store(o, o, "S", STATE_GROUPING, false), 1);
    block = find_state_block(find_state(o, "S"), KIND_FRAME);
    EXPECT_EQ(block_float(block, 0), 5.0f);
    free_object(o, nullptr);
}

TEST(StateStore, TopLevelGroupingRestore)
{
    // A top-level object stores the identity frame: restoring it never sends
    // the object to the world origin. A block made absolute when the object
    // left its group places the object there, its mesh with it.
    struct Case {
        const char* what;
        float block_x;
        float expected_x;
    };
    // Both cases move the object from 10 to 20. The identity block leaves it at 20 and the
    // absolute block puts it at 5. Point 0, one unit along x from the origin, follows to
    // expected_x + 1.
    const Case cases[] = {
        {"identity block stored at top level", 0.0f, 20.0f},
        {"absolute block from a former group", 5.0f, 5.0f},
    };
    for (const Case& c : cases) {
        Object* o = shaped_object("A");
        ASSERT_EQ(state_store(o, o, "S", STATE_NEW | STATE_GROUPING, false), 1);
        StateBlock* block = find_state_block(find_state(o, "S"), KIND_FRAME);
        set_block_float(block, 0, c.block_x);
        Vector shift = {10, 0, 0};
        vadd(&o->frame.origin, &o->frame.origin, &shift);
        for (int i = 0; i < o->point_count; i++)
            vadd(&o->points[i], &o->points[i], &shift);
        ASSERT_EQ(state_restore(o, "S", STATE_GROUPING, 1.0, false), 1);
        EXPECT_EQ(o->frame.origin.x, c.expected_x) << c.what;
        EXPECT_EQ(o->points[0].x, c.expected_x + 1.0f) << c.what;
        free_object(o, nullptr);
    }
}

namespace {

// Moves an object and all its points and knots by d.
void translate(Object* o, const Vector& d)
{
    // The axes are untouched, so the frame only shifts while the mesh keeps its place relative to
    // it.
    vadd(&o->frame.origin, &o->frame.origin, &d);
    for (int i = 0; i < o->point_count; i++)
        vadd(&o->points[i], &o->points[i], &d);
}

// Turns an object about its own origin and Z axis by 90°.
void turn(Object* o)
{
    // The points go into the object's frame first, then the frame turns, and object_to_world maps
    // them back through the turned frame, so the mesh turns with it.
    object_to_local(o);
    Vector z = {0, 0, 1};
    frame_rotate(&o->frame, &z, 0.0, 1.0);
    object_to_world(o);
}

// Turns an object by 90° about the world's Z axis through the origin.
void turn_about_origin(Object* o)
{
    // (x, y) becomes (−y, x), a quarter turn about the world Z axis; for example, (5, 0, 0) goes
    // to (0, 5, 0). The origin, each axis and each point turn the same way.
    auto quarter = [](Vector* v) { *v = Vector{-v->y, v->x, v->z}; };
    quarter(&o->frame.origin);
    quarter(&o->frame.axes.X);
    quarter(&o->frame.axes.Y);
    quarter(&o->frame.axes.Z);
    for (int i = 0; i < o->point_count; i++)
        quarter(&o->points[i]);
}

} // namespace

class StateGroup : public ::testing::Test {
protected:
    ObjectList objects;
    Object *p, *c;
    void SetUp() override
    {
        p = objects.add("P");
        c = shaped_object("C");
        adopt(p, c);
        // C's points end up at (6, 0, 0), (5, 2, 0) and (5, 0, 3).
        translate(c, {-5, 0, 0}); // C at (5, 0, 0), P at the origin
    }
};

TEST_F(StateGroup, ChildrenReturnToTheirPlaceInTheGroup)
{
    std::string stored_points = data_bytes(c);
    ASSERT_EQ(state_store_tree(p, p, "S", STATE_NEW | STATE_GROUPING | STATE_SHAPE), 1);
    translate(p, {100, 0, 0});
    translate(c, {100, 0, 0});
    turn(c);
    translate(c, {0, 30, 0});
    // Both move by 100, and C is also turned and moved 30 along y, so only C's stored place in P
    // can bring it back to 105.
    ASSERT_EQ(state_restore_tree(p, "S", STATE_GROUPING | STATE_SHAPE, 1.0), 1);
    expect_vector_near(p->frame.origin, {100, 0, 0}, 0);
    expect_vector_near(c->frame.origin, {105, 0, 0}, 1e-4);
    expect_axes_near(c->frame.axes, identity_axes(), 1e-6);
    // Point 1 started at (5, 2, 0) and comes back moved by P's 100.
    expect_vector_near(c->points[1], {105, 2, 0}, 1e-4);
}

TEST_F(StateGroup, ChildrenFollowTheirParentsEvenWhileBlending)
{
    Object* top = objects.add("TOP");
    list_remove(&p->node);
    adopt(top, p);
    // TOP now holds P, which holds C; the tree store records each one's place in its parent.
    ASSERT_EQ(state_store_tree(top, top, "S", STATE_NEW | STATE_GROUPING), 1);
    turn_about_origin(p); // the group P turns in TOP, C with it
    turn_about_origin(c);
    ASSERT_EQ(state_restore_tree(top, "S", STATE_GROUPING, 0.5), 1);
    // P has turned back halfway; C, unchanged in P, turned along with it and
    // its mesh with it.
    EXPECT_NEAR(p->frame.axes.X.y, std::sin(M_PI / 4), 1e-5);
    Vector local;
    // Measured in P's and C's frames, C and its point sit where they were stored.
    world_to_local(&local, &p->frame, &c->frame.origin);
    expect_vector_near(local, {5, 0, 0}, 1e-4);
    world_to_local(&local, &c->frame, &c->points[1]);
    expect_vector_near(local, {0, 2, 0}, 1e-4);
}

TEST_F(StateGroup, SingleRestorePlacesTheChildInItsCurrentParent)
{
    ASSERT_EQ(state_store_tree(p, p, "S", STATE_NEW | STATE_GROUPING), 1);
    translate(p, {0, 0, 50}); // the parent moves alone
    // Restoring C alone uses its stored place in P and P's current frame, so C and its mesh rise
    // 50 with P.
    ASSERT_EQ(state_restore(c, "S", STATE_GROUPING, 1.0, false), 1);
    expect_vector_near(c->frame.origin, {5, 0, 50}, 1e-4);
    expect_vector_near(c->points[0], {6, 0, 50}, 1e-4); // the mesh came along
}

TEST_F(StateGroup, RewritingAParentsBlockCarriesItsDescendants)
{
    Object* top = objects.add("TOP");
    list_remove(&p->node);
    adopt(top, p);
    ASSERT_EQ(state_store_tree(top, top, "S", STATE_NEW | STATE_GROUPING), 1);
    translate(p, {0, 10, 0}); // the group P moves in TOP, C with it
    translate(c, {0, 10, 0});
    // Rewrites only P's block with its new place in TOP; C's block still holds its place in P.
    ASSERT_EQ(state_store(p, p, "S", STATE_GROUPING, false), 1); // P alone
    translate(c, {0, 0, 3});
    // C's extra 3 in z is undone, because its block places it 5 along x from P.
    ASSERT_EQ(state_restore_tree(top, "S", STATE_GROUPING, 1.0), 1);
    expect_vector_near(p->frame.origin, {0, 10, 0}, 1e-4);
    expect_vector_near(c->frame.origin, {5, 10, 0}, 1e-4);
}

TEST(StateCopy, CopiesTheGroupsOfTheMask)
{
    Object* o = shaped_object("A");
    ASSERT_EQ(state_store(o, o, "S", STATE_NEW | STATE_SHAPE | STATE_MAPS, false), 1);
    // Copies into a new state T only the groups of the mask that S holds. S has shape and maps, so
    // only the map blocks come over.
    ASSERT_EQ(state_copy(o, "S", "T", STATE_PROPS | STATE_MAPS), 1);
    State* t = find_state(o, "T");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(reinterpret_cast<Node*>(t), o->states.tailpred); // appended
    EXPECT_EQ(t->flags, STATE_PROPS | STATE_MAPS);             // no 108 to copy, still a success
    std::vector<int> kinds;
    for (Node* n = t->blocks.head; n->next; n = n->next) {
        kinds.push_back(reinterpret_cast<StateBlock*>(n)->kind);
        EXPECT_FALSE(reinterpret_cast<StateBlock*>(n)->extra & BLOCK_ADDED);
    }
    // Each name block is followed by its map block, in map order.
    EXPECT_EQ(kinds, (std::vector<int>{109, 112, 109, 113}));
    // A source state that does not exist fails the copy.
    EXPECT_EQ(state_copy(o, "MISSING", "U", STATE_ALL), 0);
    free_object(o, nullptr);
}

TEST(StateCopy, AFailedCopyLeavesNoState)
{
    ObjectList objects;
    Object* p = shaped_object("P");
    list_add_tail(&objects.list, &p->node);
    Object* c = shaped_object("C");
    adopt(p, c);
    ASSERT_EQ(state_store_tree(p, p, "S", STORE_ALL), 1);
    std::string before = states_bytes(p);
    // A failed tree copy must leave every state of P and C unchanged byte for byte, with no
    // partial T.
    for_each_allocation_failure<int>([p] { return state_copy_tree(p, "S", "T", STATE_ALL); },
                                     [&](int ok, bool failed) {
                                         if (failed) {
                                             EXPECT_EQ(ok, 0);
                                             EXPECT_EQ(states_bytes(p), before);
                                         } else {
                                             EXPECT_EQ(ok, 1);
                                             EXPECT_NE(find_state(c, "T"), nullptr);
                                         }
                                     });
    for_each_allocation_failure<int>(
        [c] {
            // The copy and its delete run in one callable, so every run ends without ONE whether
            // or not it failed.
            int ok = state_copy(c, "S", "ONE", STATE_SHAPE);
            state_delete_data(c, "ONE", STORE_ALL);
            return ok;
        },
        [c](int, bool) { EXPECT_EQ(find_state(c, "ONE"), nullptr); });
}
