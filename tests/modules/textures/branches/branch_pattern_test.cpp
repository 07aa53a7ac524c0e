// The branch pattern of embers and twigs: values and evaluate at fixed points
// against a plain second implementation, its edge cases, and random
// parameters that never give NaN.
#include "modules/textures/branches/branch_pattern.h"
#include "tests/modules/textures/branches/branch_reference.h"
#include "tests/modules/textures/texture_test_support.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Defaults of the two modules.
const TextureParams embers_defaults = {{4, 0.3f, 127, 0, 0, 0, 3, 0, 0, 0, 0, 1, 1, 0.2f, 5, 0}};
const TextureParams twigs_defaults = {{4, 0.3f, 127, 0, 0, 0, 0, 0, 0, 0, 0, 0.2f, 5, 0, 0, 0.5f}};

TEST(BranchPattern, ValueMatchesPlainFormulas)
{
    struct Case {
        double x, y, count, width;
    };
    const Case cases[] = {
        {0.3, 0.2, 4, 0.3},   {-0.3, -0.2, 4, 0.3},  {0.3, -0.2, 4, 0.3}, {-0.1, 0.4, 4, 0.3},
        {1.7, 0.4, 4, 0.3},   {-2.3, 1.1, 4, 0.3},   {3.2, -4.1, 4, 0.3}, {-5.5, -0.7, 4, 0.3},
        {0.0, 0.6, 4, 0.3},   {0.0, 2.6, 4, 0.3},    {0.45, 0.1, 2, 1.0}, {2.1, 1.3, 255, 0.8},
        {7.9, 3.3, 17, 0.05}, {-12.4, 9.1, 4, 0.5},  {0.2, 0.05, 4, 0.0}, {1.2, 0.8, 4, 0.0},
        {0.31, 0.02, 3, 0.6}, {-0.9, 0.001, 8, 0.4}, {4.5, 4.5, 4, 0.3},  {-1.5, -1.5, 4, 0.3},
    };
    int lit = 0;
    for (const Case& c : cases) {
        const double expected = reference_branch_value(c.x, c.y, c.count, c.width);
        EXPECT_NEAR(branch_value(c.x, c.y, c.count, c.width), expected, 1e-12)
            << c.x << ", " << c.y << " B " << c.count << " W " << c.width;
        lit += expected > 0.0;
    }
    EXPECT_GT(lit, 3); // the table reaches lines, not only gaps
}

TEST(BranchPattern, RingZeroAndAxisPoints)
{
    // On the Y axis the angle is 0 before the quadrant step: in ring 0 that
    // is the sector's edge, outside any line of width below 1.
    EXPECT_EQ(branch_value(0.0, 0.5, 4, 0.3), 0.0);
    // Width 1: the line covers its whole sector in ring 0.
    for (double y = 0.05; y < 0.7; y += 0.1)
        EXPECT_GT(branch_value(0.7, y, 4, 1.0), 0.0) << y;
    // The centre of a line in ring 0 (fa = 0.5) is 1.
    const double a = 0.5 / (4 * 0.1570796327); // atan(y/x) giving fa = 0.5 after the +1
    EXPECT_NEAR(branch_value(-0.5 * std::cos(a), 0.5 * std::sin(a), 4, 0.3), 1.0, 1e-9);
}

TEST(BranchPattern, FarPointsGiveDefinedValues)
{
    // Far out the ring number and the angle would overflow any integer.
    for (double r : {1e3, 1e9, 1e19, 1e30, 1e80, -1e30}) {
        for (double turn : {0.1, 0.7, 2.0}) {
            const double v = branch_value(r * std::cos(turn), r * std::sin(turn), 4, 0.3);
            EXPECT_TRUE(v >= 0.0 && v <= 1.0) << r << " " << v;
        }
    }
    EXPECT_EQ(branch_value(INFINITY, 1.0, 4, 0.3), 0.0);
    EXPECT_EQ(branch_value(NAN, 1.0, 4, 0.3), 0.0);
    EXPECT_EQ(branch_value(2.3, 1.0, INFINITY, 0.3), 0.0);
    EXPECT_EQ(branch_value(2.3, 1.0, 4, 1e-320), 0.0); // too thin to divide by
}

struct EvaluateCase {
    const char* what;
    bool embers;
    TextureParams params;
};

EvaluateCase with(const char* what, bool embers, std::initializer_list<std::pair<int, float>> slots)
{
    return {what, embers, changed(embers ? embers_defaults : twigs_defaults, slots)};
}

TEST(BranchPattern, EvaluateMatchesPlainFormulas)
{
    const EvaluateCase cases[] = {
        with("embers defaults", true, {}),
        with("embers bump", true, {{15, 0.6f}, {7, 0.4f}, {8, 20}, {9, 200}, {10, 90}}),
        with("embers travelled", true, {{5, 0.37f}, {6, 0.8f}, {15, -0.3f}}),
        with("embers no warp", true, {{11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 1}}),
        with("embers reflect off", true, {{7, -1}, {2, -1}}),
        with("twigs defaults", false, {}),
        with("twigs colours", false, {{5, 10}, {6, 250}, {7, 30}, {8, 5}, {9, 6}, {10, 7}}),
        with("twigs wide", false, {{0, 9}, {1, 0.95f}, {15, -1}, {11, 3}, {13, 1.5f}}),
        with("twigs filter off", false, {{9, -1}, {5, 255}, {6, 255}, {7, 255}}),
    };
    TextureAxes axes = turned_axes(50.0f);
    axes.size[1] = 35.0f;
    ReferenceTally tally;
    for (const EvaluateCase& c : cases)
        expect_matches_reference(c.embers ? embers_pattern : twigs_pattern,
                                 c.embers ? reference_embers : reference_twigs, c.params, axes,
                                 probe_points(120, 40.0f), c.what, tally);
    EXPECT_GT(tally.normals, 20);
    EXPECT_GT(tally.colours, 100);
}

