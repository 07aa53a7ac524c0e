#include "modules/textures/brushed/brushed_pattern.h"

#include "modules/textures/framework/cell_pattern.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.2831854;

// The shift of each grid; the first one lies on the texture's own grid.
constexpr TexVec kGridOffsets[4] = {
    {0.0, 0.0, 0.0},
    {-367.5, 233.5, -150.7},
    {-354.5, 143.0, -111.0},
    {130.5, -247.5, -312.7},
};

// The groove: the normal tilted around the offset f from the cell centre
// by a depth that follows a cosine across the ring. Each component uses the
// ones already updated; that order is part of the grooves' look.
void cut_groove(TexVec& n, const TexVec& f, double b2, double depth)
{
    const TexVec c = cross(f, n);
    double s = c.y * c.y + c.z * c.z - c.x * c.x + b2;
    s = s < 0.0 ? 0.0 : std::sqrt(s);
    n.x = s * n.x + (c.z * n.y - c.y * n.z) * depth;
    n.y = s * n.y + (c.x * n.z - c.z * n.x) * depth;
    n.z = s * n.z + (c.y * n.x - c.x * n.y) * depth;
}

} // namespace

void brushed_pattern(const NoiseLattice& lattice, const TextureParams& params,
                     TextureSample& sample, const float point[3], const TextureAxes& axes)
{
    const float* v = params.values;
    if (v[BRUSHED_SIZE] == 0.0f || v[BRUSHED_SIZE + 1] == 0.0f || v[BRUSHED_SIZE + 2] == 0.0f ||
        !texture_inputs_finite(params, point))
        return;
    const TexVec scale{1.0 / v[BRUSHED_SIZE], 1.0 / v[BRUSHED_SIZE + 1], 1.0 / v[BRUSHED_SIZE + 2]};
    const double k = v[BRUSHED_BUMP];
    const double a2 = double(v[BRUSHED_INNER]) * v[BRUSHED_INNER];
    const double b2 = double(v[BRUSHED_OUTER]) * v[BRUSHED_OUTER];
    const double q = v[BRUSHED_COLOR_CLIP];
    const double dispersion = v[BRUSHED_DISPERSION];
    const WarpNoise warp = warp_noise(params, BRUSHED_NOISE);

    TexVec n = texture_space_normal(axes, sample);
    double t = 0.0;
    bool bumped = false;
    for (const TexVec& o : kGridOffsets) {
        TexVec p{(point[0] + o.x) * scale.x, (point[1] + o.y) * scale.y,
                 (point[2] + o.z) * scale.z};
        if (warp.on)
            p = warp_uvw(lattice, warp, p);
        const CellPoint cell = cell_point(p);
        if (!(lattice_noise(lattice, cell.index.x, cell.index.y, cell.index.z) <= dispersion))
            continue;
        if (k != 0.0 && a2 < cell.d2 && cell.d2 < b2) {
            const double depth =
                b2 - a2 == 0.0 ? 0.0
                               : k * (1.0 - std::cos(kTwoPi * (cell.d2 - a2) / (b2 - a2))) / 2.0;
            cut_groove(n, cell.offset, b2, depth);
            bumped = true;
        }
        // Within the pages' ranges the paint never passes 1; a clip below
        // zero from a damaged block stays a blend all the same.
        const double paint = q == 0.0 ? 0.0 : (q - std::sqrt(cell.d2)) / q;
        t = std::max(t, paint > 0.0 ? std::min(paint, 1.0) : 0.0);
    }
    if (t != 0.0 && colour_slots_on(params, BRUSHED_COLOR))
        blend_paint(sample.color, params, BRUSHED_COLOR, t);
    if (bumped)
        write_world_normal(axes, n, sample);
}
