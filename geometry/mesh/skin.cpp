/*
 * Joins several picked faceless wireframe objects of identical structure, in pick order, into one
 * triangle band. After the structure check, the sizing and the undo question, the new object takes
 * the first ring's place and maps and gets every ring's children and points. Its edges and faces
 * are written by index arithmetic on the first ring's edge pattern, and the picked objects are
 * freed last.
 */
#include "geometry/mesh/skin.h"

#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "core/model/object_geometry.h"
#include "geometry/mesh/mesh_edit.h"

#include <algorithm>
#include <vector>

namespace {

// Only b's faces are tested; the caller also compares the first ring with itself, so every ring is
// checked for faces.
bool same_structure(const Object* a, const Object* b)
{
    if (a->point_count != b->point_count || a->edge_count != b->edge_count || b->face_count != 0)
        return false;
    for (int j = 0; j < a->edge_count; j++) {
        if (a->edges[j].p[0] != b->edges[j].p[0] || a->edges[j].p[1] != b->edges[j].p[1])
            return false;
    }
    return true;
}

} // namespace

void skin_objects(MeshEditor* editor)
{
    if (!editor->picked || list_is_empty(editor->picked))
        return;
    std::vector<Object*> rings;
    // Picked lists end at a node whose next is null, so that last node stands for no object.
    for (Node* node = editor->picked->head; node->next; node = node->next)
        rings.push_back(picked_object_of(node));
    const Object* first = rings[0];
    for (const Object* ring : rings) {
        if (!same_structure(first, ring)) {
            error_message("All objects must be identically structured and faceless");
            return;
        }
    }
    const long n = long(rings.size()), p = first->point_count, e = first->edge_count;
    // Example: 3 rings of 4 points and 4 edges give 12 points, 4·3 + 8·2 = 28 edges and 2·4·2 = 16
    // faces.
    const long points = n * p, edges = e * n + (p + e) * (n - 1), faces = 2 * e * (n - 1);
    if (!element_counts_fit(points, edges, faces))
        return;
    Object* skin = new_object_geometry(int(points), int(edges), int(faces));
    if (!skin) {
        error_no_memory();
        return;
    }
    if (!mesh_ask_undo(editor)) {
        free_object(skin, editor->hooks);
        return;
    }

    take_object_fields(skin, first);
    while (Node* node = list_rem_head(&rings[0]->maps))
        list_add_tail(&skin->maps, node);
    // The skin takes the place of the first ring; when that ring hangs under
    // other picked objects, the place of the highest of them, which go too.
    Object* place = rings[0];
    // The skin is inserted while place is still linked, because the rings are unlinked only in the
    // loop below.
    while (place->parent && std::find(rings.begin(), rings.end(), place->parent) != rings.end())
        place = place->parent;
    insert_object_after(editor, skin, place);

    for (long k = 0; k < n; k++) {
        Object* ring = rings[k];
        unlink_picked_object(editor, ring);
        move_children(ring, skin);
        if (p > 0)
            std::copy(ring->points, ring->points + p, skin->points + k * p);
    }

    long edge = 0;
    for (long k = 0; k < n; k++) {
        const long base = k * p;
        for (long j = 0; j < e; j++) {
            skin->edges[edge] = Edge{
                {uint16_t(first->edges[j].p[0] + base), uint16_t(first->edges[j].p[1] + base)}};
            skin->edge_marks[edge++] = first->edge_marks ? first->edge_marks[j] : MARK_ALL_VIEWS;
        }
        // Each gap's block holds E ring edges, then P connectors from point i to point i of the
        // next ring, then E diagonals; the last ring gets only its ring edges.
        if (k == n - 1)
            break;
        for (long i = 0; i < p; i++) {
            skin->edges[edge] = Edge{{uint16_t(base + i), uint16_t(base + p + i)}};
            skin->edge_marks[edge++] = MARK_ALL_VIEWS;
        }
        for (long j = 0; j < e; j++) {
            skin->edges[edge] = Edge{
                {uint16_t(first->edges[j].p[0] + p + base), uint16_t(first->edges[j].p[1] + base)}};
            skin->edge_marks[edge++] = MARK_ALL_VIEWS;
        }
    }
    long face = 0;
    for (long k = 0; k + 1 < n; k++) {
        // c is the first edge of gap k: ring edges start at c, connectors at c+E, diagonals at
        // c+P+E and the next ring's edges at c+P+2E. Faces name edges: with P = E = 4 and pattern
        // edge 0 from point 0 to point 1, gap 0 gives faces {4, 8, 0} and {8, 5, 12}.
        const long c = k * (p + 2 * e);
        for (long j = 0; j < e; j++) {
            const long a = first->edges[j].p[0], b = first->edges[j].p[1];
            skin->faces[face++] =
                Face{{uint16_t(c + e + a), uint16_t(c + p + e + j), uint16_t(c + j)}};
            skin->faces[face++] =
                Face{{uint16_t(c + p + e + j), uint16_t(c + e + b), uint16_t(c + p + 2 * e + j)}};
        }
    }
    fill_face_colors(skin, 0, int(faces));

    // The rings are freed only now, after their children and maps have been moved to the skin.
    for (Object* ring : rings)
        free_object(ring, editor->hooks);
    pick_only(editor, skin);
    update_object_cache(skin, editor->hooks);
}
