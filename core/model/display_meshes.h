// Display meshes of the two objects that have no stored mesh of their own:
// the perfect sphere (shape 0), built from its size and frame with a number of
// sections, and the ground (shape 5), a square grid built from its frame with
// a number of divisions and a half extent. Object loading, copying, the
// primitives, import, the blob mesher and the preferences rebuild them.
//
// Both follow one rule of storage: when the object's counts already equal the
// mesh's, only the points move (after a change of size or frame); when the
// object has no points, edges or faces, exact arrays are made and the whole
// mesh is built; when it holds other geometry nothing is done and the result
// is 1 (callers free the old geometry first).
#pragma once

#include "core/model/object.h"

struct MeshCounts {
    int points;
    int edges;
    int faces;
};

// Counts of a sphere of n sections: (n - 1)·2n + 2 points, (n - 1)·6n edges
// and (n - 1)·4n faces. False for fewer than 2 sections or counts above 32767
// (at most 74 sections).
bool sphere_mesh_counts(int sections, MeshCounts* counts);

// Counts of a ground of n divisions: (n + 1)² points, (3n + 2)·n edges and
// 2n² faces. False for fewer than 1 division or counts above 32767 (at most
// 104 divisions).
bool ground_mesh_counts(int divisions, MeshCounts* counts);

// 1 when built (or left alone by the rule above), 0 when refused (the user is
// told and the object is unchanged) or when memory runs out.
int build_sphere_mesh(Object* object, int sections);
int build_ground_mesh(Object* object, int divisions, double size);
