// The embers texture module: the branch pattern whose warp noise travels on
// a circle as Distance Traveled goes from 0 to 1, so that an animated entry
// glows and flickers along its branches and returns to its start.
#include "modules/textures/branches/branch_pages.h"
#include "modules/textures/branches/branch_pattern.h"
#include "modules/textures/framework/texture_entry.h"
#include "modules/textures/framework/texture_evaluate.h"

namespace {

// clang-format off
const uint8_t kinds[TEXTURE_PARAM_COUNT] = {
    TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER,
    TEXTURE_KIND_RED, TEXTURE_KIND_GREEN, TEXTURE_KIND_BLUE,
    TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER,
    TEXTURE_KIND_RED, TEXTURE_KIND_GREEN, TEXTURE_KIND_BLUE,
    TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER,
    TEXTURE_KIND_NUMBER};
// The travel magnitude starts at 3, above what its field offers: it stays 3
// until the user changes it.
const TextureParams defaults = {{4.0f, 0.3f, 127.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.0f,
                                 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.2f, 5.0f, 0.0f}};
// clang-format on
const TextureAxes axes = texture_default_axes(50.0f);

// The help text of the Info page. Its page descriptions follow the Color, Size and Animate tables
// below, so a change to a field's label or range belongs in both places.
const char info_text[] =
    "Embers\n"
    "\n"
    "Draws glowing branch lines that radiate from the texture's origin in the "
    "plane of its X and Y axes. At every unit of radius each line forks in two, "
    "so the pattern grows finer toward the outside. The size of the texture "
    "axes sets the scale: one ring is a fifth of the axes size. Noise bends the "
    "lines, and when Distance Traveled is animated from 0 to 1 the noise moves "
    "along a circle, so the lines crawl and flicker and come back to where they "
    "started.\n"
    "\n"
    "The texture changes the surface colour, reflect and filter along the "
    "lines, and can raise or sink them as a bump.\n"
    "\n"
    "Color page\n"
    "  Color: the colour of the lines.\n"
    "  Filter: the filter colour of the lines.\n"
    "  Reflect Adjust: how much the lines reflect, 0 to 1.\n"
    "\n"
    "Size page\n"
    "  Branch Size: the width of a line, 0 to 1; at 1 the lines leave almost no "
    "gap.\n"
    "  Branch Count: how many lines leave the origin; more lines make a denser "
    "pattern.\n"
    "\n"
    "Animate page\n"
    "  Bump Adjust: how strongly the lines are raised (above 0) or sunk (below "
    "0); 0 leaves the surface smooth.\n"
    "  Travel Magnitude Adjust: how far the noise travels; 0 keeps the pattern "
    "still.\n"
    "  Distance Traveled: where on its circle the noise is, 0 to 1. Give it "
    "different values in two states and the stage animates the embers.\n"
    "\n"
    "Noise page\n"
    "  Magnitude 1 and 2: how far each noise bends the lines.\n"
    "  Velocity 1 and 2: how fine each noise is; higher values bend the lines "
    "in shorter waves. All four at 0 give straight lines.\n";

// Branch Size, then Branch Count (2 to 255).
TexturePageLayout size_layout()
{
    // Each field maps its integer position to a value as base plus position times step. Branch
    // Size runs over 0..100 by 0.01, giving 0 to 1. Branch Count runs over 0..253 by 1 from 2, so
    // position 0 is 2 and position 253 is 255.
    return {"Size",
            {},
            {
                {BRANCH_WIDTH, "Branch &Size", 1730, 0, 1732, 0, 100, 0.01, 0.0},
                {BRANCH_COUNT, "Branch &Count", 1733, 0, 1735, 0, 253, 1.0, 2.0},
            }};
}

// The Color page of the embers: two colour pickers, for the line colour and the filter colour, and
// one number field.
TexturePageLayout color_layout()
{
    // Reflect Adjust goes 0..100 by 0.01, so its value lies in 0..1.
    return {"Color",
            {{BRANCH_COLOR, "&Color", 1727}, {BRANCH_FILTER, "&Filter", 1729}},
            {{BRANCH_SLOT7, "&Reflect Adjust", 1006, 0, 1007, 0, 100, 0.01, 0.0}}};
}

// The Animate page holds the bump and the two travel controls that drive the animation.
TexturePageLayout animate_layout()
{
    // Bump Adjust runs over 0..200 by 0.01 from -1, giving -1 to 1, with 0 at position 100. Travel
    // Magnitude and Distance Traveled both run 0..1. The default travel magnitude of 3 lies
    // outside its own field's range.
    return {"Animate",
            {},
            {
                {BRANCH_BUMP, "&Bump Adjust", 1731, 0, 1733, 0, 200, 0.01, -1.0},
                {BRANCH_SLOT6, "&Travel Magnitude Adjust", 1009, 0, 1010, 0, 100, 0.01, 0.0},
                {BRANCH_SLOT5, "&Distance Traveled", 1734, 0, 1735, 0, 100, 0.01, 0.0},
            }};
}

// Builds the embers' pages from the three tables above and the help text.
bool build_pages(CTexturePageHolder& holder)
{
    // The tables go in the order Color, Size, Animate, followed by the info text, and the branch
    // page builder receives them in that order.
    return build_branch_pages(holder, {color_layout(), size_layout(), animate_layout(), info_text});
}

// The builder is kept at namespace scope, so the address handed to make_texture_info stays valid
// as long as the module is loaded.
const TexturePageBuilder builder{build_pages};

// Registers a surface texture called Embers with the kind bytes, the defaults, axes of size 50,
// the evaluator instantiated on embers_pattern and the page builder.
TextureModuleInfo info = make_texture_info(TEXTURE_TYPE_SURFACE, "Embers", kinds, &defaults, &axes,
                                           texture_evaluate<embers_pattern>, &builder);

} // namespace

// Hands the module info to the module entry macro.
TEXTURE_MODULE_ENTRY(info)
