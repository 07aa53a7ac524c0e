// fuzz.qtx: "Fuzz", the fuzz pattern with its own Color and Controls pages
// and the stock Size, Noise and Info pages.
#include "modules/textures/framework/stock_pages.h"
#include "modules/textures/framework/texture_entry.h"
#include "modules/textures/framework/texture_evaluate.h"
#include "modules/textures/fuzz/fuzz_pattern.h"

namespace {

// clang-format off
const uint8_t kinds[TEXTURE_PARAM_COUNT] = {
    TEXTURE_KIND_SIZE, TEXTURE_KIND_SIZE, TEXTURE_KIND_SIZE, 0, 0, 0, 0, 0, 0,
    TEXTURE_KIND_RED, TEXTURE_KIND_GREEN, TEXTURE_KIND_BLUE, 0, 0,
    TEXTURE_KIND_HIDDEN, TEXTURE_KIND_HIDDEN};
// clang-format on
const TextureParams defaults = {
    {30, 1, 0.35f, 0.3f, 1, 4, 0.2f, 0.7f, 0.6f, 255, 0, 255, 0, 0, 0, 0}};
// Handed to make_texture_info by address, like defaults; namespace-scope constants live for the
// whole run, so those pointers stay valid.
const TextureAxes axes = texture_default_axes(32.0f);

// Shown as the Info page text. The 0 to 1 ranges it promises for the four controls are the ones
// the Controls sliders below produce.
const char info_text[] = "Fuzz\r\n"
                         "\r\n"
                         "Lays soft blotches of one colour over the surface, each fading from its "
                         "middle outwards. Three grids of cells lie over the object, one straight "
                         "and two turned; a share of their cells carries a blotch. Besides the "
                         "colour, a blotch can also set the reflect and the filter (transparency) "
                         "of the surface. The texture never changes the bump (normal).\r\n"
                         "\r\n"
                         "Size page: X Size, Y Size and Z Size are the size of one cell along the "
                         "texture's axes; long cells give long streaks. A size of 0 switches the "
                         "texture off.\r\n"
                         "\r\n"
                         "Noise page: Magnitude 1 and Velocity 1, Magnitude 2 and Velocity 2 bend "
                         "the grids with two layers of noise: the magnitude is how far, the "
                         "velocity how fast the bending changes.\r\n"
                         "\r\n"
                         "Controls page: Fuzz Clip is the radius of a blotch (0 shows none). "
                         "Dispersion is the share of cells that carry a blotch, from 0 (none) to 1 "
                         "(all). Filter Adjust is the filter level a blotch blends in, Reflect "
                         "Adjust the reflect level, each from 0 to 1.\r\n"
                         "\r\n"
                         "Color page: Fuzz Color is the colour of the blotches.\r\n";

// A single colour picker bound to slot 9, the first of the slots 9..11 that the kinds table marks
// red, green and blue.
TexturePageLayout fuzz_color_layout()
{
    return {"Color", {{9, "&Fuzz Color", 1727}}, {}};
}

// Four sliders on slots 8, 7, 12 and 13. Each runs 0 to 100, scaled by 0.01 from 0, so a step of
// 35 stores 0.35.
TexturePageLayout fuzz_controls_layout()
{
    return {"Controls",
            {},
            {
                {8, "&Fuzz Clip", 1737, 0, 1739, 0, 100, 0.01, 0.0},
                {7, "&Dispersion", 1740, 0, 1741, 0, 100, 0.01, 0.0},
                {12, "Filter &Adjust", 1006, 0, 1007, 0, 100, 0.01, 0.0},
                {13, "&Reflect Adjust", 1742, 0, 1743, 0, 100, 0.01, 0.0},
            }};
}

// Starts from the stock set so that Size, Noise and Info stay stock, swaps in the two layouts
// above, and passes on whatever build_stock_pages returns.
bool build_pages(CTexturePageHolder& holder)
{
    StockPageSet set = stock_page_set();
    set.color = fuzz_color_layout();
    set.controls = fuzz_controls_layout();
    return build_stock_pages(holder, set, info_text);
}
const TexturePageBuilder builder{build_pages};

// Ties the name, slot kinds, defaults, axes and page builder to texture_evaluate instantiated with
// fuzz_pattern, which does the per-point work.
TextureModuleInfo info = make_texture_info(TEXTURE_TYPE_SURFACE, "Fuzz", kinds, &defaults, &axes,
                                           texture_evaluate<fuzz_pattern>, &builder);

} // namespace

TEXTURE_MODULE_ENTRY(info)
