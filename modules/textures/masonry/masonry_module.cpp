// The masonry texture module: a weathered brick wall.
#include "modules/textures/framework/texture_entry.h"
#include "modules/textures/framework/texture_evaluate.h"
#include "modules/textures/framework/texture_field_page.h"
#include "modules/textures/masonry/masonry_pattern.h"

#include <new>

namespace {

// clang-format off
const uint8_t kinds[TEXTURE_PARAM_COUNT] = {
    TEXTURE_KIND_SIZE, TEXTURE_KIND_SIZE,
    TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER,
    TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER,
    TEXTURE_KIND_RED, TEXTURE_KIND_GREEN, TEXTURE_KIND_BLUE,
    TEXTURE_KIND_RED, TEXTURE_KIND_GREEN, TEXTURE_KIND_BLUE,
    TEXTURE_KIND_HIDDEN};
// Listed in MasonrySlot order: bricks 30 long and courses 10 high, bump 1, mortar 0.04 and edge
// 0.05 wide, and disturb 0.03. Both dirts are 1 and the stagger is 0.5, so odd courses sit half
// over half. Then come the two brick colours; slot 15 is the hidden one.
const TextureParams defaults = {{30.0f, 10.0f, 1.0f, 0.04f, 0.05f, 0.03f, 1.0f, 1.0f,
                                 0.5f, 127.0f, 0.0f, 0.0f, 80.0f, 0.0f, 0.0f, 0.0f}};
// clang-format on
const TextureAxes axes = texture_default_axes(32.0f);

// Shown on the Info page. Its control names and ranges match the three layouts below, so a change
// to a range belongs in both places.
const char info_text[] = "Masonry\n"
                         "\n"
                         "Draws a weathered brick wall in the plane of the texture's X and Y axes: "
                         "courses of bricks laid in mortar, every other course shifted. Each brick "
                         "takes its own mix of two brick colours; its edges are bevelled, its face "
                         "is pitted and darkened, and the mortar between the bricks is dented and "
                         "darkened. Noise moves the joints a little so that no two bricks are "
                         "quite alike. The texture changes the surface colour and tilts the "
                         "surface normal.\n"
                         "\n"
                         "Color page\n"
                         "  Brick Color 1 and Brick Color 2: every brick mixes these two. A colour "
                         "that is switched off is the surface's own colour.\n"
                         "\n"
                         "Size page\n"
                         "  X Size: the length of a brick along the X axis.\n"
                         "  Y Size: the height of a course along the Y axis. A size of 0 switches "
                         "the texture off.\n"
                         "  Mortar Width: the width of the joints, in brick lengths.\n"
                         "  Edge Width: the width of the bevel between joint and brick face.\n"
                         "\n"
                         "Controls page\n"
                         "  Bump Adjust: how strongly the bevels, pits and dents tilt the surface, "
                         "-1 to 1.\n"
                         "  Size Disturb: how much noise moves the joints; 0 gives straight "
                         "joints.\n"
                         "  Brick Dirt: how pitted and dark the brick faces are; 0 leaves them "
                         "clean.\n"
                         "  Mortar Dirt: how dented and dark the mortar is; 0 leaves the surface "
                         "as it is in the joints.\n"
                         "  Stager Adjust: how far every other course is shifted, in brick "
                         "lengths; 0 stacks the bricks, 0.5 lays them half over half.\n";

// Two colour pickers, each bound to the first of its three slots (9..11 and 12..14), which the
// kinds table marks red, green and blue.
TexturePageLayout color_layout()
{
    return {"Color",
            {{MASONRY_COLOR_1, "Brick Color &1", 1727}, {MASONRY_COLOR_2, "Brick Color &2", 1729}},
            {}};
}

// Holds the two brick sizes, 0 to 16384 in whole steps, and the mortar and edge widths, 0 to 100
// scaled by 0.01, that is 0 to 1.
TexturePageLayout size_layout()
{
    return {"Size",
            {},
            {
                {MASONRY_LENGTH, "&X Size", 1730, 0, 1732, 0, 16384, 1.0, 0.0},
                {MASONRY_HEIGHT, "&Y Size", 1733, 0, 1735, 0, 16384, 1.0, 0.0},
                {MASONRY_MORTAR_WIDTH, "&Mortar Width", 1736, 0, 1737, 0, 100, 0.01, 0.0},
                {MASONRY_EDGE_WIDTH, "&Edge Width", 1739, 0, 1740, 0, 100, 0.01, 0.0},
            }};
}

// Bump Adjust runs 0 to 200, scaled by 0.01, minus 1, giving the Info text's -1 to 1; step 150
// gives 0.5. The other four controls run 0 to 1.
TexturePageLayout controls_layout()
{
    return {"Controls",
            {},
            {
                {MASONRY_BUMP, "&Bump Adjust", 1006, 0, 1007, 0, 200, 0.01, -1.0},
                {MASONRY_DISTURB, "&Size Disturb", 1744, 0, 1745, 0, 100, 0.01, 0.0},
                {MASONRY_BRICK_DIRT, "Brick &Dirt", 1740, 0, 1741, 0, 100, 0.01, 0.0},
                {MASONRY_MORTAR_DIRT, "&Mortar Dirt", 1742, 0, 1743, 0, 100, 0.01, 0.0},
                {MASONRY_STAGGER, "Stager &Adjust", 1738, 0, 1739, 0, 100, 0.01, 0.0},
            }};
}

// Color, Size and Controls of its own and the Info page; no Noise page.
bool build_pages(CTexturePageHolder& holder)
{
    // new (std::nothrow) yields null rather than throwing. Each page goes straight to adopt, and a
    // page that adopt refuses ends the build with false, so the later pages are never made.
    auto* color = new (std::nothrow) CColorPage(holder, color_layout());
    if (!holder.adopt(color))
        return false;
    // Made second but shown last: the creation order and the sheet order set below are separate.
    auto* info = new (std::nothrow) CInfoPage(holder, info_text);
    if (!holder.adopt(info))
        return false;
    auto* size = new (std::nothrow) CSizePage(holder, size_layout());
    if (!holder.adopt(size))
        return false;
    auto* controls = new (std::nothrow) CControlsPage(holder, controls_layout());
    if (!holder.adopt(controls))
        return false;
    // The sheet order is Color, Size, Controls, Info, the order in which the Info text describes
    // the pages.
    holder.set_sheet_order({color, size, controls, info});
    return true;
}

const TexturePageBuilder builder{build_pages};

// Ties the name, kinds, defaults, axes and builder to texture_evaluate instantiated with
// masonry_pattern.
TextureModuleInfo info = make_texture_info(TEXTURE_TYPE_SURFACE, "Masonry", kinds, &defaults, &axes,
                                           texture_evaluate<masonry_pattern>, &builder);

} // namespace

TEXTURE_MODULE_ENTRY(info)
