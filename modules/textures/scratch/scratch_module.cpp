// scratch.qtx: "Scratches", the scratch pattern with the stock pages.
#include "modules/textures/framework/cell_dent.h"
#include "modules/textures/framework/stock_pages.h"
#include "modules/textures/framework/texture_entry.h"
#include "modules/textures/framework/texture_evaluate.h"
#include "modules/textures/scratch/scratch_pattern.h"

namespace {

// Sixteen starting parameter values. make_texture_info receives them together with kCellDentKinds,
// which gives the kind of each entry in the same order.
const TextureParams defaults = {
    {30, 1, 0.35f, 0.3f, 1, 4, 0.2f, -0.3f, 0, 0.5f, 0, 0, 0, 0.6f, 0.6f, 0}};
// These axes go to make_texture_info by address, so they must outlive info, as every
// namespace-scope constant here does.
const TextureAxes axes = texture_default_axes(32.0f);

// Lines end in CR LF. The text is handed to build_stock_pages, and each page it describes must
// agree with the pages that call builds.
const char info_text[] = "Scratches\r\n"
                         "\r\n"
                         "Cuts fine scratches into the surface. Three grids of cells lie over the "
                         "object, one straight and two turned (by 30 and by 45 degrees); some of "
                         "their cells hold a cut that bends the surface normal around its middle "
                         "and paints a colour that fades from the middle outwards. The texture "
                         "changes the surface colour, the reflect colour and the bump (normal).\r\n"
                         "\r\n"
                         "Size page: X Size, Y Size and Z Size are the size of one cell along the "
                         "texture's axes. Long, thin cells (the default 30 x 1 x 0.35) make long, "
                         "thin scratches. A size of 0 switches the texture off.\r\n"
                         "\r\n"
                         "Noise page: Magnitude 1 and Velocity 1, Magnitude 2 and Velocity 2 bend "
                         "the grids with two layers of noise: the magnitude is how far, the "
                         "velocity how fast the bending changes. All four 0 leave the grids "
                         "straight.\r\n"
                         "\r\n"
                         "Controls page: Bump Adjust is the depth of the cuts (negative cuts in, "
                         "positive raises, 0 leaves the normal alone). Top Clip and Bottom Clip "
                         "are the inner and outer radius of the ring in which a cut bends the "
                         "normal. Dispersion is the share of cells that hold a cut, from 0 (none) "
                         "to 1 (all).\r\n"
                         "\r\n"
                         "Color page: Bump Color is painted into the cuts; Color Clip is the "
                         "radius of the painted spot. The paint also dulls the reflect colour.\r\n";

// The stock pages are used unchanged apart from the STOCK_CONTROLS_BUMP_ADJUST choice and this
// info text. Whatever build_stock_pages returns is passed straight back as the builder's result.
bool build_pages(CTexturePageHolder& holder)
{
    return build_stock_pages(holder, STOCK_CONTROLS_BUMP_ADJUST, info_text);
}
// Wraps build_pages so that info can point at it. The wrapper sits at namespace scope, so the
// pointer stays valid for the whole run.
const TexturePageBuilder builder{build_pages};

// Joins the type, the display name, the kinds, defaults, axes, the evaluator and the page builder
// into one record. The evaluator is texture_evaluate instantiated on scratch_pattern, which hands
// every sample to cell_dent_pattern with the three-layer style. The record stores addresses of the
// objects declared above it.
TextureModuleInfo info =
    make_texture_info(TEXTURE_TYPE_SURFACE, "Scratches", kCellDentKinds, &defaults, &axes,
                      texture_evaluate<scratch_pattern>, &builder);

} // namespace

// The module's single record, info, is given to TEXTURE_MODULE_ENTRY.
TEXTURE_MODULE_ENTRY(info)
