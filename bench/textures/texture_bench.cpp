// Evaluate calls per second of each texture pattern with its default
// parameters, over a spread of points on a surface facing the viewer
// (items_per_second is the figure).
#include "modules/textures/branches/branch_pattern.h"
#include "modules/textures/brushed/brushed_pattern.h"
#include "modules/textures/framework/noise_lattice.h"
#include "modules/textures/fuzz/fuzz_pattern.h"
#include "modules/textures/masonry/masonry_pattern.h"
#include "modules/textures/pebbled/pebbled_pattern.h"
#include "modules/textures/peened/peened_pattern.h"
#include "modules/textures/scratch/scratch_pattern.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using Pattern = void (*)(const NoiseLattice&, const TextureParams&, TextureSample&, const float*,
                         const TextureAxes&);

constexpr int kPoints = 4096;

// Lays kPoints points on a 64 x 64 grid centred on the origin, spread apart in x and y, with z
// cycling from 0.10 to 0.16 by i % 7; a spread of 0.1 gives x and y from -3.2 to 3.1.
std::vector<float> bench_points(double spread)
{
    std::vector<float> points;
    points.reserve(3 * kPoints);
    for (int i = 0; i < kPoints; ++i) {
        points.push_back(float((i % 64 - 32) * spread));
        points.push_back(float((i / 64 - 32) * spread));
        points.push_back(float(0.1 + (i % 7) * 0.01));
    }
    return points;
}

void evaluate_texture(benchmark::State& state, Pattern pattern, TextureParams params, double spread,
                      float axes_size = 32.0f)
{
    const std::vector<float> points = bench_points(spread);
    const float size = axes_size;
    // Axes placed at the origin along x, y and z, with axes_size in all three components of the
    // last member.
    const TextureAxes axes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {size, size, size}};
    const NoiseLattice& lattice = texture_noise_lattice();
    // The starting sample faces +z with a grey colour and half reflectance; it is copied for each
    // point, so every evaluation starts from the same state instead of what the previous call
    // left.
    TextureSample start{};
    start.normal[2] = 1.0f;
    start.color[0] = start.color[1] = start.color[2] = 0.8f;
    start.reflect[0] = start.reflect[1] = start.reflect[2] = 0.5f;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            TextureSample sample = start;
            pattern(lattice, params, sample, &points[3 * i], axes);
            // Keeps the compiler from dropping the pattern call, whose result is otherwise unused.
            benchmark::DoNotOptimize(sample);
        }
    }
    // One item per evaluated point, so items_per_second is pattern calls per second.
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// Each parameter set holds sixteen values that reach its pattern unchanged.
const TextureParams scratch_defaults = {
    {30, 1, 0.35f, 0.3f, 1, 4, 0.2f, -0.3f, 0, 0.5f, 0, 0, 0, 0.6f, 0.6f, 0}};
const TextureParams peened_defaults = {
    {2, 2, 2, 0.5f, 1, 4, 0.2f, -0.3f, 0, 0.5f, 0, 0, 0, 0.6f, 1, 0}};
const TextureParams pebbled_defaults = {
    {2, 2, 2, 0.5f, 1, 4, 0.2f, 0.3f, 0, 0.5f, 0, 0, 0, 0.6f, 1, 0}};
const TextureParams fuzz_defaults = {
    {30, 1, 0.35f, 0.3f, 1, 4, 0.2f, 0.7f, 0.6f, 255, 0, 255, 0, 0, 0, 0}};
const TextureParams embers_defaults = {{4, 0.3f, 127, 0, 0, 0, 3, 0, 0, 0, 0, 1, 1, 0.2f, 5, 0}};
const TextureParams twigs_defaults = {{4, 0.3f, 127, 0, 0, 0, 0, 0, 0, 0, 0, 0.2f, 5, 0, 0, 0.5f}};
const TextureParams brushed_defaults = {
    {60, 2, 2, 0.2f, 6, 5, 0.2f, -0.1f, 0.45f, 0.55f, -1, 0, 0, 0.6f, 1, 0}};
const TextureParams masonry_defaults = {
    {30, 10, 1, 0.04f, 0.05f, 0.03f, 1, 1, 0.5f, 127, 0, 0, 80, 0, 0, 0}};

} // namespace

BENCHMARK_CAPTURE(evaluate_texture, scratch, scratch_pattern, scratch_defaults, 0.1);
BENCHMARK_CAPTURE(evaluate_texture, peened, peened_pattern, peened_defaults, 0.15);
BENCHMARK_CAPTURE(evaluate_texture, pebbled, pebbled_pattern, pebbled_defaults, 0.15);
BENCHMARK_CAPTURE(evaluate_texture, fuzz, fuzz_pattern, fuzz_defaults, 0.1);
// Embers and twigs take a spread of 1.25, so points span -40 to 38.75 in x and y, and a larger
// axes size of 50.
BENCHMARK_CAPTURE(evaluate_texture, embers, embers_pattern, embers_defaults, 1.25, 50.0f);
BENCHMARK_CAPTURE(evaluate_texture, twigs, twigs_pattern, twigs_defaults, 1.25, 50.0f);
BENCHMARK_CAPTURE(evaluate_texture, brushed, brushed_pattern, brushed_defaults, 0.5);
BENCHMARK_CAPTURE(evaluate_texture, masonry, masonry_pattern, masonry_defaults, 1.5);

BENCHMARK_MAIN();
