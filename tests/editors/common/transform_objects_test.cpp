// Transforms applied to objects: the picked-list rules (reference object
// last, axes-only moves one object, children follow in Groups mode), maps
// carried, knot handles rescaled, previews that leave the object alone, the
// move to a pending frame block and the visibility reset.
#include "core/kernel/memory.h"
#include "core/model/display_meshes.h"
#include "core/model/object_cache.h"
#include "editors/common/transform_objects.h"
#include "geometry/path/knot.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A small scene: roots holds only top-level objects, which the destructor passes to free_object,
// while children go into their parent's children list instead; picked is the list handed to
// transform_picked_objects.
struct Objects {
    std::vector<Object*> roots;
    List picked;
    Objects() { list_new(&picked); }
    ~Objects()
    {
        for (Object* o : roots)
            free_object(o, nullptr);
    }
    // Builds a one-point object whose point sits on its origin with unit size, links it under
    // parent or into roots, then calls update_object_cache.
    Object* add(Object* parent, Vector origin)
    {
        Object* o = new_object_geometry(1, 0, 0);
        o->frame.origin = origin;
        o->points[0] = origin;
        o->size = {1, 1, 1};
        if (parent) {
            list_add_tail(&parent->children, &o->node);
            o->parent = parent;
        } else {
            roots.push_back(o);
        }
        update_object_cache(o, nullptr);
        return o;
    }
    // Uses pick_node, a different node from node, so one object can be on its parent's children
    // list and on the pick list at the same time.
    void pick(Object* o) { list_add_tail(&picked, &o->pick_node); }
};

// A pure translation: identity frame to the same frame moved by (x, y, z).
Transform move_by(float x, float y, float z)
{
    Transform tf;
    AxisFrame from = identity_frame(), to = identity_frame();
    vset(&to.origin, x, y, z);
    transform_from_frames(&tf, &from, &to);
    return tf;
}

TEST(TransformPickedObjects, ChildrenFollowInGroupsModeOnly)
{
    struct Case {
        int pickMode;
        float childX;
    };
    // Pick mode 0 carries the hierarchy: child and grandchild at x = 5 move by 10 to 15; in mode 1
    // they stay at 5 and only the picked parent moves.
    for (Case c : {Case{0, 15}, Case{1, 5}}) {
        Objects s;
        Object* parent = s.add(nullptr, {0, 0, 0});
        Object* child = s.add(parent, {5, 0, 0});
        Object* grandchild = s.add(child, {5, 0, 0});
        s.pick(parent);
        Transform tf = move_by(10, 0, 0);
        transform_picked_objects(&tf, &s.picked, c.pickMode, nullptr);
        EXPECT_EQ(parent->frame.origin.x, 10);
        EXPECT_EQ(child->frame.origin.x, c.childX) << "pick mode " << c.pickMode;
        EXPECT_EQ(grandchild->frame.origin.x, c.childX);
        EXPECT_EQ(child->points[0].x, c.childX);
    }
}

TEST(TransformPickedObjects, AxesOnlyMovesTheFirstPickedObjectsAxesOnly)
{
    Objects s;
    Object* a = s.add(nullptr, {1, 0, 0});
    Object* b = s.add(nullptr, {2, 0, 0});
    Object* child = s.add(a, {3, 0, 0});
    s.pick(a);
    s.pick(b);
    Transform tf = move_by(0, 10, 0);
    // With axesOnly only a, the first on the pick list, is moved; b, picked second, and a's child
    // stay at y = 0 even though pick mode 0 would otherwise carry the child.
    tf.axesOnly = 1;
    transform_picked_objects(&tf, &s.picked, 0, nullptr);
    EXPECT_EQ(a->frame.origin.y, 10);
    EXPECT_EQ(a->points[0].y, 0); // points stay where they are in the world
    EXPECT_EQ(b->frame.origin.y, 0);
    EXPECT_EQ(child->frame.origin.y, 0);
}

