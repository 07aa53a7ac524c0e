/*
 * Evaluates the fuzz texture at one point by blending blotches from up to three cell grids into
 * the sample's colour, reflect and filter. The three target triples are built first. Then each
 * grid scales the point by the cell sizes, warps it by slots 3..6 when that warp is on, and lets
 * noise at the cell index pick whether its cell carries a blotch. Later grids blend over what
 * earlier ones left.
 */
#include "modules/textures/fuzz/fuzz_pattern.h"

#include "modules/textures/framework/cell_pattern.h"

#include <algorithm>

namespace {

// The grids' own turns, with the constants they have always had.
TexVec fuzz_turn_2(const TexVec& p)
{
    return {p.x * 0.75 + p.z * 0.5 + p.y * 0.4330125,
            p.y * 0.625 + p.z * 0.4330125 - p.x * 0.64951875,
            p.z * 0.75 + (p.x * (-0.12499965) - p.y * 0.64951875)};
}

TexVec fuzz_turn_3(const TexVec& p)
{
    return {p.x * 0.5 + (p.y * (-0.5) - p.z * 0.7071),
            p.x * 0.14644661 + p.y * 0.85355339 + p.z * (-0.5),
            p.y * 0.14644661 + p.x * 0.85355339 + p.z * 0.5};
}

// One target triple: the level on all three components, or the sample's
// own words when the level is switched off.
void level_target(float target[3], float level, const float own[3])
{
    for (int i = 0; i < 3; ++i)
        target[i] = sign_bit_set(level) ? own[i] : level;
}

void blend_toward(float words[3], const float target[3], double t)
{
    for (int i = 0; i < 3; ++i)
        words[i] = float(target[i] * t + words[i] * (1.0 - t));
}

} // namespace

void fuzz_pattern(const NoiseLattice& lattice, const TextureParams& params, TextureSample& sample,
                  const float point[3], const TextureAxes&)
{
    const float* v = params.values;
    // A zero cell size would divide by zero at the scaling below, so it leaves the sample as it
    // came.
    if (v[0] == 0.0f || v[1] == 0.0f || v[2] == 0.0f || !texture_inputs_finite(params, point))
        return;
    const bool colour_on = colour_slots_on(params, 9);
    float colour[3], reflect[3], filter[3];
    // Slots 9..11 hold 0..255; multiplied by about 1/255, a slot value of 255 becomes about 1.0.
    for (int i = 0; i < 3; ++i)
        colour[i] = colour_on ? float(v[9 + i] * 0.00392157) : sample.color[i];
    level_target(reflect, v[13], sample.reflect);
    level_target(filter, v[12], sample.filter);
    const WarpNoise warp = warp_noise(params, 3);
    const double q = v[8];
    const TexVec raw{point[0], point[1], point[2]};

    for (int layer = 0; layer < 3; ++layer) {
        if (layer > 0 && !colour_on)
            break; // the turned grids carry the colour only
        const TexVec turned = layer == 0 ? raw : layer == 1 ? fuzz_turn_2(raw) : fuzz_turn_3(raw);
        TexVec p{turned.x / v[0], turned.y / v[1], turned.z / v[2]};
        if (warp.on)
            p = warp_uvw(lattice, warp, p);
        const CellPoint cell = cell_point(p);
        const TexVec& i = cell.index;
        const double noise = layer == 0 ? lattice_noise(lattice, i.x, i.y, i.z)
                                        : lattice_noise(lattice, i.z, i.y, i.x);
        // Only cells whose noise lies below the dispersion in slot 7 carry a blotch; a NaN noise
        // fails this test too.
        if (!(noise < v[7]))
            continue;
        // The weight falls from 1 at the cell centre to 0 at distance q. With q 0.6 and a distance
        // of 0.3 the weight is 0.5; beyond q it is negative and the cell is skipped.
        double t = q != 0.0 ? (q - std::sqrt(cell.d2)) / q : 0.0;
        if (t < 0.0)
            continue;
        t = std::min(t, 1.0); // passed only by a clip below zero (a damaged block)
        blend_toward(sample.color, colour, t);
        blend_toward(sample.reflect, reflect, t);
        blend_toward(sample.filter, filter, t);
    }
}
