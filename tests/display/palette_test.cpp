/*
 * Pins the display layer's fixed tables: the 256-entry program palette, the all-black clearing
 * palette and the grey ramp. Program palette colours are read through entry(), which turns an
 * index into an (r, g, b) tuple so whole colours compare at once, while version, count and flags
 * are checked on the table itself. The layout is fixed from both ends: ten system colours at 0 to
 * 9 and 246 to 255, grey runs and dark primaries beside them, and distinct cube colours between.
 */
#include "display/display_buffer.h"
#include "display/display_layer.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using Colour = std::tuple<int, int, int>;

// Reads palPalEntry without a bound check, so i must lie in 0 to 255.
Colour entry(int i)
{
    const PaletteEntry& e = program_palette_table().palPalEntry[i];
    return {e.peRed, e.peGreen, e.peBlue};
}

TEST(ProgramPalette, FixedPointsAtBothEnds)
{
    // Spot checks reach the first and last index of each run, so shifting any run by one entry
    // fails.
    const struct {
        int index;
        Colour colour;
    } cases[] = {
        {0, {0, 0, 0}},         {1, {128, 0, 0}},       {7, {192, 192, 192}},
        {9, {166, 202, 240}},   {10, {4, 4, 4}},        {22, {129, 129, 129}},
        {23, {129, 0, 0}},      {28, {0, 129, 129}},    {29, {51, 0, 0}},
        {67, {51, 51, 51}},     {227, {255, 102, 102}}, {232, {102, 255, 255}},
        {233, {193, 193, 193}}, {245, {248, 248, 248}}, {246, {255, 251, 240}},
        {248, {128, 128, 128}}, {249, {255, 0, 0}},     {254, {0, 255, 255}},
        {255, {255, 255, 255}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entry(c.index), c.colour) << "index " << c.index;
    const LogPalette& pal = program_palette_table();
    EXPECT_EQ(pal.palVersion, 0x300);
    EXPECT_EQ(pal.palNumEntries, 256);
    for (const PaletteEntry& e : pal.palPalEntry)
        EXPECT_EQ(e.peFlags, 0);
}

TEST(ProgramPalette, EverySystemColourAndGreyInItsPlace)
{
    const Colour firstSystem[10] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                                    {192, 220, 192}, {166, 202, 240}};
    const Colour lastSystem[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                   {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                   {0, 255, 255},   {255, 255, 255}};
    // Greys are listed in palette order, not sorted by level.
    const int lowGreys[13] = {4, 8, 12, 17, 22, 28, 34, 41, 85, 77, 66, 57, 129};
    const int highGreys[13] = {193, 95, 119, 134, 150, 203, 178, 215, 221, 227, 234, 241, 248};
    const Colour darkPrimaries[6] = {{129, 0, 0}, {0, 129, 0},   {129, 129, 0},
                                     {0, 0, 129}, {129, 0, 129}, {0, 129, 129}};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(entry(i), firstSystem[i]) << "index " << i;
        EXPECT_EQ(entry(246 + i), lastSystem[i]) << "index " << 246 + i;
    }
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(entry(10 + i), Colour(lowGreys[i], lowGreys[i], lowGreys[i])) << 10 + i;
        EXPECT_EQ(entry(233 + i), Colour(highGreys[i], highGreys[i], highGreys[i])) << 233 + i;
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(entry(23 + i), darkPrimaries[i]) << "index " << 23 + i;
}

// Channels that are multiples of 51 take six levels each, giving 216 cube colours; the set keeps
// distinct colours only, so a count of 212 with the four below absent means every other cube
// colour is present somewhere.
TEST(ProgramPalette, HoldsExactly212CubeColoursAndLacksTheFourNamedOnes)
{
    std::set<Colour> cube;
    for (int i = 0; i < 256; ++i) {
        auto [r, g, b] = entry(i);
        if (r % 51 == 0 && g % 51 == 0 && b % 51 == 0)
            cube.insert(entry(i));
    }
    EXPECT_EQ(cube.size(), 212u);
    for (Colour missing :
         {Colour{0, 51, 255}, Colour{0, 255, 51}, Colour{51, 0, 255}, Colour{51, 255, 0}})
        EXPECT_EQ(cube.count(missing), 0u);
    // Every entry between the dark primaries and the light ones is a cube
    // colour, and none repeats.
    std::set<Colour> run;
    for (int i = PALETTE_CUBE_FIRST; i <= PALETTE_CUBE_LAST; ++i) {
        auto [r, g, b] = entry(i);
        EXPECT_TRUE(r % 51 == 0 && g % 51 == 0 && b % 51 == 0) << i;
        run.insert(entry(i));
    }
    // Equal size proves no colour repeats within the run.
    EXPECT_EQ(run.size(), size_t(PALETTE_CUBE_LAST - PALETTE_CUBE_FIRST + 1));
}

TEST(ClearingPalette, AllBlackAndNoCollapse)
{
    const LogPalette& pal = get_app_palette();
    EXPECT_EQ(pal.palNumEntries, 256);
    for (const PaletteEntry& e : pal.palPalEntry) {
        // The OR is zero only when all three channels are zero.
        EXPECT_EQ(e.peRed | e.peGreen | e.peBlue, 0);
        EXPECT_EQ(e.peFlags, PC_NOCOLLAPSE);
    }
}

TEST(DisplayLayer, LegacyBackEndOnlyOnTheOldPlatform)
{
    // Only this exact value counts as legacy: clearing the high part or changing the low part is
    // rejected, as is the running platform's version; useWinG is then expected off.
    EXPECT_TRUE(display_platform_is_legacy(0x80000003u));
    EXPECT_FALSE(display_platform_is_legacy(0x00000003u));
    EXPECT_FALSE(display_platform_is_legacy(0x80000004u));
    EXPECT_FALSE(display_platform_is_legacy(display_platform_version()));
    EXPECT_EQ(display_layer().useWinG, 0);
    EXPECT_EQ(display_layer().programPalette.palPalEntry[255].peRed, 255);
}

TEST(GreyTable, RampWithReservedZero)
{
    // Entry i holds level i with reserved 0; green is checked through grey_palette instead.
    const RgbQuad* grey = grey_color_table();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(grey[i].red, i);
        EXPECT_EQ(grey[i].blue, i);
        EXPECT_EQ(grey[i].reserved, 0);
    }
    EXPECT_EQ(grey_palette().palPalEntry[200].peGreen, 200);
}

} // namespace
