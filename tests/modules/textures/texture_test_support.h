// What the texture pattern tests share: probe samples and points, unit and
// turned axes, a seeded source of random parameters and sample comparisons.
#pragma once

#include "modules/api/texture_module.h"
#include "modules/textures/framework/texture_evaluate.h"

#include <array>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

using Point3 = std::array<float, 3>;

// A sample with a tilted unit normal and distinct colour words.
TextureSample probe_sample();

// The block with the given slots changed.
TextureParams changed(TextureParams params, std::initializer_list<std::pair<int, float>> slots);

// Unit axes at the origin along the world axes, all sizes `size`.
TextureAxes unit_axes(float size);

// Unit axes turned away from the world axes, all sizes `size`.
TextureAxes turned_axes(float size);

// `count` points spread over a cube of half side `span`, the same each run.
std::vector<Point3> probe_points(int count, float span);

// Whether every word of a and b (or only the normal) differs by at most
// `tolerance`.
bool samples_near(const TextureSample& a, const TextureSample& b, float tolerance,
                  bool normal_only = false);

// Every word finite and the normal of unit length.
bool sample_is_sound(const TextureSample& sample);

// Seeded random values for property tests.
class RandomSource {
public:
    explicit RandomSource(unsigned seed) : engine_(seed) {}
    float uniform(float low, float high);
    bool chance(double p);
    // A whole colour component 0..255, now and then -1 ("off").
    float colour();
    // Random unit axes (a random turn) of size 32.
    TextureAxes axes();
    // Mostly within a few thousand units of the origin, now and then very far.
    Point3 point();
    // Any 32 bits as a float: what a damaged file could hold (NaN and
    // infinity too).
    float any_bits();

private:
    std::mt19937 engine_;
};

// A plain second implementation of a pattern, over the parameter words.
using ReferenceFn = void (*)(const NoiseLattice& lattice, const float params[16],
                             TextureSample& sample, const float point[3], const TextureAxes& axes);

// How many compared samples had their normal or their colour changed.
struct ReferenceTally {
    int normals = 0;
    int colours = 0;
};

// Runs the pattern and its reference on a probe sample at each point; a test
// failure (naming `what` and the point) for each sample where a word
// differs by more than 1e-6. Counts the changed samples into `tally`.
void expect_matches_reference(TexturePatternFn pattern, ReferenceFn reference,
                              const TextureParams& params, const TextureAxes& axes,
                              const std::vector<Point3>& points, const char* what,
                              ReferenceTally& tally);

// The words of the sample after the pattern ran over any bits in the block
// and the point: an empty text when every word is a number and the normal
// is of unit length, else what went wrong, for `rounds` random rounds.
std::string any_bits_are_safe(TexturePatternFn pattern, unsigned seed, int rounds);
