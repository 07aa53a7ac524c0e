#include "modules/textures/scratch/scratch_pattern.h"

#include "modules/textures/framework/cell_dent.h"

namespace {

// turn, size factor, warp from v, cells reversed, flat centre, paints,
// scales reflect
const CellDentLayer layers[] = {
    {CELL_TURN_NONE, 1.0, false, false, true, true, true},
    {CELL_TURN_30, 1.0, false, true, false, true, true},
    {CELL_TURN_45, 1.0, false, true, false, true, true},
};

const CellDentStyle style{layers, 3, false};

} // namespace

void scratch_pattern(const NoiseLattice& lattice, const TextureParams& params,
                     TextureSample& sample, const float point[3], const TextureAxes& axes)
{
    cell_dent_pattern(style, lattice, params, sample, point, axes);
}
