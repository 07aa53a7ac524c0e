// The bounding box and the display cache of objects.
#include "core/model/object_cache.h"

#include "core/kernel/memory.h"
#include "core/kernel/message_sink.h"

#include <algorithm>

namespace {

// Converts a world point into the object's own frame and widens the box to take it. update_bbox
// starts the box at zero, so the box always holds the origin: local x values 3 and 5 give min.x 0
// and max.x 5.
void grow_box(Object* object, const Vector* world)
{
    Vector local;
    world_to_local(&local, &object->frame, world);
    Vector& lo = object->bbox_min;
    Vector& hi = object->bbox_max;
    lo = {std::min(lo.x, local.x), std::min(lo.y, local.y), std::min(lo.z, local.z)};
    hi = {std::max(hi.x, local.x), std::max(hi.y, local.y), std::max(hi.z, local.z)};
}

bool is_bone(const Object* object)
{
    return object->bone_subgroup1[0] || object->bone_subgroup2[0];
}

void set_entry(ObjectCache* cache, int index, const AxisFrame* frame, double x, double y, double z)
{
    Vector local;
    vset(&local, x, y, z);
    Vector world;
    local_to_world(&world, &local, frame);
    cache_point_set(&cache->entries[index], &world);
}

void free_cache_points(ObjectCache* cache)
{
    mem_free(cache->points, cache->point_slots * sizeof(CachePoint));
    cache->points = nullptr;
    cache->point_slots = 0;
}

} // namespace

// Returns 0, keeping the old array, when there is no cache or the allocation fails. A count of 0
// frees the array. Entries up to the smaller size are kept and new slots start stale: going from 3
// slots to 5 keeps 0 to 2 and marks 3 and 4 stale.
int resize_cache_points(Object* object, int slots)
{
    ObjectCache* cache = object->cache;
    if (!cache)
        return 0;
    CachePoint* points = nullptr;
    if (slots > 0) {
        points = static_cast<CachePoint*>(mem_alloc(slots * sizeof(CachePoint), MEMF_CLEAR));
        if (!points)
            return 0;
        int kept = std::min<int>(slots, cache->point_slots);
        if (kept > 0)
            mem_copy(cache->points, points, kept * sizeof(CachePoint));
        for (int i = kept; i < slots; i++)
            cache_point_set_stale(&points[i]);
    }
    free_cache_points(cache);
    cache->points = points;
    cache->point_slots = static_cast<uint32_t>(slots);
    return 1;
}

// Any existing cache is freed first. Every fixed entry starts stale and the point array is sized
// to point_count. On failure object->cache is left null.
int alloc_object_cache(Object* object)
{
    free_object_cache(object);
    auto* cache = static_cast<ObjectCache*>(mem_alloc(sizeof(ObjectCache), MEMF_CLEAR));
    if (!cache)
        return 0;
    for (CachePoint& entry : cache->entries)
        cache_point_set_stale(&entry);
    object->cache = cache;
    if (!resize_cache_points(object, object->point_count)) {
        free_object_cache(object);
        return 0;
    }
    object->flags |= OBJ_CACHE_STALE;
    return 1;
}

void free_object_cache(Object* object)
{
    if (!object->cache)
        return;
    free_cache_points(object->cache);
    mem_free(object->cache, sizeof(ObjectCache));
    object->cache = nullptr;
}

void free_list_caches(List* list, const ObjectEditorHooks* hooks)
{
    for (Object* o = first_object(list); o; o = next_object(o, list)) {
        drop_shade_data(o, hooks);
        free_object_cache(o);
    }
}

// A plain object with points takes its box from the points, or else from its knots. Points win
// when both exist. Any other object keeps a fixed box as it is, or else gets plus and minus its
// size. For example, size (2,3,4) gives min (-2,-3,-4) and max (2,3,4). A bone's box starts at z
// 0, so it runs only along +z.
void update_bbox(Object* object)
{
    bool plain = object_shape(object) == SHAPE_PLAIN;
    bool points = object->point_count > 0 && object->points;
    bool knots = object->knot_count > 0 && object->knots;
    if (plain && (points || knots)) {
        object->bbox_min = object->bbox_max = Vector{0.0f, 0.0f, 0.0f};
        if (points) {
            for (int i = 0; i < object->point_count; i++)
                grow_box(object, &object->points[i]);
        } else {
            for (int i = 0; i < object->knot_count; i++)
                grow_box(object, &object->knots[i].frame.origin);
        }
        return;
    }
    if (object->flags & OBJ_FIXED_BOX)
        return;
    object->bbox_max = object->size;
    vneg(&object->bbox_min, &object->size);
    if (is_bone(object))
        object->bbox_min.z = 0.0f;
}

// Fills the origin, the three axis tips at size along each axis, the eight box corners and the
// three label points 8 units past the tips. In the corner number, bit 2 picks x, bit 1 picks y and
// bit 0 picks z from the box's max or min: corner 5 (binary 101) is (max.x, min.y, max.z). The box
// is read from the object while the frame and size come from the caller.
void update_axis_cache_from(Object* object, const AxisFrame* frame, const Vector* size)
{
    ObjectCache* cache = object->cache;
    if (!cache)
        return;
    cache_point_set(&cache->entries[CACHE_ORIGIN], &frame->origin);
    set_entry(cache, CACHE_AXIS_X, frame, size->x, 0, 0);
    set_entry(cache, CACHE_AXIS_Y, frame, 0, size->y, 0);
    set_entry(cache, CACHE_AXIS_Z, frame, 0, 0, size->z);
    const Vector& lo = object->bbox_min;
    const Vector& hi = object->bbox_max;
    for (int corner = 0; corner < 8; corner++) {
        set_entry(cache, CACHE_BOX + corner, frame, (corner & 4) ? hi.x : lo.x,
                  (corner & 2) ? hi.y : lo.y, (corner & 1) ? hi.z : lo.z);
    }
    set_entry(cache, CACHE_LABEL_X, frame, size->x + 8.0, 0, 0);
    set_entry(cache, CACHE_LABEL_Y, frame, 0, size->y + 8.0, 0);
    set_entry(cache, CACHE_LABEL_Z, frame, 0, 0, size->z + 8.0);
    // Each child with a cache gets this object's origin as its parent-origin entry.
    for (Node* n = object->children.head; n->next; n = n->next) {
        Object* child = node_object(n);
        if (child->cache)
            child->cache->entries[CACHE_PARENT_ORIGIN] = cache->entries[CACHE_ORIGIN];
    }
}

