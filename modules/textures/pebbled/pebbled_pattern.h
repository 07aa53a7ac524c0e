// The pebbled texture: two grids of cells like the peened texture raise bumps, and one pass at the
// end paints the spaces between them. No Qt here.
#pragma once

#include "modules/api/texture_module.h"
#include "modules/textures/framework/noise_lattice.h"

void pebbled_pattern(const NoiseLattice& lattice, const TextureParams& params,
                     TextureSample& sample, const float point[3], const TextureAxes& axes);
