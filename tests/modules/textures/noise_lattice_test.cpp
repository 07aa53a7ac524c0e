// The noise lattice and the cell helpers the patterns share.
#include "modules/textures/framework/cell_pattern.h"
#include "modules/textures/framework/noise_lattice.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The classic generator, written out again: state * 214013 + 2531011,
// bits 16..30.
struct PlainRand {
    // The full 32-bit state, which wraps modulo 2^32 because the arithmetic is unsigned.
    uint32_t state;
    int next()
    {
        state = state * 214013u + 2531011u;
        // Keeps bits 16 to 30 of the new state, so every draw lies in 0..32767.
        return int((state >> 16) & 0x7fff);
    }
};

// The lattice is flat with x stepping by 500, y by 10 and z by 1, so it spans x 0..49, y 0..49 and
// z 0..9, 25000 values in all; for example (49, 49, 9) is index 24999.
int lattice_at(const NoiseLattice& lattice, int x, int y, int z)
{
    return lattice.values[x * 500 + y * 10 + z];
}

// Seeded with 5671, the first draw (mod 1000) must land in the last element, index 24999, and the
// second in 24998. The 25000th draw must land in element 0.
TEST(NoiseLattice, FilledFromTheLastElementDown)
{
    const NoiseLattice& lattice = texture_noise_lattice();
    PlainRand rand{5671};
    const int first = rand.next() % 1000;
    const int second = rand.next() % 1000;
    int last = 0;
    // Counting the two draws above, this makes 25000 draws in all, so `last` ends as the draw that
    // fills index 0.
    for (int i = 2; i < 25000; ++i)
        last = rand.next() % 1000;
    EXPECT_EQ(lattice_at(lattice, 49, 49, 9), first);
    EXPECT_EQ(lattice_at(lattice, 49, 49, 8), second);
    EXPECT_EQ(lattice_at(lattice, 0, 0, 0), last);
    // Each value is a draw taken mod 1000, so nothing may fall outside 0..999.
    for (int16_t v : lattice.values)
        ASSERT_TRUE(v >= 0 && v <= 999);
    // The same lattice every time it is asked for, and when filled anew.
    EXPECT_EQ(&texture_noise_lattice(), &lattice);
    static NoiseLattice again;
    fill_noise_lattice(again);
    // The whole struct is compared byte for byte, so a fresh fill must repeat every value exactly.
    EXPECT_EQ(0, std::memcmp(&again, &lattice, sizeof again));
}

TEST(NoiseLattice, NoiseAtLatticePointsIsTheValue)
{
    const NoiseLattice& lattice = texture_noise_lattice();
    struct Case {
        double x, y, z;
        int ix, iy, iz;
    };
    // Coordinates wrap modulo 50 in x and y and modulo 10 in z, after a shift of 15000. For
    // example, -15001 shifts to -1 and gives 49, -20000 shifts to -5000 and gives 0, and (123,
    // -77, 18) gives (23, 23, 8).
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},      {1, 2, 3, 1, 2, 3},        {49, 49, 9, 49, 49, 9},
        {50, 50, 10, 0, 0, 0},   {-1, -1, -1, 49, 49, 9},   {-15001, 0, 0, 49, 0, 0},
        {-20000, 7, 4, 0, 7, 4}, {123, -77, 18, 23, 23, 8},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(lattice_noise(lattice, c.x, c.y, c.z),
                         lattice_at(lattice, c.ix, c.iy, c.iz) * 0.001)
            << c.x << " " << c.y << " " << c.z;
}

TEST(NoiseLattice, HalfWayWrapsFromTheLastIndexToTheFirst)
{
    const NoiseLattice& lattice = texture_noise_lattice();
    // 49.5 after the shift of 15000 lies between index 49 and index 0.
    const double x = 49.5 - 15000.0 + 15000.0;
    // Halfway between two points the cosine weight is exactly 0.5, so the noise is the plain
    // average of index 49 and index 0.
    const double expected = (lattice_at(lattice, 49, 0, 0) + lattice_at(lattice, 0, 0, 0)) * 0.5;
    EXPECT_NEAR(lattice_noise(lattice, x, 0, 0), expected * 0.001, 1e-12);
    const double z = 9.5;
    const double expected_z = (lattice_at(lattice, 0, 0, 9) + lattice_at(lattice, 0, 0, 0)) * 0.5;
    EXPECT_NEAR(lattice_noise(lattice, 0, 0, z), expected_z * 0.001, 1e-12);
}

