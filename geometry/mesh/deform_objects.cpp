/*
 * Runs a deformation set-up over each target object's points, brings its display cache up to date
 * and counts the objects processed.
 */
#include "geometry/mesh/deform_objects.h"

#include "core/model/object_cache.h"
#include "geometry/mesh/shaping_targets.h"

int deform_objects(const List* picked, int pick_mode, const DeformParams& params,
                   const ObjectEditorHooks* hooks)
{
    int count = 0;
    for (Object* object : shaping_targets(picked, pick_mode)) {
        // The reference is read for every object: the first picked object's
        // frame and size, which a deformation of points never changes.
        const Object* first = first_picked_object(picked);
        DeformSetup setup = deform_setup(params, first->frame, first->size);
        // In pick mode Points only the points with the picked bit move.
        deform_object_points(setup, object, pick_mode == SHAPING_PICK_POINTS);
        update_object_cache(object, hooks);
        ++count;
    }
    return count;
}

int deform_picked_objects(const List* picked, const DeformSetup& setup,
                          const ObjectEditorHooks* hooks)
{
    int count = 0;
    // No picks means nothing is processed and 0 is returned.
    if (!picked || list_is_empty(picked))
        return 0;
    // The walk stops at the node whose next is null, so that node is never handled as an object.
    for (Node* n = picked->head; n->next; n = n->next) {
        Object* object = pick_node_object(n);
        deform_object_points(setup, object, 0);
        update_object_cache(object, hooks);
        ++count;
    }
    return count;
}
