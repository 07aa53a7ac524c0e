/*
 * Refuses a command with "Illegal object type" unless the checked picked objects are plain and
 * have no knots.
 */
#include "geometry/mesh/type_check.h"

#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "geometry/mesh/mesh_edit.h"

int check_object_types(const MeshEditor* editor)
{
    if (!editor->picked)
        return 1;
    for (Node* node = editor->picked->head; node->next; node = node->next) {
        const Object* object = picked_object_of(node);
        if (object->type != SHAPE_PLAIN || object->knot_count != 0) {
            error_message("Illegal object type");
            return 0;
        }
        // In any pick mode above 1, only the first picked object is checked.
        if (editor->pick_mode > 1)
            break;
    }
    return 1;
}
