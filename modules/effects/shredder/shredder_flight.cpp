/*
 * Computes where one piece is after its time. fly_piece draws the spin, axis, direction, speed,
 * elasticity and final scale, and gives the plain ballistic result. It hands off to bounce_flight
 * only when bouncing is on, gravity points down and the first ground contact falls within the
 * time. ground_level picks the contact height for the chosen bounding radius.
 */
#include "modules/effects/shredder/shredder_flight.h"

#include <algorithm>
#include <cmath>

namespace shredder {

namespace {

// This is the height where the centre meets the ground, so the chosen radius of the piece stays
// above the ground level.
double ground_level(const Params& p, const PieceShape& shape)
{
    switch (p.bounding) {
    case AVERAGE_RADIUS:
        return p.ground + shape.mean;
    case MINIMAL_RADIUS:
        return p.ground + shape.nearest;
    case MAX_RADIUS:
        return p.ground + shape.farthest;
    default:
        return p.ground;
    }
}

struct Bounce {
    FxVec displacement;
    double angle;
};

// Flight with bounces on the level `level`, from a centre above it that
// reaches it after `first` (< time).
Bounce bounce_flight(const Params& p, const FxVec& centre, FxVec velocity, double rate, double keep,
                     double level, double first, double time)
{
    const double g = p.gravity;
    FxVec at = centre;
    double angle = 0, elapsed = 0, step = first;
    // Each pass flies to a contact, keeps a `keep` share of velocity and spin, reverses the
    // vertical speed and, with flip, the spin's sense. The next step is the arc time -2*vz/g: vz 5
    // and g -10 give 1.
    for (int contacts = 0;; ++contacts) {
        at.x += velocity.x * step;
        at.y += velocity.y * step;
        at.z = level;
        velocity.z += g * step;
        angle += step * rate;
        elapsed += step;
        velocity = keep * velocity;
        velocity.z = -velocity.z;
        rate *= p.flip ? -keep : keep;
        if (fx_length(velocity) < 0.001) {
            velocity = {};
            break;
        }
        step = -2 * velocity.z / g;
        if (!(elapsed + step < time) || contacts >= MAX_CONTACTS)
            break;
    }
    const double left = time - elapsed;
    at.x += velocity.x * left;
    at.y += velocity.y * left;
    // The piece never goes below the level, so a resting or sliding piece stays on the ground.
    at.z = std::max(level, at.z + velocity.z * left + g * left * left / 2);
    return {at - centre, angle + left * rate};
}

} // namespace

PieceFlight fly_piece(CrtRand& rand, const Params& p, const PieceShape& shape, const FxVec& root,
                      double time)
{
    const auto r = [&rand] { return rand.next() / 32767.0; };
    PieceFlight flight;
    const double turns = p.turns_min + (p.turns_max - p.turns_min) * r();
    const double polar = r() * FX_PI, azimuth = r() * FX_PI;
    flight.axis = {std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                   std::cos(polar)};

    // Outward from the root, turned away by the trajectory angle toward a
    // random side.
    const FxVec out = fx_unit(shape.centre - root);
    // The random side is flipped into the outward half and made perpendicular to `out`, so `angle`
    // is measured from straight outward.
    const double wx = 2 * r() - 1, wy = 2 * r() - 1, wz = 2 * r() - 1;
    FxVec side{wx, wy, wz};
    if (fx_dot(side, out) < 0)
        side = -1.0 * side;
    side = fx_unit(side - fx_dot(side, out) * out);
    const double angle = p.angle_min + (p.angle_max - p.angle_min) * r();
    const FxVec direction = fx_unit(std::cos(angle) * out + std::sin(angle) * side);
    const double speed = p.speed_min + (p.speed_max - p.speed_min) * r();
    const FxVec velocity = speed * direction;
    const double rate = 2 * FX_PI * turns;
    const double g = p.gravity;

    double keep = 0;
    if (p.bounce) {
        const double percent = p.elasticity_min + (p.elasticity_max - p.elasticity_min) * r();
        // keep scales the speed, so the share of energy kept equals the percentage: 9% gives keep
        // 0.3.
        keep = std::sqrt(std::fabs(percent) / 100);
    }
    const double final_scale = p.scale_min + (p.scale_max - p.scale_min) * r();
    // The scale runs from 1 at time 0 to final_scale at the full span, so a final scale of 0.5 at
    // half the span gives 0.75. With a zero span, the time itself is used.
    const double k = p.time_span != 0 ? time / p.time_span : time;
    flight.scale = final_scale * k + (1 - k);

    // Plain flight, unless the piece bounces under downward gravity and
    // reaches the ground within its time.
    flight.displacement = time * velocity;
    flight.displacement.z += g * time * time / 2;
    flight.angle = rate * time;
    if (!p.bounce || !(g < 0))
        return flight;
    const double level = ground_level(p, shape);
    const double height = shape.centre.z - level;
    if (!(height > 0))
        return flight;
    // This is the positive root of height + vz*t + g*t²/2 = 0: vz 0, g -10 and height 5 give first
    // = 1.
    const double root_term = std::sqrt(velocity.z * velocity.z - 2 * g * height);
    const double first = (-velocity.z - root_term) / g;
    if (!(first < time))
        return flight;
    const Bounce b = bounce_flight(p, shape.centre, velocity, rate, keep, level, first, time);
    flight.displacement = b.displacement;
    flight.angle = b.angle;
    return flight;
}

} // namespace shredder
