// The colour tables of an editor's panes: how an 8-bit pane pixel becomes a
// colour. Wireframe pixels are plane masks looked up by plane priority; the
// solid views use a grey ramp or a 6 x 6 x 6 colour cube. Each table has a
// map into the program palette for composing over a backdrop.
#pragma once

#include "display/display_layer.h"
#include "display/editor_colors.h"

#include <cstdint>

// For every pixel value, the colour the editor colours give it: bits 0-5
// are the six layers, bit 6 picked, bit 7 highlighted. The lowest priority
// among the set modifiers and enabled layers chooses the colour set (none:
// the base colours); the value's top two bits choose its colour.
void build_color_lookup(const EditorColors& colors, RgbQuad out[256]);

// Entry i = (i, i, i).
void build_grey_ramp(RgbQuad out[256]);

// Entry 0 and 217-255 black; 1-216 the cube, red slowest, blue fastest,
// each channel through 0, 51, ..., 255.
void build_color_cube(RgbQuad out[256]);

// The palette as a colour table (reserved byte 0).
void build_palette_copy(const LogPalette& palette, RgbQuad out[256]);

// The editor's tables and their palette maps.
struct EditorColorTables {
    RgbQuad paletteCopy[256] = {};
    RgbQuad overlay[256] = {};
    RgbQuad grey[256] = {};
    RgbQuad cube[256] = {};
    uint8_t overlayMap[256] = {};
    uint8_t greyMap[256] = {};
    uint8_t cubeMap[256] = {};
    // The palette and background the grey and cube maps were made for:
    // while both stay, a change of colours maps the overlay table alone.
    PaletteEntry mappedPalette[256] = {};
    RgbQuad mappedBackground = {};
    bool fixedMapsMade = false;
};

// The fixed tables of a new editor: palette copy (when there is a palette),
// grey ramp and colour cube.
void init_color_tables(EditorColorTables& tables, const LogPalette* palette);

// The overlay table from the colours; its background into entry 0 of the
// grey ramp and the cube; the three palette maps (cube map entries from 218
// on are 0). Without a palette the maps are left as they were.
void map_color_tables(EditorColorTables& tables, const EditorColors& colors,
                      const LogPalette* palette);
