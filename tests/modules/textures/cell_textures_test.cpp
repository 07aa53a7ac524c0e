// The scratch, peened, pebbled and fuzz patterns: the same results as the
// plain second implementation at fixed points, the edge cases of their
// parameters, and no NaN or crash anywhere within the pages' ranges.
#include "modules/textures/framework/noise_lattice.h"
#include "modules/textures/fuzz/fuzz_pattern.h"
#include "modules/textures/pebbled/pebbled_pattern.h"
#include "modules/textures/peened/peened_pattern.h"
#include "modules/textures/scratch/scratch_pattern.h"
#include "tests/modules/textures/texture_reference.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

using Pattern = void (*)(const NoiseLattice&, const TextureParams&, TextureSample&, const float*,
                         const TextureAxes&);

// Pairs a pattern with the id that reference_evaluate uses for its plain version, and with the
// parameter block each test starts from.
struct Texture {
    const char* name;
    Pattern pattern;
    ReferenceTexture reference;
    TextureParams defaults;
};

// Four entries. The sample count checked at the end of FixedPointsMatchTheFormulas is built from
// this count. The peened and pebbled defaults differ only in the sign of slot 7.
const Texture textures[] = {
    {"scratch",
     scratch_pattern,
     REF_SCRATCH,
     {{30, 1, 0.35f, 0.3f, 1, 4, 0.2f, -0.3f, 0, 0.5f, 0, 0, 0, 0.6f, 0.6f, 0}}},
    {"peened",
     peened_pattern,
     REF_PEENED,
     {{2, 2, 2, 0.5f, 1, 4, 0.2f, -0.3f, 0, 0.5f, 0, 0, 0, 0.6f, 1, 0}}},
    {"pebbled",
     pebbled_pattern,
     REF_PEBBLED,
     {{2, 2, 2, 0.5f, 1, 4, 0.2f, 0.3f, 0, 0.5f, 0, 0, 0, 0.6f, 1, 0}}},
    {"fuzz",
     fuzz_pattern,
     REF_FUZZ,
     {{30, 1, 0.35f, 0.3f, 1, 4, 0.2f, 0.7f, 0.6f, 255, 0, 255, 0, 0, 0, 0}}},
};

TextureAxes unit_axes()
{
    // A zero first member, the identity X, Y and Z axes, and 32 in each of the last member's three
    // values.
    return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {32, 32, 32}};
}

// Axes turned about Z by 30 degrees and then about X by 60 degrees.
TextureAxes turned_axes()
{
    // Starting from unit_axes keeps its first and last members; only the three axes are replaced.
    TextureAxes a = unit_axes();
    const float c = 0.8660254f, s = 0.5f;
    const float x[3] = {c, s, 0}, y[3] = {-s, c, 0}, z[3] = {0, 0, 1};
    const float c2 = 0.5f, s2 = 0.8660254f;
    // Each axis already turned about Z is then turned about X: y' = y c2 - z s2, z' = y s2 + z c2.
    // The Z axis (0, 0, 1) becomes (0, -0.866, 0.5).
    for (int i = 0; i < 3; ++i) {
        const float* v[3] = {x, y, z};
        float* out[3] = {a.x_axis, a.y_axis, a.z_axis};
        out[i][0] = v[i][0];
        out[i][1] = v[i][1] * c2 - v[i][2] * s2;
        out[i][2] = v[i][1] * s2 + v[i][2] * c2;
    }
    return a;
}

// The normal is scaled to unit length. The colour becomes 0.8, 0.7 and 0.6, reflect 0.5 and filter
// 0.2; later tests compare against these exact values.
TextureSample grey_sample(float nx, float ny, float nz)
{
    // The remaining members start at zero, so the byte comparisons only see what a pattern writes.
    TextureSample s{};
    const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    s.normal[0] = nx / len;
    s.normal[1] = ny / len;
    s.normal[2] = nz / len;
    for (int i = 0; i < 3; ++i) {
        s.color[i] = 0.8f - 0.1f * i;
        s.reflect[i] = 0.5f;
        s.filter[i] = 0.2f;
    }
    return s;
}

::testing::AssertionResult samples_match(const TextureSample& a, const TextureSample& b)
{
    // Reads the sample as 15 consecutive floats from position on. The comparison is negated so
    // that a NaN on either side, which fails every comparison, counts as a mismatch.
    for (int i = 0; i < 15; ++i) {
        const float x = (&a.position[0])[i], y = (&b.position[0])[i];
        if (!(std::fabs(x - y) <= 2e-5f))
            return ::testing::AssertionFailure() << "word " << i << ": " << x << " vs " << y;
    }
    return ::testing::AssertionSuccess();
}

