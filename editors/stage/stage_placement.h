// Placements the Stage editor works out for its view and object commands:
// the perspective camera put at an object to look at the view's target
// (View from Object), and an object put back where it stood relative to a
// reference object at another frame (Reset Relative).
#pragma once

#include "core/kernel/axis_frame.h"

// Views from closer to their target than this have no direction to look in.
constexpr double VIEW_FROM_MIN_DISTANCE = 0.01;

struct ViewFromCamera {
    AxisFrame camera; // at the object's origin, Y toward the target
    double distance;  // from the origin to the target
};

// The camera placed at `origin` looking at `target`, level (its X axis
// horizontal) unless it looks straight up or down, where the present
// camera's axes give the roll. False when the target lies within
// VIEW_FROM_MIN_DISTANCE of the origin.
bool view_from_object_camera(const Vector& origin, const Vector& target, const Axes& present,
                             ViewFromCamera* out);

enum ResetRelativeKind {
    RESET_POSITION,
    RESET_ALIGNMENT,
};

// Where object Q goes so that it stands to reference P now as it stood to P
// at the chosen frame: its origin (RESET_POSITION) or its axes
// (RESET_ALIGNMENT) are carried from P's frame-f placement into P's present
// one; the other half of Q's frame stays.
AxisFrame reset_relative_frame(ResetRelativeKind kind, const AxisFrame& pNow,
                               const AxisFrame& pAtFrame, const AxisFrame& qAtFrame,
                               const AxisFrame& qNow);
