// Smoothed (Phong) normals of a mesh object: one normal per face corner,
// shared by the faces that meet smoothly at a point, and kept apart across
// sharp edges, across edges with more than two faces and between faces that
// only touch at a point.
#pragma once

struct Object;

// Builds the object's corner normals (faces still as edge triples). Does
// nothing for a null object, one whose Phong property is off or one without
// faces. Faces with bad references are told about (with a message window)
// and left out; the rest of the object is smoothed. 0 only on memory
// failure.
int setup_phongs(Object* object, void* messageWindow);

// After the render faces exist: a zero corner normal becomes the face
// normal, one pointing away from the face normal is turned round.
void orient_corner_normals(Object* object);