// Parameter variants over the defaults: slot, value.
struct Variant {
    const char* what;
    // Up to three slots to overwrite; -1 marks an unused entry.
    int slot[3];
    float value[3];
};
// Seven variants, applied to all four textures with the same slot numbers.
const Variant variants[] = {
    {"defaults", {-1, -1, -1}, {}},
    {"no warp", {3, 5, -1}, {0, 0}},
    {"bumps up, wide ring", {7, 9, 8}, {0.8f, 1.2f, 0.1f}},
    {"all cells", {14, 7, -1}, {1, 0.99f}},
    {"red paint, wide spot", {10, 13, -1}, {200, 1.5f}},
    {"small cells", {0, 1, 2}, {0.7f, 0.9f, 1.3f}},
    {"strong warp", {3, 4, -1}, {7.5f, 3.5f}},
};

// Runs 4 textures x 7 variants x 2 axes x 3 normals x 8 points = 1344 samples. The pattern and
// reference_evaluate each start from the same grey sample.
TEST(CellTextures, FixedPointsMatchTheFormulas)
{
    const float points[][3] = {
        {0, 0, 0},          {0.25f, 0.5f, 0.75f},   {-0.3f, 0.2f, -0.1f},     {10.5f, -7.25f, 3.1f},
        {-44, 17.5f, 2.2f}, {123.4f, 56.7f, -8.9f}, {-999.5f, -1234.25f, 77}, {15.2f, 0.4f, 0.33f},
    };
    const TextureAxes axes_list[] = {unit_axes(), turned_axes()};
    const float normals[][3] = {{0, 0, 1}, {0.3f, -0.5f, 0.8f}, {-1, 0.2f, 0.1f}};
    // Counts the samples the pattern altered at all. The count must exceed 1344 / 3 = 448, so a
    // pattern that matched by leaving most samples alone would still fail.
    int changed = 0;
    for (const Texture& tex : textures)
        for (const Variant& var : variants) {
            TextureParams params = tex.defaults;
            for (int i = 0; i < 3; ++i)
                if (var.slot[i] >= 0)
                    params.values[var.slot[i]] = var.value[i];
            for (const TextureAxes& axes : axes_list)
                for (const auto& n : normals)
                    for (const auto& p : points) {
                        TextureSample actual = grey_sample(n[0], n[1], n[2]);
                        TextureSample expected = actual;
                        const TextureSample before = actual;
                        tex.pattern(texture_noise_lattice(), params, actual, p, axes);
                        reference_evaluate(tex.reference, params, expected, p, axes);
                        ASSERT_TRUE(samples_match(actual, expected))
                            << tex.name << ", " << var.what << ", point " << p[0] << " " << p[1]
                            << " " << p[2];
                        // Compares the whole sample byte by byte, so even a rewrite of the same
                        // value within a word's bits counts only if the bits differ.
                        changed += std::memcmp(&before, &actual, sizeof actual) != 0;
                    }
        }
    // The points are not all in plain places: most samples change.
    EXPECT_GT(changed, 4 * 7 * 2 * 3 * 8 / 3);
}

TEST(CellTextures, ReferenceNoiseIsTheLatticeNoise)
{
    // A fixed seed makes the 1000 points the same on every run. They spread over plus or minus
    // 30000 so that large lattice indices are covered too.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-30000.0, 30000.0);
    for (int i = 0; i < 1000; ++i) {
        const double x = coordinate(random), y = coordinate(random), z = coordinate(random);
        ASSERT_NEAR(lattice_noise(texture_noise_lattice(), x, y, z), reference_noise(x, y, z),
                    1e-12);
    }
}

// A sample evaluated at a few points; true when none changed.
bool untouched(const Texture& tex, const TextureParams& params)
{
    const float points[][3] = {{0.1f, 0.2f, 0.3f}, {5.5f, -3.25f, 1}, {-20, 40, -0.7f}};
    for (const auto& p : points)
        for (float z = -3; z <= 3; z += 0.37f) {
            const float q[3] = {p[0] + z, p[1] - z, p[2] + z};
            TextureSample s = grey_sample(0.2f, 0.3f, 0.9f);
            const TextureSample before = s;
            tex.pattern(texture_noise_lattice(), params, s, q, unit_axes());
            // The first sample with any changed byte ends the check.
            if (std::memcmp(&before, &s, sizeof s) != 0)
                return false;
        }
    return true;
}

