// The fuzz texture: three grids of noise-warped cells (one unturned, two
// turned) lay soft blotches of one colour, with their own reflect and filter
// levels, over the surface. The normal is never changed. No Qt here.
//
// Slots: 0..2 cell size, 3..6 warp M1 V1 M2 V2, 7 dispersion, 8 fuzz clip
// (blotch radius), 9..11 fuzz colour, 12 filter adjust, 13 reflect adjust;
// a negative colour component or level keeps the sample's own.
#pragma once

#include "modules/api/texture_module.h"
#include "modules/textures/framework/noise_lattice.h"

void fuzz_pattern(const NoiseLattice& lattice, const TextureParams& params, TextureSample& sample,
                  const float point[3], const TextureAxes& axes);
