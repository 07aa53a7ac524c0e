// Pick/Sort: the picked items move to the front in pick order. For elements
// everything that refers to element numbers follows the new numbering: edges
// name points, faces name edges, knots name knots, subgroups list faces, and
// the states keep per-point, per-knot and per-face blocks.
#include "core/kernel/messages.h"
#include "core/model/actor.h"
#include "core/model/object_cache.h"
#include "core/model/state.h"
#include "editors/common/pick_ops.h"
#include "editors/common/pick_walk.h"
#include "geometry/path/knot.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// The new order: the picked indices in pick order, then the others in index
// order. old_of_new[n] is the old index of the element now at n.
struct Renumbering {
    // Once renumbering returns, old_of_new and new_of_old are inverse permutations of 0 to
    // count-1.
    std::vector<uint16_t> old_of_new;
    std::vector<uint16_t> new_of_old;
    // Room to reorder the largest records (knots), made before anything
    // changes so that a shortage of memory leaves the object as it was.
    mutable std::vector<uint8_t> scratch;
};

Renumbering renumbering(const uint16_t* picked, int picked_count, int count)
{
    Renumbering r;
    // NO_KNOT marks an old index not yet placed. The picked pass skips duplicates and indices at
    // or beyond count; the second pass places each index still unplaced. Example: count 5 and
    // picks {3, 1} give old_of_new {3, 1, 0, 2, 4} and new_of_old {2, 1, 3, 0, 4}.
    r.new_of_old.assign(count, NO_KNOT);
    r.old_of_new.reserve(count);
    // Allocated here, before any array is touched, so a std::bad_alloc reaches PickSort's catch
    // with the object unchanged.
    r.scratch.resize(static_cast<size_t>(count) * sizeof(Knot));
    for (int i = 0; i < picked_count; ++i) {
        const uint16_t old = picked[i];
        if (old < count && r.new_of_old[old] == NO_KNOT) {
            r.new_of_old[old] = static_cast<uint16_t>(r.old_of_new.size());
            r.old_of_new.push_back(old);
        }
    }
    for (int old = 0; old < count; ++old) {
        if (r.new_of_old[old] == NO_KNOT) {
            r.new_of_old[old] = static_cast<uint16_t>(r.old_of_new.size());
            r.old_of_new.push_back(static_cast<uint16_t>(old));
        }
    }
    return r;
}

// Reorders count records of stride bytes.
void permute(void* data, size_t stride, const Renumbering& r)
{
    if (!data)
        return;
    const size_t count = r.old_of_new.size();
    uint8_t* copy = r.scratch.data();
    // The whole array is copied first so that each record can still be read from its old place
    // after earlier slots are overwritten; new slot n takes old record old_of_new[n]. A null array
    // is skipped.
    std::memcpy(copy, data, count * stride);
    for (size_t n = 0; n < count; ++n)
        std::memcpy(static_cast<uint8_t*>(data) + n * stride, copy + r.old_of_new[n] * stride,
                    stride);
}

uint16_t renumber(uint16_t index, const Renumbering& r)
{
    // An index at or beyond the element count, which new_of_old does not cover, passes unchanged.
    return index < r.new_of_old.size() ? r.new_of_old[index] : index;
}

// The blocks of these kinds in every state of the object, when they hold
// exactly one record per element.
void permute_state_blocks(Object* object, const uint16_t* kinds, int kind_count, size_t stride,
                          const Renumbering& r, void (*fix)(uint8_t*, const Renumbering&) = nullptr)
{
    // Only blocks whose byte size is exactly one record per current element are reordered; blocks
    // of any other size are left as they are. fix then rewrites the reordered data, for knots
    // their links.
    const size_t expected = stride * r.old_of_new.size();
    for (Node* s = object->states.head; s->next; s = s->next) {
        State* state = reinterpret_cast<State*>(s);
        for (Node* b = state->blocks.head; b->next; b = b->next) {
            StateBlock* block = reinterpret_cast<StateBlock*>(b);
            bool match = false;
            for (int k = 0; k < kind_count; ++k)
                match = match || state_block_kind(block) == kinds[k];
            if (!match || state_block_size_of(block) != expected)
                continue;
            uint8_t* data = state_block_data(block);
            permute(data, stride, r);
            if (fix)
                fix(data, r);
        }
    }
}

