// What the Object List dialog shows of the selected object: three texts,
// "Faces: %d", "Edges: %d", "Points: %d" for a plain object with points;
// for a path object "Knots: %d" (a spline, its first knot flagged as one)
// or "Axes: %d" in the middle text; nothing otherwise.
#pragma once

#include <array>
#include <string>

struct Object;

std::array<std::string, 3> object_list_info(const Object* object);
