#include "modules/effects/particle/particle_motion.h"

#include <algorithm>
#include <cmath>

namespace particle {

namespace {

// The height after time t from height z with vertical speed vz, and the
// vertical speed then.
double height_after(double z, double vz, double t, const Law& law)
{
    const double e = std::exp(-t / law.tau_z);
    const double g = law.gravity, tz = law.tau_z;
    return z + tz * vz * (1 - e) + g * tz * tz * (1 - e - t / tz);
}

double speed_after(double vz, double t, const Law& law)
{
    const double e = std::exp(-t / law.tau_z);
    return vz * e - (1 - e) * law.gravity * law.tau_z;
}

// Time from height z > 0, not rising, to the ground: Newton steps from a
// start that suits the fall (terminal speed far above, or a fast fall close
// to the ground).
double time_to_ground(double z, double vz, const Law& law)
{
    const double tz = law.tau_z, g = law.gravity;
    const double drift = -vz * tz;
    double t = tz;
    if (2 * drift < z)
        t = tz + (z + vz * tz) / (g * tz);
    else if (z < drift / 2)
        t = z / -vz;
    for (int step = 0; step < 19; ++step) {
        const double h = height_after(z, vz, t, law);
        if (std::fabs(h) <= 0.01)
            break;
        const double slope = speed_after(vz, t, law);
        if (slope == 0)
            break;
        t = std::max(t - h / slope, 0.0);
    }
    return t;
}

// Time for a rising particle to reach its apex.
double time_to_apex(double vz, const Law& law)
{
    return law.tau_z * std::log(vz / (law.gravity * law.tau_z) + 1);
}

} // namespace

void plain_step(Motion& m, double t, const Law& law)
{
    const double ex = std::exp(-t / law.tau_x);
    m.x += law.tau_x * (1 - ex) * m.vx;
    m.y += law.tau_x * (1 - ex) * m.vy;
    m.vx *= ex;
    m.vy *= ex;
    m.z = height_after(m.z, m.vz, t, law);
    m.vz = speed_after(m.vz, t, law);
}

double move(Motion& m, double t, const Law& law)
{
    if (!(t > 0))
        return 0;
    if (!law.bounce || !(law.gravity > 0) || m.z < 0) {
        plain_step(m, t, law);
        return t;
    }
    if (m.z == 0 && m.vz == 0)
        return 0; // lying on the ground
    const double keep = std::sqrt(law.elasticity);
    double left = t;
    for (int bounces = 1;; ++bounces) {
        if (m.vz > 0) {
            const double rise = time_to_apex(m.vz, law);
            if (!(rise < left))
                break;
            plain_step(m, rise, law);
            m.vz = 0;
            left -= rise;
        }
        const double fall = time_to_ground(m.z, m.vz, law);
        if (!(fall < left))
            break;
        plain_step(m, fall, law);
        left -= fall;
        m.z = 0;
        m.vx *= keep;
        m.vy *= keep;
        m.vz *= -keep;
        if (!(m.vz > 0) || time_to_apex(m.vz, law) < REST_TIME || bounces >= MAX_BOUNCES) {
            m.vx = m.vy = m.vz = 0;
            return t - left;
        }
    }
    plain_step(m, left, law);
    return t;
}

double fly(Motion& m, double age, double delay, const Law& law, const Wind& wind)
{
    const double from = wind.start - delay, to = wind.stop - delay; // as ages
    if (!wind.blows || to < 0 || from >= age)
        return move(m, age, law);
    double moved = 0;
    if (from > 0)
        moved += move(m, from, law);
    const double span = std::min(age, to) - std::max(from, 0.0);
    m.vx -= wind.vx;
    m.vy -= wind.vy;
    const double blown = move(m, span, law);
    m.x += wind.vx * blown;
    m.y += wind.vy * blown;
    m.vx += wind.vx;
    m.vy += wind.vy;
    moved += blown;
    if (to < age)
        moved += move(m, age - to, law);
    return moved;
}

} // namespace particle
