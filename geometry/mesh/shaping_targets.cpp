/*
 * Collects, in pick-list order, the objects a shaping command moves, leaving out skip.
 */
#include "geometry/mesh/shaping_targets.h"

#include "core/model/object.h"

std::vector<Object*> shaping_targets(const List* picked, int pick_mode, const Object* skip)
{
    std::vector<Object*> out;
    if (!picked || list_is_empty(picked))
        return out;
    // Stops at the node with no next, which is never read. Skip drops only that object, not its
    // descendants.
    for (Node* n = picked->head; n->next; n = n->next) {
        Object* object = pick_node_object(n);
        if (object != skip)
            out.push_back(object);
        if (pick_mode == SHAPING_PICK_GROUPS)
            for (Object* d = next_in_subtree(object, object); d; d = next_in_subtree(d, object))
                if (d != skip)
                    out.push_back(d);
        if (pick_mode >= SHAPING_PICK_FACES)
            break;
    }
    return out;
}

Object* first_picked_object(const List* picked)
{
    if (!picked || list_is_empty(picked))
        return nullptr;
    return pick_node_object(picked->head);
}
