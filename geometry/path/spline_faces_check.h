// The extrusion's check of its own mesh before it is handed over: every
// edge joins two different points of the mesh, every face is three edges of
// the mesh that close into a triangle, and the counts are those the layout
// promised. The first fault is shown and fails the build.
#pragma once

#include "core/model/object.h"
#include "geometry/path/spline_faces.h"

struct SplineMeshExpectation {
    SplineMeshCounts counts;
    long capEdges = 0; // edges of one cap
};

bool check_spline_mesh(const Object* mesh, const SplineMeshExpectation& expected);
