// The brushed pattern: evaluate at fixed points against a plain second
// implementation, its edge cases, and random parameters that never give NaN.
#include "modules/textures/brushed/brushed_pattern.h"
#include "tests/modules/textures/brushed/brushed_reference.h"
#include "tests/modules/textures/texture_test_support.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Defaults: cells 60 by 2 by 2, the warp on, bump -0.1 in the ring from 0.45 to 0.55, a red of -1
// that switches paint off, colour radius 0.6 and dispersion 1.
const TextureParams defaults = {
    {60, 2, 2, 0.2f, 6, 5, 0.2f, -0.1f, 0.45f, 0.55f, -1, 0, 0, 0.6f, 1, 0}};

TextureParams with(std::initializer_list<std::pair<int, float>> slots)
{
    return changed(defaults, slots);
}

// Each case must agree with reference_brushed at every probe.
TEST(BrushedPattern, EvaluateMatchesPlainFormulas)
{
    struct Case {
        const char* what;
        TextureParams params;
    };
    // Slot 10 at a non-negative value turns painting on. The other cases cover no warp, a wide
    // ring with a negative bump, small cells and a warp with only its second pair set.
    const Case cases[] = {
        {"defaults", defaults},
        {"painted", with({{10, 200}, {11, 120}, {12, 40}})},
        {"deep, no warp", with({{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0.8f}, {10, 30}})},
        {"wide ring", with({{8, 0.1f}, {9, 1.2f}, {7, -1}, {14, 0.6f}, {13, 1.5f}, {10, 255}})},
        {"small cells", with({{0, 3}, {1, 1}, {2, 0.5f}, {7, 0.5f}, {12, 99}, {10, 1}})},
        {"only the second warp", with({{3, 0}, {4, 0}, {7, 0.3f}})},
    };
    const TextureAxes axes = turned_axes(32.0f);
    ReferenceTally tally;
    for (const Case& c : cases)
        expect_matches_reference(brushed_pattern, reference_brushed, c.params, axes,
                                 probe_points(150, 90.0f), c.what, tally);
    // These floors mean the cases have to reach both the bump and the paint. They cannot pass only
    // by leaving samples alone.
    EXPECT_GT(tally.normals, 100);
    EXPECT_GT(tally.colours, 100);
}

TEST(BrushedPattern, DefaultsCutGroovesAndPaintNothing)
{
    const TextureAxes axes = unit_axes(32.0f);
    int grooved = 0;
    for (const auto& point : probe_points(300, 100.0f)) {
        TextureSample sample = probe_sample();
        brushed_pattern(texture_noise_lattice(), defaults, sample, point.data(), axes);
        // Red -1 in the defaults switches colour off, so red and blue stay as probe_sample has
        // them.
        EXPECT_EQ(sample.color[0], probe_sample().color[0]);
        EXPECT_EQ(sample.color[2], probe_sample().color[2]);
        // The last argument limits the comparison to the normal. At least 30 of the 300 probes
        // must land in a groove ring.
        grooved += !samples_near(sample, probe_sample(), 0.0f, true);
    }
    EXPECT_GT(grooved, 30);
}

TEST(BrushedPattern, SwitchesThatLeaveTheSample)
{
    // Each case names the part its switch must leave untouched. With Everything both the normal
    // and the colour must stay the same.
    enum Keeps { Everything, Normal, Colour };
    struct Case {
        const char* what;
        TextureParams params;
        Keeps keeps;
    };
    // Slot 10 set to 200 turns paint on, so a switch that failed to hold colour back would show.
    // -0.0f compares equal to 0, so it stops like a real 0. Equal radii leave no d2 strictly
    // between them, so no bump happens.
    const Case cases[] = {
        {"x size 0", with({{0, 0}, {10, 200}}), Everything},
        {"y size 0", with({{1, 0}, {10, 200}}), Everything},
        {"z size -0", with({{2, -0.0f}, {10, 200}}), Everything},
        {"top clip equals bottom clip", with({{8, 0.5f}, {9, 0.5f}, {10, 200}}), Normal},
        {"bump 0", with({{7, 0}, {10, 200}}), Normal},
        {"blue off", with({{10, 200}, {11, 20}, {12, -1}}), Colour},
        {"colour clip 0", with({{10, 200}, {13, 0}}), Colour},
    };
    const TextureAxes axes = unit_axes(32.0f);
    for (const Case& c : cases) {
        int changed = 0;
        for (const auto& point : probe_points(200, 100.0f)) {
            TextureSample sample = probe_sample();
            brushed_pattern(texture_noise_lattice(), c.params, sample, point.data(), axes);
            const bool same_normal = samples_near(sample, probe_sample(), 0.0f, true);
            const bool same_colour = sample.color[0] == probe_sample().color[0] &&
                                     sample.color[1] == probe_sample().color[1] &&
                                     sample.color[2] == probe_sample().color[2];
            // Only the part named in keeps has to stay fixed; the other may change.
            EXPECT_TRUE(c.keeps == Colour || same_normal) << c.what;
            EXPECT_TRUE(c.keeps == Normal || same_colour) << c.what;
            changed += !same_normal || !same_colour;
        }
        // What the switch leaves on still works.
        EXPECT_EQ(changed > 0, c.keeps != Everything) << c.what;
    }
}

