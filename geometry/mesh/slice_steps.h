// The steps of a slice on a filled workspace, in the order slice_run takes
// them: clean-up of degenerate and duplicate elements, the merge of
// coincident points, the points where edges pierce faces, the cut edges where
// two faces cross, the splitting of every cut face into triangles, and the
// splitting of the cut edges. Each step returns a SliceResult and polls the
// Esc test once per record it takes.
#pragma once

#include "geometry/mesh/slice_workspace.h"

// Runs every step in order while they return SLICE_DONE.
int slice_run(SliceWorkspace* workspace);

// The Esc poll: asks the workspace's interrupt test on the first call and
// every 16th after it; 1 when the user asked to stop.
int slice_poll_escape(SliceWorkspace* workspace);

int slice_clean_up(SliceWorkspace* workspace);
int slice_merge_points(SliceWorkspace* workspace);
int slice_find_crossings(SliceWorkspace* workspace);
int slice_cut_faces(SliceWorkspace* workspace);
int slice_split_faces(SliceWorkspace* workspace);
int slice_split_edges(SliceWorkspace* workspace);

// Cuts one triangle off the polygon of face; when the last triangle is made
// the polygon is given back and *polygon set to null.
int split_face(SliceWorkspace* workspace, SplitPolygon** polygon, SliceFace* face);

// The messages of the geometric failures.
extern const char* const SLICE_MSG_TOO_CLOSE;
extern const char* const SLICE_MSG_NO_POINT;
extern const char* const SLICE_MSG_SPLIT;
extern const char* const SLICE_MSG_SPLIT2;
extern const char* const SLICE_MSG_SPLIT3;
