// pebbled.qtx: "Pebbles", the pebbled pattern with the stock pages.
#include "modules/textures/framework/cell_dent.h"
#include "modules/textures/framework/stock_pages.h"
#include "modules/textures/framework/texture_entry.h"
#include "modules/textures/framework/texture_evaluate.h"
#include "modules/textures/pebbled/pebbled_pattern.h"

namespace {

// Matches the Peened defaults in every slot except slot 7, which is 0.3 here and -0.3 there. This
// agrees with the two Info texts, which pair a positive Bumpiness with raised pebbles and a
// negative one with dents.
const TextureParams defaults = {{2, 2, 2, 0.5f, 1, 4, 0.2f, 0.3f, 0, 0.5f, 0, 0, 0, 0.6f, 1, 0}};
// Passed by address; as a namespace-scope constant it lives for the whole run.
const TextureAxes axes = texture_default_axes(32.0f);

// Handed to build_stock_pages as the Info text. It describes Bumpiness, Top Clip, Bottom Clip,
// Dispersion, Bump Color and Color Clip, so it must follow any change to those pages.
const char info_text[] = "Pebbles\r\n"
                         "\r\n"
                         "Covers the surface with rounded pebbles set in a filling. Two grids of "
                         "cells lie over the object, one straight and one turned by 30 degrees and "
                         "1.2 times larger; cells of both raise a round bump by bending the "
                         "surface normal around the cell centre. At the end the spaces between "
                         "the bumps (and cells without a bump) are painted with the filling "
                         "colour. The texture changes the surface colour, the reflect colour and "
                         "the bump (normal).\r\n"
                         "\r\n"
                         "Size page: X Size, Y Size and Z Size are the size of one cell along the "
                         "texture's axes; equal sizes give round pebbles. A size of 0 switches the "
                         "texture off.\r\n"
                         "\r\n"
                         "Noise page: Magnitude 1 and Velocity 1, Magnitude 2 and Velocity 2 bend "
                         "the grids with two layers of noise so that the pebbles do not line up: "
                         "the magnitude is how far, the velocity how fast the bending changes.\r\n"
                         "\r\n"
                         "Controls page: Bumpiness is the height of the pebbles (positive raises, "
                         "negative dents in, 0 leaves the normal alone). Top Clip is a flat top in "
                         "the middle of each pebble, Bottom Clip its outer radius. Dispersion is "
                         "the share of cells that hold a pebble, from 0 (none) to 1 (all).\r\n"
                         "\r\n"
                         "Color page: Bump Color is the colour of the filling between the pebbles; "
                         "Color Clip sets how far the filling reaches in toward the pebbles (0: no "
                         "filling). The filling also dulls the reflect colour.\r\n";

// Uses only stock pages. STOCK_CONTROLS_BUMPINESS selects the stock Controls variant, the same one
// Peened asks for, instead of the StockPageSet that Fuzz passes.
bool build_pages(CTexturePageHolder& holder)
{
    return build_stock_pages(holder, STOCK_CONTROLS_BUMPINESS, info_text);
}
// Wraps build_pages for make_texture_info below.
const TexturePageBuilder builder{build_pages};

// The slot kinds come from kCellDentKinds, shared with Peened, so both modules label their slots
// alike. Each point is evaluated by texture_evaluate instantiated with pebbled_pattern.
TextureModuleInfo info =
    make_texture_info(TEXTURE_TYPE_SURFACE, "Pebbles", kCellDentKinds, &defaults, &axes,
                      texture_evaluate<pebbled_pattern>, &builder);

} // namespace

TEXTURE_MODULE_ENTRY(info)
