// The unit solids particles are made of (kinds 1-6): points and triangles.
// Every point but those of the axis-aligned cube (kind 5) lies on the unit
// sphere; triangles are listed with their corners counter-clockwise seen from
// outside.
#pragma once

#include <cstdint>

struct Polyhedron {
    const float (*points)[3];
    int pointCount;
    const uint16_t (*triangles)[3];
    int triangleCount;
};

// Kinds 1 tetrahedron, 2 square pyramid, 3 octahedron, 4 cube on a corner,
// 5 axis-aligned cube, 6 icosahedron; null for other kinds.
const Polyhedron* particle_polyhedron(int kind);

// Primitives one face of a particle kind becomes (kind 9 excepted: the
// particle object's face count).
int particle_primitive_count(int kind);
