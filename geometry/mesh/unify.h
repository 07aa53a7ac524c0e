// Duplicate removal inside a mesh: points with identical coordinates become
// one, then edges that join the same two points, then faces made of the same
// three edges. Each kind is sorted by a key, equal neighbours are chained, the
// first of each chain (the one with the lowest input number) is numbered in
// input order, and every element maps to the number of its chain. Edges whose
// ends fold together and faces that no longer close into a triangle drop out.
// The numbering runs over the meshes of one or more objects taken as one
// concatenation, so that joining several objects shares it with the clean-up
// of one.
#pragma once

#include "core/kernel/list.h"

#include <cstdint>

struct MeshArrays;
struct Object;
struct ObjectEditorHooks;
struct Subgroup;

// The remap value of a dropped element. While numbering it also marks the
// leader of a chain; new numbers therefore run from 0 to 32766.
constexpr uint16_t UNIFY_DROPPED = 0x7fff;

// The sort record of one element.
struct UnifyRecord {
    Node node;
    UnifyRecord* next_equal; // next record of the same chain, null at the end
    int32_t index;           // input element number, -1 when dropped before sorting
    union {
        float point[3];      // x, y, z
        uint16_t numbers[3]; // mapped point numbers (edges, smaller first) or edge numbers (faces,
                             // ascending)
    } key;
};

// The comparators of the sort: -1 or 1, never 0. Equal keys are ordered by
// record address, which is input order because the records of a kind lie in
// one array.
int compare_unify_points(const Node* a, const Node* b);
int compare_unify_edges(const Node* a, const Node* b);
int compare_unify_faces(const Node* a, const Node* b);

// The element kind whose new count passed 32767.
enum UnifyOverflow {
    UNIFY_FITS = 0,
    UNIFY_TOO_MANY_POINTS,
    UNIFY_TOO_MANY_EDGES,
    UNIFY_TOO_MANY_FACES
};

// The remap tables of a concatenation of meshes: one 16-bit entry per input
// element (the elements of the first object, then those of the second ...),
// holding the element's new number or UNIFY_DROPPED.
struct UnifyTables {
    uint16_t* points = nullptr;
    uint16_t* edges = nullptr;
    uint16_t* faces = nullptr;
    int point_total = 0, edge_total = 0, face_total = 0; // input elements
    int points_n = 0, edges_n = 0, faces_n = 0;          // new counts
    UnifyOverflow overflow = UNIFY_FITS;                 // numbering stopped at this kind
};

// Numbers the elements of objects[0..count-1] taken as one mesh. With merge,
// duplicates fold as above. Without, every element keeps its place in the
// concatenation. Either way an element that names an element its object does
// not have (a damaged file), or that uses a dropped element, is dropped, so
// no result refers to anything missing. 1, or 0 when memory ran out (nothing
// held). With an overflow the later kinds are not numbered.
int unify_number_objects(Object* const* objects, int count, bool merge, UnifyTables* tables);
void unify_free_tables(UnifyTables* tables);

// Writes the surviving elements in input order into arrays sized by the new
// counts (the target's own counts are not read): points and their marks,
// edges (point numbers mapped, input orientation) with their marks, faces
// (edge numbers mapped, input order) with their marks and the three per-face
// colour lists. Point and face marks keep their view bits and lose the pick
// and highlight bits; edge marks are carried whole. Null colour lists are
// skipped.
void unify_copy_geometry(Object* const* objects, int count, const UnifyTables& tables,
                         const MeshArrays& target);

// The new face numbers of a subgroup whose faces are numbered from
// face_offset in the tables: each surviving face once, in the order of the
// subgroup's list; face numbers past face_count (the owner's face count) are
// skipped. seen holds one byte per new face, all zero, and is left so. Writes
// into out (room for the subgroup's count) when it is not null; returns the
// count.
int unify_subgroup_faces(const Subgroup* subgroup, int face_offset, int face_count,
                         const UnifyTables& tables, uint8_t* seen, uint16_t* out);

// Removes duplicate points, edges and faces of the object in place and
// renumbers every reference, the face lists of its subgroups included. When
// the point count changed, the Shape data of its states go if they described
// the points as they were; likewise the Face Colors data with the face count
// (state data that already did not fit is left for the caller, which rebuilt
// the mesh, to reconcile). Knots are not touched. 1 when the
// object was rewritten (also when nothing changed), 0 when memory ran out,
// with the object unchanged. The shade data of the solid view goes back
// through the hooks of the editor that shows the object (may be null).
int unify_object(Object* object, const ObjectEditorHooks* hooks);
