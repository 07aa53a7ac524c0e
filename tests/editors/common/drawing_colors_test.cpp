// The colour lookup of wireframe pixels, the fixed tables, and the draw
// scheme tables.
#include "editors/common/drawing_colors.h"
#include "editors/common/drawing_schemes.h"

#include <gtest/gtest.h>

namespace {

RgbQuad rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return rgb_quad(r, g, b);
}

TEST(ColorLookup, PixelValuesUnderTheDefaultPriorities)
{
    EditorColors colors;
    edit_colors_init(&colors);
    RgbQuad table[256];
    build_color_lookup(colors, table);
    struct Case {
        int value;
        RgbQuad want;
        const char* why;
    } cases[] = {
        {0x00, rgb(102, 102, 102), "no plane: the normal base colour"},
        {0x40, rgb(255, 255, 255), "bit 6 alone: the picked base colour"},
        {0x80, rgb(255, 255, 255), "bit 7 alone: the highlighted base colour"},
        {0x01, rgb(0, 0, 153), "edges, normal"},
        {0x41, rgb(0, 0, 255), "edges picked: set 0 (4) beats the modifier (97)"},
        {0x81, rgb(102, 102, 204), "edges highlighted"},
        {0xc1, rgb(153, 153, 255), "edges picked and highlighted"},
        {0x0c, rgb(153, 0, 0), "links (0) over points (2)"},
        {0x03, rgb(0, 153, 0), "glyphs (1) over edges (4)"},
        {0x21, rgb(0, 0, 153), "edges over the grid"},
        {0x20, rgb(153, 153, 153), "the grid alone"},
        {0x60, rgb(255, 255, 255), "the modifier (97) hides the grid (99)"},
        {0xa0, rgb(255, 255, 255), "so does the highlight (98)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table[c.value], c.want) << c.why;
}

TEST(ColorLookup, SchemePrioritiesAndDisabledSets)
{
    EditorColors colors;
    edit_colors_init(&colors);
    RgbQuad table[256];
    // Scheme 4 gives the pick overlay priority 0: it wins over every plane.
    ASSERT_EQ(apply_draw_scheme(&colors, 4), 1);
    build_color_lookup(colors, table);
    EXPECT_EQ(table[0x41], rgb(255, 255, 255));
    EXPECT_EQ(table[0x01], rgb(0, 0, 153));
    // Highlight (98) loses to the edge plane (5) there.
    EXPECT_EQ(table[0x81], rgb(102, 102, 204));
    // A disabled set never chooses: edges then show the base colour.
    colors.sets[0].priority = -1;
    build_color_lookup(colors, table);
    EXPECT_EQ(table[0x01], rgb(102, 102, 102));
    // A bad scheme row changes nothing.
    EditorColors before = colors;
    EXPECT_EQ(apply_draw_scheme(&colors, 2), 0);
    EXPECT_EQ(apply_draw_scheme(&colors, 64), 0);
    EXPECT_EQ(colors, before);
}

TEST(ColorTables, CubeGreyAndMaps)
{
    EditorColorTables tables;
    const LogPalette& palette = program_palette_table();
    init_color_tables(tables, &palette);
    EXPECT_EQ(tables.cube[0], rgb(0, 0, 0));
    EXPECT_EQ(tables.cube[1], rgb(0, 0, 0));
    EXPECT_EQ(tables.cube[2], rgb(0, 0, 51));
    EXPECT_EQ(tables.cube[7], rgb(0, 51, 0));
    EXPECT_EQ(tables.cube[37], rgb(51, 0, 0));
    EXPECT_EQ(tables.cube[216], rgb(255, 255, 255));
    for (int i = 217; i < 256; ++i)
        EXPECT_EQ(tables.cube[i], rgb(0, 0, 0)) << i;
    EXPECT_EQ(tables.grey[77], rgb(77, 77, 77));
    EXPECT_EQ(tables.paletteCopy[255].red, palette.palPalEntry[255].peRed);

    EditorColors colors;
    edit_colors_init(&colors);
    map_color_tables(tables, colors, &palette);
    // The background goes into entry 0 of the grey ramp and the cube.
    EXPECT_EQ(tables.grey[0], rgb(102, 102, 102));
    EXPECT_EQ(tables.cube[0], rgb(102, 102, 102));
    for (int i = 218; i < 256; ++i)
        EXPECT_EQ(tables.cubeMap[i], 0) << i;
    // Editor colours lie on the cube, which the palette holds.
    const PaletteEntry& e = palette.palPalEntry[tables.overlayMap[0x01]];
    EXPECT_EQ(e.peRed, 0);
    EXPECT_EQ(e.peGreen, 0);
    EXPECT_EQ(e.peBlue, 153);
}

TEST(DrawSchemes, RowsAndColourSets)
{
    // Rows sharing a scheme line share its bytes.
    for (int row : {0, 28, 32, 60})
        EXPECT_EQ(draw_scheme_row(row)[0], 4) << row;
    EXPECT_EQ(draw_scheme_row(12)[6], 0);
    EXPECT_EQ(draw_scheme_row(44)[3], 1);
    EXPECT_EQ(draw_scheme_row(3), nullptr);
    struct Case {
        WireColorSet set;
        int row;
        int state;
        uint8_t color;
        uint8_t mask;
    } cases[] = {
        // A highlighted point of an object in schemes 0 and 4 draws nothing.
        {SET_POINTS, 0, 2, 0x00, 0x00},   {SET_POINTS, 4, 2, 0x00, 0x00},
        {SET_POINTS, 8, 3, 0xc8, 0xdf},   {SET_POINTS, 12, 1, 0x40, 0x40},
        {SET_POINTS, 44, 3, 0x40, 0xdf},  {SET_EDGES, 4, 1, 0x01, 0xdf},
        {SET_EDGES, 24, 2, 0x01, 0xdf},   {SET_EDGES, 40, 3, 0x01, 0xdf},
        {SET_LINKS, 36, 2, 0x84, 0x00},   {SET_LINKS, 16, 3, 0x04, 0xdf},
        {SET_HANDLES, 32, 3, 0xd0, 0x00}, {SET_HANDLES, 12, 3, 0x40, 0x40},
        {SET_GLYPHS, 0, 1, 0x42, 0xdf},   {SET_GLYPHS, 48, 0, 0x02, 0x00},
        {SET_EDGES, 2, 0, 0x00, 0x00}, // not a row
        {SET_EDGES, 0, 4, 0x00, 0x00}, // not a state
    };
    for (const Case& c : cases) {
        WireColor w = wire_color(c.set, c.row, c.state);
        EXPECT_EQ(w.color, c.color) << c.set << " row " << c.row << " state " << c.state;
        EXPECT_EQ(w.mask, c.mask) << c.set << " row " << c.row << " state " << c.state;
    }
}

} // namespace

namespace {

// Maps the colours into a fresh set of tables, as a new editor does.
EditorColorTables fresh_maps(const EditorColors& colors, const LogPalette& palette)
{
    EditorColorTables tables;
    init_color_tables(tables, &palette);
    map_color_tables(tables, colors, &palette);
    return tables;
}

void expect_same_maps(const EditorColorTables& a, const EditorColorTables& b, const char* step)
{
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(a.overlayMap[i], b.overlayMap[i]) << step << " " << i;
        EXPECT_EQ(a.greyMap[i], b.greyMap[i]) << step << " " << i;
        EXPECT_EQ(a.cubeMap[i], b.cubeMap[i]) << step << " " << i;
    }
}

} // namespace

TEST(ColorTables, MappingAgainFollowsNewColoursAndANewPalette)
{
    LogPalette palette = program_palette_table();
    EditorColors colors;
    edit_colors_init(&colors);
    EditorColorTables tables;
    init_color_tables(tables, &palette);
    map_color_tables(tables, colors, &palette);
    expect_same_maps(tables, fresh_maps(colors, palette), "first");

    // A new background and picked colour, then a palette whose grey entries
    // moved: each time the maps are those a new editor makes.
    colors.base[0] = rgb(0, 0, 0);
    colors.base[1] = rgb(255, 0, 255);
    map_color_tables(tables, colors, &palette);
    expect_same_maps(tables, fresh_maps(colors, palette), "colours");
    for (int i = 0; i < 256; ++i) {
        PaletteEntry& e = palette.palPalEntry[i];
        e.peRed = e.peGreen = e.peBlue = uint8_t(255 - i);
    }
    map_color_tables(tables, colors, &palette);
    expect_same_maps(tables, fresh_maps(colors, palette), "palette");
}
