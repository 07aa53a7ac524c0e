/*
 * Saves and restores one undo level by copying the editor's live objects, actors, pick list,
 * path-editing arrays and element picks into an UndoSnapshot, then exchanging that copy with the
 * live state on restore. Pointers into the object tree (the current, highlighted and picked
 * objects) are carried across by pre-order position, because the copies are different objects from
 * the ones they mirror. undo_save frees the snapshot before it starts and again after any failed
 * step, so a snapshot is either whole or empty. undo_restore builds display caches for the
 * incoming objects before it swaps anything, and drops the caches of the objects that leave.
 */
#include "editors/common/undo_snapshot.h"

#include "core/kernel/memory.h"
#include "core/model/actor.h"
#include "core/model/object_cache.h"
#include "core/model/object_copy.h"

#include <utility>

// Starts all three lists empty, which undo_free's walks and undo_save's appends expect even on a
// snapshot that was never saved.
UndoSnapshot::UndoSnapshot()
{
    list_new(&objects);
    list_new(&picked);
    list_new(&actors);
}

namespace {

// Position of the object in the pre-order walk of the list, or -1.
int preorder_index(const Object* object, const List* list)
{
    int i = 0;
    // The index counts every object the walk visits, children included, so a root with two
    // children puts its second child at index 2.
    for (Object* o = first_object(list); o; o = next_object(o, list), ++i)
        if (o == object)
            return i;
    return -1;
}

// Walks index steps from the first object; a negative index (an object that was not found) and an
// index past the end both give nullptr.
Object* preorder_at(int index, const List* list)
{
    if (index < 0)
        return nullptr;
    Object* o = first_object(list);
    for (int i = 0; o && i < index; ++i)
        o = next_object(o, list);
    return o;
}

// The object at the same pre-order position in the copy as object in source.
Object* copy_of(const Object* object, const List* source, const List* copy)
{
    // Depends on the copy having the same shape as the source, so the nth object of one walk
    // matches the nth of the other; a null object gives null.
    return object ? preorder_at(preorder_index(object, source), copy) : nullptr;
}

// An empty or unallocated source copies nothing and still succeeds, leaving to as undo_free left
// it; 0 comes only from a failed allocation, and all five arrays are sized by knot_count.
int copy_path_arrays(PathEditArrays* to, const PathEditArrays& from)
{
    if (from.knot_count == 0 || !from.records)
        return 1;
    if (!path_edit_arrays_alloc(to, from.knot_count))
        return 0;
    const int n = from.knot_count;
    mem_copy(from.records, to->records, sizeof(KnotWorkRecord) * n);
    mem_copy(from.knot_marks, to->knot_marks, n);
    mem_copy(from.segment_marks, to->segment_marks, n);
    mem_copy(from.picked_knots, to->picked_knots, sizeof(uint16_t) * n);
    mem_copy(from.picked_segments, to->picked_segments, sizeof(uint16_t) * n);
    to->picked_knot_count = from.picked_knot_count;
    to->picked_segment_count = from.picked_segment_count;
    to->current_knot = from.current_knot;
    return 1;
}

int copy_element_picks(ElementPicks* to, const ElementPicks& from)
{
    if (!from.items || from.size == 0)
        return 1;
    // Allocates size entries rather than count, so the copy keeps the source's capacity as well as
    // its picks.
    to->items = static_cast<uint16_t*>(mem_alloc(sizeof(uint16_t) * from.size, 0));
    if (!to->items)
        return 0;
    mem_copy(from.items, to->items, sizeof(uint16_t) * from.size);
    to->size = from.size;
    to->count = from.count;
    return 1;
}

void free_element_picks(ElementPicks* picks)
{
    // Frees items with the same byte size it was allocated with, then resets the struct so a
    // second free does nothing.
    if (picks->items)
        mem_free(picks->items, sizeof(uint16_t) * picks->size);
    *picks = ElementPicks{};
}

// Moves all nodes of a to b and of b to a, keeping their order.
void swap_lists(List* a, List* b)
{
    // The empty temporary holds a's nodes while b's nodes move into a, because the nodes are moved
    // rather than copied.
    List t;
    list_new(&t);
    list_append_all(&t, a);
    list_append_all(a, b);
    list_append_all(b, &t);
}

} // namespace

