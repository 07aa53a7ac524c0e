/*
 * Lays dents from several cell grids onto one surface sample. Each layer of a style turns the
 * point into its own frame, scales it by the layer's size factor times the cell size, can warp it
 * with noise, and finds its cell. The cell holds a dent when its lattice noise lies below the
 * dispersion. Active dents inside the outer ring tilt the normal, and only the last tilt is
 * written back, once, after all layers. The tilt of layer 0 becomes the normal that later turned
 * layers start from. Paint goes down either inside each painting layer or in one fill after the
 * loop, driven by the summed cell distances of all layers.
 */
#include "modules/textures/framework/cell_dent.h"

#include "modules/textures/framework/cell_pattern.h"

#include <algorithm>

namespace {

// The share of the paint pass of a layer whose cell holds no dent: the
// distance of a cell corner from its centre.
constexpr double kEmptyCellDistance = 0.86603;
// Example: with two empty layers the fill sum is 1.73206, and 1.73206 times this scale is about
// 0.9954. With q = 1 the fill gives t = 1 - (1 - 0.9954) / 1, which is about 0.995.
constexpr double kFillScale = 0.5747126436781609; // 1 / 1.74

// Turns a point into a layer's frame. CELL_TURN_NONE returns the point as it is.
TexVec turned(CellTurn turn, const TexVec& p)
{
    switch (turn) {
    case CELL_TURN_30:
        return turn_30(p);
    case CELL_TURN_45:
        return turn_45(p);
    case CELL_TURN_NONE:
        break;
    }
    return p;
}

// Turns a vector from a layer's frame back into texture space, reversing turned() for the same
// turn.
TexVec turned_back(CellTurn turn, const TexVec& p)
{
    switch (turn) {
    case CELL_TURN_30:
        return turn_back_30(p);
    case CELL_TURN_45:
        return turn_back_45(p);
    case CELL_TURN_NONE:
        break;
    }
    return p;
}

// Each line reads coordinates that earlier lines have already warped: the v warp sees the new u,
// and the w warp sees the new u and v. Swapping these lines would change the pattern.
TexVec warp_from_v(const NoiseLattice& lattice, const WarpNoise& warp, const TexVec& p)
{
    TexVec q = p;
    q.x = warp_coordinate(lattice, warp, q.x, {q.y, q.x, q.z});
    q.y = warp_coordinate(lattice, warp, q.y, {q.z, q.x, q.y});
    q.z = warp_coordinate(lattice, warp, q.z, {q.x, q.y, q.z});
    return q;
}

// Keeps a blended colour or reflect component within 0..1 and narrows it to float.
float unit_clamped(double value)
{
    return float(std::clamp(value, 0.0, 1.0));
}

} // namespace

const uint8_t kCellDentKinds[TEXTURE_PARAM_COUNT] = {
    TEXTURE_KIND_SIZE,
    TEXTURE_KIND_SIZE,
    TEXTURE_KIND_SIZE,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    TEXTURE_KIND_RED,
    TEXTURE_KIND_GREEN,
    TEXTURE_KIND_BLUE,
    0,
    0,
    TEXTURE_KIND_HIDDEN,
};

