// One particle's motion: drag and gravity in closed form, the bounce that
// ends at rest, the cases that never bounce, and the wind window.
#include "modules/effects/particle/particle_motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using particle::Law;
using particle::Motion;
using particle::Wind;

TEST(ParticleMotion, PlainFlightFollowsTheDragLaw)
{
    struct Case {
        double t, tx, tz, g;
        Motion start;
    };
    const Case cases[] = {
        {3, 2, 2, 1, {0, 0, 50, 10, -4, 6}},
        {0.5, 1, 5, 0, {1, 2, 3, -1, 0, 0}},
        {40, 8, 3, 2.5, {0, 0, 1000, 0, 0, -20}},
    };
    for (const Case& c : cases) {
        Motion m = c.start;
        const Law law{c.tx, c.tz, c.g, 0.5, false};
        EXPECT_DOUBLE_EQ(particle::move(m, c.t, law), c.t);
        const double ex = std::exp(-c.t / c.tx), ez = std::exp(-c.t / c.tz);
        EXPECT_NEAR(m.x, c.start.x + c.tx * (1 - ex) * c.start.vx, 1e-9);
        EXPECT_NEAR(m.y, c.start.y + c.tx * (1 - ex) * c.start.vy, 1e-9);
        EXPECT_NEAR(m.vx, c.start.vx * ex, 1e-12);
        EXPECT_NEAR(m.z,
                    c.start.z + c.tz * c.start.vz * (1 - ez) +
                        c.g * c.tz * c.tz * (1 - ez - c.t / c.tz),
                    1e-9);
        EXPECT_NEAR(m.vz, c.start.vz * ez - (1 - ez) * c.g * c.tz, 1e-12);
    }
}

TEST(ParticleMotion, NoBounceWithoutDownwardGravityOrFromBelowTheGround)
{
    struct Case {
        const char* name;
        double g;
        Motion start;
    };
    const Case cases[] = {
        {"no gravity", 0, {0, 0, 5, 0, 0, -3}},
        {"gravity upward", -1, {0, 0, 5, 0, 0, -3}},
        {"below the ground", 1, {0, 0, -2, 0, 0, -3}},
    };
    for (const Case& c : cases) {
        Motion bounced = c.start, plain = c.start;
        const Law law{2, 2, c.g, 1, true};
        EXPECT_DOUBLE_EQ(particle::move(bounced, 10, law), 10) << c.name;
        particle::plain_step(plain, 10, law);
        EXPECT_DOUBLE_EQ(bounced.z, plain.z) << c.name;
        if (c.g >= 0) {
            EXPECT_LT(bounced.z, 0) << c.name; // straight through the ground
        }
    }
}

TEST(ParticleMotion, ABouncingParticleComesToRestOnTheGround)
{
    Motion m{0, 0, 20, 3, 0, 5};
    const Law law{2, 2, 1, 0.5, true};
    const double moved = particle::move(m, 200, law);
    EXPECT_LT(moved, 200);
    EXPECT_GT(moved, 5);
    EXPECT_EQ(m.z, 0);
    EXPECT_EQ(m.vx, 0);
    EXPECT_EQ(m.vz, 0);
    // Lying on the ground it moves no more.
    const Motion rest = m;
    EXPECT_EQ(particle::move(m, 50, law), 0);
    EXPECT_EQ(m.x, rest.x);
}

TEST(ParticleMotion, AParticleKeepingItsEnergyRestsAfterTheLastAllowedBounce)
{
    // Elasticity 100% and the least drag the effect allows: a fall of 2.24
    // frames from a height of 50, then bounces of a few frames each, the
    // last of them still above the rest time when the time is up. The
    // flight ends at the bounce limit instead, on the ground, well before.
    Motion m;
    m.z = 50;
    m.vx = 1;
    const Law law{131072, 131072, 20, 1, true};
    const double t = 65535;
    const double moved = particle::move(m, t, law);
    EXPECT_LT(moved, t);
    EXPECT_GT(moved, particle::MAX_BOUNCES * particle::REST_TIME);
    EXPECT_EQ(m.z, 0.0);
    EXPECT_EQ(m.vz, 0.0);
    EXPECT_EQ(m.vx, 0.0);
}

TEST(ParticleMotion, ElasticityZeroStopsAtTheFirstContact)
{
    Motion m{0, 0, 10, 0, 0, 0};
    const Law law{2, 2, 1, 0, true};
    const double moved = particle::move(m, 100, law);
    EXPECT_EQ(m.z, 0);
    // The fall from rest: 10 = g tz^2 (t / tz - 1 + e^(-t/tz)), found to 0.01.
    const double tz = 2, g = 1;
    EXPECT_NEAR(g * tz * tz * (moved / tz - 1 + std::exp(-moved / tz)), 10, 0.01);
}

TEST(ParticleMotion, BeforeTheGroundTheBounceChangesNothing)
{
    Motion bounced{0, 0, 500, 1, 1, 2}, plain = bounced;
    const Law law{2, 2, 1, 0.5, true};
    EXPECT_EQ(particle::move(bounced, 3, law), 3);
    particle::plain_step(plain, 3, law);
    EXPECT_DOUBLE_EQ(bounced.x, plain.x);
    EXPECT_NEAR(bounced.z, plain.z, 1e-9);
}

TEST(ParticleMotion, WindDrivesAParticleTowardItsSpeedWhileItBlows)
{
    const Law law{3, 2, 0, 0.5, false};
    struct Case {
        const char* name;
        double start, stop, delay, age;
        double blown; // time within the window
    };
    const Case cases[] = {
        {"all the flight", 0, 100, 0, 10, 10},
        {"from the middle", 4, 100, 0, 10, 6},
        {"until the middle", 0, 4, 0, 10, 4},
        {"a window the delay shifts", 5, 9, 2, 10, 4},
        {"a window after the age", 20, 30, 0, 10, 0},
        {"a window before the release", 0, 3, 5, 10, 0},
    };
    for (const Case& c : cases) {
        Motion m{};
        const Wind wind{2, 0, c.start, c.stop, true};
        EXPECT_DOUBLE_EQ(particle::fly(m, c.age, c.delay, law, wind), c.age) << c.name;
        // Starting at rest the air takes the particle up to the wind's speed.
        const double a = std::max(c.start - c.delay, 0.0);
        const double within = 2 * (c.blown - 3 * (1 - std::exp(-c.blown / 3)));
        const double after = c.age - a - c.blown;
        const double carried = after > 0 && c.blown > 0 ? 3 * (1 - std::exp(-after / 3)) * 2 *
                                                              (1 - std::exp(-c.blown / 3))
                                                        : 0;
        EXPECT_NEAR(m.x, within + carried, 1e-9) << c.name;
        EXPECT_EQ(m.y, 0) << c.name;
    }
}

} // namespace
