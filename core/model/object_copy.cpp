// Deep copies of objects, for undo, the clipboard, duplication and the stage.
#include "core/model/object_copy.h"
#include "core/kernel/memory.h"
#include "core/model/actor.h"
#include "core/model/forms_data.h"
#include "core/model/object_attachments.h"
#include "core/model/state.h"

#include <cstring>

namespace {

// A copy of count entries of an array, or null; a null or empty source gives
// null with ok kept.
template <typename T> T* copy_array(const T* source, std::size_t count, bool* ok)
{
    if (!*ok || !source || count == 0)
        return nullptr;
    auto* copy = static_cast<T*>(mem_alloc(count * sizeof(T), 0));
    if (!copy) {
        *ok = false;
        return nullptr;
    }
    mem_copy(source, copy, count * sizeof(T));
    return copy;
}

State* copy_state(const State* source)
{
    State* copy = new_state(source->name, source->flags);
    if (!copy)
        return nullptr;
    for (Node* n = source->blocks.head; n->next; n = n->next) {
        StateBlock* block = copy_state_block(reinterpret_cast<const StateBlock*>(n));
        if (!block) {
            free_state(copy);
            return nullptr;
        }
        list_add_tail(&copy->blocks, &block->node);
    }
    return copy;
}

// Copies every record of a list with copy_one and appends it to target.
template <typename T, typename Copy>
bool copy_records(List* target, const List* source, Copy copy_one)
{
    for (Node* n = source->head; n->next; n = n->next) {
        T* copy = copy_one(reinterpret_cast<const T*>(n));
        if (!copy)
            return false;
        list_add_tail(target, &copy->node);
    }
    return true;
}

Subgroup* copy_whole_subgroup(const Subgroup* source)
{
    Subgroup* copy = copy_subgroup(nullptr, source->face_count, source);
    if (copy && source->face_count > 0 && source->faces)
        mem_copy(source->faces, copy->faces, source->face_count * sizeof(uint16_t));
    return copy;
}

// Clears every owning pointer and list of a record that was copied byte for
// byte, so that it owns nothing yet and can be freed at any step.
void disown(Object* copy)
{
    list_new(&copy->children);
    list_new(&copy->maps);
    list_new(&copy->extra_maps);
    list_new(&copy->subgroups);
    list_new(&copy->key_cells);
    list_new(&copy->states);
    copy->knots = nullptr;
    copy->points = nullptr;
    copy->edges = nullptr;
    copy->faces = nullptr;
    copy->point_marks = copy->edge_marks = copy->face_marks = nullptr;
    copy->face_colors = copy->face_reflects = copy->face_filters = nullptr;
    copy->face_records_a = copy->face_records_b = nullptr;
    copy->face_record_a_count = 0;
    copy->cache = nullptr;
    copy->shade = nullptr;
    copy->forms = nullptr;
    copy->frame_points = nullptr;
    copy->frame_size_copy = nullptr;
    copy->frame_copy = nullptr;
    copy->frame_path[0] = copy->frame_path[1] = nullptr;
    copy->particle_file = nullptr;
    copy->blob = nullptr;
}

Object* copy_tree(const Object* object);

bool copy_owned(Object* copy, const Object* source)
{
    bool ok = true;
    std::size_t points = source->point_count;
    std::size_t edges = source->edge_count;
    std::size_t faces = source->face_count;
    copy->points = copy_array(source->points, points, &ok);
    copy->point_marks = copy_array(source->point_marks, points, &ok);
    copy->edges = copy_array(source->edges, edges, &ok);
    copy->edge_marks = copy_array(source->edge_marks, edges, &ok);
    copy->faces = copy_array(source->faces, faces, &ok);
    copy->face_marks = copy_array(source->face_marks, faces, &ok);
    copy->face_colors = copy_array(source->face_colors, 3 * faces, &ok);
    copy->face_reflects = copy_array(source->face_reflects, 3 * faces, &ok);
    copy->face_filters = copy_array(source->face_filters, 3 * faces, &ok);
    copy->knots = copy_array(source->knots, source->knot_count, &ok);
    copy->frame_points = copy_array(source->frame_points, points, &ok);
    copy->frame_size_copy = copy_array(source->frame_size_copy, 1, &ok);
    copy->frame_copy = copy_array(source->frame_copy, 1, &ok);
    copy->blob = copy_array(source->blob, 1, &ok);
    if (!ok)
        return false;
    if (source->particle_file && !(copy->particle_file = str_dup(source->particle_file)))
        return false;
    if (source->forms && !(copy->forms = copy_forms_data(source->forms)))
        return false;
    if (!copy_records<State>(&copy->states, &source->states, copy_state) ||
        !copy_records<Subgroup>(&copy->subgroups, &source->subgroups, copy_whole_subgroup) ||
        !copy_records<KeyCell>(&copy->key_cells, &source->key_cells, copy_key_cell) ||
        !copy_map_list(&copy->maps, &source->maps))
        return false;
    for (Node* n = source->children.head; n->next; n = n->next) {
        Object* child = copy_tree(node_object(n));
        if (!child)
            return false;
        child->parent = copy;
        list_add_tail(&copy->children, &child->node);
    }
    return true;
}

// The record and everything it owns, with its subtree; the actor links are
// still the source's.
Object* copy_tree(const Object* object)
{
    auto* copy = static_cast<Object*>(mem_alloc(sizeof(Object), 0));
    if (!copy)
        return nullptr;
    std::memcpy(copy, object, sizeof(Object));
    disown(copy);
    copy->node = Node{nullptr, nullptr};
    copy->pick_node = Node{nullptr, nullptr};
    copy->parent = nullptr;
    copy->self = copy;
    if (!copy_owned(copy, object)) {
        // A copy has no shade data yet: no view has shown it.
        free_object(copy, nullptr);
        return nullptr;
    }
    return copy;
}

} // namespace

Object* copy_object(const Object* object)
{
    Object* copy = copy_tree(object);
    if (!copy)
        return nullptr;
    // While an actor list is copied with its copy links set, the copies of
    // the objects belong to the copies of the actors. Linked only now that the
    // whole copy exists, so a failed copy never leaves an actor pointing at it.
    const Object* s = object;
    for (Object* c = copy; c && s; c = next_in_subtree(c, copy), s = next_in_subtree(s, object)) {
        if (s->actor && s->actor->copy) {
            c->actor = s->actor->copy;
            c->actor->object = c;
        }
    }
    return copy;
}

int copy_object_list(Object* parent, List* target, const List* source,
                     const ObjectEditorHooks* hooks)
{
    free_object_list(target, hooks);
    for (Node* n = source->head; n->next; n = n->next) {
        Object* copy = copy_object(node_object(n));
        if (!copy) {
            free_object_list(target, nullptr);
            return 0;
        }
        copy->parent = parent;
        list_add_tail(target, &copy->node);
    }
    return 1;
}

void clear_pick_flags(List* list)
{
    for (Object* o = first_object(list); o; o = next_object(o, list)) {
        o->flags &= OBJ_UNPICK_MASK;
        o->flags |= OBJ_CACHE_STALE;
    }
}