TEST(CellTextures, AnyZeroSizeLeavesTheSampleAlone)
{
    for (const Texture& tex : textures)
        for (int slot = 0; slot < 3; ++slot)
            for (float zero : {0.0f, -0.0f}) {
                TextureParams params = tex.defaults;
                params.values[slot] = zero;
                EXPECT_TRUE(untouched(tex, params)) << tex.name << " slot " << slot;
            }
}

TEST(CellTextures, NoActiveCellChangesNothingButThePebbleFilling)
{
    for (const Texture& tex : textures) {
        TextureParams params = tex.defaults;
        // Fuzz's active-cell slot is 7; for the other three patterns it is 14.
        params.values[tex.reference == REF_FUZZ ? 7 : 14] = 0.0f;
        if (tex.reference != REF_PEBBLED) {
            EXPECT_TRUE(untouched(tex, params)) << tex.name;
            continue;
        }
        // Pebbles fill empty cells: the sum of both layers is 2 x 0.86603.
        params.values[10] = 51.0f;
        params.values[13] = 1.73f;
        TextureSample s = grey_sample(0, 0, 1);
        const float p[3] = {1.5f, 2.5f, 0.5f};
        tex.pattern(texture_noise_lattice(), params, s, p, unit_axes());
        // t is about 0.575. 1.73206 x 0.57471 is about 0.9954, (1.73 - 0.9954) / 1.73 is about
        // 0.4246, and 1 - 0.4246 is about 0.575. So color[0] is about 0.8 x 0.4246 + 51 x
        // 0.00392157 x 0.5754, roughly 0.455.
        const double t = 1 - (1.73f - 1.73206 * 0.5747126436781609) / 1.73f;
        EXPECT_NEAR(s.color[0], 0.8 * (1 - t) + 51 * t * 0.00392157, 1e-6);
        EXPECT_NEAR(s.reflect[0], 0.5 * (1 - t), 1e-6);
        // Exact equality: with no active cell the filling must not tilt the normal at all.
        EXPECT_EQ(s.normal[2], 1.0f);
    }
}

// Whether the normal or the colour of many samples changed.
struct Changes {
    // Each flag is ORed over all samples, so one changed sample is enough to set it.
    bool normal = false, colour = false, reflect = false, filter = false;
};
Changes changes(const Texture& tex, const TextureParams& params)
{
    Changes c;
    for (int i = 0; i < 400; ++i) {
        // A 20 x 20 grid with x from -3 in steps of 0.37, y from 1 in steps of 0.29, and z fixed
        // at 0.21.
        const float p[3] = {float(i % 20) * 0.37f - 3, float(i / 20) * 0.29f + 1, 0.21f};
        TextureSample s = grey_sample(0.1f, 0.2f, 1);
        const TextureSample before = s;
        tex.pattern(texture_noise_lattice(), params, s, p, unit_axes());
        c.normal |= std::memcmp(s.normal, before.normal, sizeof s.normal) != 0;
        c.colour |= std::memcmp(s.color, before.color, sizeof s.color) != 0;
        c.reflect |= std::memcmp(s.reflect, before.reflect, sizeof s.reflect) != 0;
        c.filter |= std::memcmp(s.filter, before.filter, sizeof s.filter) != 0;
    }
    return c;
}

TEST(CellTextures, BumpAndPaintSwitchOffApart)
{
    for (const Texture& tex : textures) {
        if (tex.reference == REF_FUZZ)
            continue;
        TextureParams params = tex.defaults;
        // Slot 14 at 1 makes every cell active, so both normal and colour must change somewhere on
        // the grid.
        params.values[14] = 1.0f;
        Changes c = changes(tex, params);
        EXPECT_TRUE(c.normal && c.colour) << tex.name;
        EXPECT_FALSE(c.filter) << tex.name;

        TextureParams flat = params;
        flat.values[7] = 0.0f; // no bump: colour still
        c = changes(tex, flat);
        EXPECT_FALSE(c.normal) << tex.name;
        EXPECT_TRUE(c.colour) << tex.name;

        TextureParams unpainted = params;
        unpainted.values[11] = -1.0f; // paint off: bump still
        c = changes(tex, unpainted);
        EXPECT_TRUE(c.normal) << tex.name;
        EXPECT_FALSE(c.colour || c.reflect) << tex.name;

        TextureParams clipped = params;
        clipped.values[13] = 0.0f; // colour clip 0: no visible paint
        c = changes(tex, clipped);
        EXPECT_FALSE(c.colour) << tex.name;
    }
}

