// Splitting picked edges at their midpoints (Fracture in the Pick Edges and
// Pick Faces modes): every picked edge gets a new middle point and becomes
// two edges, and each face that holds k split edges becomes k + 1 faces.
// Smooth Fracture places the new points on a curve through two callbacks.
#pragma once

struct MeshEditor;
struct Vector;

// Called once after the old points were copied into the new point array.
using SplitPrepare = void (*)(void* context, Vector* points);
// Writes the new middle point of the edge from point a to point b.
using SplitPlace = void (*)(void* context, Vector* point, int a, int b);

// Runs in Pick Edges mode with picked edges and in Pick Faces mode with
// picked faces (whose edges are split). The new points are picked; the pick
// lists are rebuilt from the marks in ascending order; subgroups hold the
// sub-faces of their faces in place of them. The Forms data, the states'
// shape data (and face colours when faces were added) and the established
// edge line go. Messages: "Too many points", "Too many edges", "Too many
// faces", "Not enough memory"; failures and a declined undo leave the
// object unchanged. 1 when the object was changed.
int split_picked_edges(MeshEditor* editor, void* context, SplitPrepare prepare, SplitPlace place);
