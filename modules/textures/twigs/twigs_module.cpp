// The twigs texture module: the branch pattern, still, with its own colour,
// reflect and filter for the branches.
#include "modules/textures/branches/branch_pages.h"
#include "modules/textures/branches/branch_pattern.h"
#include "modules/textures/framework/texture_entry.h"
#include "modules/textures/framework/texture_evaluate.h"

namespace {

// clang-format off
const uint8_t kinds[TEXTURE_PARAM_COUNT] = {
    TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER,
    TEXTURE_KIND_RED, TEXTURE_KIND_GREEN, TEXTURE_KIND_BLUE,
    TEXTURE_KIND_RED, TEXTURE_KIND_GREEN, TEXTURE_KIND_BLUE,
    TEXTURE_KIND_RED, TEXTURE_KIND_GREEN, TEXTURE_KIND_BLUE,
    TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER, TEXTURE_KIND_NUMBER,
    TEXTURE_KIND_NUMBER};
// The sixteen defaults pair with kinds entry by entry. The kinds mark entries two to ten as three
// red, green, blue triples, one for each colour row on the Color page. The rest are plain numbers.
const TextureParams defaults = {{4.0f, 0.3f, 127.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, 0.0f, 0.2f, 5.0f, 0.0f, 0.0f, 0.5f}};
// clang-format on
const TextureAxes axes = texture_default_axes(50.0f);

// Uses bare LF line breaks. The page names and field names in this text must match the labels used
// in size_layout and color_layout.
const char info_text[] =
    "Twigs\n"
    "\n"
    "Draws branching lines that radiate from the texture's origin in the plane "
    "of its X and Y axes, like twigs seen from above. At every unit of radius "
    "each line forks in two, so the pattern grows finer toward the outside. "
    "The size of the texture axes sets the scale: one ring is a fifth of the "
    "axes size. Noise bends the lines.\n"
    "\n"
    "The texture changes the surface colour, reflect and filter along the "
    "branches, and can raise or sink them as a bump.\n"
    "\n"
    "Color page\n"
    "  Branch Color: the colour of the branches.\n"
    "  Branch Reflect: the reflect colour of the branches.\n"
    "  Branch Filter: the filter colour of the branches.\n"
    "\n"
    "Size page\n"
    "  Branches: how many branches leave the origin; more branches make a "
    "denser pattern.\n"
    "  Branch Width: the width of a branch, 0 to 1; at 1 the branches leave "
    "almost no gap.\n"
    "  Branch Adjust: how strongly the branches are raised (above 0) or sunk "
    "(below 0); 0 leaves the surface smooth.\n"
    "\n"
    "Noise page\n"
    "  Magnitude 1 and 2: how far each noise bends the branches.\n"
    "  Velocity 1 and 2: how fine each noise is; higher values bend the "
    "branches in shorter waves. All four at 0 give straight branches.\n";

// The Size page has no colour rows and three number rows, for BRANCH_COUNT, BRANCH_WIDTH and
// BRANCH_BUMP. In each label the & marks the access key letter, and no two labels on the page use
// the same letter.
TexturePageLayout size_layout()
{
    return {"Size",
            {},
            {
                {BRANCH_COUNT, "&Branches", 1730, 0, 1732, 2, 253, 1.0, 0.0},
                {BRANCH_WIDTH, "Branch &Width", 1733, 0, 1735, 0, 100, 0.01, 0.0},
                {BRANCH_BUMP, "Branch &Adjust", 1734, 0, 1736, 0, 200, 0.01, -1.0},
            }};
}

// The Color page has three colour rows and no number rows. The BRANCH_SLOT5 parameter appears
// under the label Branch Reflect.
TexturePageLayout color_layout()
{
    return {"Color",
            {
                {BRANCH_COLOR, "Branch Color", 1727},
                {BRANCH_SLOT5, "Branch &Reflect", 1728},
                {BRANCH_FILTER, "Branch &Filter", 1729},
            },
            {}};
}

// build_branch_pages receives the colour layout, the size layout, std::nullopt in the third place
// and the info text, in that order. Its success flag is returned unchanged.
bool build_pages(CTexturePageHolder& holder)
{
    return build_branch_pages(holder, {color_layout(), size_layout(), std::nullopt, info_text});
}

// Lives at namespace scope so that the pointer stored in info stays valid.
const TexturePageBuilder builder{build_pages};

// Registered as a surface texture named Twigs. Every sample is evaluated by texture_evaluate
// instantiated on twigs_pattern, with the kinds and defaults above.
TextureModuleInfo info = make_texture_info(TEXTURE_TYPE_SURFACE, "Twigs", kinds, &defaults, &axes,
                                           texture_evaluate<twigs_pattern>, &builder);

} // namespace

// TEXTURE_MODULE_ENTRY receives info, the one record this module builds.
TEXTURE_MODULE_ENTRY(info)
