// Object preparation shared by the scan renderers: perfect spheres (and, in
// the wire and shade modes, grounds) get a mesh for the render and count as
// ordinary mesh objects for the rest of it.
#pragma once

struct Object;

// Meshes a perfect sphere with `spherePoints` sections (at least 12) and,
// when meshGrounds is set, a ground with its grid. 1 when done or nothing to
// do, 0 on failure.
int mesh_scan_object(Object* object, int spherePoints, bool meshGrounds, int groundDivisions,
                     double groundSize);
