// How one particle moves: air drag with separate horizontal and vertical
// time constants, gravity, bounces on the ground plane with a loss of
// energy, and a wind that blows during a window of the particle's age.
// Heights are measured from the ground; times are in frames.
#pragma once

namespace particle {

struct Motion {
    double x = 0, y = 0, z = 0;    // position, z above the ground
    double vx = 0, vy = 0, vz = 0; // velocity
};

struct Law {
    double tau_x = 1, tau_z = 1; // drag time constants, at least 1
    double gravity = 0;          // downward acceleration
    double elasticity = 0;       // share of the energy kept at a bounce, 0..1
    bool bounce = false;
};

// A bounce whose next apex comes sooner than this many frames ends the
// flight: the particle lies still.
constexpr double REST_TIME = 0.3;
// So does the bounce after this many in one move: a particle that keeps all
// its energy (elasticity 100%, little drag) would otherwise bounce on for
// tens of thousands of bounces per frame, and an effect of many particles
// would not finish. Fewer bounces than this come out as before.
constexpr int MAX_BOUNCES = 10000;

// Drag and gravity over time t, without the ground.
void plain_step(Motion& m, double t, const Law& law);

// Moves the particle for time t, bouncing when the law says so; returns the
// time it actually moved (less than t when it came to rest).
double move(Motion& m, double t, const Law& law);

struct Wind {
    double vx = 0, vy = 0;      // wind velocity
    double start = 0, stop = 0; // effect frames
    bool blows = false;
};

// Moves a particle released `delay` frames into the effect for its age, the
// wind blowing from wind.start to wind.stop of the effect's clock; returns
// the time it moved.
double fly(Motion& m, double age, double delay, const Law& law, const Wind& wind);

} // namespace particle
