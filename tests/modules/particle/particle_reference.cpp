/*
 * Recomputes, in doubles and step by step, where the particle effect moves one triangle at a given
 * frame, so the tests can hold the module's output against it. particle_defaults fills a case with
 * the default 16.16 fields and an identity root frame. expected_corners turns the case's frame
 * into elapsed time, derives drag, gravity and launch speed from the fields, and draws the face's
 * launch from a generator seeded per face. It then moves the centroid through law, in up to three
 * legs around the wind window, and finally spins and scales the corners about it. coast,
 * ground_time and law hold the flight: closed-form drag motion, a Newton search for ground
 * contact, and bounces.
 */
#include "tests/modules/particle/particle_reference.h"

#include "tests/modules/fx_plain_vector.h"

#include <cmath>

namespace {

const double PI = 3.14159265358979323846;

// Reads field i as 16.16 fixed point, so 65536 is 1.0 and 0x8000 is 0.5.
double fixed(const ParticleCase& c, int i)
{
    return c.fields[i] / 65536.0;
}

double radians(double degrees)
{
    // Multiplies by pi/180.
    return degrees * 0.017453292519943295;
}

// r: rand() / 32768.
double unit_rand(PlainRand& rand)
{
    // Each call advances rand, so the order of the draws in expected_corners decides which value
    // feeds which quantity; reordering them changes every result.
    return rand.next() / 32768.0;
}

// Position and velocity of the triangle's centroid, in units and units per frame.
struct Particle {
    double x, y, z, vx, vy, vz;
};

// tx and tz are the horizontal and vertical drag time constants, g is gravity (downward when
// positive), k is elasticity as a fraction, and bounce says whether z = 0 is a ground.
struct Constants {
    double tx, tz, g, k;
    bool bounce;
};

// Advances p by t frames under linear drag: each velocity decays by e^(-t/tau), and vertically
// gravity pulls toward the terminal speed -g·tz. Example: tz = 2, g = 1, vz = 0 and t = 2 give vz
// = -(1 - e^-1)·2 ≈ -1.26.
void coast(Particle& p, double t, const Constants& k)
{
    const double ex = std::exp(-t / k.tx), ez = std::exp(-t / k.tz);
    p.x += k.tx * (1 - ex) * p.vx;
    p.y += k.tx * (1 - ex) * p.vy;
    p.vx *= ex;
    p.vy *= ex;
    p.z += k.tz * p.vz * (1 - ez) + k.g * k.tz * k.tz * (1 - ez - t / k.tz);
    p.vz = p.vz * ez - (1 - ez) * k.g * k.tz;
}

// Height after t frames, computed on a copy so p stays put; it is the function that ground_time's
// Newton search drives to zero.
double z_at(const Particle& p, double t, const Constants& k)
{
    Particle q = p;
    coast(q, t, k);
    return q.z;
}

// Vertical speed after t frames, also on a copy; ground_time uses it as the derivative of z_at.
double vz_at(const Particle& p, double t, const Constants& k)
{
    Particle q = p;
    coast(q, t, k);
    return q.vz;
}

// Time until vz falls to zero under coast's law, tz·ln(vz/(g·tz) + 1); law only calls it with g >
// 0 and vz not negative. Example: vz = 2, g = 1, tz = 2 gives 2·ln 2 ≈ 1.39.
double apex_time(const Particle& p, const Constants& k)
{
    return k.tz * std::log(p.vz / (k.g * k.tz) + 1);
}

// The first guess depends on the start: from high up, about tz to reach terminal speed plus the
// rest at that speed; from low down, a straight line at the current speed; otherwise tz itself.
double ground_time(const Particle& p, const Constants& k)
{
    const double D = -p.vz * k.tz;
    double t;
    if (2 * D < p.z)
        t = k.tz + (p.z + p.vz * k.tz) / (k.g * k.tz);
    else if (p.z < D / 2)
        t = p.z / -p.vz;
    else
        t = k.tz;
    // At most 19 Newton steps, stopping once |z| ≤ 0.01; t is clamped at 0 so a step can never
    // reach back before the start.
    for (int i = 0; i < 19 && std::fabs(z_at(p, t, k)) > 0.01; ++i) {
        t -= z_at(p, t, k) / vz_at(p, t, k);
        if (t < 0)
            t = 0;
    }
    return t;
}

// The motion law: the time the particle moved.
double law(Particle& p, double t, const Constants& k)
{
    // Nothing moves for t ≤ 0. The return value is the time actually in flight, which
    // expected_corners uses for spin and scale.
    if (t <= 0)
        return 0;
    // With no bounce, with gravity that is not downward, or when starting below the ground, the
    // ground is ignored and the particle coasts the whole time, straight through z = 0.
    if (!k.bounce || k.g <= 0 || p.z < 0) {
        coast(p, t, k);
        return t;
    }
    // A particle already resting on the ground stays there and reports zero time moved.
    if (p.z == 0 && p.vz == 0)
        return 0;
    double left = t;
    // Each round rises to the apex if moving up, then falls to the ground and bounces; it breaks
    // out as soon as the next leg would outlast the time left, and the remainder is coasted after
    // the loop.
    while (true) {
        if (p.vz > 0) {
            const double up = apex_time(p, k);
            if (up >= left)
                break;
            coast(p, up, k);
            left -= up;
        }
        const double down = ground_time(p, k);
        if (down >= left)
            break;
        coast(p, down, k);
        left -= down;
        // Contact pins z to exactly 0. Every velocity component is scaled by sqrt(k), which scales
        // the kinetic energy by k, and vz flips upward.
        p.z = 0;
        const double s = std::sqrt(k.k);
        p.vx *= s;
        p.vy *= s;
        p.vz = -p.vz * s;
        // A bounce whose rise would last under 0.3 frames ends the flight: the particle rests and
        // only the time used is returned. With k = 0 this happens at the very first contact.
        if (apex_time(p, k) < 0.3) {
            p.vx = p.vy = p.vz = 0;
            return t - left;
        }
    }
    coast(p, left, k);
    return t;
}

} // namespace

