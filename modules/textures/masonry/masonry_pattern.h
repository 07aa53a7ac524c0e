// The masonry pattern: a weathered brick wall in the plane of the texture's
// X and Y axes. Staggered courses of bricks with noise-disturbed mortar
// joints, a per-brick mix of two brick colours, bevelled brick edges, pitted
// and darkened faces, and dented, darkened mortar. No Qt.
#pragma once

#include "modules/api/texture_module.h"
#include "modules/textures/framework/noise_lattice.h"

// Parameter slots.
enum MasonrySlot {
    MASONRY_LENGTH = 0,       // brick length along X; 0 is off
    MASONRY_HEIGHT = 1,       // course height along Y; 0 is off
    MASONRY_BUMP = 2,         // bevel and dent strength -1..1
    MASONRY_MORTAR_WIDTH = 3, // joint width in brick lengths
    MASONRY_EDGE_WIDTH = 4,   // bevel width beyond the joint
    MASONRY_DISTURB = 5,      // how far noise moves the joints
    MASONRY_BRICK_DIRT = 6,   // face pitting and darkening; 0 is off
    MASONRY_MORTAR_DIRT = 7,  // mortar denting and darkening; 0 is off
    MASONRY_STAGGER = 8,      // shift of every odd course, in brick lengths
    MASONRY_COLOR_1 = 9,      // 9..11 first brick colour 0..255
    MASONRY_COLOR_2 = 12,     // 12..14 second brick colour 0..255
};

void masonry_pattern(const NoiseLattice& lattice, const TextureParams& params,
                     TextureSample& sample, const float point[3], const TextureAxes& axes);
