// Following a path: how far along its path an actor has come at a frame of a
// follow-path bar (constant speed, or speeding up from a starting speed and
// slowing down to an ending speed), and the frame of the path at a distance.
#pragma once

#include "core/kernel/axis_frame.h"

struct Bar;
struct Object;

// The speed profile of a follow-path bar over T frames: a frames of
// acceleration from vs, b frames of deceleration to ve, cruising between.
struct PathMotion {
    double frames = 1.0;    // T
    double accelFrames = 0; // a
    double startSpeed = 0;  // vs, units per frame
    double decelFrames = 0; // b
    double endSpeed = 0;    // ve
};

// The motion of a follow-path bar (its data words: acceleration frames,
// starting speed, deceleration frames, ending speed). Phases longer than the
// bar together are shortened in proportion so that they fit.
PathMotion path_motion(const Bar* bar);

// The distance along a path of length L after tau frames (0..T), kept within
// 0..L. Without acceleration and deceleration the speed is constant, L / T.
double path_distance(const PathMotion& motion, double length, double tau);

// The frame of the path object at a distance along it (clamped to an open
// path's ends, wrapped around a closed one).
void path_frame(AxisFrame* out, const Object* path, double distance);

// The knots' total length (the sum of their segment lengths).
double path_length(const Object* path);
