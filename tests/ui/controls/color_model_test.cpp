/*
 * Table tests for the colour arithmetic behind the colour dialog. HSL components run from 0 to
 * 240, and a hue of 240 wraps to 0. The tests cover both conversion directions, a round trip
 * through all 216 cube colours, range checks for typed field text, the mapping between pixels and
 * hue, saturation and luminance in the spectrum and luminance bar, and ordered dithering onto the
 * cube.
 */
#include "platform/ui/controls/color_model.h"

#include <gtest/gtest.h>

namespace {

// Colours with no saturation (white, grey, black) all report hue 160.
TEST(ColorModel, RgbToHslTable)
{
    const struct {
        int r, g, b;
        HslColor hsl;
    } cases[] = {
        {255, 0, 0, {0, 240, 120}},     {255, 255, 255, {160, 0, 240}},
        {128, 128, 128, {160, 0, 120}}, {0, 0, 0, {160, 0, 0}},
        {0, 255, 0, {80, 240, 120}},    {0, 0, 255, {160, 240, 120}},
        {255, 255, 0, {40, 240, 120}},  {0, 255, 255, {120, 240, 120}},
        {255, 0, 255, {200, 240, 120}}, {255, 0, 1, {0, 240, 120}}, // 240 - 0 wraps to 0
        {128, 0, 0, {0, 240, 60}},      {255, 128, 128, {0, 240, 180}},
    };
    for (const auto& c : cases) {
        const HslColor hsl = rgb_to_hsl(c.r, c.g, c.b);
        EXPECT_EQ(hsl.hue, c.hsl.hue) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hsl.saturation, c.hsl.saturation) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hsl.luminance, c.hsl.luminance) << c.r << "," << c.g << "," << c.b;
    }
}

// Half luminance on a pure hue gives 127 rather than 128, as the last row shows.
TEST(ColorModel, HslToRgbTable)
{
    const struct {
        int h, s, l;
        ColorRef rgb;
    } cases[] = {
        {0, 240, 120, make_colorref(255, 0, 0)},   {80, 240, 120, make_colorref(0, 255, 0)},
        {160, 240, 120, make_colorref(0, 0, 255)}, {160, 0, 240, make_colorref(255, 255, 255)},
        {160, 0, 0, make_colorref(0, 0, 0)},       {40, 240, 120, make_colorref(255, 255, 0)},
        {0, 240, 60, make_colorref(127, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hsl_to_rgb(c.h, c.s, c.l), c.rgb) << c.h << "/" << c.s << "/" << c.l;
    // hsl_to_rgb_mid takes only hue and saturation and gives the same cyan that hue 120 gives in
    // the RGB table above.
    EXPECT_EQ(hsl_to_rgb_mid(120, 240), make_colorref(0, 255, 255));
}

// Every cube colour comes back within a step of itself through HSL.
TEST(ColorModel, RoundTripStaysClose)
{
    // Each channel is allowed to drift by up to 4 of 255 because of the coarser 0..240 scale.
    for (int i = 0; i < 216; ++i) {
        const ColorRef c = cube_colour(i);
        const HslColor hsl = rgb_to_hsl(colorref_red(c), colorref_green(c), colorref_blue(c));
        const ColorRef back = hsl_to_rgb(hsl.hue, hsl.saturation, hsl.luminance);
        EXPECT_NEAR(colorref_red(back), colorref_red(c), 4) << i;
        EXPECT_NEAR(colorref_green(back), colorref_green(c), 4) << i;
        EXPECT_NEAR(colorref_blue(back), colorref_blue(c), 4) << i;
    }
}

// Over the maximum clamps to the maximum and below zero clamps to 0. Four characters ("1000") keep
// the current value and beep. Text that is empty, in range or exactly at the maximum is left
// alone.
TEST(ColorModel, ValidateFieldTable)
{
    const struct {
        const char* text;
        int current, maximum;
        bool rewrite;
        const char* result;
        bool beep;
    } cases[] = {
        {"300", 12, 255, true, "255", false}, {"-5", 12, 255, true, "0", false},
        {"1000", 12, 255, true, "12", true},  {"240", 7, 239, true, "239", false},
        {"240", 7, 240, false, "", false},    {"", 7, 240, false, "", false},
        {"12", 7, 255, false, "", false},
    };
    for (const auto& c : cases) {
        const FieldCheck check = ValidateField(c.text, c.current, c.maximum);
        EXPECT_EQ(check.rewrite, c.rewrite) << c.text;
        // The result text is only checked when a rewrite is expected.
        if (c.rewrite) {
            EXPECT_EQ(check.text, c.result) << c.text;
        }
        EXPECT_EQ(check.beep, c.beep) << c.text;
    }
}

TEST(ColorModel, TrackingGeometry)
{
    // Hue runs left to right across 240 columns, and saturation runs from 240 at the top row to 0
    // at the bottom row (140).
    const AreaRect spectrum{10, 20, 250, 141}; // 240 x 121
    int hue = -1, sat = -1;
    hue_sat_at(spectrum, 10, 20, hue, sat);
    EXPECT_EQ(hue, 0);
    EXPECT_EQ(sat, 240);
    hue_sat_at(spectrum, 249, 140, hue, sat);
    EXPECT_EQ(hue, 239);
    EXPECT_EQ(sat, 0);

    int x = 0, y = 0;
    // crosshair_at is the inverse: hue 239 with saturation 0 gives the bottom-right pixel (249,
    // 140).
    crosshair_at(spectrum, 0, 240, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    crosshair_at(spectrum, 239, 0, x, y);
    EXPECT_EQ(x, 249);
    EXPECT_EQ(y, 140);

    // With 241 rows, each row is one luminance step, so the top row is 240 and row 240 is 0.
    const AreaRect bar{0, 0, 10, 241};
    EXPECT_EQ(lum_at(bar, 0), 240);
    EXPECT_EQ(lum_at(bar, 240), 0);
}

// A spectrum or bar one pixel high (a squeezed dialog) still gives values.
TEST(ColorModel, OnePixelAreasNeverDivideByZero)
{
    const AreaRect line{0, 5, 1, 6};
    int hue = -1, sat = -1;
    hue_sat_at(line, 0, 5, hue, sat);
    EXPECT_EQ(hue, 0);
    EXPECT_EQ(sat, 240);
    EXPECT_EQ(lum_at(line, 5), 0);
    // A count of 1 must not divide by zero, so each helper returns 0 for it.
    EXPECT_EQ(spectrum_row_saturation(0, 1), 0);
    EXPECT_EQ(spectrum_column_hue(0, 1), 0);
    EXPECT_EQ(lum_bar_row_luminance(0, 1), 0);
}

TEST(ColorModel, CubeColoursDitherToThemselves)
{
    for (int i = 0; i < 216; ++i)
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                ASSERT_EQ(cube_index_dithered(cube_colour(i), row, col), i);
    // A colour between cube entries mixes its two neighbours.
    int low = 0, high = 0;
    // Counts how many of the 64 pattern cells pick index 0 and how many pick another entry, so
    // both counts must be positive.
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            (cube_index_dithered(make_colorref(25, 0, 0), row, col) == 0 ? low : high)++;
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
}

} // namespace