TEST(BrushedPattern, DispersionZeroKeepsCellsOfLatticeValueZero)
{
    // Unit cells without warp: the first grid's cell (i, j, 3) takes part
    // exactly when its lattice value is at most the dispersion, so at 0
    // only cells of value 0 cut a groove.
    const TextureParams params = with({{0, 1},
                                       {1, 1},
                                       {2, 1},
                                       {3, 0},
                                       {4, 0},
                                       {5, 0},
                                       {6, 0},
                                       {7, 0.5f},
                                       {8, 0},
                                       {9, 0.5f},
                                       {14, 0}});
    // The inner radius 0, outer radius 0.5 and bump 0.5 make any cell that takes part change the
    // normal. So a changed normal means the cell took part.
    const TextureAxes axes = unit_axes(32.0f);
    int zero_cells = 0;
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 50; ++j) {
            // At dispersion 0 only a lattice value of exactly 0 passes the test value <= v[14].
            const bool zero = lattice_noise(texture_noise_lattice(), i, j, 3) == 0.0;
            if (!zero && (i + j) % 37 != 0)
                continue; // a sample of the other cells is enough
            // Off the cell centre, inside the ring.
            const float point[3] = {i + 0.7f, j + 0.6f, 3.55f};
            TextureSample sample = probe_sample();
            brushed_pattern(texture_noise_lattice(), params, sample, point, axes);
            EXPECT_EQ(!samples_near(sample, probe_sample(), 0.0f, true), zero) << i << " " << j;
            zero_cells += zero;
        }
    EXPECT_GT(zero_cells, 0);
}

TEST(BrushedPattern, RandomParametersNeverGiveNaN)
{
    RandomSource random(49106);
    for (int round = 0; round < 4000; ++round) {
        TextureParams params{};
        float* v = params.values;
        // Three percent of sizes are 0, which reaches the early return. Half the rounds then
        // overwrite all three sizes with 1..20, so cells stay small enough to see.
        for (int slot = 0; slot < 3; ++slot)
            v[slot] = random.chance(0.03) ? 0.0f : std::round(random.uniform(0, 16384));
        if (random.chance(0.5))
            for (int slot = 0; slot < 3; ++slot)
                v[slot] = std::round(random.uniform(1, 20)); // cells small enough to see
        for (int slot = 3; slot <= 6; ++slot)
            v[slot] = random.uniform(0, 20);
        v[7] = random.uniform(-1, 1);
        // The two radii are drawn on their own, so the inner radius can exceed the outer one, and
        // then no point lies in the ring.
        v[8] = random.uniform(0, 1.73f);
        v[9] = random.uniform(0, 1.73f);
        for (int slot = 10; slot <= 12; ++slot)
            v[slot] = random.colour();
        v[13] = random.uniform(0, 1.73f);
        v[14] = random.uniform(0, 1);
        const TextureAxes axes = random.axes();
        const auto point = random.point();
        TextureSample sample = probe_sample();
        brushed_pattern(texture_noise_lattice(), params, sample, point.data(), axes);
        ASSERT_TRUE(sample_is_sound(sample)) << "round " << round;
    }
}

// Any bits at all in the block and the point, as a damaged file could
// hold: no crash, nothing undefined, every word a number.
TEST(BrushedPattern, AnyBitsInTheBlockAreSafe)
{
    // An empty string means no problem was found.
    EXPECT_EQ(any_bits_are_safe(brushed_pattern, 4900, 20000), "");
}

} // namespace
