// Transforms applied to objects and to an editor's picked objects.
#include "editors/common/transform_objects.h"

#include "core/model/object_cache.h"
#include "editors/common/transform_elements.h"

#include <cmath>

namespace {

// A brush or texture frame keeps its place on the object: its origin moves
// as a point of the object, its axes keep their angles to the object's axes,
// and its size follows the scaling.
void carry_map(const Transform* tf, MapEntry* map, const Axes* oldAxes, const Axes* newAxes)
{
    // The map's frame is a FrameSize inside the entry; its origin moves like any point of the
    // object.
    FrameSize* fs = &map->axes;
    transform_point(tf, &fs->frame.origin, &fs->frame.origin);
    if (tf->rotation) {
        Axes local;
        // Expresses the map's axes in the object's old axes and rebuilds them on the new ones,
        // keeping the angles between them.
        axes_relative(&local, &fs->frame.axes, oldAxes);
        axes_mul(&fs->frame.axes, &local, newAxes);
        orthonormalize_zxy(&fs->frame.axes);
    }
    // Each size axis takes its own factor times the uniform one. Example: scale (2, 1, 1, 1.5)
    // turns an X size of 4 into 12.
    if (tf->scaling)
        vset(&fs->size, fs->size.x * tf->scale[0] * tf->scale[3],
             fs->size.y * tf->scale[1] * tf->scale[3], fs->size.z * tf->scale[2] * tf->scale[3]);
}

// Spheres and grounds are shapes of their frame; their display mesh is
// carried by the frame instead of by the map itself, which would shear a
// sphere or slide a ground's grid. A sphere's points keep their place in its
// frame, scaled with its radius (the X size); a ground's grid lies in its
// frame's X-Y plane at the origin's height, centred on world X = Y = 0.
void carry_framed_mesh(Object* object, const AxisFrame& before, const Vector& sizeBefore)
{
    if (object_shape(object) == SHAPE_SPHERE) {
        // The sphere's scaling comes from its X size alone; a zero old size gives k = 1.
        const double k = sizeBefore.x != 0.0f ? double(object->size.x) / sizeBefore.x : 1.0;
        for (int i = 0; i < object->point_count; i++) {
            Vector local;
            // Each point goes into the old frame, is scaled, and comes back out through the new
            // frame, keeping its place relative to the sphere.
            world_to_local(&local, &before, &object->points[i]);
            vset(&local, local.x * k, local.y * k, local.z * k);
            local_to_world(&object->points[i], &local, &object->frame);
        }
        return;
    }
    const Axes& a = before.axes;
    // The determinant of the old X and Y axes' x-y parts; the grid coordinates below solve p =
    // g.x·X + g.y·Y by Cramer's rule, and a near-zero value leaves the points as they are.
    const double det = double(a.X.x) * a.Y.y - double(a.Y.x) * a.X.y;
    if (std::fabs(det) < 1e-12)
        return;
    for (int i = 0; i < object->point_count; i++) {
        Vector& p = object->points[i];
        Vector grid;
        vset(&grid, (p.x * double(a.Y.y) - p.y * double(a.Y.x)) / det,
             (p.y * double(a.X.x) - p.x * double(a.X.y)) / det, 0.0);
        // The grid coordinates are laid onto the new axes and the point put at the new origin's
        // height.
        axes_to_point(&p, &grid, &object->frame.axes);
        p.z = object->frame.origin.z;
    }
}

void run_callback(const Transform* tf, Object* object, int preview)
{
    // Only the reference object triggers the callback.
    if (tf->callback && object == tf->reference)
        tf->callback(tf->callbackArgument, object, preview);
}

template <typename Visit>
void walk_picked(const Transform* tf, const List* picked, int pickMode, Visit visit)
{
    // The list ends at a node whose next is null, which is not visited. The reference is skipped
    // here and visited once at the end, even when it is not in the list.
    for (Node* n = picked->head; n->next; n = n->next) {
        Object* object = pick_node_object(n);
        if (object != tf->reference)
            visit(object);
        // With axes only, just the first picked object is visited.
        if (tf->axesOnly)
            break;
        // In pick mode 0 each picked object's whole subtree is visited too.
        if (pickMode == 0)
            for (Object* d = next_in_subtree(object, object); d; d = next_in_subtree(d, object))
                if (d != tf->reference)
                    visit(d);
    }
    if (tf->reference)
        visit(tf->reference);
}

} // namespace

void transform_object(const Transform* tf, Object* object, const ObjectEditorHooks* hooks)
{
    // The frame and size before the move are kept for the map and framed-mesh steps.
    const AxisFrame before = object->frame;
    const Vector sizeBefore = object->size;
    const uint16_t shape = object_shape(object);
    const bool framed = shape == SHAPE_SPHERE || shape == SHAPE_GROUND;
    transform_point(tf, &object->frame.origin, &object->frame.origin);
    transform_axis(tf, &object->frame.axes.X, &object->frame.axes.X);
    transform_axis(tf, &object->frame.axes.Y, &object->frame.axes.Y);
    transform_axis(tf, &object->frame.axes.Z, &object->frame.axes.Z);
    // With axes only, maps, points and knots stay where they are; only the frame, and the size
    // under scaling, change.
    if (!tf->axesOnly) {
        for (Node* n = object->maps.head; n->next; n = n->next)
            carry_map(tf, reinterpret_cast<MapEntry*>(n), &before.axes, &object->frame.axes);
        // Sphere and ground points are skipped here and rebuilt from the frame below.
        for (int i = 0; !framed && i < object->point_count; i++)
            transform_point(tf, &object->points[i], &object->points[i]);
        for (int i = 0; i < object->knot_count; i++)
            transform_knot(tf, &object->knots[i], tf->scaling);
    }
    if (tf->scaling)
        vset(&object->size, object->size.x * tf->scale[0] * tf->scale[3],
             object->size.y * tf->scale[1] * tf->scale[3],
             object->size.z * tf->scale[2] * tf->scale[3]);
    // Runs after the size update because a sphere's point scale comes from the new X size.
    if (framed && !tf->axesOnly)
        carry_framed_mesh(object, before, sizeBefore);
    update_object_cache(object, hooks);
}

