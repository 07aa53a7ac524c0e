// The drawing colours of the editors. Wireframe pixels of the panes are bit
// masks: bits 0-5 name six layers, bit 6 means picked, bit 7 highlighted.
// Each layer has a colour set (normal, picked, highlighted, both) and a
// priority; where layers overlap the lowest priority number wins, and a
// negative priority disables the set. Pixels of no enabled layer take the
// base colours.
//
// The application keeps one record for the profile and the Colors page;
// each editor works on its own copy.
#pragma once

#include "core/kernel/rgb_quad.h"

#include <cstdint>

constexpr RgbQuad rgb_quad(uint8_t red, uint8_t green, uint8_t blue)
{
    return RgbQuad{blue, green, red, 0};
}

// Which colour of a set a pixel shows.
enum EditorColorUse {
    COLOR_NORMAL = 0,
    COLOR_PICKED = 1,
    COLOR_HIGHLIGHTED = 2,
    COLOR_PICKED_HIGHLIGHTED = 3,
};

constexpr int EDITOR_COLOR_SETS = 6;
// The set that the grid is drawn in.
constexpr int GRID_COLOR_SET = 5;

struct EditorColorSet {
    int32_t priority = -1; // -1: disabled
    RgbQuad colors[4];     // by EditorColorUse

    bool operator==(const EditorColorSet&) const = default;
};

struct EditorColors {
    EditorColorSet sets[EDITOR_COLOR_SETS];
    int32_t picked_priority = 0;      // priority of bit 6
    int32_t highlighted_priority = 0; // priority of bit 7
    RgbQuad base[4];                  // by EditorColorUse; base[0] is the background

    bool operator==(const EditorColors&) const = default;
};

// The default priorities and colours.
void edit_colors_init(EditorColors* colors);

// The default colours again, keeping the priorities.
void edit_colors_reset(EditorColors* colors);