TEST(TransformPickedObjects, ReferenceObjectLastWithItsCallback)
{
    Objects s;
    Object* a = s.add(nullptr, {0, 0, 0});
    Object* camera = s.add(nullptr, {0, 0, 0});
    // The camera is picked before a but is set as the reference below, so the test can show it is
    // handled after a rather than in pick order.
    s.pick(camera);
    s.pick(a);
    struct Seen {
        std::vector<std::pair<Object*, int>> calls;
        float aXAtCall = -1;
        Object* a;
    } seen{{}, -1, a};
    Transform tf = move_by(4, 0, 0);
    tf.reference = camera;
    tf.callbackArgument = &seen;
    // Records each call and a's x at that moment; one call with preview 0, for the reference only,
    // is expected.
    tf.callback = [](void* arg, Object* o, int preview) {
        auto* s = static_cast<Seen*>(arg);
        s->calls.push_back({o, preview});
        s->aXAtCall = s->a->frame.origin.x;
    };
    transform_picked_objects(&tf, &s.picked, 1, nullptr);
    ASSERT_EQ(seen.calls.size(), 1u);
    EXPECT_EQ(seen.calls[0].first, camera);
    EXPECT_EQ(seen.calls[0].second, 0);
    EXPECT_EQ(seen.aXAtCall, 4); // the others were moved first
    EXPECT_EQ(camera->frame.origin.x, 4);

    // The camera is now at 4 from the real transform above, so the preview's further move by 4
    // shows as 8 inside the callback while the stored frame stays at 4.
    seen.calls.clear();
    Vector before = camera->frame.origin;
    float seenX = 0;
    tf.callbackArgument = &seenX;
    tf.callback = [](void* arg, Object* o, int) { *static_cast<float*>(arg) = o->frame.origin.x; };
    preview_picked_objects(&tf, &s.picked, 1);
    EXPECT_EQ(seenX, 8); // the frame is the transformed one during the call
    EXPECT_EQ(camera->frame.origin.x, before.x);
}

// preview_object leaves the frame and points alone and writes only the cache: origin 1 + 10 = 11,
// the X axis end 2 + 10 = 12, the label entry at 20, and the cached point at 11 flagged stale.
TEST(PreviewObject, WritesTheCacheOnly)
{
    Objects s;
    Object* a = s.add(nullptr, {1, 2, 3});
    Transform tf = move_by(10, 0, 0);
    preview_object(&tf, a);
    EXPECT_EQ(a->frame.origin.x, 1);
    EXPECT_EQ(a->points[0].x, 1);
    EXPECT_EQ(a->cache->entries[CACHE_ORIGIN].world.x, 11);
    EXPECT_EQ(a->cache->entries[CACHE_AXIS_X].world.x, 12);
    EXPECT_EQ(a->cache->entries[CACHE_LABEL_X].world.x, 20);
    EXPECT_EQ(a->cache->points[0].world.x, 11);
    EXPECT_TRUE(cache_point_is_stale(&a->cache->points[0]));
}