ParticleCase particle_defaults()
{
    ParticleCase c;
    // These 16.16 values are the same defaults the module's descriptor reports; flags stay 0 and
    // start, end, frame and sub keep the struct's initialisers.
    const int32_t defaults[26] = {100 << 16,   1 << 16,  0,
                                  0,           0,        2 << 16,
                                  1 << 16,     0,        50 << 16,
                                  2 << 16,     0,        0x8000,
                                  0,           90 << 16, -180 * 65536,
                                  180 * 65536, 0,        0,
                                  0,           0,        5 << 16,
                                  0,           0,        0,
                                  0,           0};
    for (int i = 0; i < 26; ++i)
        c.fields[i] = defaults[i];
    c.root.origin = {0, 0, 0};
    c.root.axes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    return c;
}

std::array<Vector, 3> expected_corners(const ParticleCase& c, const std::array<Vector, 3>& before,
                                       int face, int face_count)
{
    // L is the inclusive frame count, and e counts the elapsed frames including the current one,
    // plus the sub-frame in 1/256ths. Example: start 1, end 30, frame 10, sub 0 give L = 30, e =
    // 10 and T = 10.
    const double L = c.end - c.start + 1;
    double e = (c.frame - c.start) + c.sub / 256.0 + 1;
    // Bit 0x20 counts down from the end instead, so frame 10 of 1..30 gives e = 20.
    if (c.flags & 0x20)
        e = (c.end - c.frame) - c.sub / 256.0;
    double f = e / L;
    // Bit 0x40 bends the fraction through a half sine, shifted half a frame, so T peaks at L
    // midway through the span and is near zero at its first and last frames.
    if (c.flags & 0x40)
        f = std::sin((f - 0.5 / L) * PI);
    const double T = L * f;

    Constants k;
    // Drag constants are clamped to at least one frame. V is chosen so that drag alone would carry
    // a particle tx·V, the distance given by field 0.
    k.tx = std::fmax(fixed(c, 5), 1);
    k.tz = std::fmax(fixed(c, 9), 1);
    k.g = fixed(c, 6);
    k.k = fixed(c, 8) / 100;
    k.bounce = c.flags & 0x04;
    double V = fixed(c, 0) / k.tx;
    // Under 0x40 the constants double and V halves, which leaves that drag-limited distance tx·V
    // unchanged.
    if (c.flags & 0x40) {
        k.tx *= 2;
        k.tz *= 2;
        V /= 2;
    }
    const double G = fixed(c, 10);
    // A field 11 that is zero or negative falls back to 1, so front never divides by zero from it.
    const double phi = fixed(c, 11) > 0 ? fixed(c, 11) : 1;

    const V3 A = v3(before[0]), B = v3(before[1]), C = v3(before[2]);
    const V3 M = mul(0.33333333, add(add(A, B), C));
    // rho is the mean corner distance from the centroid. The centroid starts rho + G lower and is
    // raised by the same amount afterwards, so the ground z = 0 sits at that offset.
    const double rho = (len(sub(A, M)) + len(sub(B, M)) + len(sub(C, M))) * 0.3333;
    // front is the time a wave moving at V·phi from the root origin takes to reach the centroid.
    // With 0x01 set and 0x10 clear, faces it has not yet reached stay exactly as they were.
    const double front = len(sub(M, v3(c.root.origin))) / (V * phi);
    if ((c.flags & 0x01) && !(c.flags & 0x10) && T < front)
        return before;

    // Counting faces from the last one, plus field 7, gives each face its own random sequence, and
    // changing field 7 reshuffles them all.
    const uint32_t countdown = uint32_t(face_count - 1 - face);
    PlainRand rand{((countdown * 257u) ^ 0x3281u) + uint32_t(c.fields[7])};
    double delay = 0;
    if ((c.flags & 0x01) && !(c.flags & 0x10)) {
        delay = front;
    } else if (c.flags & 0x12) {
        delay = unit_rand(rand) * L;
        if (T - delay < 0)
            delay -= L;
    }
    const double age = T - delay;

    const double theta =
        radians(fixed(c, 14)) + (radians(fixed(c, 15)) - radians(fixed(c, 14))) * unit_rand(rand);
    const double q = unit_rand(rand);
    double u = q, share = 1;
    // Bit 0x08 skews the elevation draw and damps the speed, then maps share into [0.04, 1] by
    // (0.8s + 0.2)². Example: q = 0.5 with field 12 zero gives u = 0.25 and share 0.75, which
    // becomes 0.64.
    if (c.flags & 0x08) {
        if (c.fields[12] == 0) {
            u = q * q;
            share = 1 - q * q;
        } else {
            u = 4 * std::pow(q - 0.5, 3) + 0.5;
            share = 1 - 4 * std::pow(q - 0.5, 2);
        }
        share = std::pow(0.8 * share + 0.2, 2);
    }
    // The elevation is interpolated between fields 12 and 13 by cosine rather than by angle; h is
    // the matching horizontal share of the unit direction.
    const double cz = std::cos(radians(fixed(c, 12))) +
                      (std::cos(radians(fixed(c, 13))) - std::cos(radians(fixed(c, 12)))) * u;
    const double h = std::sqrt(1 - cz * cz);
    const double speed = (1 + 0.4 * unit_rand(rand)) * share * V;
    const V3 X = v3(c.root.axes.X), Y = v3(c.root.axes.Y), Z = v3(c.root.axes.Z);
    const V3 v =
        mul(speed, add(add(mul(h * std::cos(theta), X), mul(h * std::sin(theta), Y)), mul(cz, Z)));

    Particle p{M.x, M.y, M.z - rho - G, v.x, v.y, v.z};
    const double w = fixed(c, 16), alpha = radians(fixed(c, 17));
    // The wind blows opposite to field 17's direction, hence the minus signs. a and b are the
    // window in fields 18 and 19, moved into the particle's own time by its delay.
    const double wx = -w * std::cos(alpha), wy = -w * std::sin(alpha);
    const double a = fixed(c, 18) - delay, b = fixed(c, 19) - delay;
    double moved;
    // There is no wind leg when the speed is zero, the window is empty, it closes before release
    // or it opens after the current age; otherwise the flight splits into before, within and after
    // the window.
    if (w == 0 || !(fixed(c, 19) > fixed(c, 18)) || b < 0 || a >= age) {
        moved = law(p, age, k);
    } else {
        moved = 0;
        if (a > 0)
            moved += law(p, a, k);
        // Within the window the flight is solved in air moving with the wind: subtract the wind,
        // fly, add the wind's drift over the time flown, then restore the ground-frame velocity.
        p.vx -= wx;
        p.vy -= wy;
        const double windy = law(p, std::fmin(age, b) - std::fmax(a, 0.0), k);
        p.x += wx * windy;
        p.y += wy * windy;
        p.vx += wx;
        p.vy += wy;
        moved += windy;
        if (b < age)
            moved += law(p, age - b, k);
    }
    const V3 position{p.x, p.y, p.z + G + rho};

    // A random tumble axis from two angles in [0, pi) and a turn count drawn between fields 3 and
    // 4; angle and scale grow linearly with moved/L, reaching the full turns and field 1's scale
    // when moved = L.
    const double beta = unit_rand(rand) * PI, gamma = unit_rand(rand) * PI;
    const V3 axis{std::sin(beta) * std::cos(gamma), std::sin(beta) * std::sin(gamma),
                  std::cos(beta)};
    const double turns = fixed(c, 3) + (fixed(c, 4) - fixed(c, 3)) * unit_rand(rand);
    const double angle = moved / L * turns * 2 * PI;
    const double scale = 1 + moved / L * (fixed(c, 1) - 1);

    std::array<Vector, 3> after;
    for (int i = 0; i < 3; ++i) {
        // Each corner keeps its offset from the old centroid, rotated and scaled, placed around
        // the new position.
        const V3 turned = turn(sub(v3(before[i]), M), axis, angle);
        const V3 at = add(position, mul(scale, turned));
        after[i] = {float(at.x), float(at.y), float(at.z)};
    }
    return after;
}
