/*
 * Converts between RGB channels of 0..255 and the dialog's HSL scale, where hue runs 0..239 around
 * the circle in sectors of 40 and saturation and luminance run 0..240, all in integer arithmetic.
 * hsl_to_rgb first finds the three channel levels at middle luminance, then scales them toward
 * black or white. The area mappings turn pixel positions into hue, saturation or luminance and
 * back. The cube helpers map colours onto the 216-entry cube through an ordered dither matrix.
 */
#include "platform/ui/controls/color_model.h"

#include "platform/ui/controls/number_text.h"
#include "display/dither.h"

// The largest channel chooses the sector base (red 0, green 80, blue 160) and whether hue moves up
// or down from it; the middle channel sets how far, up to 40.
HslColor rgb_to_hsl(int red, int green, int blue)
{
    int max, min, middle, base;
    bool up;
    // When red is strictly largest, green above blue goes up from 0 and anything else goes down
    // from 240, so pure red (255, 0, 0) gives 240, which wraps to 0 below.
    if (red > green && red > blue) {
        max = red;
        if (green > blue) {
            base = 0, middle = green, min = blue, up = true;
        } else {
            base = 240, middle = blue, min = green, up = false;
        }
    } else if (green >= red && blue < green) {
        max = green, base = 80;
        if (blue > red) {
            middle = blue, min = red, up = true;
        } else {
            middle = red, min = blue, up = false;
        }
    } else if (green >= red) {
        base = 160, middle = green, min = red, max = blue, up = false;
    } else {
        base = 160, middle = red, min = green, max = blue, up = true;
    }

    // Black and white are returned whole, since their spread of 0 would divide by zero below.
    const int sum = max + min;
    if (sum == 0)
        return {160, 0, 0};
    if (sum == 510)
        return {160, 0, 240};
    HslColor hsl;
    // Luminance is the channel sum on the 240 scale: (255, 128, 0) sums to 255 and gives luminance
    // 120, saturation 240 and hue 40 * 128 / 255 = 20.
    hsl.luminance = 120 * sum / 255;
    const int d = max - min;
    // spread is the largest difference possible at this sum, so saturation is d as a share of it.
    const int spread = sum <= 255 ? sum : 510 - sum;
    hsl.saturation = 240 * d / spread;
    const int t = d != 0 ? 40 * (middle - min) / d : 0;
    hsl.hue = up ? base + t : base - t;
    if (hsl.hue == 240)
        hsl.hue = 0;
    return hsl;
}

namespace {

struct Levels {
    int sector;
    int hi, mid, lo;
};

// These are the channel levels for a hue and saturation at luminance 120. hi and lo sit half the
// saturation above and below the middle (255 and 0 at saturation 240, both 127 at 0), and mid
// moves between them as f runs from 0 to 40.
Levels mid_levels(int hue, int saturation)
{
    int sector, f;
    // f rises in even sectors and falls in odd ones, so mid meets hi or lo at each sector border
    // and neighbouring sectors join without a step.
    if (hue <= 40) {
        sector = 0, f = hue;
    } else if (hue <= 80) {
        sector = 1, f = 80 - hue;
    } else if (hue <= 120) {
        sector = 2, f = hue - 80;
    } else if (hue <= 160) {
        sector = 3, f = 160 - hue;
    } else if (hue <= 200) {
        sector = 4, f = hue - 160;
    } else {
        sector = 5, f = 240 - hue;
    }
    Levels l;
    l.sector = sector;
    l.hi = (240 + saturation) * 255 / 480;
    l.lo = (240 - saturation) * 255 / 480;
    // Hue 20 at saturation 240 gives f 20 and mid 127, so sector 0 yields (255, 127, 0).
    l.mid = ((f - 20) * saturation + 4800) * 510 / 19200;
    return l;
}

// Each sector gives hi, mid and lo to red, green and blue; sector 0 runs from red toward yellow
// with green rising.
ColorRef by_sector(const Levels& l)
{
    switch (l.sector) {
    case 0:
        return make_colorref(l.hi, l.mid, l.lo);
    case 1:
        return make_colorref(l.mid, l.hi, l.lo);
    case 2:
        return make_colorref(l.lo, l.hi, l.mid);
    case 3:
        return make_colorref(l.lo, l.mid, l.hi);
    case 4:
        return make_colorref(l.mid, l.lo, l.hi);
    default:
        return make_colorref(l.hi, l.lo, l.mid);
    }
}

} // namespace