// Scaling X by 2 about the world origin: size.x goes 1 to 2, knot 1 at x = 1 goes to 2, the spline
// knot's X handle length doubles, and the map's origin and X and Y sizes double.
TEST(TransformObject, ScalingRescalesSizeMapsAndSplineHandles)
{
    Objects s;
    Object* a = s.add(nullptr, {0, 0, 0});
    a->knots = static_cast<Knot*>(mem_alloc(2 * sizeof(Knot), MEMF_CLEAR));
    a->knot_count = 2;
    for (int i = 0; i < 2; i++) {
        Knot& k = a->knots[i];
        k.frame = identity_frame();
        k.frame.origin = {static_cast<float>(i), 0, 0};
        k.lengths[0] = 1; // incoming handle along X
        k.lengths[2] = 1; // outgoing handle along Z
        // Only knot 0 has KNOT_SPLINE, so only its handle lengths are checked for rescaling.
        k.flags = i == 0 ? KNOT_SPLINE : 0;
    }
    auto* map = static_cast<MapEntry*>(mem_alloc(sizeof(MapEntry), MEMF_CLEAR));
    map->axes.frame = identity_frame();
    map->axes.frame.origin = {1, 0, 0};
    map->axes.size = {2, 2, 2};
    list_add_tail(&a->maps, &map->node);

    FrameSize from{identity_frame(), {1, 1, 1}}, to{identity_frame(), {2, 1, 1}};
    Transform tf;
    transform_from_frame_sizes(&tf, &from, &to);
    transform_object(&tf, a, nullptr);
    EXPECT_NEAR(a->size.x, 2, 1e-5);
    EXPECT_NEAR(a->size.y, 1, 1e-5);
    // The spline knot's X handle doubles in length and stays a unit direction.
    EXPECT_NEAR(a->knots[0].lengths[0], 2, 1e-5);
    EXPECT_NEAR(a->knots[0].lengths[2], 1, 1e-5);
    EXPECT_NEAR(vlength(&a->knots[0].frame.axes.X), 1, 1e-6);
    EXPECT_NEAR(a->knots[1].frame.origin.x, 2, 1e-5);
    // The map keeps its place on the object and grows with it.
    EXPECT_NEAR(map->axes.frame.origin.x, 2, 1e-5);
    EXPECT_NEAR(map->axes.size.x, 4, 1e-5);
    EXPECT_NEAR(map->axes.size.y, 2, 1e-5);
}

// The target frame turns 90 degrees about Z (X to world Y, Y to world -X), so the map at (1, 0, 0)
// should land at (0, 1, 0) with its X axis along world Y.
TEST(TransformObject, MapsTurnWithTheObject)
{
    Objects s;
    Object* a = s.add(nullptr, {0, 0, 0});
    auto* map = static_cast<MapEntry*>(mem_alloc(sizeof(MapEntry), MEMF_CLEAR));
    map->axes.frame = identity_frame();
    map->axes.frame.origin = {1, 0, 0};
    list_add_tail(&a->maps, &map->node);
    AxisFrame to = identity_frame();
    vset(&to.axes.X, 0, 1, 0);
    vset(&to.axes.Y, -1, 0, 0);
    Transform tf;
    transform_from_frames(&tf, &a->frame, &to);
    transform_object(&tf, a, nullptr);
    EXPECT_NEAR(map->axes.frame.origin.y, 1, 1e-6);
    EXPECT_NEAR(map->axes.frame.axes.X.y, 1, 1e-6);
}

// axes_to_transform returns 0 without a frame_size_copy; with one it moves the object and its
// child to that frame and takes its size.
TEST(AxesToTransform, MovesToThePendingFrameAndTakesIt)
{
    Objects s;
    Object* a = s.add(nullptr, {0, 0, 0});
    Object* child = s.add(a, {1, 0, 0});
    EXPECT_EQ(axes_to_transform(a, 1, nullptr), 0); // no pending block
    // A zero X size would make the X scale ratio 0 / 3; the child's x staying at 1 shows the ratio
    // falls back to 1.0 instead.
    a->size = {0, 1, 1};
    a->frame_size_copy = static_cast<FrameSize*>(mem_alloc(sizeof(FrameSize), MEMF_CLEAR));
    a->frame_size_copy->frame = identity_frame();
    a->frame_size_copy->frame.origin = {0, 5, 0};
    a->frame_size_copy->size = {3, 2, 2};
    EXPECT_EQ(axes_to_transform(a, 1, nullptr), 1);
    EXPECT_EQ(a->frame.origin.y, 5);
    EXPECT_EQ(a->size.x, 3); // the target's size, though the zero axis was not scaled
    EXPECT_NEAR(child->frame.origin.y, 5, 1e-5);
    EXPECT_NEAR(child->frame.origin.x, 1, 1e-5); // ratio 1.0 along the zero-size axis
}

