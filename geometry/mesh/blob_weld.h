// Welding of a blob mesh: short edges collapse one at a time, each only when
// the surface stays a manifold, so that the closed blob surface stays closed.
#pragma once

struct Object;

// Merges the object's duplicate points, then collapses every edge no longer
// than distance whose two ends share exactly two neighbours and lie off the
// mesh's rim (rim points stay, so pieces of one surface keep matching seams).
// The kept end moves to the mean of the points merged into it. 1, or 0 when
// memory ran out.
int weld_blob_mesh(Object* object, double distance);
