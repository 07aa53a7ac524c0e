// The masonry pattern: evaluate at fixed points against a plain second
// implementation, the wall's layout and switches, and random parameters
// that never give NaN.
#include "modules/textures/masonry/masonry_pattern.h"
#include "tests/modules/textures/masonry/masonry_reference.h"
#include "tests/modules/textures/texture_test_support.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

const TextureParams defaults = {
    {30, 10, 1, 0.04f, 0.05f, 0.03f, 1, 1, 0.5f, 127, 0, 0, 80, 0, 0, 0}};

TextureParams with(std::initializer_list<std::pair<int, float>> slots)
{
    return changed(defaults, slots);
}

TextureSample evaluated(const TextureParams& params, float x, float y, float z = 0.5f,
                        const TextureSample& start = probe_sample())
{
    TextureSample sample = start;
    const float point[3] = {x, y, z};
    masonry_pattern(texture_noise_lattice(), params, sample, point, unit_axes(32.0f));
    return sample;
}

TEST(MasonryPattern, EvaluateMatchesPlainFormulas)
{
    struct Case {
        const char* what;
        TextureParams params;
    };
    const Case cases[] = {
        {"defaults", defaults},
        {"stacked", with({{8, 0}})},
        {"straight joints", with({{5, 0}, {3, 0.1f}, {4, 0.1f}})},
        {"clean faces", with({{6, 0}})},
        {"clean mortar", with({{7, 0}, {2, -0.6f}})},
        {"first colour off", with({{10, -1}, {12, 200}, {13, 150}, {14, 20}})},
        {"long bricks, strong bump", with({{0, 60}, {1, 7}, {2, -1}, {6, 0.4f}, {7, 0.7f}})},
        {"wide disturbed joints", with({{3, 0.3f}, {4, 0.2f}, {5, 0.6f}, {8, 0.25f}})},
    };
    const TextureAxes axes = turned_axes(32.0f);
    ReferenceTally tally;
    for (const Case& c : cases)
        expect_matches_reference(masonry_pattern, reference_masonry, c.params, axes,
                                 probe_points(200, 120.0f), c.what, tally);
    EXPECT_GT(tally.normals, 200);
    EXPECT_GT(tally.colours, 500);
}

TEST(MasonryPattern, StraightJointsAndStagger)
{
    // Without disturbance a joint is 0.02 brick lengths wide on each side
    // of an edge (0.6 units of a 30 long brick); with clean mortar it
    // keeps the sample as it was. Just inside it the bevel tilts.
    const TextureParams straight = with({{5, 0}, {7, 0}});
    const TextureSample plain = probe_sample();
    EXPECT_TRUE(samples_near(evaluated(straight, 0.5f, 5.0f), plain, 0.0f));
    EXPECT_TRUE(samples_near(evaluated(straight, 29.5f, 5.0f), plain, 0.0f));
    EXPECT_FALSE(samples_near(evaluated(straight, 0.7f, 4.0f), plain, 0.0f, true));
    // Odd courses are shifted by half a brick: their joint lies at x = 15.
    EXPECT_TRUE(samples_near(evaluated(straight, 15.2f, 15.0f), plain, 0.0f));
    EXPECT_FALSE(samples_near(evaluated(straight, 15.2f, 5.0f), plain, 0.0f));
    EXPECT_TRUE(samples_near(evaluated(straight, 0.2f, 5.0f), plain, 0.0f));
    // Stagger 0 stacks the bricks.
    const TextureParams stacked = with({{5, 0}, {7, 0}, {8, 0}});
    EXPECT_FALSE(samples_near(evaluated(stacked, 15.2f, 15.0f), plain, 0.0f));
    EXPECT_TRUE(samples_near(evaluated(stacked, 0.2f, 15.0f), plain, 0.0f));
    // Below the origin the courses run on: y = -5 is inside course -1.
    EXPECT_TRUE(samples_near(evaluated(straight, 15.2f, -5.0f), plain, 0.0f));
}

