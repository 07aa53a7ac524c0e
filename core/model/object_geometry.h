// Geometry arrays of an object: growth in blocks of 1000, padding and
// trimming, the two ways of adding points, edges and faces (growing runs on
// padded arrays, single exact additions), face colours and edge and face
// lookups.
#pragma once

#include "core/model/object.h"

// Reallocates the point, edge and face arrays with their marks and per-face
// colour lists to base + more entries each, where base is the count rounded up
// to a multiple of 1000 (the count itself when exact). Counts do not change.
// Refuses growth past 32767 entries. 0 on failure, with the old arrays kept.
int gimmeBiggerObj(Object* object, int more_points, int more_edges, int more_faces, int exact);

// Whether an object with these counts of points, edges and faces stays within
// MAX_ELEMENTS. When not, reports "Too many points" ("edges", "faces") for
// the first count over the limit and gives false.
bool element_counts_fit(long points, long edges, long faces);

// Growing additions on padded arrays (capacity = count rounded up to 1000):
// when the arrays are full they first grow by 1000. Result: the index of the
// new element, or -1. Use pad_geometry_arrays before a run of them and
// trim_geometry_arrays after it; on exact arrays they would write past the end.
int add_point(Object* object, const Vector* point);
int add_edge(Object* object, int a, int b);
int add_face(Object* object, int e1, int e2, int e3);

int pad_geometry_arrays(Object* object);
int trim_geometry_arrays(Object* object);

// Single exact additions on exact arrays (count + 1), each complete with its
// mark 15 and the derived data. Result: the new index, or -1.
// add_points also gives the point its cache entry, updates the box and axis
// entries, and drops the Forms data and the Shape data of the states.
int add_points(Object* object, const Vector* point);
// add_edges drops the Forms data.
int add_edges(Object* object, int a, int b);
// add_faces takes three point numbers: the missing edges a-b, b-c, c-a are
// appended; the face gets the object's colours. Drops the shade data (through
// the hooks, may be null), the Forms data and the Face Colors data of the
// states.
int add_faces(Object* object, int a, int b, int c, const ObjectEditorHooks* hooks);

// Fills the per-face colour lists of faces from..to-1 with the object's
// colour, reflect and filter colours.
void fill_face_colors(Object* object, int from, int to);

// 1 + index of the last edge joining a and b (either order), 0 when none.
int find_edge(const Object* object, int a, int b);
// 1 + index of the last face made of the three edges (any order), 0 when none.
int find_face(const Object* object, int e1, int e2, int e3);

// The three corner points of face i: the two points of its first edge, then
// the point of its second edge that is neither of them. False when the face
// refers to an edge or point the object does not have.
bool face_corners(const Object* object, int face, int corners[3]);
