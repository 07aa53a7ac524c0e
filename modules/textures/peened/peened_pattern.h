// The peened texture: two grids of cells (unturned, and turned by 30 degrees and 1.2 times larger)
// hold spherical dents that tilt the normal and paint colour and reflect. No Qt here.
#pragma once

#include "modules/api/texture_module.h"
#include "modules/textures/framework/noise_lattice.h"

void peened_pattern(const NoiseLattice& lattice, const TextureParams& params, TextureSample& sample,
                    const float point[3], const TextureAxes& axes);
