// Point welding: points joined by short edges are merged into one, and the
// duplicate edges and faces that result are removed.
#pragma once

struct Object;
struct ObjectEditorHooks;

// Merges every point q joined by an edge to a point p (earlier, not itself
// merged) when q lies within distance of p (inclusive); p moves to the
// average of itself and the points merged into it. Then unify_object runs
// (with the hooks of the editor that shows the object, may be null).
// 1, or 0 when memory ran out for the duplicate removal (the points are
// then already moved).
int weld_points(Object* object, double distance, const ObjectEditorHooks* hooks);
