// Joining the picked objects into one.
#include "geometry/mesh/join.h"

#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/object_cache.h"
#include "core/model/object_geometry.h"
#include "core/model/object_names.h"
#include "geometry/mesh/mesh_arrays.h"
#include "geometry/mesh/unify.h"
#include "geometry/path/path_edit.h"

#include <cstring>

namespace {

// The picked objects in pick order, in one block.
struct PickedObjects {
    // Holds count + 1 slots, one more than the picked objects, and is released by the destructor
    // whether or not the join goes ahead.
    Object** items = nullptr;
    int count = 0;

    // Walks the pick list twice: once to count, then to fill the block in the same order. The walk
    // stops at the node whose next is null, so that node is never counted. On a failed allocation
    // count is already set but items stays null.
    bool collect(CPathEditContext* editor)
    {
        for (Node* n = editor->picked_objects.head; n->next; n = n->next)
            count++;
        items = static_cast<Object**>(mem_alloc(sizeof(Object*) * std::size_t(count + 1), 0));
        if (!items)
            return false;
        int i = 0;
        for (Node* n = editor->picked_objects.head; n->next; n = n->next)
            items[i++] = pick_node_object(n);
        return true;
    }
    ~PickedObjects() { mem_free(items, 0); }
};

// Climbs the parent chain to the top. An object inside another picked object is reached through
// that object, so it cannot serve as the place for the new object.
bool has_picked_ancestor(const Object* object)
{
    for (const Object* p = object->parent; p; p = p->parent) {
        if (p->flags & OBJ_PICKED)
            return true;
    }
    return false;
}

// Subgroups of every picked object, with their faces renumbered; the picked
// bit of the new object's face marks tells faces already taken.
bool join_subgroups(Object* joined, const PickedObjects& picked, const UnifyTables& t)
{
    // One byte per face of the new object plus one. It is zeroed, lives only for this call, and is
    // shared by every subgroup of every source.
    uint8_t* seen =
        static_cast<uint8_t*>(mem_alloc(std::size_t(joined->face_count) + 1, MEMF_CLEAR));
    if (!seen)
        return false;
    bool ok = true;
    int face_offset = 0;
    // Faces of later objects follow those of earlier ones in pick order. With sources of 10 and 6
    // faces, the second one's faces start at offset 10.
    for (int o = 0; o < picked.count && ok; o++) {
        const Object* source = picked.items[o];
        for (Node* n = source->subgroups.head; n->next && ok; n = n->next) {
            const Subgroup* sg = reinterpret_cast<const Subgroup*>(n);
            // The first call, with no output array, only gives the count used to size the copy.
            // The second call writes the renumbered faces into it.
            const int count =
                unify_subgroup_faces(sg, face_offset, source->face_count, t, seen, nullptr);
            Subgroup* copy = copy_subgroup(nullptr, count, sg);
            ok = copy != nullptr;
            if (!ok)
                break;
            unify_subgroup_faces(sg, face_offset, source->face_count, t, seen, copy->faces);
            make_unique_subgroup_name(copy, joined);
            list_add_tail(&joined->subgroups, &copy->node);
        }
        face_offset += source->face_count;
    }
    mem_free(seen, 0);
    return ok;
}

// Knots are laid out in pick order, and links within an object are shifted by the number of knots
// before it. With a first object of 5 knots, a second object's flagged prev of 3 becomes 8.
void join_knots(Object* joined, const PickedObjects& picked)
{
    int k = 0;
    for (int o = 0; o < picked.count; o++) {
        const Object* source = picked.items[o];
        const int offset = k;
        for (int i = 0; i < source->knot_count && source->knots; i++) {
            Knot knot = source->knots[i];
            if (knot.flags & 0x02)
                knot.prev = uint16_t(knot.prev + offset);
            if (knot.flags & 0x04)
                knot.next = uint16_t(knot.next + offset);
            joined->knots[k++] = knot;
        }
    }
}

// The placement, name, surface and maps of the first picked object.
void take_first_object_fields(Object* joined, Object* first, int knots)
{
    joined->type = first->type;
    if (knots)
        joined->type |= TYPE_PATH;
    joined->lamp = first->lamp;
    joined->frame = first->frame;
    joined->size = first->size;
    std::memcpy(joined->properties, first->properties, sizeof joined->properties);
    std::memcpy(joined->name, first->name, NAME_SIZE);
    // Only the OBJ_KEPT_FLAGS bits come from the first object; the new object's other flag bits
    // stay as they were.
    joined->flags = uint16_t((joined->flags & ~OBJ_KEPT_FLAGS) | (first->flags & OBJ_KEPT_FLAGS));
    list_append_all(&joined->maps, &first->maps);
    std::memcpy(joined->color, first->color, 4);
    std::memcpy(joined->reflect, first->reflect, 4);
    std::memcpy(joined->filter, first->filter, 4);
    std::memcpy(joined->specular, first->specular, 4);
    joined->intensity = first->intensity;
    joined->self = joined;
}

void set_parent_origin_entry(Object* child, const Object* parent)
{
    // Copies the parent's origin entry into the child's parent-origin slot. Nothing happens unless
    // both objects have a cache.
    if (child->cache && parent->cache)
        child->cache->entries[CACHE_PARENT_ORIGIN] = parent->cache->entries[CACHE_ORIGIN];
}

const char* too_many_message(int kind)
{
    // Indexed by the same kinds as sums in join_objects (1 points, 2 edges, 3 faces, 4 knots);
    // slot 0 is never shown by the callers.
    static const char* const messages[] = {"", "Too many points", "Too many edges",
                                           "Too many faces", "Too many knots"};
    return messages[kind];
}

} // namespace

