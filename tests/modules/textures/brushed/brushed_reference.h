// A second, plain implementation of the brushed pattern, written straight
// from its formulas.
#pragma once

#include "modules/api/texture_module.h"
#include "modules/textures/framework/noise_lattice.h"

void reference_brushed(const NoiseLattice& lattice, const float params[16], TextureSample& sample,
                       const float point[3], const TextureAxes& axes);
