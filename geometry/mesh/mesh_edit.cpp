// The editor record of the topology operations and the new-array sets they
// build.
#include "geometry/mesh/mesh_edit.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/object_cache.h"
#include "core/model/state.h"
#include "geometry/mesh/edge_line.h"
#include "geometry/mesh/mesh_arrays.h"

#include "core/kernel/messages.h"

#include <algorithm>

// Without a hook there is no undo to prepare, and the operation goes on.
int mesh_ask_undo(MeshEditor* editor)
{
    if (!editor->ask_undo)
        return 1;
    return editor->ask_undo(editor->context);
}

Object* picked_object_of(Node* node)
{
    return pick_node_object(node);
}

namespace {

template <typename T> bool make(T*& array, int count)
{
    // At least one element is allocated, so that a count of 0 still returns a block and null can
    // only mean that memory ran out. take frees such blocks again.
    array = static_cast<T*>(mem_alloc(sizeof(T) * std::size_t(std::max(count, 1)), MEMF_CLEAR));
    return array != nullptr;
}

// Empty arrays are kept as null, as the object model keeps them.
template <typename T> T* take(T*& array, int count)
{
    T* result = array;
    array = nullptr;
    if (count > 0)
        return result;
    mem_free(result, 0);
    return nullptr;
}

} // namespace

int mesh_arrays_alloc(MeshArrays* a, int points, int edges, int faces)
{
    a->point_count = points;
    a->edge_count = edges;
    a->face_count = faces;
    // The && chain stops at the first failed allocation, leaving the later pointers null.
    bool ok = make(a->points, points) && make(a->point_marks, points) && make(a->edges, edges) &&
              make(a->edge_marks, edges) && make(a->faces, faces) && make(a->face_marks, faces);
    // Each colour list holds one RGB triple per face, so it needs 3 × faces bytes.
    for (auto& list : a->colors)
        ok = ok && make(list, 3 * faces);
    // A partial set is freed as a whole, and its counts go back to zero, so a caller never sees
    // half-made arrays.
    if (!ok)
        mesh_arrays_free(a);
    return ok ? 1 : 0;
}

void mesh_arrays_free(MeshArrays* a)
{
    mem_free(a->points, 0);
    mem_free(a->point_marks, 0);
    mem_free(a->edges, 0);
    mem_free(a->edge_marks, 0);
    mem_free(a->faces, 0);
    mem_free(a->face_marks, 0);
    for (auto& list : a->colors)
        mem_free(list, 0);
    *a = MeshArrays{};
}

void mesh_arrays_replace(MeshArrays* a, Object* object, const ObjectEditorHooks* hooks)
{
    // The solid view's shade data is dropped first, while the old arrays are still in place.
    drop_shade_data(object, hooks);
    mem_free(object->points, 0);
    mem_free(object->point_marks, 0);
    mem_free(object->edges, 0);
    mem_free(object->edge_marks, 0);
    mem_free(object->faces, 0);
    mem_free(object->face_marks, 0);
    mem_free(object->face_colors, 0);
    mem_free(object->face_reflects, 0);
    mem_free(object->face_filters, 0);
    object->points = take(a->points, a->point_count);
    object->point_marks = take(a->point_marks, a->point_count);
    object->edges = take(a->edges, a->edge_count);
    object->edge_marks = take(a->edge_marks, a->edge_count);
    object->faces = take(a->faces, a->face_count);
    object->face_marks = take(a->face_marks, a->face_count);
    object->face_colors = take(a->colors[0], a->face_count);
    object->face_reflects = take(a->colors[1], a->face_count);
    object->face_filters = take(a->colors[2], a->face_count);
    // The counts are narrowed to 16 bits, so the caller must keep them within 0..65535.
    object->point_count = uint16_t(a->point_count);
    object->edge_count = uint16_t(a->edge_count);
    object->face_count = uint16_t(a->face_count);
    *a = MeshArrays{};
}

