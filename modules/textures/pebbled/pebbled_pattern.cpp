#include "modules/textures/pebbled/pebbled_pattern.h"

#include "modules/textures/framework/cell_dent.h"

namespace {

// turn, size factor, warp from v, cells reversed, flat centre, paints,
// scales reflect
const CellDentLayer layers[] = {
    {CELL_TURN_NONE, 1.0, false, false, true, false, false},
    {CELL_TURN_30, 1.2, true, true, true, false, false},
};

const CellDentStyle style{layers, 2, true};

} // namespace

void pebbled_pattern(const NoiseLattice& lattice, const TextureParams& params,
                     TextureSample& sample, const float point[3], const TextureAxes& axes)
{
    cell_dent_pattern(style, lattice, params, sample, point, axes);
}
