// Where a path leads: its length and the frame at a distance along it. The
// frame evaluator's path following and path deformation, the Stage editor
// and the path-length command use these.
#pragma once

#include "core/kernel/axis_frame.h"
#include "core/model/object.h"

// The sum of the segment lengths of all knots in array order, accumulated in
// single precision (knots without a next link hold 0).
float path_total_length(const Object* object);

// The frame at a distance along the object's path. Segments run in array
// order. A closed path (type bit 0x2000) wraps the distance into its length;
// an open one clamps it to its ends, and then distance_out (when given)
// receives the clamped distance; otherwise distance_out receives the distance
// as passed. A closed path of no length, or a distance that is not a number
// (or is infinite on a closed path), gives the first knot's frame; an object
// without knots gives its own frame.
void path_frame_at_distance(AxisFrame* frame, float* distance_out, const Object* object,
                            float distance);