void mesh_arrays_install(MeshArrays* a, Object* object, const ObjectEditorHooks* hooks)
{
    mesh_arrays_replace(a, object, hooks);
    // An object with a display cache has the cache remade, which is more than the bounding box
    // alone.
    if (object->cache)
        update_object_cache(object, hooks);
    else
        update_bbox(object);
}

void copy_face_colors(const Object* object, int from, MeshArrays* a, int to)
{
    const uint8_t* lists[3] = {object->face_colors, object->face_reflects, object->face_filters};
    for (int c = 0; c < 3; c++) {
        // When the object lacks a colour list, the new triple keeps the zeros it was allocated
        // with.
        if (lists[c])
            std::copy(lists[c] + 3 * from, lists[c] + 3 * from + 3, a->colors[c] + 3 * to);
    }
}

void copy_object_points(const Object* object, MeshArrays* a, bool marks)
{
    const int n = object->point_count;
    if (n > 0)
        std::copy(object->points, object->points + n, a->points);
    // Marks that are not copied stay zero, so the copied points start unpicked and in no view.
    if (marks && object->point_marks && n > 0)
        std::copy(object->point_marks, object->point_marks + n, a->point_marks);
}

void free_subgroup_list(List* subgroups)
{
    // Removes subgroups from the tail until the list is empty, freeing each one.
    while (Node* node = list_rem_tail(subgroups))
        free_subgroup(reinterpret_cast<Subgroup*>(node));
}

int remap_subgroups(const Object* object, const uint16_t* first, const uint16_t* count,
                    bool drop_empty, List* out)
{
    // On failure the copies already made are freed, so out is empty again.
    if (remap_subgroups_kept(object, first, count, drop_empty, out))
        return 1;
    free_subgroup_list(out);
    return 0;
}

int remap_subgroups_kept(const Object* object, const uint16_t* first, const uint16_t* count,
                         bool drop_empty, List* out)
{
    // The walk stops at the node that has no successor, which marks the end of the list.
    for (Node* node = object->subgroups.head; node->next; node = node->next) {
        const Subgroup* source = reinterpret_cast<const Subgroup*>(node);
        int total = 0;
        for (int i = 0; i < source->face_count; i++) {
            const int f = source->faces[i];
            // A face number at or above the face count is skipped, both here and when filling.
            if (f < object->face_count)
                total += count[f];
        }
        // For example, faces {3, 5} with count[3] = 2, first[3] = 7 and count[5] = 0 total 2, and
        // are later filled with new faces 7 and 8.
        if (total == 0 && drop_empty)
            continue;
        // The copy's size is capped at MAX_ELEMENTS, and the fill loop stops at that capacity.
        Subgroup* copy = copy_subgroup(nullptr, std::min(total, MAX_ELEMENTS), source);
        if (!copy)
            return 0;
        int n = 0;
        for (int i = 0; i < source->face_count; i++) {
            const int f = source->faces[i];
            if (f >= object->face_count)
                continue;
            for (int k = 0; k < count[f] && n < copy->face_count; k++)
                copy->faces[n++] = uint16_t(first[f] + k);
        }
        // Copies keep the order of the source subgroups.
        list_add_tail(out, &copy->node);
    }
    return 1;
}

void install_subgroups(Object* object, List* subgroups)
{
    // The object's old subgroups are freed before the new ones are moved in, which leaves the
    // given list empty.
    free_subgroups(object);
    while (Node* node = list_rem_head(subgroups))
        list_add_tail(&object->subgroups, node);
}

uint8_t element_views(const Object* object)
{
    const uint8_t views = uint8_t(object->flags & OBJ_VIEW_MASK);
    // An object with no view bits gets MARK_ALL_VIEWS, so its new elements show everywhere.
    return views ? views : MARK_ALL_VIEWS;
}

