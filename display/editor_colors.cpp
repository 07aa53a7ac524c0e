/*
 * Supplies the editors' default colours and priorities. edit_colors_init clears every set, assigns
 * the fixed priorities including the picked (97) and highlighted (98) ones, and then calls
 * edit_colors_reset. edit_colors_reset rewrites only the colours from the default tables, so
 * calling it later restores the colours while keeping any changed priorities.
 */
#include "display/editor_colors.h"

namespace {

// Default colours of the six sets and of the base, as normal, picked,
// highlighted, both.
constexpr RgbQuad kDefaultSetColors[EDITOR_COLOR_SETS][4] = {
    {rgb_quad(0, 0, 153), rgb_quad(0, 0, 255), rgb_quad(102, 102, 204), rgb_quad(153, 153, 255)},
    {rgb_quad(0, 153, 0), rgb_quad(0, 255, 0), rgb_quad(102, 204, 102), rgb_quad(153, 255, 153)},
    {rgb_quad(153, 0, 0), rgb_quad(255, 0, 0), rgb_quad(204, 102, 102), rgb_quad(255, 153, 153)},
    {rgb_quad(153, 153, 0), rgb_quad(255, 255, 0), rgb_quad(204, 102, 102),
     rgb_quad(255, 153, 153)},
    {rgb_quad(153, 0, 153), rgb_quad(255, 0, 255), rgb_quad(204, 102, 204),
     rgb_quad(255, 153, 255)},
    {rgb_quad(153, 153, 153), rgb_quad(153, 153, 153), rgb_quad(153, 153, 153),
     rgb_quad(153, 153, 153)},
};
constexpr RgbQuad kDefaultBase[4] = {rgb_quad(102, 102, 102), rgb_quad(255, 255, 255),
                                     rgb_quad(255, 255, 255), rgb_quad(255, 255, 255)};
// Priorities by set index: set 2 gets 0, set 1 gets 1, and set 5, the grid set, gets 99.
constexpr int32_t kDefaultPriorities[EDITOR_COLOR_SETS] = {4, 1, 0, 2, 3, 99};

} // namespace

void edit_colors_init(EditorColors* colors)
{
    // Every field is given a value first, so the record is fully defined before the defaults are
    // written over it.
    for (EditorColorSet& set : colors->sets) {
        set.priority = -1;
        for (RgbQuad& color : set.colors)
            color = RgbQuad{};
    }
    for (RgbQuad& color : colors->base)
        color = rgb_quad(102, 102, 102);
    for (int i = 0; i < EDITOR_COLOR_SETS; ++i)
        colors->sets[i].priority = kDefaultPriorities[i];
    colors->picked_priority = 97;
    colors->highlighted_priority = 98;
    edit_colors_reset(colors);
}

void edit_colors_reset(EditorColors* colors)
{
    for (int i = 0; i < EDITOR_COLOR_SETS; ++i)
        for (int use = 0; use < 4; ++use)
            colors->sets[i].colors[use] = kDefaultSetColors[i][use];
    for (int use = 0; use < 4; ++use)
        colors->base[use] = kDefaultBase[use];
}