void undo_free(UndoSnapshot* snap, const ObjectEditorHooks* hooks)
{
    // Only unlinks the pick nodes, since they belong to the copied objects that free_object_list
    // releases next.
    while (list_rem_head(&snap->picked)) {
    }
    free_object_list(&snap->objects, hooks);
    free_actor_list(&snap->actors);
    path_edit_arrays_free(&snap->path);
    free_element_picks(&snap->points);
    free_element_picks(&snap->edges);
    free_element_picks(&snap->faces);
    // Clears the counts, the highlights and the pointers to copies so nothing is left pointing
    // into the freed objects.
    snap->picked_count = 0;
    snap->highlight_point = snap->highlight_edge = NO_HIGHLIGHT;
    snap->highlight_face = snap->highlight_knot = NO_HIGHLIGHT;
    snap->current = nullptr;
    snap->highlighted = nullptr;
    snap->pick_mode = 0;
    snap->modified = 0;
}

int undo_save(UndoSnapshot* snap, const UndoLive& live, const ObjectEditorHooks* hooks)
{
    undo_free(snap, hooks);
    CPathEditContext* c = live.context;
    // Actors first, remembering their copies, so that each object copy is
    // linked to the copy of its actor.
    if (live.actors && !copy_actor_list(&snap->actors, live.actors, true)) {
        undo_free(snap, hooks);
        return 0;
    }
    const int copied = copy_object_list(nullptr, &snap->objects, live.objects, hooks);
    // Clears each live actor's link to its copy once the objects are linked, so no live actor
    // keeps pointing at a snapshot actor; this runs before the check below, so a failed object
    // copy still clears them.
    if (live.actors)
        for (Node* n = live.actors->head; n && n->next; n = n->next)
            reinterpret_cast<Actor*>(n)->copy = nullptr;
    if (!copied) {
        undo_free(snap, hooks);
        return 0;
    }
    // The copies of the picked objects, found by pre-order position so that
    // picked children are found too.
    for (Node* n = c->picked_objects.head; n && n->next; n = n->next) {
        Object* copy = copy_of(pick_node_object(n), live.objects, &snap->objects);
        if (!copy)
            continue;
        list_add_tail(&snap->picked, &copy->pick_node);
        ++snap->picked_count;
    }
    // Becomes null when the live current object is null or cannot be found in the list.
    snap->current = copy_of(c->current_object, live.objects, &snap->objects);
    snap->pick_mode = c->pick_mode;
    const PickState* p = live.picks;
    // Element picks are copied only when the editor keeps a PickState; any failed allocation frees
    // the whole snapshot, so no partial copy remains.
    if (!copy_path_arrays(&snap->path, c->path) ||
        (p && (!copy_element_picks(&snap->points, p->points) ||
               !copy_element_picks(&snap->edges, p->edges) ||
               !copy_element_picks(&snap->faces, p->faces)))) {
        undo_free(snap, hooks);
        return 0;
    }
    if (p) {
        snap->highlighted = copy_of(p->highlighted, live.objects, &snap->objects);
        snap->highlight_point = p->highlight_point;
        snap->highlight_edge = p->highlight_edge;
        snap->highlight_face = p->highlight_face;
        snap->highlight_knot = p->highlight_knot;
    }
    return 1;
}

int undo_restore(UndoSnapshot* snap, const UndoLive& live, const ObjectEditorHooks* hooks)
{
    CPathEditContext* c = live.context;
    // Display data for the incoming objects first, so a failure changes nothing.
    for (Object* o = first_object(&snap->objects); o; o = next_object(o, &snap->objects)) {
        // On failure, the caches already built are dropped and nothing live has been touched yet.
        if (!ensure_object_cache(o, hooks)) {
            free_list_caches(&snap->objects, hooks);
            return 0;
        }
    }
    // Nothing can fail from here on, and each part is exchanged rather than copied, so the
    // snapshot now holds the state that was live and a second restore swaps it back.
    swap_lists(live.objects, &snap->objects);
    if (live.actors)
        swap_lists(live.actors, &snap->actors);
    // The picked list moves with the objects whose pick nodes it holds.
    swap_lists(&c->picked_objects, &snap->picked);
    std::swap(c->picked_count, snap->picked_count);
    std::swap(c->current_object, snap->current);
    std::swap(c->pick_mode, snap->pick_mode);
    std::swap(*live.modified, snap->modified);
    // The arrays are swapped whole, so their buffers change owner without being copied.
    std::swap(c->path, snap->path);
    if (live.picks) {
        std::swap(live.picks->points, snap->points);
        std::swap(live.picks->edges, snap->edges);
        std::swap(live.picks->faces, snap->faces);
        std::swap(live.picks->highlight_point, snap->highlight_point);
        std::swap(live.picks->highlight_edge, snap->highlight_edge);
        std::swap(live.picks->highlight_face, snap->highlight_face);
        std::swap(live.picks->highlight_knot, snap->highlight_knot);
        std::swap(live.picks->highlighted, snap->highlighted);
    }
    // The objects now held by the snapshot are no longer shown, so their display caches are
    // released.
    free_list_caches(&snap->objects, hooks);
    return 1;
}
