// Duplicate removal inside a mesh: points with identical coordinates become
// one, then edges that join the same two points, then faces made of the same
// three edges. Each kind is sorted by a key, equal neighbours are chained, the
// first of each chain (the one with the lowest input number) is numbered in
// input order, and every element maps to the number of its chain. Edges whose
// ends fold together and faces that no longer close into a triangle drop out.
// The numbering routines work on plain arrays so that joining several objects
// can run them over the concatenation of their meshes.
#pragma once

#include "core/kernel/list.h"

#include <cstdint>

struct Edge;
struct Face;
struct Object;
struct ObjectEditorHooks;
struct Vector;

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

// Fill remap (one entry per input element) with the new number of each
// element, or UNIFY_DROPPED. Each returns the new count, or -1 when the sort
// records could not be allocated (remap is then undefined).
int unify_number_points(const Vector* points, int count, uint16_t* remap);
// Edges are keyed by their point numbers mapped through point_remap; an edge
// naming a point not below point_count is dropped.
int unify_number_edges(const Edge* edges, int count, int point_count, const uint16_t* point_remap,
                       uint16_t* remap);
// Faces are keyed by their edge numbers mapped through edge_remap; the
// triangle test uses the edges' points mapped through point_remap.
int unify_number_faces(const Face* faces, int count, const Edge* edges, int edge_count,
                       const uint16_t* point_remap, const uint16_t* edge_remap, uint16_t* remap);

// Removes duplicate points, edges and faces of the object in place and
// renumbers every reference. 1 when the object was rewritten (also when
// nothing changed), 0 when memory ran out, with the object unchanged.
// Subgroups, knots and states are not touched; point and face marks of the
// result are zero, edges keep theirs. The shade data of the solid view goes
// back through the hooks of the editor that shows the object (may be null).
int unify_object(Object* object, const ObjectEditorHooks* hooks);