void preview_object(const Transform* tf, Object* object)
{
    ObjectCache* cache = object->cache;
    if (!cache)
        return;
    // The moved frame and size are computed on copies; the object itself does not change.
    AxisFrame frame = object->frame;
    transform_point(tf, &frame.origin, &frame.origin);
    transform_axis(tf, &frame.axes.X, &frame.axes.X);
    transform_axis(tf, &frame.axes.Y, &frame.axes.Y);
    transform_axis(tf, &frame.axes.Z, &frame.axes.Z);
    Vector size = object->size;
    if (tf->scaling)
        vset(&size, size.x * tf->scale[0] * tf->scale[3], size.y * tf->scale[1] * tf->scale[3],
             size.z * tf->scale[2] * tf->scale[3]);
    // The box corners of the object as it is, to move as points.
    CachePoint box[8];
    // The box corners as the cache holds them before any rebuild.
    for (int i = 0; i < 8; i++)
        box[i] = cache->entries[CACHE_BOX + i];
    // Corners read after this rebuild reflect the object's current frame and size.
    update_axis_cache_from(object, &object->frame, &object->size);
    CachePoint corners[8];
    for (int i = 0; i < 8; i++)
        corners[i] = cache->entries[CACHE_BOX + i];
    // Then rebuilt from the moved frame and size; the box records are overwritten next.
    update_axis_cache_from(object, &frame, &size);
    for (int i = 0; i < 8; i++) {
        // With axes only the box keeps its saved corners; otherwise the corners from the current
        // frame are moved as points.
        if (tf->axesOnly) {
            copy_rec32(&cache->entries[CACHE_BOX + i], &box[i]);
        } else {
            Vector p;
            transform_point(tf, &p, &corners[i].world);
            set_point(&cache->entries[CACHE_BOX + i], &p);
        }
    }
    // Every point is previewed, not only picked ones, clamped to the cache's slots.
    if (tf->axesOnly || !cache->points)
        return;
    int count = object->point_count < static_cast<int>(cache->point_slots)
                    ? object->point_count
                    : static_cast<int>(cache->point_slots);
    for (int i = 0; i < count; i++) {
        Vector p;
        transform_point(tf, &p, &object->points[i]);
        set_point(&cache->points[i], &p);
    }
}

void transform_picked_objects(const Transform* tf, const List* picked, int pickMode,
                              const ObjectEditorHooks* hooks)
{
    walk_picked(tf, picked, pickMode, [&](Object* object) {
        transform_object(tf, object, hooks);
        run_callback(tf, object, 0);
    });
}

void preview_picked_objects(const Transform* tf, const List* picked, int pickMode)
{
    walk_picked(tf, picked, pickMode, [&](Object* object) {
        preview_object(tf, object);
        // The reference's frame holds the moved frame only for the callback and is restored right
        // after.
        if (tf->callback && object == tf->reference) {
            AxisFrame kept = object->frame;
            transform_frame(tf, &object->frame);
            run_callback(tf, object, 1);
            object->frame = kept;
        }
    });
}

int axes_to_transform(Object* object, int withChildren, const ObjectEditorHooks* hooks)
{
    // Without a stored target frame and size there is nothing to apply.
    const FrameSize* target = object->frame_size_copy;
    if (!target)
        return 0;
    FrameSize current{object->frame, object->size};
    FrameSize goal = *target;
    Transform tf;
    // One transform carries the current frame and size onto the copy; with withChildren the same
    // one moves the whole subtree.
    transform_from_frame_sizes(&tf, &current, &goal);
    transform_object(&tf, object, hooks);
    if (withChildren)
        for (Object* d = next_in_subtree(object, object); d; d = next_in_subtree(d, object))
            transform_object(&tf, d, hooks);
    // Except for grounds, the frame and size are then set to the target exactly rather than kept
    // as computed.
    if (object_shape(object) != SHAPE_GROUND) {
        object->frame = goal.frame;
        object->size = goal.size;
        update_axis_cache(object);
    }
    return 1;
}

int show_all_elements(Object* object)
{
    int changed = 0;
    for (int i = 0; object->point_marks && i < object->point_count; i++) {
        uint8_t& mark = object->point_marks[i];
        // changed reports only view bits that were missing; clearing bits 0x30, which include the
        // picked mark 0x10, does not count.
        if ((mark & MARK_ALL_VIEWS) != MARK_ALL_VIEWS)
            changed = 1;
        mark = static_cast<uint8_t>((mark | MARK_ALL_VIEWS) & ~0x30);
    }
    uint16_t shape = object_shape(object);
    bool generated = shape == SHAPE_SPHERE || shape == SHAPE_GROUND;
    for (int i = 0; object->edge_marks && i < object->edge_count; i++) {
        uint8_t& mark = object->edge_marks[i];
        // For spheres and grounds the edges keep their view bits as they are but still lose bits
        // 0x30.
        if (!generated) {
            if ((mark & MARK_ALL_VIEWS) != MARK_ALL_VIEWS)
                changed = 1;
            mark |= MARK_ALL_VIEWS;
        }
        mark = static_cast<uint8_t>(mark & ~0x30);
    }
    return changed;
}