void renumber_knot_links(Knot* knots, size_t count, const Renumbering& r)
{
    for (size_t i = 0; i < count; ++i) {
        // prev and next hold knot indices, so each link is mapped to its knot's new number; a link
        // at or beyond the count stays as it was.
        knots[i].prev = renumber(knots[i].prev, r);
        knots[i].next = renumber(knots[i].next, r);
    }
}

void fix_knot_block(uint8_t* data, const Renumbering& r)
{
    // Knots inside a state block are stored unaligned; copy each out.
    for (size_t i = 0; i < r.old_of_new.size(); ++i) {
        Knot k;
        std::memcpy(&k, data + i * sizeof(Knot), sizeof(Knot));
        renumber_knot_links(&k, 1, r);
        std::memcpy(data + i * sizeof(Knot), &k, sizeof(Knot));
    }
}

void set_identity(uint16_t* items, int count)
{
    // After the reorder the picked elements occupy 0 to count-1 in pick order, so the pick array
    // becomes 0, 1, 2 and so on.
    for (int i = 0; i < count; ++i)
        items[i] = static_cast<uint16_t>(i);
}

void renumber_cursor(uint16_t* cursor, const Renumbering& r)
{
    // A cursor with no highlight, or out of range, stays as it is.
    if (*cursor < r.new_of_old.size())
        *cursor = r.new_of_old[*cursor];
}

void sort_points(CPickContext* ctx, Object* o)
{
    const Renumbering r =
        renumbering(ctx->picks.points.items, ctx->picks.points.count, o->point_count);
    permute(o->points, sizeof(Vector), r);
    permute(o->point_marks, 1, r);
    permute(o->frame_points, sizeof(Vector), r);
    // Edges name points by index, so each end point follows its point to its new number.
    for (int e = 0; o->edges && e < o->edge_count; ++e)
        for (uint16_t& p : o->edges[e].p)
            p = renumber(p, r);
    const uint16_t kinds[] = {KIND_POINTS};
    permute_state_blocks(o, kinds, 1, sizeof(Vector), r);
    set_identity(ctx->picks.points.items, ctx->picks.points.count);
    renumber_cursor(&ctx->picks.highlight_point, r);
}

void sort_edges(CPickContext* ctx, Object* o)
{
    const Renumbering r =
        renumbering(ctx->picks.edges.items, ctx->picks.edges.count, o->edge_count);
    permute(o->edges, sizeof(Edge), r);
    permute(o->edge_marks, 1, r);
    // Faces name edges by index; each is mapped to the edge's new number.
    for (int f = 0; o->faces && f < o->face_count; ++f)
        for (uint16_t& e : o->faces[f].e)
            e = renumber(e, r);
    set_identity(ctx->picks.edges.items, ctx->picks.edges.count);
    renumber_cursor(&ctx->picks.highlight_edge, r);
}

void sort_faces(CPickContext* ctx, Object* o)
{
    const Renumbering r =
        renumbering(ctx->picks.faces.items, ctx->picks.faces.count, o->face_count);
    permute(o->faces, sizeof(Face), r);
    permute(o->face_marks, 1, r);
    // The per-face colour, reflect and filter arrays hold 3 bytes per face and move with the
    // faces.
    permute(o->face_colors, 3, r);
    permute(o->face_reflects, 3, r);
    permute(o->face_filters, 3, r);
    // Subgroups list faces by index and follow them; the order within each subgroup is kept.
    for (Node* n = o->subgroups.head; n->next; n = n->next) {
        Subgroup* sg = reinterpret_cast<Subgroup*>(n);
        for (int i = 0; sg->faces && i < sg->face_count; ++i)
            sg->faces[i] = renumber(sg->faces[i], r);
    }
    const uint16_t kinds[] = {KIND_FACE_COLORS, KIND_FACE_FILTERS, KIND_FACE_REFLECTS};
    permute_state_blocks(o, kinds, 3, 3, r);
    set_identity(ctx->picks.faces.items, ctx->picks.faces.count);
    renumber_cursor(&ctx->picks.highlight_face, r);
}