// A zero cell size would divide by zero when the point is scaled below, and any input that is not
// finite would spread NaN. In both cases the sample is left untouched.
void cell_dent_pattern(const CellDentStyle& style, const NoiseLattice& lattice,
                       const TextureParams& params, TextureSample& sample, const float point[3],
                       const TextureAxes& axes)
{
    const float* v = params.values;
    if (v[0] == 0.0f || v[1] == 0.0f || v[2] == 0.0f || !texture_inputs_finite(params, point))
        return;
    // Taken once, before any layer changes it. Layers without a turn always tilt this original
    // normal.
    const TexVec n = texture_space_normal(axes, sample);
    const WarpNoise warp = warp_noise(params, 3);
    const double k = v[7];
    const double a2 = double(v[8]) * v[8];
    const double b2 = double(v[9]) * v[9];
    const double q = v[13];
    const double dispersion = v[14];
    const bool paint_on = colour_slots_on(params, 10);

    // bumped_normal holds the latest tilt only; start_normal changes only when layer 0 tilts.
    bool bumped = false;
    TexVec bumped_normal = n;
    TexVec start_normal = n; // what the turned layers tilt
    double fill_sum = 0.0;
    for (int l = 0; l < style.layer_count; ++l) {
        const CellDentLayer& layer = style.layers[l];
        // Turning before scaling rotates the whole grid of the layer.
        const TexVec turned_point = turned(layer.turn, {point[0], point[1], point[2]});
        const double g = layer.size_factor;
        // Example: a size factor of 2 with an X size of 10 makes cells 20 units wide along the
        // turned X.
        TexVec p{turned_point.x / (g * v[0]), turned_point.y / (g * v[1]),
                 turned_point.z / (g * v[2])};
        if (warp.on)
            p = layer.warp_from_v ? warp_from_v(lattice, warp, p) : warp_uvw(lattice, warp, p);
        const CellPoint cell = cell_point(p);
        const TexVec& i = cell.index;
        // Reading the indices reversed places the dents of this layer differently from the same
        // lattice.
        const double noise = layer.cells_reversed ? lattice_noise(lattice, i.z, i.y, i.x)
                                                  : lattice_noise(lattice, i.x, i.y, i.z);
        // Lattice noise lies in 0..0.999, so a dispersion of 0 leaves every cell empty and a
        // dispersion of 1 fills every cell.
        const bool active = noise < dispersion;
        // Every layer adds to the fill sum, whether or not its cell holds a dent. That is why the
        // sum is taken before the continue.
        fill_sum += active ? cell.d2 : kEmptyCellDistance;
        if (!active)
            continue;

        // The tilt applies inside the squared outer radius b2. With flat_centre it also skips the
        // squared top clip a2. Example: a = 0.1 and b = 0.4 give a2 = 0.01 and b2 = 0.16, so d2 =
        // 0.05 tilts and d2 = 0.005 does not.
        if (k != 0.0 && cell.d2 < b2 && (!layer.flat_centre || cell.d2 > a2)) {
            const TexVec layer_normal =
                layer.turn == CELL_TURN_NONE ? n : turned(layer.turn, start_normal);
            // The tilt is computed in the layer's frame and carried back to texture space.
            const TexVec m = turned_back(layer.turn, ring_tilt(cell.offset, layer_normal, b2, k));
            bumped = true;
            // A later active layer overwrites an earlier tilt, so the last one wins.
            bumped_normal = m;
            if (l == 0)
                start_normal = m;
        }
        if (paint_on && layer.paints) {
            // Within the pages' ranges t never passes 1; a block from a
            // damaged file stays a blend all the same.
            double t = q != 0.0 ? (q - std::sqrt(cell.d2)) / q : 0.0;
            // Example: q = 0.5 and d2 = 0.04 give a distance of 0.2, so t = (0.5 - 0.2) / 0.5 =
            // 0.6.
            t = t <= 0.0 ? 0.0 : std::min(t, 1.0);
            // Each active painting layer blends over the colour the previous layers left.
            blend_paint(sample.color, params, 10, t);
            // With t = 0.6 the reflect keeps 40 percent.
            if (layer.scales_reflect)
                for (float& r : sample.reflect)
                    r = float(r * (1.0 - t));
        }
    }
    // The tilt is written once, so a layer without a dent does not undo earlier tilts.
    if (bumped)
        write_world_normal(axes, bumped_normal, sample);

    // Runs after the normal is written, and only for styles that fill the gaps while paint is on.
    if (style.fills_between && paint_on) {
        double t = q != 0.0 ? 1.0 - (q - fill_sum * kFillScale) / q : 0.0;
        if (t <= 0.0)
            t = 0.0;
        // The fill has no upper limit, so the blend is kept within the
        // colour scale.
        for (int c = 0; c < 3; ++c) {
            // The factor 0.00392157 is about 1/255, which takes a 0..255 slot to the 0..1 colour
            // scale.
            sample.color[c] =
                unit_clamped(sample.color[c] * (1.0 - t) + v[10 + c] * t * 0.00392157);
            // The reflect fades by the same share the fill colour takes.
            sample.reflect[c] = unit_clamped(sample.reflect[c] * (1.0 - t));
        }
    }
}
