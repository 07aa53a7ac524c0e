// The pieces of a finished slice: connected faces bounded by the cut lines,
// each made into an object "PART.<n>" under a new axis object "PARTS".
#pragma once

#include "geometry/mesh/slice_workspace.h"

// The PARTS object with one child per piece (not in any list) in *parts, and
// SLICE_DONE; or null with SLICE_NO_MEMORY (not yet told), or SLICE_FAILED
// when a piece would have more than 32767 faces, edges or points (told).
int slice_build_parts(SliceWorkspace* workspace, Object** parts);

// The steps of slice_build_parts, for slices run as several workspaces: each
// piece of the workspace becomes a child "PART.<*number>" of parts, the
// number counting up; then parts is named "PARTS" and its display cache made
// (SLICE_NO_MEMORY when that fails).
int slice_add_parts(SliceWorkspace* workspace, Object* parts, int* number);
int slice_finish_parts(Object* parts);

// The object of the piece collected in the workspace's part lists: points,
// edges and faces numbered in list order, marks 15, the axis at the centre of
// the points' box. Null with *result set as for slice_build_parts.
Object* slice_build_part_object(SliceWorkspace* workspace, int* result);

extern const char* const SLICE_MSG_PART_FACES;
extern const char* const SLICE_MSG_PART_EDGES;
extern const char* const SLICE_MSG_PART_POINTS;
