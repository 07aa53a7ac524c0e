// The dent scheme of the scratch, peened and pebbled textures: grids of
// noise-warped unit cells (layers), a random share of whose cells hold a
// spherical dent that tilts the normal inside a ring around the cell centre
// and paints a colour fading outwards. The textures differ in their layers,
// which a table describes. No Qt here.
//
// Parameter slots: 0..2 cell size, 3..6 warp M1 V1 M2 V2, 7 bump k, 8 top
// clip a, 9 bottom clip b, 10..12 paint colour (a negative component
// switches painting off), 13 colour clip q, 14 dispersion.
#pragma once

#include "modules/api/texture_module.h"
#include "modules/textures/framework/noise_lattice.h"

enum CellTurn {
    CELL_TURN_NONE,
    CELL_TURN_30,
    CELL_TURN_45,
};

struct CellDentLayer {
    CellTurn turn;
    double size_factor;  // the grid is this much larger than the cell size
    bool warp_from_v;    // warp u from (v,u,w), v from (w,u,v), w from (u,v,w)
    bool cells_reversed; // the dent look-up reads (iz, iy, ix)
    bool flat_centre;    // no tilt inside the top clip
    bool paints;
    bool scales_reflect; // painting scales the reflect colour down
};

struct CellDentStyle {
    const CellDentLayer* layers;
    int layer_count;
    // Paints the spaces between the dents in one pass after the layers,
    // instead of painting in each layer.
    bool fills_between;
};

// The kind bytes of the dent textures' parameters: three lengths, numbers,
// the paint colour, numbers, and slot 15 carried along.
extern const uint8_t kCellDentKinds[TEXTURE_PARAM_COUNT];

void cell_dent_pattern(const CellDentStyle& style, const NoiseLattice& lattice,
                       const TextureParams& params, TextureSample& sample, const float point[3],
                       const TextureAxes& axes);
