// Object records: creation, the hierarchy walk, coordinates and freeing.
#include "core/model/object.h"

#include "core/kernel/memory.h"
#include "core/model/forms_data.h"
#include "core/model/object_attachments.h"
#include "core/model/object_cache.h"
#include "core/model/object_geometry.h"
#include "core/model/state.h"

#include <cstddef>

namespace {

bool list_has_elements(const List* list)
{
    // An empty list's head is its tail sentinel, whose next is null, so a head with a non-null
    // next is a real element.
    return list->head->next != nullptr;
}

Object* first_child(const Object* object)
{
    return list_has_elements(&object->children) ? node_object(object->children.head) : nullptr;
}

Object* last_child(const Object* object)
{
    return list_has_elements(&object->children) ? node_object(object->children.tailpred) : nullptr;
}

// The next sibling, or null when the object is the last of its list.
Object* next_sibling(const Object* object)
{
    Node* next = object->node.next;
    // A next node whose own next is null is the tail sentinel, not an object, so the last sibling
    // yields null.
    return next && next->next ? node_object(next) : nullptr;
}

Object* prev_sibling(const Object* object)
{
    Node* prev = object->node.prev;
    // Likewise a prev node with a null prev is the head sentinel.
    return prev && prev->prev ? node_object(prev) : nullptr;
}

Object* deepest_last(Object* object)
{
    // Follows last children down to the object visited last in the subtree, which is what comes
    // just before the next sibling in reverse order.
    while (Object* child = last_child(object))
        object = child;
    return object;
}

// True when the object is the last element of list.
bool is_last_of(const Object* object, const List* list)
{
    return object->node.next == &list->back;
}

bool is_first_of(const Object* object, const List* list)
{
    return object->node.prev == &list->front;
}

void stop_solid_view(Object* object, const ObjectEditorHooks* hooks)
{
    if (hooks && hooks->stop_solid_view)
        hooks->stop_solid_view(hooks->context, object);
}

template <typename T> void free_array(T*& array, std::size_t count)
{
    // The byte size handed to mem_free is count x sizeof(T), so callers must pass the count the
    // array was made with; the pointer is then cleared so the object holds no freed array.
    mem_free(array, count * sizeof(T));
    array = nullptr;
}

void reset_marks(uint8_t* marks, int count)
{
    for (int i = 0; marks && i < count; ++i)
        marks[i] = uint8_t((marks[i] & 0xc0) | MARK_ALL_VIEWS);
}

} // namespace

Object* pick_node_object(Node* node)
{
    // Steps back from the pick_node member by its offset, so node must be the pick_node inside an
    // Object.
    return reinterpret_cast<Object*>(reinterpret_cast<char*>(node) - offsetof(Object, pick_node));
}

void drop_shade_data(Object* object, const ObjectEditorHooks* hooks)
{
    // The hook runs only when there is shade data and a hook is set, but the pointer is cleared in
    // every case.
    if (object->shade && hooks && hooks->free_shade_data)
        hooks->free_shade_data(hooks->context, object);
    object->shade = nullptr;
}

// --- Walk ---------------------------------------------------------------------

Object* first_object(const List* list)
{
    return list_has_elements(list) ? node_object(list->head) : nullptr;
}

Object* next_object(const Object* object, const List* list)
{
    if (!object)
        return nullptr;
    // Depth-first pre-order: an object's first child, else the next sibling of the object or of
    // its nearest ancestor that has one.
    if (Object* child = first_child(object))
        return child;
    for (const Object* o = object; o; o = o->parent) {
        if (Object* sibling = next_sibling(o))
            return sibling;
        // When list is some object's children, reaching its last element ends the walk instead of
        // climbing to that object's siblings.
        if (is_last_of(o, list))
            return nullptr;
    }
    return nullptr;
}

Object* last_object(const List* list)
{
    return list_has_elements(list) ? deepest_last(node_object(list->tailpred)) : nullptr;
}

Object* prev_object(const Object* object, const List* list)
{
    // The reverse of next_object: the deepest last descendant of the previous sibling, else the
    // parent; the first element of list has no predecessor.
    if (!object || is_first_of(object, list))
        return nullptr;
    if (Object* sibling = prev_sibling(object))
        return deepest_last(sibling);
    return object->parent;
}

