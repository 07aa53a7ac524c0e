/*
 * Builds the inputs and checks that the texture pattern tests share: a fixed probe sample, seeded
 * probe points, unit and turned axes, and a seeded random source. samples_near and sample_is_sound
 * read a TextureSample as 33 consecutive floats starting at position, with words 3..5 taken as the
 * normal. expect_matches_reference runs a pattern and its reference from the same probe sample at
 * each point and compares the two. any_bits_are_safe feeds random and raw-bit parameters and
 * points to a pattern and reports the first round whose sample is not sound.
 */
#include "tests/modules/textures/texture_test_support.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Callers pass nonzero vectors: turned_axes a fixed one, and RandomSource::axes one whose third
// component is at least 0.1.
void normalise(float v[3])
{
    const double length =
        std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    for (int k = 0; k < 3; ++k)
        v[k] = float(v[k] / length);
}

// Turns v by `angle` about the unit vector `axis`.
void turn(float v[3], const float axis[3], double angle)
{
    // Rodrigues' rotation, v cos + (axis × v) sin + axis (axis·v)(1 − cos), which needs a unit
    // axis.
    const double c = std::cos(angle), s = std::sin(angle);
    const double d = axis[0] * v[0] + axis[1] * v[1] + axis[2] * v[2];
    const double x[3] = {axis[1] * v[2] - axis[2] * v[1], axis[2] * v[0] - axis[0] * v[2],
                         axis[0] * v[1] - axis[1] * v[0]};
    for (int k = 0; k < 3; ++k)
        v[k] = float(v[k] * c + x[k] * s + axis[k] * d * (1.0 - c));
}

// Normalises axis in place, then turns all three axes by the same angle. The origin stays at 0 and
// the sizes stay at size.
TextureAxes axes_turned(float size, float axis[3], double angle)
{
    TextureAxes axes = unit_axes(size);
    normalise(axis);
    turn(axes.x_axis, axis, angle);
    turn(axes.y_axis, axis, angle);
    turn(axes.z_axis, axis, angle);
    return axes;
}

// Views the sample as a flat run of floats from position. The checks below index up to word 32.
const float* words(const TextureSample& s)
{
    return s.position;
}

} // namespace

TextureParams changed(TextureParams params, std::initializer_list<std::pair<int, float>> slots)
{
    for (const auto& [slot, value] : slots)
        params.values[slot] = value;
    return params;
}

TextureAxes unit_axes(float size)
{
    // Origin, the three axis vectors, then the sizes, in the struct's member order.
    return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {size, size, size}};
}

TextureSample probe_sample()
{
    TextureSample s{};
    const float normal[3] = {0.36f, 0.48f, 0.8f};
    const float colour[3] = {0.5f, 0.6f, 0.7f};
    const float reflect[3] = {0.2f, 0.3f, 0.4f};
    const float filter[3] = {0.1f, 0.15f, 0.05f};
    for (int k = 0; k < 3; ++k) {
        // Position (1, 2, 3). The normal is already unit length: 0.1296 + 0.2304 + 0.64 = 1.
        s.position[k] = 1.0f + k;
        s.normal[k] = normal[k];
        s.color[k] = colour[k];
        s.reflect[k] = reflect[k];
        s.filter[k] = filter[k];
    }
    for (int k = 0; k < 18; ++k)
        s.host_words[k] = 0.25f * k;
    return s;
}

TextureAxes turned_axes(float size)
{
    float axis[3] = {0.3f, -0.5f, 0.8f};
    return axes_turned(size, axis, 0.7);
}

std::vector<Point3> probe_points(int count, float span)
{
    // A fixed seed gives the same points every run, with coordinates uniform in [-span, span).
    std::mt19937 engine(4242);
    std::uniform_real_distribution<float> coordinate(-span, span);
    std::vector<Point3> points;
    for (int i = 0; i < count; ++i)
        points.push_back({coordinate(engine), coordinate(engine), coordinate(engine)});
    return points;
}

bool samples_near(const TextureSample& a, const TextureSample& b, float tolerance, bool normal_only)
{
    // Compares words 3..5 or words 0..32. The negated <= treats a NaN in either sample as a
    // difference.
    const int first = normal_only ? 3 : 0;
    const int end = normal_only ? 6 : 33;
    for (int i = first; i < end; ++i)
        if (!(std::fabs(words(a)[i] - words(b)[i]) <= tolerance))
            return false;
    return true;
}

bool sample_is_sound(const TextureSample& sample)
{
    for (int i = 0; i < 33; ++i)
        if (!std::isfinite(words(sample)[i]))
            return false;
    const double length = std::sqrt(double(sample.normal[0]) * sample.normal[0] +
                                    double(sample.normal[1]) * sample.normal[1] +
                                    double(sample.normal[2]) * sample.normal[2]);
    return std::fabs(length - 1.0) < 1e-3;
}

float RandomSource::uniform(float low, float high)
{
    return std::uniform_real_distribution<float>(low, high)(engine_);
}

bool RandomSource::chance(double p)
{
    return std::bernoulli_distribution(p)(engine_);
}

float RandomSource::colour()
{
    // About 1 in 20 colours is -1 (off); the rest are whole numbers 0..255.
    if (chance(0.05))
        return -1.0f;
    return float(std::uniform_int_distribution<int>(0, 255)(engine_));
}

TextureAxes RandomSource::axes()
{
    float axis[3] = {uniform(-1, 1), uniform(-1, 1), uniform(0.1f, 1)};
    return axes_turned(32.0f, axis, uniform(0, 6.3f));
}

Point3 RandomSource::point()
{
    // About 5% of points span 1e30 and 9.5% span 1e7; the rest stay within 3000.
    const float span = chance(0.05) ? 1e30f : chance(0.1) ? 1e7f : 3000.0f;
    return {uniform(-span, span), uniform(-span, span), uniform(-span, span)};
}

void expect_matches_reference(TexturePatternFn pattern, ReferenceFn reference,
                              const TextureParams& params, const TextureAxes& axes,
                              const std::vector<Point3>& points, const char* what,
                              ReferenceTally& tally)
{
    const TextureSample start = probe_sample();
    for (const Point3& point : points) {
        TextureSample actual = start;
        TextureSample expected = start;
        pattern(texture_noise_lattice(), params, actual, point.data(), axes);
        reference(texture_noise_lattice(), params.values, expected, point.data(), axes);
        EXPECT_TRUE(samples_near(actual, expected, 1e-6f))
            << what << " at " << point[0] << ", " << point[1] << ", " << point[2];
        // Counts a change only in the first component of the normal or the colour.
        tally.normals += actual.normal[0] != start.normal[0];
        tally.colours += actual.color[0] != start.color[0];
    }
}

float RandomSource::any_bits()
{
    // Copies 32 random bits into a float, so NaN, infinities and denormals all occur.
    const uint32_t bits = engine_();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string any_bits_are_safe(TexturePatternFn pattern, unsigned seed, int rounds)
{
    RandomSource random(seed);
    for (int round = 0; round < rounds; ++round) {
        TextureParams params{};
        for (float& v : params.values)
            v = random.chance(0.7) ? random.any_bits() : random.uniform(-2, 2);
        Point3 point = random.point();
        if (random.chance(0.3))
            point[round % 3] = random.any_bits();
        const TextureAxes axes = random.axes();
        TextureSample sample = probe_sample();
        pattern(texture_noise_lattice(), params, sample, point.data(), axes);
        if (!sample_is_sound(sample))
            return "round " + std::to_string(round);
    }
    return {};
}
