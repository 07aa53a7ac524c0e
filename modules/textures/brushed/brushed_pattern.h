// The brushed pattern: long thin grooves of brushed metal, cut by four grids
// of noise-warped cells that are shifted against each other. Each active
// cell tilts the normal inside a ring around its centre (the tilts of the
// four grids build on each other) and may paint a colour fading out from its
// centre; the strongest paint of all grids is laid down once. No Qt.
#pragma once

#include "modules/api/texture_module.h"
#include "modules/textures/framework/noise_lattice.h"

// Parameter slots.
enum BrushedSlot {
    BRUSHED_SIZE = 0,        // 0..2 cell size per axis; any zero is off
    BRUSHED_NOISE = 3,       // 3..6 M1, V1, M2, V2
    BRUSHED_BUMP = 7,        // groove depth -1..1; 0 is off
    BRUSHED_INNER = 8,       // inner ring radius
    BRUSHED_OUTER = 9,       // outer ring radius
    BRUSHED_COLOR = 10,      // 10..12 paint colour 0..255; a negative component is off
    BRUSHED_COLOR_CLIP = 13, // paint radius
    BRUSHED_DISPERSION = 14, // share of active cells
};

void brushed_pattern(const NoiseLattice& lattice, const TextureParams& params,
                     TextureSample& sample, const float point[3], const TextureAxes& axes);
