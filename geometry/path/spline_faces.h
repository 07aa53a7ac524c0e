// Add Points of the Spline editor: the closed outlines of a spline object
// extruded and bevelled into a mesh of points, edges and faces with the
// subgroups "FRONT FACE", "FRONT BEVEL", "SIDES", "BACK BEVEL" and
// "BACK FACE".
//
// The mesh is laid out ring by ring: every ring holds each outline point
// once (P points), in outline order. Edges: the front cap's bridges and
// diagonals, the outline edges of every ring, between neighbouring rings
// one joining edge per point and one diagonal per outline edge, then the
// back cap's. Faces: the front cap, two per outline edge between
// neighbouring rings, the back cap facing the other way.
#pragma once

#include "core/model/object.h"
#include "geometry/path/bevel_profiles.h"

enum SplineFacesResult {
    SPLINE_FACES_BUILT,  // the mesh is in *out
    SPLINE_FACES_NONE,   // no closed outline: nothing built, nothing said
    SPLINE_FACES_FAILED, // the user was told why; nothing built
};

// Builds the mesh of the object's closed outlines into a new object with
// exact arrays (points in world space). Outlines nested inside others are
// holes. On success the knots' reversed marks (0x40) tell which chains run
// against their outline; on failure the object is left as it was.
SplineFacesResult make_spline_faces(Object* object, const SplineBuild& build, Object** out);

// Add Points for one object: 1 to go on with the next object, 0 to stop.
// An object without knots is skipped. The old mesh is replaced only by a
// new one built whole; a build without closed outlines leaves the object
// without a mesh.
int add_spline_points(Object* object, const SplineBuild& build, const ObjectEditorHooks* hooks);

// The counts of one build: points, edges and faces.
struct SplineMeshCounts {
    long points = 0;
    long edges = 0;
    long faces = 0;
};

// What the counts must be for P outline points, the cap's edges and faces,
// R rings and the number of caps (0, 1 or 2).
SplineMeshCounts spline_mesh_counts(long outlinePoints, long capEdges, long capFaces, int rings,
                                    int caps);