// Traced: point marks are set to 0x0f (0x3f and 0x12 both become 0x0f), edge marks get their low
// four bits set and keep the rest (0xc1 becomes 0xcf), and 1 is returned only when some low mask
// bit was missing, so the first call, where point 0 already had all four, returns 0.
TEST(ShowAllElements, ResetsMasksAndMarks)
{
    Object* o = new_object_geometry(2, 1, 0);
    o->type = SHAPE_PLAIN;
    o->point_marks[0] = 0x3f;
    o->point_marks[1] = 0x0f;
    o->edge_marks[0] = 0x0f;
    EXPECT_EQ(show_all_elements(o), 0);
    EXPECT_EQ(o->point_marks[0], 0x0f);
    o->point_marks[1] = 0x12;
    o->edge_marks[0] = 0xc1;
    EXPECT_EQ(show_all_elements(o), 1);
    EXPECT_EQ(o->point_marks[1], 0x0f);
    EXPECT_EQ(o->edge_marks[0], 0xcf);
    o->type = SHAPE_SPHERE; // generated edges keep their masks
    o->edge_marks[0] = 0x31;
    EXPECT_EQ(show_all_elements(o), 0);
    // For the sphere the edge 0x31 becomes 0x01 and the call returns 0: the 0x30 bits are cleared
    // and no low mask bit is set.
    EXPECT_EQ(o->edge_marks[0], 0x01);
    free_object(o, nullptr);
}

// Spheres and grounds follow their frame: a sphere scaled unevenly stays a
// sphere of its new X size, a moved ground keeps its grid centred on world
// X = Y = 0 at the new height.
TEST(TransformObject, SpheresAndGroundsFollowTheirFrame)
{
    Object* sphere = new_object();
    sphere->type = SHAPE_SPHERE;
    sphere->frame = identity_frame();
    sphere->size = {2, 2, 2};
    ASSERT_EQ(build_sphere_mesh(sphere, 6), 1);
    Transform tf;
    // Only X grows, 2 to 6, and the origin moves to (5, 0, 0); every mesh point must then lie 6
    // from the new origin, a true sphere of the X size.
    FrameSize from{identity_frame(), {2, 2, 2}}, to{identity_frame(), {6, 2, 2}};
    vset(&to.frame.origin, 5, 0, 0);
    transform_from_frame_sizes(&tf, &from, &to);
    transform_object(&tf, sphere, nullptr);
    ASSERT_FLOAT_EQ(sphere->size.x, 6);
    for (int i = 0; i < sphere->point_count; i++) {
        Vector d;
        vsub(&d, &sphere->points[i], &sphere->frame.origin);
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 6.0, 1e-3) << i;
    }
    free_object(sphere, nullptr);

    Object* ground = new_object();
    ground->type = SHAPE_GROUND;
    ground->frame = identity_frame();
    ground->size = {1, 1, 1};
    ASSERT_EQ(build_ground_mesh(ground, 4, 100.0), 1);
    // The points are copied first because transform_object rewrites them in place.
    const std::vector<Vector> before(ground->points, ground->points + ground->point_count);
    // The X and Y parts of the move, 30 and 40, must not shift the grid; only the height -7 is
    // taken, exactly, by the origin and every point.
    Transform up = move_by(30, 40, -7);
    transform_object(&up, ground, nullptr);
    EXPECT_EQ(ground->frame.origin.z, -7);
    for (int i = 0; i < ground->point_count; i++) {
        EXPECT_NEAR(ground->points[i].x, before[i].x, 1e-4) << i;
        EXPECT_NEAR(ground->points[i].y, before[i].y, 1e-4) << i;
        EXPECT_EQ(ground->points[i].z, -7) << i;
    }
    free_object(ground, nullptr);
}

} // namespace
