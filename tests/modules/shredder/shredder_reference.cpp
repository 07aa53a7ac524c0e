/*
 * Works out, apart from the effect module, where every point of each object lands when the
 * shredder flies Whole Objects, so that tests can compare the module against it. shredder_defaults
 * fills the 24 fields, most as 16.16 fixed point (65536 is 1.0). expected_points reads those
 * fields and seeds a PlainRand from field 23. For each object in turn it draws its random values
 * in a fixed order, so that order must match the module's draw for draw. Each object then spins,
 * scales and flies ballistically from its centre, and with the bounce flag it may bounce on a
 * ground level.
 */
#include "tests/modules/shredder/shredder_reference.h"

#include "tests/modules/fx_plain_vector.h"

#include <algorithm>
#include <cmath>

namespace {

const double PI = 3.14159265358979323846;

// r: rand() / 32767.
double unit_rand(PlainRand& rand)
{
    // A draw of 0 gives 0.0 and a draw of 32767 gives 1.0.
    return rand.next() / 32767.0;
}

// Mean of the points. The vector must not be empty, because a size of 0 makes the factor 1.0 / 0.
V3 centre_of(const std::vector<Vector>& points)
{
    V3 sum{0, 0, 0};
    for (const Vector& p : points)
        sum = add(sum, v3(p));
    return mul(1.0 / points.size(), sum);
}

} // namespace

ShredderCase shredder_defaults()
{
    ShredderCase c;
    // Fixed-point defaults, value times 65536; for example 10 * 65536 is 10.0. Indices 0, 9 and 23
    // are read as plain integers elsewhere in the tests.
    const int32_t defaults[24] = {10,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  65536,
                                  10 * 65536,
                                  0,
                                  -100 * 65536,
                                  5 * 65536,
                                  15 * 65536,
                                  2 * 65536,
                                  5 * 65536,
                                  0,
                                  3 * 65536,
                                  0,
                                  45 * 65536,
                                  65536,
                                  65536,
                                  -642253,
                                  100 * 65536,
                                  0};
    for (int i = 0; i < 24; ++i)
        c.fields[i] = defaults[i];
    return c;
}