TEST(MasonryPattern, FacesMixTheTwoBrickColours)
{
    // A face without dirt: only the colour mix, per brick, normal kept.
    const TextureParams clean = with({{6, 0}, {5, 0}});
    for (const auto& [x, y] :
         {std::pair{15.0f, 5.0f}, {45.0f, 5.0f}, {0.0f, 15.0f}, {-20.0f, -4.0f}}) {
        const TextureSample sample = evaluated(clean, x, y);
        const double u = x < 0 ? x / 30.0 - 1.0 : x / 30.0;
        const double v = y < 0 ? y / 10.0 - 1.0 : y / 10.0;
        const double row = std::trunc(v);
        const double col = std::trunc(row != 0.0 ? u + 0.5 : u);
        const double b = lattice_noise(texture_noise_lattice(), col, row, 0.0);
        EXPECT_NEAR(sample.color[0], 80 * 0.00392157 * (1 - b) + 127 * 0.00392157 * b, 1e-6)
            << x << ", " << y;
        EXPECT_EQ(sample.color[1], 0.0f);
        EXPECT_TRUE(samples_near(sample, probe_sample(), 0.0f, true));
    }
    // A brick colour that is off is the sample's own colour.
    const TextureParams own = with({{6, 0}, {5, 0}, {13, -1}});
    const TextureSample sample = evaluated(own, 15.0f, 5.0f);
    const double b = lattice_noise(texture_noise_lattice(), 0.0, 0.0, 0.0);
    EXPECT_NEAR(sample.color[1], probe_sample().color[1] * (1 - b), 1e-6);
    EXPECT_NEAR(sample.color[0], probe_sample().color[0] * (1 - b) + 127 * 0.00392157 * b, 1e-6);
}

TEST(MasonryPattern, BevelNeverWritesAZeroNormal)
{
    // At fu 0.3, fv 0.1 the lower bevel tilts the normal by -k Y; a normal
    // along Y with k = 1 would vanish, so it stays.
    const TextureParams clean = with({{5, 0}, {6, 0}});
    TextureSample up = probe_sample();
    up.normal[0] = up.normal[2] = 0.0f;
    up.normal[1] = 1.0f;
    const TextureSample sample = evaluated(clean, 9.0f, 1.0f, 0.5f, up);
    EXPECT_EQ(sample.normal[0], 0.0f);
    EXPECT_EQ(sample.normal[1], 1.0f);
    EXPECT_EQ(sample.normal[2], 0.0f);
    EXPECT_NE(sample.color[0], up.color[0]); // still the brick's colour
    // Any other normal is tilted toward -Y and stays of unit length.
    const TextureSample tilted = evaluated(clean, 9.0f, 1.0f);
    EXPECT_LT(tilted.normal[1], probe_sample().normal[1]);
    EXPECT_TRUE(sample_is_sound(tilted));
}

TEST(MasonryPattern, SizeZeroLeavesTheSample)
{
    for (int slot : {0, 1}) {
        const TextureParams off = with({{slot, 0}});
        for (const auto& point : probe_points(50, 100.0f))
            EXPECT_TRUE(
                samples_near(evaluated(off, point[0], point[1], point[2]), probe_sample(), 0.0f));
    }
}

TEST(MasonryPattern, RandomParametersNeverGiveNaN)
{
    RandomSource random(49107);
    for (int round = 0; round < 4000; ++round) {
        TextureParams params{};
        float* v = params.values;
        v[0] = random.chance(0.03) ? 0.0f : std::round(random.uniform(0, 16384));
        v[1] = random.chance(0.03) ? 0.0f : std::round(random.uniform(0, 16384));
        if (random.chance(0.5)) {
            v[0] = std::round(random.uniform(1, 60)); // bricks small enough to see
            v[1] = std::round(random.uniform(1, 20));
        }
        v[2] = random.uniform(-1, 1);
        for (int slot = 3; slot <= 8; ++slot)
            v[slot] = random.uniform(0, 1);
        for (int slot = 9; slot <= 14; ++slot)
            v[slot] = random.colour();
        const TextureAxes axes = random.axes();
        const auto point = random.point();
        TextureSample sample = probe_sample();
        const float* n = axes.y_axis;
        if (random.chance(0.1)) // a normal along an axis, where a bevel could vanish
            for (int k = 0; k < 3; ++k)
                sample.normal[k] = n[k];
        masonry_pattern(texture_noise_lattice(), params, sample, point.data(), axes);
        ASSERT_TRUE(sample_is_sound(sample)) << "round " << round;
    }
}

// Any bits at all in the block and the point, as a damaged file could
// hold: no crash, nothing undefined, every word a number.
TEST(MasonryPattern, AnyBitsInTheBlockAreSafe)
{
    EXPECT_EQ(any_bits_are_safe(masonry_pattern, 4900, 20000), "");
}

} // namespace
