// The scratch texture: three grids of long, thin cells (unturned, turned by 30 and by 45 degrees)
// cut dents that tilt the normal and paint colour and reflect. No Qt here.
#pragma once

#include "modules/api/texture_module.h"
#include "modules/textures/framework/noise_lattice.h"

void scratch_pattern(const NoiseLattice& lattice, const TextureParams& params,
                     TextureSample& sample, const float point[3], const TextureAxes& axes);