TEST(CellTextures, ScratchTurnedLayersHaveNoFlatCentre)
{
    // With only the turned layers able to reach (layer 1's cells never
    // active would need another lattice), a top clip as large as the ring
    // still leaves dents: the turned layers ignore it.
    TextureParams params = textures[0].defaults;
    params.values[8] = 0.5f; // top clip = bottom clip: layer 1 never tilts
    params.values[14] = 1.0f;
    // Slots 3 to 6 are cleared and sizes 0 to 2 set to 1, so only the cell layout and the clip
    // remain.
    params.values[3] = params.values[4] = params.values[5] = params.values[6] = 0.0f;
    params.values[0] = params.values[1] = params.values[2] = 1.0f;
    const Changes c = changes(textures[0], params);
    EXPECT_TRUE(c.normal);
    // Peened's flat centre is only in its first layer, pebbled's in both.
    TextureParams pebbles = textures[2].defaults;
    pebbles.values[8] = 0.5f;
    pebbles.values[14] = 1.0f;
    // With the same top clip and every cell active, pebbled must not tilt any grid sample.
    EXPECT_FALSE(changes(textures[2], pebbles).normal);
}

TEST(CellTextures, PebbleFillStaysWithinTheColourScale)
{
    // The defaults' filling of black paint overshoots (t above 1) between
    // the bumps; the colour stays at 0 instead of going below.
    TextureParams params = textures[2].defaults;
    // No active cell, at the centre point of the unit cell.
    params.values[14] = 0.0f;
    TextureSample s = grey_sample(0, 0, 1);
    const float p[3] = {0.5f, 0.5f, 0.5f};
    pebbled_pattern(texture_noise_lattice(), params, s, p, unit_axes());
    for (int i = 0; i < 3; ++i) {
        // Exact zeros: the overshooting blend is clamped, not allowed below 0.
        EXPECT_EQ(s.color[i], 0.0f);
        EXPECT_EQ(s.reflect[i], 0.0f);
    }
}

TEST(CellTextures, FuzzLevelsGoToTheirOwnWords)
{
    TextureParams params = textures[3].defaults;
    // These settings make the first grid's blotch cover the point, so the filter and reflect
    // levels move toward their targets.
    params.values[7] = 1.0f;  // every cell
    params.values[8] = 1.0f;  // wide blotches
    params.values[12] = 1.0f; // filter adjust
    params.values[13] = 0.0f; // reflect adjust
    TextureSample s = grey_sample(0, 0, 1);
    const float p[3] = {0.2f, 0.3f, 0.1f};
    fuzz_pattern(texture_noise_lattice(), params, s, p, unit_axes());
    EXPECT_GT(s.filter[0], 0.2f);
    EXPECT_LT(s.reflect[0], 0.5f);

    // A switched-off filter level keeps the filter, and only it.
    params.values[12] = -1.0f;
    s = grey_sample(0, 0, 1);
    fuzz_pattern(texture_noise_lattice(), params, s, p, unit_axes());
    // Exactly 0.2: a level of -1 must leave that word untouched while reflect still moves.
    EXPECT_EQ(s.filter[0], 0.2f);
    EXPECT_LT(s.reflect[0], 0.5f);
    EXPECT_NE(s.color[1], 0.7f);

    // Switched-off colour: the first grid still blends the levels, the
    // colour stays.
    params.values[10] = -1.0f;
    s = grey_sample(0, 0, 1);
    fuzz_pattern(texture_noise_lattice(), params, s, p, unit_axes());
    EXPECT_NEAR(s.color[1], 0.7f, 1e-6);
    EXPECT_LT(s.reflect[0], 0.5f);
}

TEST(CellTextures, FuzzAtACellCentreTakesTheTargets)
{
    TextureParams params = textures[3].defaults;
    params.values[3] = params.values[4] = params.values[5] = params.values[6] = 0.0f;
    params.values[0] = params.values[1] = params.values[2] = 1.0f;
    params.values[7] = 1.0f;
    params.values[12] = 0.25f;
    params.values[13] = 0.75f;
    // Only the first grid can be tested alone: switch the colour's blue
    // off so the turned grids stay out, and give the colour target as the
    // sample's own.
    params.values[11] = -1.0f;
    TextureSample s = grey_sample(0, 0, 1);
    const float centre[3] = {0.5f, 0.5f, 0.5f};
    // At the cell centre the blend weight is full, so reflect and filter must equal their targets
    // to float precision.
    fuzz_pattern(texture_noise_lattice(), params, s, centre, unit_axes());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(s.reflect[i], 0.75f);
        EXPECT_FLOAT_EQ(s.filter[i], 0.25f);
    }
}

