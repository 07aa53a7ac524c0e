// The lights a lens flare is drawn for: the camera of the frame, the next
// light the camera sees, and how much of a light's colour reaches the camera
// past the other objects.
#pragma once

#include "core/kernel/vector.h"

struct FlareState;
struct List;
struct Object;

// The first object named "CAMERA" in a depth-first walk, or null.
const Object* find_flare_camera(const List* objects);

// The share of each colour channel (0..1) of the light that reaches the
// camera: objects between them filter it by their filter colour, or block it
// (black) when they are opaque or their filter colour is black. Fog objects
// never block.
Vector flare_visibility(const List* objects, const Object* camera, const Object* light);

// Makes the next visible light after the current one current (its place on
// the frame, visibility and colour) and starts its first step; false when no
// light is left.
bool next_flare_light(FlareState& s);