int join_objects(CPathEditContext* editor, List* top, int merge, const ObjectEditorHooks* hooks)
{
    if (list_is_empty(&editor->picked_objects))
        return 0;
    PickedObjects picked;
    if (!picked.collect(editor)) {
        error_no_memory();
        return 0;
    }
    // With merge a single picked object goes on, so its own duplicate points can be folded.
    if (!merge && picked.count < 2)
        return 0;

    long sums[5] = {};
    for (int o = 0; o < picked.count; o++) {
        sums[1] += picked.items[o]->point_count;
        sums[2] += picked.items[o]->edge_count;
        sums[3] += picked.items[o]->face_count;
        sums[4] += picked.items[o]->knot_count;
    }
    // Merging checks only the knots: they are never folded, so their sum is
    // what the new object would hold.
    if (!merge && !element_counts_fit(sums[1], sums[2], sums[3]))
        return 0;
    // This check applies in both modes, because knots are never folded by the unify step.
    if (sums[4] > MAX_ELEMENTS) {
        error_message(too_many_message(4));
        return 0;
    }

    UnifyTables t;
    // The tables give the element counts after any folding, and these size the new object.
    if (!unify_number_objects(picked.items, picked.count, merge != 0, &t)) {
        error_no_memory();
        return 0;
    }
    if (t.overflow != UNIFY_FITS) {
        unify_free_tables(&t);
        error_message(too_many_message(t.overflow));
        return 0;
    }
    // Declining the undo question ends the command; the user has been asked
    // already and needs no further message.
    if (!editor->AskUndoMemory()) {
        unify_free_tables(&t);
        return 0;
    }

    const int knots = int(sums[4]);
    // Every refusal above happens before anything is made, so the picked objects stay untouched.
    Object* joined = new_object_geometry(t.points_n, t.edges_n, t.faces_n);
    bool ok = joined != nullptr;
    if (ok && knots) {
        joined->knots =
            static_cast<Knot*>(mem_alloc(sizeof(Knot) * std::size_t(knots), MEMF_CLEAR));
        ok = joined->knots != nullptr;
        if (ok)
            joined->knot_count = uint16_t(knots);
    }
    ok = ok && join_subgroups(joined, picked, t);
    // joined is freed here before it is linked anywhere, so the scene is unchanged.
    if (!ok) {
        unify_free_tables(&t);
        free_object(joined, nullptr);
        error_no_memory();
        return 0;
    }

    // From here on nothing can fail.
    editor->ClearHighlights();
    if (knots)
        join_knots(joined, picked);
    // target points straight at the new object's arrays, so the copy writes the unified geometry
    // into it in place.
    MeshArrays target;
    target.points = joined->points;
    target.point_marks = joined->point_marks;
    target.edges = joined->edges;
    target.edge_marks = joined->edge_marks;
    target.faces = joined->faces;
    target.face_marks = joined->face_marks;
    target.colors[0] = joined->face_colors;
    target.colors[1] = joined->face_reflects;
    target.colors[2] = joined->face_filters;
    unify_copy_geometry(picked.items, picked.count, t, target);
    unify_free_tables(&t);
    take_first_object_fields(joined, picked.items[0], knots);
    update_object_cache(joined, hooks);
    editor->EraseDirtyRects();

    // The new object goes where the first picked object without a picked
    // ancestor was.
    Object* anchor = picked.items[picked.count - 1];
    for (int o = 0; o < picked.count; o++) {
        if (!has_picked_ancestor(picked.items[o])) {
            anchor = picked.items[o];
            break;
        }
    }
    joined->parent = anchor->parent;
    // The new object is linked while the anchor is still in its list, since the anchor is the
    // insert position.
    list_insert(anchor->parent ? &anchor->parent->children : top, &joined->node, &anchor->node);
    if (joined->parent)
        set_parent_origin_entry(joined, joined->parent);

    List removed;
    list_new(&removed);
    // Every picked object is unlinked first, including any that are children of other picked
    // objects. Because of that, the child loop below moves only children that were not picked.
    for (int o = 0; o < picked.count; o++) {
        Object* object = picked.items[o];
        list_remove(&object->pick_node);
        list_remove(&object->node);
        object->flags &= ~OBJ_PICKED;
        object->parent = nullptr;
        editor->picked_count--;
        list_add_tail(&removed, &object->node);
        if (editor->current_object == object)
            editor->current_object = nullptr;
    }
    for (int o = 0; o < picked.count; o++) {
        Object* object = picked.items[o];
        // Children keep their order and are appended after any the new object already has. Their
        // parent-origin cache entry is refreshed for the new parent.
        while (Node* n = list_rem_head(&object->children)) {
            Object* child = node_object(n);
            child->parent = joined;
            list_add_tail(&joined->children, n);
            set_parent_origin_entry(child, joined);
        }
    }
    // The removed objects' child lists are empty by now, so only the picked objects themselves are
    // freed.
    free_object_list(&removed, hooks);

    // The new object becomes the editor's only pick.
    list_add_head(&editor->picked_objects, &joined->pick_node);
    joined->flags |= OBJ_PICKED;
    editor->picked_count = 1;
    return 1;
}