ColorRef hsl_to_rgb_mid(int hue, int saturation)
{
    return by_sector(mid_levels(hue, saturation));
}

ColorRef hsl_to_rgb(int hue, int saturation, int luminance)
{
    Levels l = mid_levels(hue, saturation);
    // Up to luminance 120, each level scales toward 0; above it, each blends toward 255, so at 180
    // a level of 0 becomes 127 and 255 stays 255.
    for (int* v : {&l.hi, &l.mid, &l.lo}) {
        if (luminance <= 120)
            *v = luminance * *v / 120;
        else
            *v = ((240 - luminance) * *v + (luminance - 120) * 255) / 120;
    }
    return by_sector(l);
}

FieldCheck ValidateField(const std::string& text, int current, int maximum)
{
    FieldCheck check;
    // Four or more characters put the current value back with a beep; shorter text below 0 or
    // above the maximum is rewritten to that bound without a beep.
    if (text.size() >= 4) {
        check.rewrite = true;
        check.text = format_int(current);
        check.beep = true;
        return check;
    }
    const int v = text_to_int(text);
    if (v < 0) {
        check.rewrite = true;
        check.text = "0";
    } else if (v > maximum) {
        check.rewrite = true;
        check.text = format_int(maximum);
    }
    return check;
}

// A bar or spectrum one pixel high has a single row; its denominators are
// kept at 1 so that tracking never divides by zero.
static int span(int extent)
{
    return extent > 1 ? extent - 1 : 1;
}

// The bottom row of the bar gives 0 and values rise toward the top: with height 180, y = bottom -
// 1 gives 0 and y = bottom - 180 gives 240.
int lum_at(const AreaRect& bar, int y)
{
    return 240 * (bar.bottom - y - 1) / span(bar.height());
}

// Hue grows left to right from 0 and saturation falls from 240 at the top; at width 240 the
// rightmost column, x = left + 239, gives hue 239.
void hue_sat_at(const AreaRect& spectrum, int x, int y, int& hue, int& saturation)
{
    const int width = spectrum.width() > 0 ? spectrum.width() : 1;
    hue = 240 * (x - spectrum.left) / width;
    saturation = 240 - 240 * (y - spectrum.top) / span(spectrum.height());
}

// This places hue and saturation back on the spectrum: hue 239 lands on the last column and
// saturation 240 on y = bottom - height.
void crosshair_at(const AreaRect& spectrum, int hue, int saturation, int& x, int& y)
{
    x = spectrum.left + (spectrum.width() - 1) * hue / 239;
    y = spectrum.bottom - 1 - (spectrum.height() - 1) * saturation / 240;
}

// Row 0 gives 240 and the last row gives 0, the same mapping the luminance bar uses.
int spectrum_row_saturation(int row, int height)
{
    return 240 * (height - 1 - row) / span(height);
}

// Column 0 gives hue 0 and the last column gives 239.
int spectrum_column_hue(int column, int width)
{
    return 239 * column / span(width);
}

int lum_bar_row_luminance(int row, int height)
{
    return 240 * (height - 1 - row) / span(height);
}

int dither_matrix(int row, int column)
{
    // The & 7 wraps any row and column, so the 8 x 8 matrix tiles the plane.
    return kDitherMatrix[row & 7][column & 7];
}

int cube_index_dithered(ColorRef colour, int row, int column)
{
    return dither_cube_index(colorref_red(colour), colorref_green(colour), colorref_blue(colour),
                             dither_matrix(row, column));
}

ColorRef cube_colour(int index)
{
    if (index < 0 || index >= 216)
        return 0;
    // The index is 36 * r + 6 * g + b, with each level 0..5 times 51: index 215 is (255, 255, 255)
    // and index 36 is (51, 0, 0). Any index outside 0..215 returns 0.
    return make_colorref(index / 36 * 51, index % 36 / 6 * 51, index % 6 * 51);
}
