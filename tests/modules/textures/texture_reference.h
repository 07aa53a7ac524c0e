// Test helper: the cell textures written out a second time, plainly, from
// their formulas, for comparison with the modules' patterns.
#pragma once

#include "modules/api/texture_module.h"

// Which texture the reference computes.
enum ReferenceTexture {
    REF_SCRATCH,
    REF_PEENED,
    REF_PEBBLED,
    REF_FUZZ,
};

// The noise at a point, from the lattice values alone.
double reference_noise(double x, double y, double z);

void reference_evaluate(ReferenceTexture texture, const TextureParams& params,
                        TextureSample& sample, const float point[3], const TextureAxes& axes);