Object* next_in_subtree(const Object* object, const Object* root)
{
    if (Object* child = first_child(object))
        return child;
    // Climbing stops at root, so only objects inside root's subtree come back; a walk started at
    // root itself gives its first child or null.
    for (const Object* o = object; o && o != root; o = o->parent) {
        if (Object* sibling = next_sibling(o))
            return sibling;
    }
    return nullptr;
}

// --- Creation -----------------------------------------------------------------

Object* new_object()
{
    auto* object = static_cast<Object*>(mem_alloc(sizeof(Object), MEMF_CLEAR));
    if (!object)
        return nullptr;
    // Every list starts empty, so the walks and free_object_list can run on a fresh object.
    list_new(&object->children);
    list_new(&object->maps);
    list_new(&object->extra_maps);
    list_new(&object->subgroups);
    list_new(&object->key_cells);
    list_new(&object->states);
    object->type = SHAPE_PLAIN;
    object->self = object;
    object->reserved_id = -1;
    object->frame = identity_frame();
    object->size = {32.0f, 32.0f, 32.0f};
    object->properties[6] = 1;
    object->flags = OBJ_DEFAULT_FLAGS;
    object->color[1] = object->color[2] = object->color[3] = 255;
    object->intensity = {255.0f, 255.0f, 255.0f};
    object->particle_size = 10.0f;
    object->outline_points[0] = 5;
    object->outline_points[1] = 6;
    return object;
}

Object* new_named_object(const char* name)
{
    Object* object = new_object();
    if (object && name)
        set_name_field(object->name, name);
    return object;
}

void reset_element_marks(Object* object)
{
    reset_marks(object->point_marks, object->point_count);
    reset_marks(object->edge_marks, object->edge_count);
    reset_marks(object->face_marks, object->face_count);
}

Object* new_object_geometry(int points, int edges, int faces)
{
    // Bad counts are refused before the object exists, so nothing has to be freed for them.
    if (points < 0 || edges < 0 || faces < 0 || points > MAX_ELEMENTS || edges > MAX_ELEMENTS ||
        faces > MAX_ELEMENTS)
        return nullptr;
    Object* object = new_object();
    if (!object)
        return nullptr;
    bool ok = true;
    // get gives null for a zero count and, after the first failed allocation, for every later one;
    // ok records whether every needed block came.
    auto get = [&ok](std::size_t count, std::size_t size) -> void* {
        if (!ok || count == 0)
            return nullptr;
        void* block = mem_alloc(count * size, 0);
        ok = block != nullptr;
        return block;
    };
    object->points = static_cast<Vector*>(get(points, sizeof(Vector)));
    object->point_marks = static_cast<uint8_t*>(get(points, 1));
    object->edges = static_cast<Edge*>(get(edges, sizeof(Edge)));
    object->edge_marks = static_cast<uint8_t*>(get(edges, 1));
    object->faces = static_cast<Face*>(get(faces, sizeof(Face)));
    object->face_marks = static_cast<uint8_t*>(get(faces, 1));
    // The colour, reflect and filter lists take three bytes per face, matching the 3 x n that
    // free_faces uses.
    object->face_colors = static_cast<uint8_t*>(get(faces, 3));
    object->face_reflects = static_cast<uint8_t*>(get(faces, 3));
    object->face_filters = static_cast<uint8_t*>(get(faces, 3));
    // The counts go in before the cache so that it gets its per-point array,
    // and so that a failure frees every array by its count.
    object->point_count = static_cast<uint16_t>(points);
    object->edge_count = static_cast<uint16_t>(edges);
    object->face_count = static_cast<uint16_t>(faces);
    // On any failure the whole object, its empty lists included, goes through free_object without
    // hooks.
    if (!ok || !alloc_object_cache(object)) {
        free_object(object, nullptr);
        return nullptr;
    }
    // Marks are set only after every allocation has succeeded, since a failed get leaves the other
    // arrays null.
    for (int i = 0; i < points; i++)
        object->point_marks[i] = MARK_ALL_VIEWS;
    for (int i = 0; i < edges; i++)
        object->edge_marks[i] = MARK_ALL_VIEWS;
    for (int i = 0; i < faces; i++)
        object->face_marks[i] = MARK_ALL_VIEWS;
    fill_face_colors(object, 0, faces);
    return object;
}

