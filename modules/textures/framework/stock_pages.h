// The stock pages of the texture modules and their fields: the tables of the
// Size, Color, Noise and Controls pages as the cell textures use them, and
// the builder that makes a module's five stock pages.
#pragma once

#include "modules/textures/framework/texture_field_page.h"

// Size: X, Y and Z Size in slots 0..2, 0..16384 by 1.
TexturePageLayout size_page_layout();
// Noise: Magnitude 1, Velocity 1, Magnitude 2, Velocity 2 in slots
// first..first+3, 0..20 by 0.5.
TexturePageLayout noise_page_layout(int first_slot = 3);
// Color: Bump Color in slots 10..12 and Color Clip in slot 13.
TexturePageLayout color_page_layout();

// The two spellings of the Controls page: Bump Adjust (slot 7), Top Clip
// (8), Bottom Clip (9) and Dispersion (14); the dent textures call slot 7
// Bumpiness and number their controls otherwise.
enum StockControlsStyle {
    STOCK_CONTROLS_BUMP_ADJUST,
    STOCK_CONTROLS_BUMPINESS,
};
TexturePageLayout controls_page_layout(StockControlsStyle style = STOCK_CONTROLS_BUMP_ADJUST);

// The tables of a module's Color, Size, Controls and Noise pages; a module
// with pages of its own replaces some of them.
struct StockPageSet {
    TexturePageLayout color, size, controls, noise;
};
StockPageSet stock_page_set(StockControlsStyle style = STOCK_CONTROLS_BUMP_ADJUST);

// Makes the five pages (Color, Info, Size, Controls, Noise, in this order)
// and sets the sheet order Color, Size, Controls, Noise, Info. False when a
// page could not be made.
bool build_stock_pages(CTexturePageHolder& holder, const StockPageSet& set, const char* info_text);
bool build_stock_pages(CTexturePageHolder& holder, StockControlsStyle style, const char* info_text);
