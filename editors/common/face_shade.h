// The shade of one face in the solid perspective view: the brightest of the
// face's colour, filter and reflect colours, lit by how squarely the face
// looks at the camera.
#pragma once

#include "core/kernel/vector.h"

#include <cstdint>

struct Object;

// Bit 24 of a shade value: the word holds a face colour.
constexpr uint32_t SHADE_FACE = 0x01000000u;

// Red, green and blue in bits 16-23, 8-15 and 0-7, plus SHADE_FACE. forward is
// the camera's viewing direction (unit length). Per-face colour lists are
// used when the object has them, else the object's own colours.
uint32_t FaceShade(const Object* object, int face, const int corners[3], const Vector& forward);
