/*
 * Builds path objects. create_path_object makes a fresh path of two knots, and make_path_from_axes
 * turns picked plain axis objects into the knots of one path. make_path_from_axes checks every
 * pick, allocates the knot array and asks for undo memory before anything changes, then frees all
 * objects but the first. Both link neighbouring knots with link_knots and update the object's
 * display cache last.
 */
#include "geometry/path/path_objects.h"

#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/object_cache.h"
#include "geometry/path/knot.h"
#include "geometry/path/segment.h"

namespace {

// Links knot a to knot b as its next knot and solves the segment between.
void link_knots(Knot* knots, int a, int b)
{
    // Both sides of the link are set, so the next and previous indices stay consistent before the
    // segment is solved.
    knots[a].flags |= KNOT_HAS_NEXT;
    knots[a].next = static_cast<uint16_t>(b);
    knots[b].flags |= KNOT_HAS_PREV;
    knots[b].prev = static_cast<uint16_t>(a);
    solve_knot_segment(&knots[a], &knots[b]);
}

// A plain axis: an ordinary object (no light, camera or other shape) with
// no geometry and no children.
bool is_plain_axis(const Object* object)
{
    return (object->type & TYPE_SHAPE_MASK) == SHAPE_PLAIN && object->knot_count == 0 &&
           object->point_count == 0 && list_is_empty(&object->children);
}

} // namespace

Object* create_path_object(int closed)
{
    constexpr float kStartLength = 32.0f;
    Object* object = new_object();
    Knot* knots = nullptr;
    // The knots are allocated only once the object and its cache exist, so one failure path covers
    // all three.
    if (object && ensure_object_cache(object, nullptr))
        knots = static_cast<Knot*>(mem_alloc(2 * sizeof(Knot), MEMF_CLEAR));
    if (!knots) {
        free_object(object, nullptr);
        error_no_memory();
        return nullptr;
    }
    object->type |= TYPE_PATH | (closed ? TYPE_CLOSED_PATH : 0);
    set_name_field(object->name, "PATH");
    object->knots = knots;
    object->knot_count = 2;
    for (int i = 0; i < 2; i++) {
        Knot& knot = knots[i];
        vset(&knot.frame.origin, 0.0, i == 0 ? -50.0 : 50.0, 0.0);
        vset(&knot.frame.axes.Z, 0.0, 0.0, 1.0);
        // All three lengths start at 32; link_knots then solves the segment lengths from the
        // frames.
        knot.lengths[KNOT_SIDE_X] = knot.lengths[KNOT_SEGMENT] = knot.lengths[KNOT_SIDE_Z] =
            kStartLength;
    }
    if (closed) {
        // With Y as the path tangent, segment 0→1 leaves along -X and arrives along +X and 1→0
        // does the reverse, so the two segments bow to opposite sides and close a loop.
        vset(&knots[0].frame.axes.X, 0.0, 1.0, 0.0);
        vset(&knots[0].frame.axes.Y, -1.0, 0.0, 0.0);
        vset(&knots[1].frame.axes.X, 0.0, -1.0, 0.0);
        vset(&knots[1].frame.axes.Y, 1.0, 0.0, 0.0);
        link_knots(knots, 0, 1);
        link_knots(knots, 1, 0);
    } else {
        for (int i = 0; i < 2; i++) {
            vset(&knots[i].frame.axes.X, 1.0, 0.0, 0.0);
            vset(&knots[i].frame.axes.Y, 0.0, 1.0, 0.0);
        }
        link_knots(knots, 0, 1);
        // The last knot of an open path has no next link, so its segment length is 0 and adds
        // nothing to the path's total length.
        knots[1].lengths[KNOT_SEGMENT] = 0.0f;
    }
    update_object_cache(object, nullptr);
    return object;
}

void make_path_from_axes(CPathEditContext* editor, int closed)
{
    List* picked = &editor->picked_objects;
    int count = 0;
    for (Node* n = picked->head; n->next; n = n->next) {
        if (!is_plain_axis(pick_node_object(n))) {
            error_message("objects must be axes only");
            return;
        }
        count++;
    }
    // Fewer than two picked objects leave everything unchanged and give no message.
    if (count < 2)
        return;
    if (count > MAX_ELEMENTS) {
        error_message("Too many points");
        return;
    }
    // The knot array is allocated before the undo question, so a memory failure changes nothing; a
    // refusal frees it again.
    auto* knots = static_cast<Knot*>(mem_alloc(sizeof(Knot) * count, MEMF_CLEAR));
    if (!knots) {
        error_no_memory();
        return;
    }
    if (!editor->AskUndoMemory()) {
        mem_free(knots, sizeof(Knot) * count);
        return;
    }
    editor->ClearHighlights();
    editor->EraseDirtyRects();

    // Knot i takes picked object i's frame and size; all but the first
    // object go, the first becomes the path.
    Object* path = pick_node_object(picked->head);
    int i = 0;
    for (Node* n = picked->head; n->next;) {
        // The next pick node is taken first because the current one is unlinked and its object
        // freed below.
        Node* following = n->next;
        Object* object = pick_node_object(n);
        knots[i].frame = object->frame;
        knots[i].lengths[KNOT_SIDE_X] = object->size.x;
        knots[i].lengths[KNOT_SEGMENT] = object->size.y;
        knots[i].lengths[KNOT_SIDE_Z] = object->size.z;
        if (i > 0) {
            object->flags &= ~OBJ_PICKED;
            list_remove(&object->pick_node);
            editor->picked_count--;
            list_remove(&object->node);
            // The editor must not keep a pointer to the freed object.
            if (editor->current_object == object)
                editor->current_object = nullptr;
            free_object(object, nullptr);
        }
        i++;
        n = following;
    }
    for (i = 1; i < count; i++)
        link_knots(knots, i - 1, i);
    if (closed)
        link_knots(knots, count - 1, 0);
    else
        knots[count - 1].lengths[KNOT_SEGMENT] = 0.0f;

    path->knots = knots;
    path->knot_count = static_cast<uint16_t>(count);
    path->type |= TYPE_PATH | (closed ? TYPE_CLOSED_PATH : 0);
    update_object_cache(path, nullptr);
    editor->RedrawAllObjects();
}
