// Picking whole objects, clearing picks and highlights.
#include "core/kernel/messages.h"
#include "editors/common/pick_ops.h"
#include "editors/common/pick_walk.h"

bool in_picked_list(const CPickContext* ctx, const Object* object)
{
    for (Node* n = ctx->picked_objects.head; n->next; n = n->next)
        if (pick_node_object(n) == object)
            return true;
    return false;
}

// Used only after in_picked_list has found the object; the links are set to null after the unlink
// so they no longer point into the list, and the count drops by one.
void pick_list_remove(CPickContext* ctx, Object* object)
{
    list_remove(&object->pick_node);
    object->pick_node.next = object->pick_node.prev = nullptr;
    --ctx->picked_count;
}

void PickObject(CPickContext* ctx, Object* object, bool draw)
{
    // The flag check rejects a descendant picked with its group in pick mode Groups, which carries
    // OBJ_PICKED without being in the list; the list check rejects an object already listed.
    if (!object || (object->flags & OBJ_PICKED) || in_picked_list(ctx, object))
        return;
    list_add_tail(&ctx->picked_objects, &object->pick_node);
    ++ctx->picked_count;
    object->flags |= OBJ_PICKED;
    if (draw)
        ctx->DrawObject(object);
    // The top object stays in the list and its subtree is only flagged, so picked_count counts
    // groups, not their members.
    if (ctx->pick_mode == PICK_GROUPS)
        PickSubtree(ctx, &object->children, draw);
}

void PickSubtree(CPickContext* ctx, List* children, bool draw)
{
    for (Node* n = children->head; n->next; n = n->next) {
        Object* child = node_object(n);
        child->flags |= OBJ_PICKED;
        // A child picked on its own earlier leaves the list here, lowering picked_count, since its
        // group now stands for it.
        if (in_picked_list(ctx, child))
            pick_list_remove(ctx, child);
        if (draw)
            ctx->DrawObject(child);
        PickSubtree(ctx, &child->children, draw);
    }
}

void ClearPickFlags(List* list)
{
    for (Node* n = list->head; n->next; n = n->next) {
        Object* object = node_object(n);
        object->flags &= OBJ_UNPICK_MASK;
        ClearPickFlags(&object->children);
    }
}

void UnpickObject(CPickContext* ctx, Object* object)
{
    if (!object || !in_picked_list(ctx, object))
        return;
    object->flags &= OBJ_UNPICK_MASK;
    pick_list_remove(ctx, object);
    // In Groups mode the subtree only loses its flags; nothing else is removed from the list,
    // because PickSubtree left no descendant there.
    if (ctx->pick_mode == PICK_GROUPS)
        ClearPickFlags(&object->children);
}

namespace {

void clear_marks(uint8_t* marks, int count, uint8_t bits)
{
    // An object with no elements of a kind has a null array, which is skipped.
    if (!marks)
        return;
    for (int i = 0; i < count; ++i)
        marks[i] &= static_cast<uint8_t>(~bits);
}

void clear_element_marks(Object* object, uint8_t bits)
{
    if (!object)
        return;
    clear_marks(object->point_marks, object->point_count, bits);
    clear_marks(object->edge_marks, object->edge_count, bits);
    clear_marks(object->face_marks, object->face_count, bits);
}

void clear_knot_marks(PathEditArrays* path, uint8_t bits)
{
    clear_marks(path->knot_marks, path->knot_count, bits);
    // Segment marks are cleared over knot_count entries, one segment mark per knot.
    clear_marks(path->segment_marks, path->knot_count, bits);
}

void clear_object_highlights(List* list)
{
    for (Node* n = list->head; n->next; n = n->next) {
        Object* object = node_object(n);
        object->flags &= static_cast<uint16_t>(~OBJ_HIGHLIGHTED);
        clear_object_highlights(&object->children);
    }
}

} // namespace

void ClearAllPicks(CPickContext* ctx)
{
    ctx->FlushWireViews();
    switch (pick_mode_items(ctx->pick_mode)) {
    case ITEMS_OBJECTS:
        // list_rem_head drains the list until it yields null; each node's links are nulled as in
        // pick_list_remove, and the count is reset once after the loop instead of per node.
        while (Node* n = list_rem_head(&ctx->picked_objects)) {
            Object* object = pick_node_object(n);
            object->pick_node.next = object->pick_node.prev = nullptr;
            object->flags &= OBJ_UNPICK_MASK;
            if (ctx->pick_mode == PICK_GROUPS)
                ClearPickFlags(&object->children);
        }
        ctx->picked_count = 0;
        break;
    case ITEMS_FACES:
    case ITEMS_EDGES:
    case ITEMS_POINTS:
        clear_element_marks(ctx->current_object, ELEMENT_PICKED);
        // The counts are zeroed even when there is no current object, so the arrays read as empty
        // while their storage stays.
        ctx->picks.points.count = ctx->picks.edges.count = ctx->picks.faces.count = 0;
        break;
    case ITEMS_KNOTS:
        clear_knot_marks(&ctx->path, ELEMENT_PICKED);
        ctx->path.picked_knot_count = ctx->path.picked_segment_count = 0;
        break;
    default:
        break;
    }
}

void pick_clear_highlights(CPickContext* ctx)
{
    ctx->FlushWireViews();
    PickState* state = &ctx->picks;
    switch (pick_mode_items(ctx->pick_mode)) {
    case ITEMS_OBJECTS:
        // Highlights are cleared on every object of the tree, picked or not; with no object list
        // only the highlighted pointer is reset.
        if (List* objects = ctx->ObjectList())
            clear_object_highlights(objects);
        state->highlighted = nullptr;
        break;
    case ITEMS_FACES:
    case ITEMS_EDGES:
    case ITEMS_POINTS:
        // All three cursors are reset together, whichever element kind the mode shows.
        state->highlight_edge = state->highlight_face = state->highlight_point = NO_HIGHLIGHT;
        clear_element_marks(ctx->current_object, ELEMENT_HIGHLIGHTED);
        break;
    case ITEMS_KNOTS:
        state->highlight_knot = NO_HIGHLIGHT;
        clear_knot_marks(&ctx->path, ELEMENT_HIGHLIGHTED);
        break;
    default:
        break;
    }
}
