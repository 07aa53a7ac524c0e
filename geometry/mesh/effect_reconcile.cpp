/*
 * Walks a rebuilt object and every object below it, gathering three flags before anything is
 * removed: whether any subgroup names a face number at or past the face count (or has faces but no
 * face array), whether any points or knots state block is sized for another count, and whether any
 * face colour, filter or reflect block is. Subgroups are then freed across the subtree and shape
 * or colour state data dropped, each followed by its message.
 */
#include "geometry/mesh/effect_reconcile.h"

#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/state.h"

namespace {

bool has_invalid_subgroup(const Object* o)
{
    // Lists end at a node whose next is null; that node is not read as a subgroup.
    for (Node* n = o->subgroups.head; n->next; n = n->next) {
        const auto* s = reinterpret_cast<const Subgroup*>(n);
        for (int i = 0; i < s->face_count; ++i)
            if (!s->faces || s->faces[i] >= o->face_count)
                return true;
    }
    return false;
}

// What the object's state blocks say about its geometry: a points or knots
// block of another count is a shape change, a face colour block of another
// count a colour change.
void check_states(const Object* o, bool* shape, bool* colors)
{
    for (Node* sn = o->states.head; sn->next; sn = sn->next) {
        const auto* state = reinterpret_cast<const State*>(sn);
        for (Node* bn = state->blocks.head; bn->next; bn = bn->next) {
            const auto* b = reinterpret_cast<const StateBlock*>(bn);
            switch (b->kind) {
            // Each expected size is a fixed number of bytes per point, knot or face; any other
            // size sets the flag.
            case KIND_POINTS:
                *shape |= b->size != 12u * o->point_count;
                break;
            case KIND_KNOTS:
                *shape |= b->size != 68u * o->knot_count;
                break;
            case KIND_FACE_COLORS:
            case KIND_FACE_FILTERS:
            case KIND_FACE_REFLECTS:
                *colors |= b->size != 3u * o->face_count;
                break;
            default:
                break;
            }
        }
    }
}

} // namespace

void reconcile_rebuilt_object(Object* result)
{
    if (!result)
        return;
    bool subgroups = false, shape = false, colors = false;
    // Flags are gathered over the whole subtree first, so each deletion and its message happen at
    // most once.
    for (Object* o = result; o; o = next_in_subtree(o, result)) {
        subgroups |= has_invalid_subgroup(o);
        check_states(o, &shape, &colors);
    }
    if (subgroups) {
        for (Object* o = result; o; o = next_in_subtree(o, result))
            free_subgroups(o);
        error_message("The F/X left/produced invalid subgroups - all subgroups deleted");
    }
    if (shape) {
        states_delete_data_tree(result, STATE_SHAPE);
        error_message("The F/X changed point or axis counts - all Shape states deleted");
    }
    if (colors) {
        states_delete_data_tree(result, STATE_FACE_COLORS);
        error_message("The F/X changed face counts - all Color states deleted");
    }
}
