// The derived data that follows every edit of an object: its bounding box in
// its own axes, and the display cache that holds the world positions of its
// points and of its axis and box glyphs, with per-view projections that the
// panes fill lazily. Editors call update_object_cache after changing an object
// and reset_object_cache when only the view changed.
#pragma once

#include "core/model/object.h"

#include <cstdint>
#include <cstring>

// The word that marks a cache point's view data as not yet projected.
constexpr int32_t CACHE_STALE = 0x7ffffffe;

// One display-cache point: its world position, then view data written by the
// panes. While the view data are stale the word of view_x holds CACHE_STALE
// (a bit pattern no projection produces); test it with cache_point_is_stale.
struct CachePoint {
    Vector world;
    float view_x;
    float depth;
    float view_z;
    float half_width;  // half width of the view at that depth
    float half_height; // half height of the view at that depth
};
static_assert(sizeof(CachePoint) == 32, "a cache point is eight words");

inline void cache_point_set_stale(CachePoint* point)
{
    std::memcpy(&point->view_x, &CACHE_STALE, sizeof(int32_t));
}

inline bool cache_point_is_stale(const CachePoint* point)
{
    int32_t word;
    std::memcpy(&word, &point->view_x, sizeof(int32_t));
    return word == CACHE_STALE;
}

// Writes a world position into a cache point and marks its view data stale.
inline void cache_point_set(CachePoint* point, const Vector* world)
{
    point->world = *world;
    cache_point_set_stale(point);
}

// The glyph entries of an object's cache.
enum CacheEntry {
    CACHE_PARENT_ORIGIN = 0, // the parent's origin, for the line to the parent
    CACHE_ORIGIN = 1,
    CACHE_AXIS_X = 2, // origin + size.x · X, and so on for Y and Z
    CACHE_AXIS_Y = 3,
    CACHE_AXIS_Z = 4,
    CACHE_BOX = 5,      // eight box corners, x slowest: (min,min,min), (min,min,max) ...
    CACHE_LABEL_X = 13, // axis ends lengthened by 8 units, where the letters go
    CACHE_LABEL_Y = 14,
    CACHE_LABEL_Z = 15,
    CACHE_ENTRY_COUNT = 16,
};

struct ObjectCache {
    CachePoint* points;   // one entry per point, owned
    uint32_t point_slots; // entries in points
    CachePoint entries[CACHE_ENTRY_COUNT];
};

// Allocates a zeroed cache with a per-point array for the object's points and
// sets the cache-stale flag. Any cache it had is freed first. 1 or 0.
int alloc_object_cache(Object* object);

// Gives the cache's per-point array this many entries, keeping the entries it
// had (the new ones are stale). 1, or 0 with the old array kept. The caller
// keeps the array at the point count: the panes read one entry per point.
int resize_cache_points(Object* object, int slots);

void free_object_cache(Object* object);
void free_list_caches(List* list, const ObjectEditorHooks* hooks);

// Recomputes the bounding box along the object's own axes.
void update_bbox(Object* object);

// Writes the glyph entries 1-15 from the frame and size given and the box, and
// the parent-origin entry of every child.
void update_axis_cache_from(Object* object, const AxisFrame* frame, const Vector* size);
void update_axis_cache(Object* object);

// update_bbox, every per-point entry, the glyph entries; drops the shade
// data through the hooks (may be null). A per-point array that no longer matches the point count is
// made anew; when that fails the array is dropped and the user told.
void update_object_cache(Object* object, const ObjectEditorHooks* hooks);
void update_list_caches(List* list, const ObjectEditorHooks* hooks);
// update_object_cache for the object and then each descendant, depth first.
void update_tree_caches(Object* object, const ObjectEditorHooks* hooks);

// Allocates a missing cache (recursively for the children) and updates it.
int ensure_object_cache(Object* object, const ObjectEditorHooks* hooks);
int ensure_list_caches(List* list, const ObjectEditorHooks* hooks);

// Drops the shade data and marks the glyph entries (and with points_too every
// point entry) stale, and the parent-origin entry of every child.
void reset_object_cache(Object* object, bool points_too, const ObjectEditorHooks* hooks);
void reset_list_caches(List* list, const ObjectEditorHooks* hooks);

// --- The picked set (an editor's list of picked objects, linked through their
// pick nodes) ------------------------------------------------------------------

// update_object_cache on every picked object and all its descendants.
void update_picked_caches(const List* picked, const ObjectEditorHooks* hooks);

// The glyph entries of every picked object; with groups, first those of all
// its descendants, children before parents.
void update_picked_axis_caches(const List* picked, bool groups);

// The cache entries of the object's picked points, from their coordinates.
void update_picked_point_cache(Object* object);
