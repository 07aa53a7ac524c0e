// Point welding: points joined by short edges are merged into one, and the
// duplicate edges and faces that result are removed.
#pragma once

struct Object;

// Merges every point q joined by an edge to a point p (earlier, not itself
// merged) when q lies within distance of p (inclusive); p moves to the
// average of itself and the points merged into it. Then unify_object runs.
// 1, or 0 when memory ran out for the duplicate removal (the points are
// then already moved).
int weld_points(Object* object, double distance);
