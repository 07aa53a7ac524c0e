// The evaluate entry of a texture module: the descriptor's texture_evaluate
// hands the module's lattice, filled on the first call, to the module's
// pattern routine. Patterns are plain functions without Qt, so tests and
// benchmarks call them directly.
#pragma once

#include "modules/api/texture_module.h"
#include "modules/textures/framework/noise_lattice.h"

// A pattern: changes the sample in place at `point` (texture space, not
// divided by the size).
using TexturePatternFn = void (*)(const NoiseLattice& lattice, const TextureParams& params,
                                  TextureSample& sample, const float point[3],
                                  const TextureAxes& axes);

// Unit axes at the origin, size 32: what a pattern sees when the host
// passes no axes.
inline constexpr TextureAxes kTextureUnitAxes = {
    {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {32, 32, 32}};

// The descriptor's evaluate routine for a pattern. Without parameters, a
// sample or a point nothing changes.
template <TexturePatternFn Pattern>
void texture_evaluate(TextureParams* params, TextureSample* sample, const float point[3],
                      const TextureAxes* axes)
{
    if (params && sample && point)
        Pattern(texture_noise_lattice(), *params, *sample, point, axes ? *axes : kTextureUnitAxes);
}
