// A second, plain implementation of the branch pattern, written straight
// from its formulas, that the module's evaluate is checked against.
#pragma once

#include "modules/api/texture_module.h"
#include "modules/textures/framework/noise_lattice.h"

// The branch value at (x, y) for count factor B and width W.
double reference_branch_value(double x, double y, double B, double W);

// One evaluate call of embers or twigs.
void reference_embers(const NoiseLattice& lattice, const float params[16], TextureSample& sample,
                      const float point[3], const TextureAxes& axes);
void reference_twigs(const NoiseLattice& lattice, const float params[16], TextureSample& sample,
                     const float point[3], const TextureAxes& axes);