TEST(BranchPattern, ZeroSizeLeavesTheSample)
{
    TextureAxes axes = turned_axes(50.0f);
    for (int k = 0; k < 3; ++k) {
        axes.size[k] = 0.0f;
        TextureSample sample = probe_sample();
        const float point[3] = {3.0f, 4.0f, 5.0f};
        TextureParams params = twigs_defaults;
        branch_evaluate(texture_noise_lattice(), BranchKind::Twigs, params, sample, point, axes);
        EXPECT_TRUE(samples_near(sample, probe_sample(), 0.0f)) << k;
        axes.size[k] = 50.0f;
    }
}

TEST(BranchPattern, BumpStopsAtLineEdges)
{
    // A thin line with a sharp edge: where the neighbours step by more than
    // 0.2 the normal stays; elsewhere on the line it tilts.
    TextureParams params = twigs_defaults;
    params.values[1] = 0.02f;
    params.values[11] = params.values[12] = 0.0f;
    params.values[15] = 1.0f;
    const TextureAxes axes = unit_axes(50.0f);
    int kept = 0, tilted = 0;
    for (int i = 0; i < 2000; ++i) {
        const double angle = 0.0005 * i;
        const float point[3] = {float(30 * std::cos(angle)), float(30 * std::sin(angle)), 0.0f};
        TextureSample sample = probe_sample();
        const TextureSample before = sample;
        branch_evaluate(texture_noise_lattice(), BranchKind::Twigs, params, sample, point, axes);
        const double x = point[0] / 10.0, y = point[1] / 10.0;
        const double t = branch_value(x, y, 4, 0.02);
        if (t == 0.0)
            continue;
        const bool same = samples_near(sample, before, 0.0f, /*normal_only=*/true);
        kept += same;
        tilted += !same;
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(tilted, 0);
}

TEST(BranchPattern, EmbersTravelLoopsAndNeedsTheWarp)
{
    const TextureAxes axes = unit_axes(50.0f);
    TextureParams start = embers_defaults;
    start.values[6] = 0.9f;
    TextureParams end = start;
    end.values[5] = 1.0f;
    TextureParams half = start;
    half.values[5] = 0.5f;
    int moved = 0;
    for (const auto& point : probe_points(200, 30.0f)) {
        TextureSample a = probe_sample(), b = probe_sample(), c = probe_sample();
        branch_evaluate(texture_noise_lattice(), BranchKind::Embers, start, a, point.data(), axes);
        branch_evaluate(texture_noise_lattice(), BranchKind::Embers, end, b, point.data(), axes);
        branch_evaluate(texture_noise_lattice(), BranchKind::Embers, half, c, point.data(), axes);
        EXPECT_TRUE(samples_near(a, b, 1e-5f)); // one full loop returns
        moved += !samples_near(a, c, 1e-5f);
    }
    EXPECT_GT(moved, 10);

    // Without the warp the travel has nothing to move.
    for (int slot = 11; slot <= 14; ++slot)
        start.values[slot] = half.values[slot] = 0.0f;
    for (const auto& point : probe_points(200, 30.0f)) {
        TextureSample a = probe_sample(), c = probe_sample();
        branch_evaluate(texture_noise_lattice(), BranchKind::Embers, start, a, point.data(), axes);
        branch_evaluate(texture_noise_lattice(), BranchKind::Embers, half, c, point.data(), axes);
        EXPECT_TRUE(samples_near(a, c, 0.0f));
    }
}

TEST(BranchPattern, RandomParametersNeverGiveNaN)
{
    RandomSource random(49104);
    for (int round = 0; round < 4000; ++round) {
        const bool embers = round % 2 == 0;
        TextureParams params{};
        float* v = params.values;
        v[0] = embers ? random.uniform(2, 255) : random.uniform(2, 253);
        v[1] = random.uniform(0, 1);
        for (int slot : {2, 3, 4, 8, 9, 10})
            v[slot] = random.colour();
        if (embers) {
            v[5] = random.uniform(0, 1);
            v[6] = random.chance(0.1) ? 3.0f : random.uniform(0, 1);
            v[7] = random.uniform(0, 1);
        } else {
            for (int slot : {5, 6, 7})
                v[slot] = random.colour();
        }
        for (int slot = 11; slot <= 14; ++slot)
            v[slot] = random.uniform(0, 20);
        v[15] = random.uniform(-1, 1);
        TextureAxes axes = random.axes();
        for (float& s : axes.size)
            s = random.chance(0.05) ? 0.0f : random.uniform(0.01f, 500);
        const auto point = random.point();
        TextureSample sample = probe_sample();
        branch_evaluate(texture_noise_lattice(), embers ? BranchKind::Embers : BranchKind::Twigs,
                        params, sample, point.data(), axes);
        ASSERT_TRUE(sample_is_sound(sample)) << "round " << round;
    }
}

// Any bits at all in the block and the point, as a damaged file could
// hold: no crash, nothing undefined, every word a number.
TEST(BranchPattern, AnyBitsInTheBlockAreSafe)
{
    EXPECT_EQ(any_bits_are_safe(embers_pattern, 4900, 20000), "");
    EXPECT_EQ(any_bits_are_safe(twigs_pattern, 4901, 20000), "");
}

} // namespace
