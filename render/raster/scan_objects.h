// Object preparation shared by the scan renderers: perfect spheres (and, in
// the wire and shade modes, grounds) get a mesh for the render and count as
// ordinary mesh objects for the rest of it; the end of the frame gives them
// their shape back.
#pragma once

#include <cstdint>

struct List;
struct Object;

// Run-time marks of the type word on an object meshed for a render: it was
// a perfect sphere, or (with the ground bit) a ground.
constexpr uint16_t TYPE_RENDER_MESHED = 0x4000;
constexpr uint16_t TYPE_RENDER_MESHED_GROUND = 0x8000;

// Meshes a perfect sphere with `spherePoints` sections (at least 12) and,
// when meshGrounds is set, a ground with its grid. 1 when done or nothing to
// do, 0 on failure.
int mesh_scan_object(Object* object, int spherePoints, bool meshGrounds, int groundDivisions,
                     double groundSize);

// Meshes the blob hierarchy that holds the object, when it is a perfect
// sphere with blob attributes: its spheres become ordinary objects, the mesh
// goes into the first of them, and a large mesh is split into new children
// of that one, which the caller's walk then reaches like any object. When the
// blob cannot be meshed (the user has been told), every blob element of the
// hierarchy is meshed as a sphere instead, as mesh_scan_object does. 1 when
// done or nothing to do, 0 when a sphere mesh failed as well.
int mesh_scan_blob(Object* object, int spherePoints);

// Gives every object of the list (depth-first) that was meshed for the
// render its shape back; the mesh stays as its display mesh.
void restore_scan_objects(List* objects);