void update_axis_cache(Object* object)
{
    update_axis_cache_from(object, &object->frame, &object->size);
}

void update_object_cache(Object* object, const ObjectEditorHooks* hooks)
{
    // The box comes first because update_axis_cache reads it.
    update_bbox(object);
    if (ObjectCache* cache = object->cache) {
        if (cache->point_slots != object->point_count &&
            !resize_cache_points(object, object->point_count)) {
            // After a failed resize the cache has no point array, so the copy below is skipped and
            // only the fixed entries are refreshed.
            free_cache_points(cache);
            report_message("Not enough memory");
        }
        if (cache->points && object->points) {
            for (int i = 0; i < object->point_count; i++)
                cache_point_set(&cache->points[i], &object->points[i]);
        }
    }
    update_axis_cache(object);
    // Shade data is dropped last, once the cache matches the geometry.
    drop_shade_data(object, hooks);
}

void update_list_caches(List* list, const ObjectEditorHooks* hooks)
{
    for (Object* o = first_object(list); o; o = next_object(o, list))
        update_object_cache(o, hooks);
}

void update_tree_caches(Object* object, const ObjectEditorHooks* hooks)
{
    update_object_cache(object, hooks);
    for (Node* n = object->children.head; n->next; n = n->next)
        update_tree_caches(node_object(n), hooks);
}

// Children get their caches before the object is updated, so the object's update can copy its
// origin into every child's parent-origin entry. It stops with 0 at the first failure and keeps
// the caches already made.
int ensure_object_cache(Object* object, const ObjectEditorHooks* hooks)
{
    if (!object->cache && !alloc_object_cache(object))
        return 0;
    for (Node* n = object->children.head; n->next; n = n->next) {
        if (!ensure_object_cache(node_object(n), hooks))
            return 0;
    }
    update_object_cache(object, hooks);
    return 1;
}

int ensure_list_caches(List* list, const ObjectEditorHooks* hooks)
{
    for (Node* n = list->head; n->next; n = n->next) {
        if (!ensure_object_cache(node_object(n), hooks))
            return 0;
    }
    return 1;
}

// Marks every fixed entry stale, and with points_too every point slot as well. Each child's
// parent-origin entry goes stale too, since it copies this origin. The children's other entries
// are left as they are.
void reset_object_cache(Object* object, bool points_too, const ObjectEditorHooks* hooks)
{
    drop_shade_data(object, hooks);
    if (ObjectCache* cache = object->cache) {
        for (int i = CACHE_ORIGIN; i < CACHE_ENTRY_COUNT; i++)
            cache_point_set_stale(&cache->entries[i]);
        if (points_too) {
            for (uint32_t i = 0; i < cache->point_slots; i++)
                cache_point_set_stale(&cache->points[i]);
        }
    }
    for (Node* n = object->children.head; n->next; n = n->next) {
        Object* child = node_object(n);
        if (child->cache)
            cache_point_set_stale(&child->cache->entries[CACHE_PARENT_ORIGIN]);
    }
}

void reset_list_caches(List* list, const ObjectEditorHooks* hooks)
{
    for (Object* o = first_object(list); o; o = next_object(o, list))
        reset_object_cache(o, true, hooks);
}

// --- The picked set ---------------------------------------------------------------

namespace {

// Each child's descendants are refreshed before the child itself.
void update_descendant_axis_caches(Object* object)
{
    for (Node* n = object->children.head; n->next; n = n->next) {
        Object* child = node_object(n);
        update_descendant_axis_caches(child);
        update_axis_cache(child);
    }
}

} // namespace

void update_picked_caches(const List* picked, const ObjectEditorHooks* hooks)
{
    for (Node* n = picked->head; n->next; n = n->next) {
        Object* object = pick_node_object(n);
        // The loop starts at the picked object and continues through its subtree, because
        // next_in_subtree never returns the root.
        for (Object* o = object; o; o = next_in_subtree(o, object))
            update_object_cache(o, hooks);
    }
}

void update_picked_axis_caches(const List* picked, bool groups)
{
    for (Node* n = picked->head; n->next; n = n->next) {
        Object* object = pick_node_object(n);
        // With groups, every descendant's axis cache is refreshed too, and the picked object
        // itself comes last.
        if (groups)
            update_descendant_axis_caches(object);
        update_axis_cache(object);
    }
}

void update_picked_point_cache(Object* object)
{
    ObjectCache* cache = object->cache;
    if (!cache || !cache->points || !object->points || !object->point_marks)
        return;
    // The smaller of point_count and point_slots bounds the loop, so it never indexes past either
    // array. Only points whose mark has bit 0x10 set (picked) are copied.
    int count = std::min<int>(object->point_count, cache->point_slots);
    for (int i = 0; i < count; i++) {
        if (object->point_marks[i] & OBJ_PICKED)
            cache_point_set(&cache->points[i], &object->points[i]);
    }
}
