/*
 * Checks the default editor colour table that edit_colors_init produces and checks
 * edit_colors_reset. Reset puts back every default colour, in both the sets and the base entries,
 * but keeps each set's priority. The test also fixes the byte layout of RgbQuad.
 */
#include "display/editor_colors.h"

#include <gtest/gtest.h>

TEST(EditorColors, InitGivesTheDefaultTableAndResetKeepsPriorities)
{
    EditorColors colors;
    edit_colors_init(&colors);
    // The sixth set, the grid set, gets priority 99, placing it after the picked (97) and
    // highlighted (98) priorities.
    const int priorities[] = {4, 1, 0, 2, 3, 99};
    for (int i = 0; i < EDITOR_COLOR_SETS; ++i)
        EXPECT_EQ(colors.sets[i].priority, priorities[i]) << i;
    EXPECT_EQ(colors.picked_priority, 97);
    EXPECT_EQ(colors.highlighted_priority, 98);
    EXPECT_EQ(colors.sets[0].colors[COLOR_NORMAL], rgb_quad(0, 0, 153));
    EXPECT_EQ(colors.sets[3].colors[COLOR_HIGHLIGHTED], rgb_quad(204, 102, 102));
    EXPECT_EQ(colors.sets[4].colors[COLOR_PICKED_HIGHLIGHTED], rgb_quad(255, 153, 255));
    for (const RgbQuad& grid : colors.sets[GRID_COLOR_SET].colors)
        EXPECT_EQ(grid, rgb_quad(153, 153, 153));
    EXPECT_EQ(colors.base[COLOR_NORMAL], rgb_quad(102, 102, 102));
    EXPECT_EQ(colors.base[COLOR_PICKED_HIGHLIGHTED], rgb_quad(255, 255, 255));

    // Bytes in colour-table order: blue first.
    const RgbQuad red = rgb_quad(255, 0, 0);
    // Byte 2 holds red because blue comes first in the four bytes.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&red)[2], 255);
    static_assert(sizeof(RgbQuad) == 4);

    EditorColors changed = colors;
    changed.sets[2].priority = 7;
    changed.sets[2].colors[COLOR_NORMAL] = rgb_quad(1, 2, 3);
    changed.base[COLOR_NORMAL] = rgb_quad(0, 0, 0);
    // Reset has undone the colour edits but kept priority 7. Copying the default priority back
    // lets the final comparison check colours only.
    edit_colors_reset(&changed);
    EXPECT_EQ(changed.sets[2].priority, 7);
    changed.sets[2].priority = colors.sets[2].priority;
    EXPECT_EQ(changed, colors);
}
