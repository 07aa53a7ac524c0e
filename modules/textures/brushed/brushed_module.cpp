// The brushed texture module: brushed-metal grooves, with an optional paint
// colour laid into the grooves.
#include "modules/textures/brushed/brushed_pattern.h"
#include "modules/textures/framework/stock_pages.h"
#include "modules/textures/framework/texture_entry.h"
#include "modules/textures/framework/texture_evaluate.h"

namespace {

// clang-format off
const uint8_t kinds[TEXTURE_PARAM_COUNT] = {
    TEXTURE_KIND_SIZE, TEXTURE_KIND_SIZE, TEXTURE_KIND_SIZE,
    TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER,
    TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER,
    TEXTURE_KIND_RED, TEXTURE_KIND_GREEN, TEXTURE_KIND_BLUE,
    TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER,
    TEXTURE_KIND_HIDDEN};
// The paint's red is -1: painting is off until the user picks a colour.
const TextureParams defaults = {{60.0f, 2.0f, 2.0f, 0.2f, 6.0f, 5.0f, 0.2f, -0.1f,
                                 0.45f, 0.55f, -1.0f, 0.0f, 0.0f, 0.6f, 1.0f, 0.0f}};
// clang-format on
const TextureAxes axes = texture_default_axes(32.0f);

// Help text for the Info page, which build_pages passes to build_stock_pages. The page names and
// labels it describes follow the layouts below.
const char info_text[] = "Brushed\n"
                         "\n"
                         "Imitates brushed metal: long, thin grooves, as if the surface had been "
                         "rubbed in one direction. Four overlaid grids of cells, each bent by "
                         "noise, cut the grooves; the sizes stretch the cells along the texture's "
                         "X axis. The texture tilts the surface normal and can paint the grooves "
                         "with a colour.\n"
                         "\n"
                         "Color page\n"
                         "  Bump Color: a colour painted around the middle of the cells, fading "
                         "outward. It starts switched off; choose a colour to switch it on.\n"
                         "  Color Clip: how far from a cell's middle the paint reaches; 0 paints "
                         "nothing.\n"
                         "  Dispersion: the share of cells that take part, 0 to 1.\n"
                         "\n"
                         "Size page\n"
                         "  X Size, Y Size, Z Size: the size of a cell along each texture axis. "
                         "A long X Size and short Y and Z Sizes make fine, long grooves. A size "
                         "of 0 switches the texture off.\n"
                         "  Bump Size: how deep the grooves are, -1 to 1; 0 leaves the surface "
                         "smooth.\n"
                         "\n"
                         "Controls page\n"
                         "  Top Clip: the inner edge of a groove, as a distance from the cell's "
                         "centre.\n"
                         "  Bottom Clip: the outer edge of a groove. The groove lies between the "
                         "two; equal values cut none.\n"
                         "\n"
                         "Noise page\n"
                         "  Magnitude 1 and 2: how far each noise bends the grooves.\n"
                         "  Velocity 1 and 2: how fine each noise is. All four at 0 give straight "
                         "grooves.\n";

// The stock Size page with one more number row, for the bump strength in the BRUSHED_BUMP slot,
// added after the stock rows.
TexturePageLayout size_layout()
{
    TexturePageLayout layout = size_page_layout();
    layout.numbers.push_back({BRUSHED_BUMP, "&Bump Size", 1739, 0, 1740, 0, 200, 0.01, -1.0});
    return layout;
}

// The Color page: one colour row for the paint, then two number rows, one for the clip and one for
// the dispersion.
TexturePageLayout color_layout()
{
    return {"Color",
            {{BRUSHED_COLOR, "Bump &Color", 1727}},
            {
                {BRUSHED_COLOR_CLIP, "Color Cli&p", 1005, 0, 1006, 0, 173, 0.01, 0.0},
                {BRUSHED_DISPERSION, "&Dispersion", 1007, 0, 1008, 0, 100, 0.01, 0.0},
            }};
}

// The Controls page has no colour rows, only the two groove edges.
TexturePageLayout controls_layout()
{
    return {"Controls",
            {},
            {
                {BRUSHED_INNER, "&Top Clip", 1009, 0, 1010, 0, 173, 0.01, 0.0},
                {BRUSHED_OUTER, "&Bottom Clip", 1731, 0, 1733, 0, 173, 0.01, 0.0},
            }};
}

// Starts from the stock set and replaces its Color, Size, Controls and Noise layouts; the Noise
// layout is the stock one placed at BRUSHED_NOISE. Returns what build_stock_pages returns.
bool build_pages(CTexturePageHolder& holder)
{
    StockPageSet set = stock_page_set();
    set.color = color_layout();
    set.size = size_layout();
    set.controls = controls_layout();
    set.noise = noise_page_layout(BRUSHED_NOISE);
    return build_stock_pages(holder, set, info_text);
}

// Holds build_pages for the module info below.
const TexturePageBuilder builder{build_pages};

// A surface texture named Brushed. kinds tells how each parameter slot is shown: three sizes,
// slots 10..12 as red, green and blue, and the last slot hidden. defaults and axes give the
// starting values. Each sample goes through texture_evaluate instantiated with brushed_pattern.
TextureModuleInfo info = make_texture_info(TEXTURE_TYPE_SURFACE, "Brushed", kinds, &defaults, &axes,
                                           texture_evaluate<brushed_pattern>, &builder);

} // namespace

// Exports info as the module's entry point.
TEXTURE_MODULE_ENTRY(info)