std::vector<std::vector<Vector>> expected_points(const ShredderCase& c,
                                                 const std::vector<std::vector<Vector>>& objects)
{
    // Turns field i from 16.16 fixed point into a double.
    const auto f = [&c](int i) { return c.fields[i] / 65536.0; };
    PlainRand rand{uint32_t(c.fields[23])};
    // The first draw is thrown away before any object uses the generator.
    rand.next();

    int frame = c.frame;
    const double fraction = c.sub / 256.0;
    // A positive field 9 earlier than the current frame holds the time at that frame.
    if (c.fields[9] > 0 && c.fields[9] < frame)
        frame = c.fields[9];
    // Time runs from f(6) to f(7) across the frame range. With start 1, end 30, frame 10 and sub 0
    // the fraction is (10 - 1 + 1 + 0) / 30 = 1/3, so the defaults f(6)=0 and f(7)=1 give t =
    // 0.333.
    const double t =
        f(6) + (frame - c.start + 1 + fraction) / (c.end - c.start + 1) * (f(7) - f(6));
    const V3 root = v3(c.root);
    // Distances of the object centres from the root, used to stagger start times.
    double nearest = 1000000, farthest = 0;
    for (const auto& points : objects) {
        nearest = std::min(nearest, len(sub(centre_of(points), root)));
        farthest = std::max(farthest, len(sub(centre_of(points), root)));
    }
    // A units field of zero counts as 1.
    const double units = f(22) != 0 ? f(22) : 1;
    // g is field 21 scaled by units; the default -642253 / 65536 times 100 gives about -980.
    const double g = units * f(21);

    std::vector<std::vector<Vector>> result;
    for (const auto& points : objects) {
        const V3 centre = centre_of(points);
        const double D = len(sub(centre, root));
        double T = t;
        // The farthest object starts f(8) percent of the time span later. With the default 10 and
        // t = 1/3 its T is 0.333 - 0.1 = 0.233. When all centres are equally far away, no object
        // is delayed.
        if (farthest > nearest)
            T -= (D - nearest) / (farthest - nearest) * f(8) / 100;
        // Smallest, largest and summed point distances from the centre, used by the level flags
        // below.
        double rmin = 1e300, rmax = 0, rsum = 0;
        for (const Vector& p : points) {
            const double r = len(sub(v3(p), centre));
            rmin = std::min(rmin, r);
            rmax = std::max(rmax, r);
            rsum += r;
        }

        // Each draw below advances the generator, so the order is turns, beta, gamma, w.x, w.y,
        // w.z, theta, v, epsilon (only with flag 0x08), then final scale.
        const double turns = f(15) + (f(16) - f(15)) * unit_rand(rand);
        const double beta = unit_rand(rand) * PI, gamma = unit_rand(rand) * PI;
        // A spin axis from two angles in [0, pi], as a unit vector in spherical coordinates.
        const V3 axis{std::sin(beta) * std::cos(gamma), std::sin(beta) * std::sin(gamma),
                      std::cos(beta)};
        const V3 o = unit(sub(centre, root));
        V3 w;
        w.x = 2 * unit_rand(rand) - 1;
        w.y = 2 * unit_rand(rand) - 1;
        w.z = 2 * unit_rand(rand) - 1;
        // w is turned into the hemisphere facing away from the root, then made perpendicular to o,
        // the outward direction.
        if (dot(w, o) < 0)
            w = mul(-1, w);
        w = unit(sub(w, mul(dot(w, o), o)));
        // An angle between f(17) and f(18) degrees, turned into radians; it tips the flight
        // direction from o toward w.
        const double theta = (f(17) + (f(18) - f(17)) * unit_rand(rand)) * 0.017453292519943295;
        const V3 d = unit(add(mul(std::cos(theta), o), mul(std::sin(theta), w)));
        const double v = units * (f(13) + (f(14) - f(13)) * unit_rand(rand));
        double epsilon = 0;
        if (c.flags & 0x08)
            epsilon = std::sqrt(std::fabs(f(11) + (f(12) - f(11)) * unit_rand(rand)) / 100);
        const double final_scale = f(19) + (f(20) - f(19)) * unit_rand(rand);
        // k is the share of the time span already run. Scale goes from 1 at k = 0 to final_scale
        // at k = 1.
        const double k = f(7) - f(6) != 0 ? T / (f(7) - f(6)) : T;
        const double scale = final_scale * k + (1 - k);

        double rate = 2 * PI * turns;
        // Straight flight along d at speed v, plus the gravity drop g T^2 / 2 on z.
        V3 move = add(mul(v * T, d), V3{0, 0, g * T * T / 2});
        double angle = rate * T;
        double level = f(10);
        // Only one level flag counts, in this order: 0x80 adds the mean radius, 0x40 the smallest
        // and 0x20 the largest.
        if (c.flags & 0x80)
            level += rsum / points.size();
        else if (c.flags & 0x40)
            level += rmin;
        else if (c.flags & 0x20)
            level += rmax;
        V3 vel = mul(v, d);
        // Bouncing needs the flag, downward gravity and a centre above the level.
        if ((c.flags & 0x08) && g < 0 && centre.z > level) {
            const double h = centre.z - level;
            // The positive root of h + vz t + g t^2 / 2 = 0 with g < 0, which is the time of the
            // first ground contact.
            const double first = (vel.z + std::sqrt(vel.z * vel.z - 2 * g * h)) / -g;
            if (first < T) {
                // Event by event: fall to the ground, lose energy, rise again.
                V3 at = centre;
                double now = 0, spin = 0, step = first;
                // Each pass handles one contact, with at most 10001 passes.
                for (int bounce = 0; bounce <= 10000; ++bounce) {
                    at.x += vel.x * step;
                    at.y += vel.y * step;
                    // At a contact z is pinned to the level rather than computed.
                    at.z = level;
                    vel.z += g * step;
                    spin += rate * step;
                    now += step;
                    // All speed is damped by epsilon and z is reversed. The spin rate is damped
                    // too, and flag 0x10 flips its sign.
                    vel = mul(epsilon, vel);
                    vel.z = -vel.z;
                    rate *= epsilon;
                    if (c.flags & 0x10)
                        rate = -rate;
                    // Under 0.001 the object stops dead and rests where it is.
                    if (len(vel) < 0.001) {
                        vel = {0, 0, 0};
                        break;
                    }
                    // The length of the next hop: the time to rise and fall back at the new upward
                    // speed.
                    step = 2 * vel.z / -g;
                    if (now + step >= T)
                        break;
                }
                // The time left after the last contact is flown freely, never dropping below the
                // level.
                const double left = T - now;
                at.x += vel.x * left;
                at.y += vel.y * left;
                at.z = std::max(level, at.z + vel.z * left + g * left * left / 2);
                move = sub(at, centre);
                angle = spin + rate * left;
            }
        }

        std::vector<Vector> after;
        for (const Vector& p : points) {
            // A T that is zero, negative or NaN leaves the points where they were.
            if (!(T > 0)) {
                after.push_back(p);
                continue;
            }
            // Each point is rotated about the centre, scaled, then moved with the centre.
            const V3 turned = turn(sub(v3(p), centre), axis, angle);
            const V3 at = add(add(centre, mul(scale, turned)), move);
            after.push_back({float(at.x), float(at.y), float(at.z)});
        }
        result.push_back(after);
    }
    return result;
}