// Random parameters within the pages' ranges, random points: every word
// stays a number, the normal stays a unit vector.
TEST(CellTextures, RandomParametersNeverGiveNaN)
{
    std::mt19937 random(12345);
    auto uniform = [&random](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto steps = [&](int top, double scale, double offset) {
        return float(std::uniform_int_distribution<int>(0, top)(random) * scale + offset);
    };
    for (const Texture& tex : textures)
        for (int round = 0; round < 3000; ++round) {
            TextureParams params = tex.defaults;
            float* v = params.values;
            for (int i = 0; i < 3; ++i)
                v[i] = round % 7 == 0 ? steps(16384, 1, 0) : float(uniform(0, 8));
            for (int i = 3; i < 7; ++i)
                v[i] = steps(40, 0.5, 0);
            if (tex.reference == REF_FUZZ) {
                v[7] = steps(100, 0.01, 0);
                v[8] = steps(100, 0.01, 0);
                for (int i = 9; i < 12; ++i)
                    v[i] = round % 5 == 0 ? -1.0f : steps(255, 1, 0);
                v[12] = round % 6 == 0 ? -1.0f : steps(100, 0.01, 0);
                v[13] = round % 4 == 0 ? -1.0f : steps(100, 0.01, 0);
            } else {
                // Non-fuzz slot 7 ranges from -1 to 1, and slots 8, 9 and 13 from 0 to 1.73.
                v[7] = steps(200, 0.01, -1);
                v[8] = steps(173, 0.01, 0);
                v[9] = steps(173, 0.01, 0);
                for (int i = 10; i < 13; ++i)
                    v[i] = round % 5 == 0 ? -1.0f : steps(255, 1, 0);
                v[13] = steps(173, 0.01, 0);
                v[14] = steps(100, 0.01, 0);
            }
            // Reach cycles through 1e12, 1e5 and 50, so points where a float step spans many cells
            // are exercised next to ordinary ones.
            const double reach = round % 3 == 0 ? 1e12 : round % 3 == 1 ? 1e5 : 50;
            const float p[3] = {float(uniform(-reach, reach)), float(uniform(-reach, reach)),
                                float(uniform(-reach, reach))};
            // Odd rounds use the unit axes, even rounds the turned ones.
            TextureAxes axes = round % 2 ? unit_axes() : turned_axes();
            TextureSample s =
                grey_sample(float(uniform(-1, 1)), float(uniform(-1, 1)), float(uniform(0.1, 1)));
            tex.pattern(texture_noise_lattice(), params, s, p, axes);
            // All 15 words must be finite, and the normal must keep unit length to within 1e-4.
            for (int i = 0; i < 15; ++i)
                ASSERT_TRUE(std::isfinite((&s.position[0])[i]))
                    << tex.name << " round " << round << " word " << i;
            const double len = std::sqrt(s.normal[0] * s.normal[0] + s.normal[1] * s.normal[1] +
                                         s.normal[2] * s.normal[2]);
            ASSERT_NEAR(len, 1.0, 1e-4) << tex.name << " round " << round;
        }
}

// Any bits at all in the block and the point, as a damaged file could
// hold: no crash, nothing undefined, and the words stay numbers.
TEST(CellTextures, AnyBitsInTheBlockAreSafe)
{
    std::mt19937 random(99);
    auto any_float = [&random]() {
        const uint32_t bits = random();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    };
    for (const Texture& tex : textures)
        for (int round = 0; round < 3000; ++round) {
            TextureParams params = tex.defaults;
            for (float& v : params.values)
                if (round % 2 || random() % 4 == 0)
                    v = any_float();
            float p[3] = {1.5f, -2.25f, 0.75f};
            if (round % 3 == 0)
                for (float& c : p)
                    c = any_float();
            TextureSample s = grey_sample(0.3f, 0.4f, 0.8f);
            tex.pattern(texture_noise_lattice(), params, s, p, unit_axes());
            // Words 0 to 2 are not checked, and infinities pass; only a NaN fails here.
            for (int i = 3; i < 15; ++i)
                ASSERT_FALSE(std::isnan((&s.position[0])[i]))
                    << tex.name << " round " << round << " word " << i;
        }
}

} // namespace