void sort_knots(CPickContext* ctx, Object* o)
{
    PathEditArrays& path = ctx->path;
    const Renumbering r = renumbering(path.picked_knots, path.picked_knot_count, o->knot_count);
    permute(o->knots, sizeof(Knot), r);
    // Links are renumbered after the permute, when every record already sits at its new place.
    renumber_knot_links(o->knots, o->knot_count, r);
    const uint16_t kinds[] = {KIND_KNOTS};
    permute_state_blocks(o, kinds, 1, sizeof(Knot), r, fix_knot_block);
    // The edit arrays are reordered only when they exist and match the object's knot count.
    // Segment marks follow their knots; picked segments, named by knot, are renumbered in their
    // existing order rather than reset.
    if (path.knot_marks && path.knot_count == o->knot_count) {
        permute(path.knot_marks, 1, r);
        permute(path.segment_marks, 1, r);
        set_identity(path.picked_knots, path.picked_knot_count);
        for (int i = 0; i < path.picked_segment_count; ++i)
            path.picked_segments[i] = renumber(path.picked_segments[i], r);
    }
    renumber_cursor(&ctx->picks.highlight_knot, r);
    path_edit_refresh(ctx, 1);
}

void move_to_head(Node* node, List* list)
{
    list_remove(node);
    list_add_head(list, node);
}

void move_actor_named(List* actors, const char* name)
{
    if (Actor* actor = find_actor(name, actors))
        move_to_head(&actor->node, actors);
}

int sort_objects(CPickContext* ctx)
{
    List* objects = ctx->ObjectList();
    if (!objects || list_is_empty(&ctx->picked_objects))
        return 0;
    // Every picked object must share the first one's parent, a null top-level parent included;
    // otherwise the error is shown and nothing moves.
    Object* parent = pick_node_object(ctx->picked_objects.head)->parent;
    for (Node* n = ctx->picked_objects.head; n->next; n = n->next) {
        if (pick_node_object(n)->parent != parent) {
            error_message("All objects must have the same parent");
            return 0;
        }
    }
    List* siblings = parent ? &parent->children : objects;
    List* actors = ctx->EditorKind() == EDITOR_STAGE ? ctx->ActorList() : nullptr;
    // Walking the picked list from its last node and moving each to the head leaves them at the
    // front in pick order: picks A, B, C move C, then B, then A, giving A, B, C before the rest.
    for (Node* n = ctx->picked_objects.tailpred; n->prev; n = n->prev) {
        Object* object = pick_node_object(n);
        move_to_head(&object->node, siblings);
        // In the stage editor each picked object's actor moves the same way in the actor list.
        if (actors && object->actor)
            move_to_head(&object->actor->node, actors);
    }
    if (actors) {
        // GLOBALS and then CAMERA go to the head afterwards, so the actor list starts CAMERA,
        // GLOBALS whatever was picked; a top-level camera object likewise returns to the head of
        // the object list.
        move_actor_named(actors, "GLOBALS");
        move_actor_named(actors, "CAMERA");
        Actor* camera = find_actor("CAMERA", actors);
        if (camera && camera->object && !camera->object->parent)
            move_to_head(&camera->object->node, objects);
    }
    return 1;
}

} // namespace

int PickSort(CPickContext* ctx)
{
    const int items = pick_mode_items(ctx->pick_mode);
    // Object sorting returns here with its own result; the element sorts below need a current
    // object and at least one pick.
    if (items == ITEMS_OBJECTS)
        return sort_objects(ctx);
    Object* object = ctx->current_object;
    if (!object || !picked_item_count(ctx))
        return 0;
    try {
        switch (items) {
        case ITEMS_POINTS:
            sort_points(ctx, object);
            break;
        case ITEMS_EDGES:
            sort_edges(ctx, object);
            break;
        case ITEMS_FACES:
            sort_faces(ctx, object);
            break;
        case ITEMS_KNOTS:
            sort_knots(ctx, object);
            break;
        default:
            return 0;
        }
    } catch (const std::bad_alloc&) {
        error_no_memory();
        return 0;
    }
    // Reached only after a sort has finished without error.
    update_object_cache(object, ctx->Hooks());
    return 1;
}