TEST(NoiseLattice, RunsOnEvenlyFarBelowTheOrigin)
{
    const NoiseLattice& lattice = texture_noise_lattice();
    // Far below -15000 the noise still rises smoothly from one lattice
    // point to the next: a quarter of the way is the cosine weight of 0.25.
    const double w = 1.0 - (std::cos(0.25 * M_PI) + 1.0) / 2.0;
    for (double base : {-15010.0, -40000.0, -1.0e9}) {
        // Builds the expected index the same way and keeps it non-negative. For example, -15010
        // shifts to -10, fmod gives -10, and adding 50 gives 40; -40000 shifts to -25000, which
        // gives 0.
        const int i0 = int(std::fmod(std::floor(base + 15000.0), 50.0) + 50) % 50;
        const int i1 = (i0 + 1) % 50;
        const double a = lattice_at(lattice, i0, 0, 0), b = lattice_at(lattice, i1, 0, 0);
        EXPECT_NEAR(lattice_noise(lattice, base + 0.25, 0, 0), (a + (b - a) * w) * 0.001, 1e-9)
            << base;
    }
}

TEST(NoiseLattice, PointsBeyondAnyIndexGiveADefinedValue)
{
    const NoiseLattice& lattice = texture_noise_lattice();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {1e300, -1e300, inf, -inf, std::nan("")}) {
        const double v = lattice_noise(lattice, bad, bad, bad);
        // Written as a range check so that a NaN result fails as well.
        EXPECT_TRUE(v >= 0.0 && v <= 0.999) << bad;
    }
}

// In these cases the index follows truncation toward zero, while the offset is c minus its floor
// minus 0.5. So -0.3 gives index 0 but offset -0.3 - (-1) - 0.5 = 0.2. At 1e30 the fraction is
// lost and the offset is -0.5.
TEST(CellPattern, CellIndexAndOffset)
{
    struct Case {
        double c, index, offset;
    };
    const Case cases[] = {
        {0.0, 0, -0.5},    {0.25, 0, -0.25}, {1.75, 1, 0.25},    {-0.3, 0, 0.2},
        {-1.25, -1, 0.25}, {-0.0, 0, -0.5},  {1e30, 1e30, -0.5},
    };
    for (const Case& c : cases) {
        const CellCoord cell = cell_coordinate(c.c);
        EXPECT_DOUBLE_EQ(cell.index, c.index) << c.c;
        EXPECT_NEAR(cell.offset, c.offset, 1e-12) << c.c;
    }
}

TEST(CellPattern, TurnsBackAreTheTransposes)
{
    const TexVec axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Checking the inner product on all nine pairs of unit axes compares every matrix entry, which
    // shows that each turn back is the transpose of its turn.
    for (const TexVec& a : axes)
        for (const TexVec& b : axes) {
            // <turn(a), b> == <a, turn_back(b)>
            EXPECT_NEAR(dot(turn_30(a), b), dot(a, turn_back_30(b)), 1e-12);
            EXPECT_NEAR(dot(turn_45(a), b), dot(a, turn_back_45(b)), 1e-12);
        }
    // A full round trip is checked only to within 1e-5.
    const TexVec p{0.3, -1.2, 2.5};
    const TexVec q = turn_back_30(turn_30(p));
    EXPECT_NEAR(q.x, p.x, 1e-5);
    EXPECT_NEAR(q.y, p.y, 1e-5);
    EXPECT_NEAR(q.z, p.z, 1e-5);
}

TEST(CellPattern, ZeroWorldNormalKeepsTheSampleNormal)
{
    TextureAxes axes{};
    axes.x_axis[0] = axes.y_axis[1] = axes.z_axis[2] = 1.0f;
    TextureSample sample{};
    sample.normal[2] = 1.0f;
    // With identity axes, a zero world normal must leave the sample's normal as it was.
    write_world_normal(axes, {0, 0, 0}, sample);
    EXPECT_EQ(sample.normal[2], 1.0f);
    // The length of (0, 3, 4) is 5, so the written normal is (0, 0.6, 0.8).
    write_world_normal(axes, {0, 3, 4}, sample);
    EXPECT_FLOAT_EQ(sample.normal[1], 0.6f);
    EXPECT_FLOAT_EQ(sample.normal[2], 0.8f);
}

} // namespace
