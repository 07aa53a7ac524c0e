// Carrying an object from one placement (frame and size) to another: every
// point keeps its coordinates along the object's axes, stretched by the
// ratio of the sizes, so the geometry turns, moves and scales with its
// frame. The evaluator places each built object this way (its target frame)
// and poses cycle objects from their saved copies.
#pragma once

#include "core/kernel/axis_frame.h"

struct Knot;
struct Object;

struct FrameMap {
    double points[3][3]; // p' = points · (p - from) + to
    double turn[3][3];   // directions: the rotation alone
    double ratio[3];     // size ratios along the old axes
    Vector from;
    Vector to;
    bool moves; // false: the placements are the same
};

// The map from one placement to another. A size component of 0 cannot be
// divided by: that axis keeps its scale (ratio 1).
FrameMap frame_map(const FrameSize& from, const FrameSize& to);

void map_point(const FrameMap& map, Vector* out, const Vector* in);
void map_direction(const FrameMap& map, Vector* out, const Vector* in);
// A size along the old axes stretched by the ratios.
void map_size(const FrameMap& map, Vector* size);
// A knot's point and axes; a spline knot's handles keep their lengths in
// proportion.
void map_knot(const FrameMap& map, Knot* knot);

// Carries the object's points, knots and brush and texture frames, and its
// descendants with their frames and sizes; the object's own frame and size
// become `to`.
void carry_object(Object* object, const FrameMap& map, const FrameSize& to);

// Applies the object's target frame (its frame_size_copy block), when it has
// one: the geometry and the descendants are carried from the present frame
// into the target, which becomes the object's frame. 1 when a target was
// there.
int apply_target_frame(Object* object);
