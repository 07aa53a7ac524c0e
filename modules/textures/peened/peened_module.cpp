// peened.qtx: "Peened", the peened pattern with the stock pages.
#include "modules/textures/framework/cell_dent.h"
#include "modules/textures/framework/stock_pages.h"
#include "modules/textures/framework/texture_entry.h"
#include "modules/textures/framework/texture_evaluate.h"
#include "modules/textures/peened/peened_pattern.h"

namespace {

// Equal to the Pebbles defaults except slot 7, which is -0.3 here and 0.3 there. The Info texts
// pair a negative Bumpiness with dents and a positive one with raised bumps.
const TextureParams defaults = {{2, 2, 2, 0.5f, 1, 4, 0.2f, -0.3f, 0, 0.5f, 0, 0, 0, 0.6f, 1, 0}};
// Passed by address like defaults; namespace-scope constants live for the whole run.
const TextureAxes axes = texture_default_axes(32.0f);

// The stock pages show this as the Info page. The control names it gives must match those of the
// stock pages that STOCK_CONTROLS_BUMPINESS selects.
const char info_text[] = "Peened\r\n"
                         "\r\n"
                         "Hammers small round dents into the surface, like metal worked with a "
                         "ball-peen hammer. Two grids of cells lie over the object, one straight "
                         "and one turned by 30 degrees and 1.2 times larger; cells of both hold a "
                         "dent that bends the surface normal around its centre and paints a colour "
                         "that fades from the centre outwards. The texture changes the surface "
                         "colour, the reflect colour and the bump (normal).\r\n"
                         "\r\n"
                         "Size page: X Size, Y Size and Z Size are the size of one cell along the "
                         "texture's axes; equal sizes give round dents. A size of 0 switches the "
                         "texture off.\r\n"
                         "\r\n"
                         "Noise page: Magnitude 1 and Velocity 1, Magnitude 2 and Velocity 2 bend "
                         "the grids with two layers of noise so that the dents do not line up: "
                         "the magnitude is how far, the velocity how fast the bending changes.\r\n"
                         "\r\n"
                         "Controls page: Bumpiness is the depth of the dents (negative dents in, "
                         "positive raises, 0 leaves the normal alone). Top Clip is a flat spot in "
                         "the middle of each dent of the straight grid, Bottom Clip the outer "
                         "radius of a dent. Dispersion is the share of cells that hold a dent, "
                         "from 0 (none) to 1 (all).\r\n"
                         "\r\n"
                         "Color page: Bump Color is painted into the dents; Color Clip is the "
                         "radius of the painted spot. The turned grid's paint also dulls the "
                         "reflect colour.\r\n";

// Builds the same stock pages as Pebbles; the two builders differ only in the Info text they pass.
bool build_pages(CTexturePageHolder& holder)
{
    return build_stock_pages(holder, STOCK_CONTROLS_BUMPINESS, info_text);
}
// Holds build_pages for make_texture_info. As a namespace-scope constant, its address stays valid.
const TexturePageBuilder builder{build_pages};

// The slot kinds come from kCellDentKinds, shared with Pebbles, and each point is evaluated by
// texture_evaluate instantiated with peened_pattern.
TextureModuleInfo info =
    make_texture_info(TEXTURE_TYPE_SURFACE, "Peened", kCellDentKinds, &defaults, &axes,
                      texture_evaluate<peened_pattern>, &builder);

} // namespace

TEXTURE_MODULE_ENTRY(info)
