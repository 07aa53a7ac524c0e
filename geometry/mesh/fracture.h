// Fracture of whole objects: every face breaks loose into its own three
// points and three edges, shrunk about its centre by a scaling factor.
#pragma once

struct MeshEditor;
struct Object;
struct ObjectEditorHooks;

// Face k gets points 3k .. 3k + 2 (copies of its corners moved toward
// c = 0.33333333 · (sum of the corners) to c + scale · (P - c)) and edges
// 3k .. 3k + 2; the faces keep their numbers, marks, colours and subgroups.
// New points and edges are marked 15. The Forms data and the states' shape
// data go. 1 on success or when the object has no faces; 0 after "Too many
// faces in object <name>" or "Not enough memory", with the object unchanged.
int fracture_object(Object* object, double scale, const ObjectEditorHooks* hooks);

// Fracture in the object pick modes: after the undo copy, every picked plain
// object with faces (in Pick Groups also every descendant, depth first) is
// fractured; the first failure ends the walk, keeping the objects fractured
// before it.
void fracture_objects(MeshEditor* editor, double scale);
