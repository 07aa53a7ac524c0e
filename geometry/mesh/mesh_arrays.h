// A full set of new geometry arrays built beside an object's own, so that an
// operation can fail without touching the object and then install them in
// one step.
#pragma once

#include "core/model/object.h"

#include <cstdint>

struct MeshArrays {
    Vector* points = nullptr;
    uint8_t* point_marks = nullptr;
    Edge* edges = nullptr;
    uint8_t* edge_marks = nullptr;
    Face* faces = nullptr;
    uint8_t* face_marks = nullptr;
    uint8_t* colors[3] = {}; // per-face colour, reflection and filter triples
    int point_count = 0;
    int edge_count = 0;
    int face_count = 0;
};

// Zeroed arrays for these counts. 1, or 0 with nothing left allocated.
int mesh_arrays_alloc(MeshArrays* arrays, int points, int edges, int faces);
void mesh_arrays_free(MeshArrays* arrays);

// Frees the object's point, edge and face arrays (with marks and face
// colours) and puts these in their place with the counts, empty ones as
// null; the record is left empty and the object's shade data of the solid
// view goes. Nothing else of the object changes.
void mesh_arrays_replace(MeshArrays* arrays, Object* object, const ObjectEditorHooks* hooks);
// The same, and the display cache (or, without one, the bounding box) is
// brought up to date.
void mesh_arrays_install(MeshArrays* arrays, Object* object, const ObjectEditorHooks* hooks);

// Copies face `from` of the object's three colour triples to face `to`.
void copy_face_colors(const Object* object, int from, MeshArrays* arrays, int to);

// Copies the points of the object with their marks (when kept) into the
// first entries of the arrays.
void copy_object_points(const Object* object, MeshArrays* arrays, bool marks);

// Copies of the object's subgroups into out (an empty, set-up list), each
// face f replaced by the new faces first[f] .. first[f] + count[f] - 1 in
// list order (count 0: the face went). With drop_empty a subgroup left
// without faces is not copied. 1, or 0 when memory ran out (out is then
// empty again).
int remap_subgroups(const Object* object, const uint16_t* first, const uint16_t* count,
                    bool drop_empty, List* out);
// As remap_subgroups, but when memory runs out the copies made so far stay
// in out and the remaining subgroups are skipped; 0 then.
int remap_subgroups_kept(const Object* object, const uint16_t* first, const uint16_t* count,
                         bool drop_empty, List* out);
// Frees the object's subgroups and moves those of the list in their place.
void install_subgroups(Object* object, List* subgroups);
void free_subgroup_list(List* subgroups);

// The start of a rewrite of the editor's object: the new arrays for these
// counts and the subgroup copies (as remap_subgroups), then the undo copy.
// 1 to go on; 0 after "Not enough memory" or a declined undo, with nothing
// left allocated.
struct MeshEditor;
int begin_rewrite(MeshEditor* editor, const Object* object, int points, int edges, int faces,
                  const uint16_t* first, const uint16_t* count, bool drop_empty, MeshArrays* out,
                  List* subgroups);
// What a rewrite makes stale: the established edge line (its edge numbers),
// the Forms data and the states' data of the mask (2 shape, 4 face colours).
void drop_stale_data(MeshEditor* editor, Object* object, uint16_t state_mask);

// The pick lists rebuilt from the picked marks (0x10) of new arrays, in
// ascending order; the face list only with faces, else emptied.
struct MeshPickLists;
void picks_from_marks(const MeshArrays& arrays, bool faces, MeshPickLists* picks);
