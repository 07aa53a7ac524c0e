// The draw schemes of the wireframe panes. A scheme is a row offset 0, 4, ...
// 60 (rows 32-60 are the alternates used while picking); it sets the plane
// priorities of the editor colours and picks, for each element kind and
// element state, the pixel value and the write mask drawing uses.
#pragma once

#include "display/editor_colors.h"

#include <cstdint>

// Pixel planes of the wireframe panes.
enum WirePlane : uint8_t {
    PLANE_EDGES = 0x01,   // edges of ordinary objects, path segments
    PLANE_GLYPHS = 0x02,  // axis arrows, lamp and camera symbols
    PLANE_LINKS = 0x04,   // origin markers, lines to parents and children
    PLANE_POINTS = 0x08,  // points, knots
    PLANE_HANDLES = 0x10, // knot handles
    PLANE_GRID = 0x20,
    PLANE_OVERLAY = 0x40,   // pick overlay (modifier)
    PLANE_HIGHLIGHT = 0x80, // highlight (modifier)
};

// Element states: index = picked (0x10) and highlighted (0x20) bits.
constexpr uint16_t STATE_PICKED = 0x10;
constexpr uint16_t STATE_HIGHLIGHTED = 0x20;
inline int element_state(unsigned flags)
{
    return int((flags >> 4) & 3);
}

// The five colour sets of the scheme tables.
enum WireColorSet {
    SET_POINTS = 0,
    SET_EDGES = 1,
    SET_LINKS = 2,
    SET_HANDLES = 3,
    SET_GLYPHS = 4,
    WIRE_COLOR_SETS = 5,
};

struct WireColor {
    uint8_t color;
    uint8_t mask;
};

constexpr int DRAW_SCHEME_COUNT = 16;
// Row offsets of the eight schemes; + 32 gives a scheme's alternate.
constexpr int SCHEME_PICK_ALTERNATE = 32;

// The eight bytes of a scheme row: the priorities of the six planes, of the
// pick overlay and of the highlight. Null for a row outside 0..60 or not a
// multiple of 4.
const uint8_t* draw_scheme_row(int row);

// Writes a scheme row's priorities into the editor colours; 0 for a bad row
// (nothing changes).
int apply_draw_scheme(EditorColors* colors, int row);

// The value and write mask of a colour set in a scheme for a state 0-3
// ({0, 0} for a bad row or state).
WireColor wire_color(WireColorSet set, int row, int state);