void take_object_fields(Object* to, const Object* from)
{
    to->type = from->type;
    to->lamp = from->lamp;
    to->reserved_id = from->reserved_id;
    to->frame = from->frame;
    to->size = from->size;
    std::copy(std::begin(from->properties), std::end(from->properties), to->properties);
    std::copy(std::begin(from->name), std::end(from->name), to->name);
    std::copy(std::begin(from->color), std::end(from->color), to->color);
    std::copy(std::begin(from->reflect), std::end(from->reflect), to->reflect);
    std::copy(std::begin(from->filter), std::end(from->filter), to->filter);
    std::copy(std::begin(from->specular), std::end(from->specular), to->specular);
    to->intensity = from->intensity;
    // The self pointer is set to the new object rather than copied from the source.
    to->self = to;
}

void unlink_picked_object(MeshEditor* editor, Object* object)
{
    list_remove(&object->pick_node);
    // The pick node is reset after it is unlinked, so it no longer refers to its old neighbours.
    object->pick_node = Node{};
    // The count is lowered only while it is positive, so it never goes below zero.
    if (editor->picked_count && *editor->picked_count > 0)
        (*editor->picked_count)--;
    // OBJ_UNPICK_MASK clears the picked bits.
    object->flags &= OBJ_UNPICK_MASK;
    list_remove(&object->node);
    object->parent = nullptr;
}

void move_children(Object* from, Object* to)
{
    while (Node* node = list_rem_head(&from->children)) {
        Object* child = node_object(node);
        child->parent = to;
        list_add_tail(&to->children, node);
    }
}

void insert_object_after(MeshEditor* editor, Object* object, Object* after)
{
    object->parent = after->parent;
    // An object without a parent lies in the editor's top-level object list.
    List* list = after->parent ? &after->parent->children : editor->objects;
    list_insert(list, &object->node, &after->node);
}

void pick_only(MeshEditor* editor, Object* object)
{
    // The object goes to the head of the pick list, and the count is set to 1.
    list_add_head(editor->picked, &object->pick_node);
    object->flags |= OBJ_PICKED;
    if (editor->picked_count)
        *editor->picked_count = 1;
}

int begin_rewrite(MeshEditor* editor, const Object* object, int points, int edges, int faces,
                  const uint16_t* first, const uint16_t* count, bool drop_empty, MeshArrays* out,
                  List* subgroups)
{
    // When remap_subgroups fails it has already emptied the subgroup list, so only the arrays are
    // left to free.
    if (!mesh_arrays_alloc(out, points, edges, faces) ||
        !remap_subgroups(object, first, count, drop_empty, subgroups)) {
        mesh_arrays_free(out);
        error_no_memory();
        return 0;
    }
    // The undo copy is asked for only after every allocation has succeeded, so a prepared undo is
    // never followed by a failure of memory here.
    if (!mesh_ask_undo(editor)) {
        mesh_arrays_free(out);
        free_subgroup_list(subgroups);
        return 0;
    }
    return 1;
}

// The edge line refers to edge numbers, which a rewrite renumbers.
void drop_stale_data(MeshEditor* editor, Object* object, uint16_t state_mask)
{
    if (editor->edge_line)
        free_edge_line(editor->edge_line);
    free_forms_data(object);
    states_delete_data(object, state_mask);
}

// The lists are filled by scanning the marks in index order, so each comes out ascending rather
// than in pick order.
void picks_from_marks(const MeshArrays& a, bool faces, MeshPickLists* picks)
{
    auto collect = [](const uint8_t* marks, int count, std::vector<uint16_t>* list) {
        list->clear();
        for (int i = 0; i < count; i++) {
            if (marks[i] & MARK_PICKED)
                list->push_back(uint16_t(i));
        }
    };
    collect(a.point_marks, a.point_count, &picks->points);
    collect(a.edge_marks, a.edge_count, &picks->edges);
    // Without faces the scan covers zero entries, which clears the face list.
    collect(a.face_marks, faces ? a.face_count : 0, &picks->faces);
}
