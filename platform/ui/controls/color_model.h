// The colour chooser's arithmetic: hue, saturation and luminance on the scale
// of 240 (hue 0..239, saturation and luminance 0..240) against red, green and
// blue 0..255, all in integers; the field check of its six edits; and the
// geometry of its spectrum, luminance bar and crosshair.
#pragma once

#include <cstdint>
#include <string>

// A colour as the program stores it: 0x00BBGGRR.
using ColorRef = uint32_t;

constexpr ColorRef make_colorref(int red, int green, int blue)
{
    return static_cast<ColorRef>((red & 0xff) | ((green & 0xff) << 8) | ((blue & 0xff) << 16));
}
constexpr int colorref_red(ColorRef c)
{
    return c & 0xff;
}
constexpr int colorref_green(ColorRef c)
{
    return (c >> 8) & 0xff;
}
constexpr int colorref_blue(ColorRef c)
{
    return (c >> 16) & 0xff;
}

struct HslColor {
    int hue;
    int saturation;
    int luminance;
};

HslColor rgb_to_hsl(int red, int green, int blue);
ColorRef hsl_to_rgb(int hue, int saturation, int luminance);
// The fully saturated-to-grey colour at luminance 120 (the spectrum's pixels).
ColorRef hsl_to_rgb_mid(int hue, int saturation);

// What the check of a colour field decides before its change is handled.
struct FieldCheck {
    bool rewrite = false; // the edit's text must become `text`
    std::string text;
    bool beep = false;
};
// Four or more characters are refused (back to `current`, with a beep); a
// negative number becomes 0 and one above `maximum` becomes the maximum.
FieldCheck ValidateField(const std::string& text, int current, int maximum);

// A rectangle with exclusive right and bottom, in one window's coordinates.
struct AreaRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Luminance for a point in the luminance bar (top bright).
int lum_at(const AreaRect& bar, int y);
// Hue and saturation for a point in the spectrum.
void hue_sat_at(const AreaRect& spectrum, int x, int y, int& hue, int& saturation);
// Where the crosshair stands for a hue and saturation.
void crosshair_at(const AreaRect& spectrum, int hue, int saturation, int& x, int& y);

// Rows and columns of the area images.
int spectrum_row_saturation(int row, int height);
int spectrum_column_hue(int column, int width);
int lum_bar_row_luminance(int row, int height);

// The ordered dither onto the 216-colour cube that 8-bit displays use:
// each channel's level is (channel + d) / 51, the index 36 r + 6 g + b.
int dither_matrix(int row, int column);
int cube_index_dithered(ColorRef colour, int row, int column);
ColorRef cube_colour(int index);
