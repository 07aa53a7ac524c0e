/*
 * Breaks every face of an object loose into a triangle of its own three new points and three new
 * edges, scaled about the face's centre. fracture_objects asks for the undo copy once and then
 * hands each picked object to fracture_tree, which fractures plain objects with faces and, in Pick
 * Groups, recurses into the children. fracture_object builds the whole result in a MeshArrays set
 * before it touches the object, so the size and memory checks can fail with nothing changed. Only
 * after that are the Forms and state data dropped and the arrays installed. fracture_corners fixes
 * the corner order so that edge 3k + i lies opposite point 3k + i.
 */
#include "geometry/mesh/fracture.h"

#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "core/model/pick_modes.h"
#include "core/model/state.h"
#include "geometry/mesh/mesh_arrays.h"
#include "geometry/mesh/mesh_edit.h"

namespace {

// The corners of a face in the order fracture gives them: the end of e1 not
// on e0, the end of e0 not on e1, and the point they share.
void fracture_corners(const Object* object, const Face& face, int corner[3])
{
    const Edge& e0 = object->edges[face.e[0]];
    const Edge& e1 = object->edges[face.e[1]];
    int shared = -1;
    for (int i = 0; i < 2 && shared < 0; i++) {
        if (e0.p[i] == e1.p[0] || e0.p[i] == e1.p[1])
            shared = e0.p[i];
    }
    if (shared < 0) {
        // Edges that do not meet make no triangle: keep the three points of
        // the first two edges that come first.
        corner[0] = e1.p[1];
        corner[1] = e0.p[0];
        corner[2] = e0.p[1];
        return;
    }
    corner[0] = e1.p[0] == shared ? e1.p[1] : e1.p[0];
    corner[1] = e0.p[0] == shared ? e0.p[1] : e0.p[0];
    corner[2] = shared;
}

bool face_is_valid(const Object* object, const Face& face)
{
    for (int k = 0; k < 3; k++) {
        if (face.e[k] >= object->edge_count)
            return false;
        const Edge& e = object->edges[face.e[k]];
        if (e.p[0] >= object->point_count || e.p[1] >= object->point_count)
            return false;
    }
    return true;
}

int fracture_tree(MeshEditor* editor, Object* object, double scale, bool descendants)
{
    if (object->type == SHAPE_PLAIN && object->face_count > 0) {
        if (!fracture_object(object, scale, editor->hooks))
            return 0;
    }
    if (!descendants)
        return 1;
    for (Node* node = object->children.head; node->next; node = node->next) {
        if (!fracture_tree(editor, node_object(node), scale, true))
            return 0;
    }
    return 1;
}

} // namespace

int fracture_object(Object* object, double scale, const ObjectEditorHooks* hooks)
{
    const int faces = object->face_count;
    if (faces == 0)
        return 1;
    const long n = 3L * faces;
    if (n > MAX_ELEMENTS) {
        error_printf("Too many faces in object %s", object->name);
        return 0;
    }
    MeshArrays out;
    if (!mesh_arrays_alloc(&out, int(n), int(n), faces)) {
        error_no_memory();
        return 0;
    }
    for (int k = 0; k < faces; k++) {
        const Face& face = object->faces[k];
        Vector corner[3] = {};
        if (face_is_valid(object, face)) {
            int numbers[3];
            fracture_corners(object, face, numbers);
            for (int i = 0; i < 3; i++)
                corner[i] = object->points[numbers[i]];
        }
        double c[3];
        for (int axis = 0; axis < 3; axis++) {
            const double sum =
                double((&corner[0].x)[axis]) + (&corner[1].x)[axis] + (&corner[2].x)[axis];
            c[axis] = 0.33333333 * sum;
        }
        for (int i = 0; i < 3; i++) {
            const Vector& p = corner[i];
            vset(&out.points[3 * k + i], c[0] + scale * (p.x - c[0]), c[1] + scale * (p.y - c[1]),
                 c[2] + scale * (p.z - c[2]));
            out.point_marks[3 * k + i] = MARK_ALL_VIEWS;
            out.edge_marks[3 * k + i] = MARK_ALL_VIEWS;
        }
        const uint16_t b = uint16_t(3 * k);
        out.edges[b] = Edge{{uint16_t(b + 1), uint16_t(b + 2)}};
        out.edges[b + 1] = Edge{{uint16_t(b + 2), b}};
        out.edges[b + 2] = Edge{{b, uint16_t(b + 1)}};
        out.faces[k] = Face{{b, uint16_t(b + 1), uint16_t(b + 2)}};
        out.face_marks[k] = object->face_marks ? object->face_marks[k] : MARK_ALL_VIEWS;
        copy_face_colors(object, k, &out, k);
    }
    free_forms_data(object);
    states_delete_data(object, 2);
    mesh_arrays_install(&out, object, hooks);
    return 1;
}

void fracture_objects(MeshEditor* editor, double scale)
{
    if (!editor->picked || !mesh_ask_undo(editor))
        return;
    for (Node* node = editor->picked->head; node->next; node = node->next) {
        if (!fracture_tree(editor, picked_object_of(node), scale, editor->pick_mode == PICK_GROUPS))
            break;
    }
}