// --- Freeing ------------------------------------------------------------------

void free_frame_transform(Object* object)
{
    // frame_points is sized by point_count, so it must be freed while that count still matches;
    // the other four are single records.
    free_array(object->frame_points, object->point_count);
    free_array(object->frame_size_copy, 1);
    free_array(object->frame_copy, 1);
    free_array(object->frame_path[0], 1);
    free_array(object->frame_path[1], 1);
}

void free_forms_data(Object* object)
{
    free_forms_block(object->forms);
    object->forms = nullptr;
}

static void free_faces(Object* object)
{
    std::size_t n = object->face_count;
    // The three per-face lists are freed as 3 bytes per face, as they were allocated.
    free_array(object->face_colors, 3 * n);
    free_array(object->face_reflects, 3 * n);
    free_array(object->face_filters, 3 * n);
    free_array(object->face_marks, n);
    free_array(object->faces, n);
}

static void free_edges(Object* object)
{
    free_array(object->edges, object->edge_count);
    free_array(object->edge_marks, object->edge_count);
}

static void free_points(Object* object)
{
    free_array(object->points, object->point_count);
    free_array(object->point_marks, object->point_count);
}

static void free_face_records(Object* object)
{
    // Their layout belongs to the mesh operations; the size is informational.
    mem_free(object->face_records_a, 0);
    object->face_records_a = nullptr;
    object->face_record_a_count = 0;
    mem_free(object->face_records_b, 0);
    object->face_records_b = nullptr;
}

void free_object(Object* object, const ObjectEditorHooks* hooks)
{
    if (!object)
        return;
    // The solid view is stopped before anything else, and children go first, each through
    // free_object with the same hooks.
    stop_solid_view(object, hooks);
    free_object_list(&object->children, hooks);
    free_subgroups(object);
    drop_shade_data(object, hooks);
    free_object_cache(object);
    free_forms_data(object);
    free_key_cells(&object->key_cells);
    free_map_list(&object->maps);
    free_map_list(&object->extra_maps);
    free_states(object);
    // The frame copy, faces, edges and points are freed while point_count, edge_count and
    // face_count still hold their array sizes; free_object never resets them, since the record
    // itself goes next.
    free_frame_transform(object);
    free_faces(object);
    free_face_records(object);
    free_edges(object);
    free_points(object);
    free_array(object->knots, object->knot_count);
    str_free(object->particle_file);
    free_array(object->blob, 1);
    // The record is freed last, after every array it points to.
    mem_free(object, sizeof(Object));
}

void free_object_list(List* list, const ObjectEditorHooks* hooks)
{
    // Each node leaves the list before its object is freed, taking children from the tail, last
    // first.
    while (Node* node = list_rem_tail(list))
        free_object(node_object(node), hooks);
}

void free_object_geometry(Object* object, const ObjectEditorHooks* hooks)
{
    stop_solid_view(object, hooks);
    drop_shade_data(object, hooks);
    free_subgroups(object);
    free_faces(object);
    free_face_records(object);
    free_edges(object);
    free_points(object);
    // The cache itself stays but loses its per-point array, and its slot count is zeroed to match.
    if (object->cache) {
        free_array(object->cache->points, object->cache->point_slots);
        object->cache->point_slots = 0;
    }
    // The counts are zeroed only after every array was freed by them.
    object->point_count = object->edge_count = object->face_count = 0;
}

// --- Coordinates ----------------------------------------------------------------

void object_to_local(Object* object)
{
    // Points and knot frames are converted in place, each passed as both source and target,
    // against the object's own frame.
    for (int i = 0; i < object->point_count; i++)
        world_to_local(&object->points[i], &object->frame, &object->points[i]);
    for (int i = 0; i < object->knot_count; i++)
        frame_to_local(&object->knots[i].frame, &object->frame, &object->knots[i].frame);
}

void object_to_world(Object* object)
{
    // The same walk as object_to_local with the world conversions, over the same points and knots.
    for (int i = 0; i < object->point_count; i++)
        local_to_world(&object->points[i], &object->points[i], &object->frame);
    for (int i = 0; i < object->knot_count; i++)
        frame_to_world(&object->knots[i].frame, &object->knots[i].frame, &object->frame);
}
