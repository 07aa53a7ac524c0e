// Looking up a brush image at image coordinates: the two columns and rows
// around (u, v), wrapping where the method closes around, and the bilinear
// blend of their texels.
#include "display/offscreen_bitmap.h"
#include "render/brushes/brush_image.h"
#include "render/renderer/render_records.h"
#include "render/shading/map_usage.h"
#include "render/shading/sample_maps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace {

// One axis of a bilinear lookup: the value is the texel at i0 times 1 - f plus the texel at i1
// times f.
struct Span {
    int i0, i1;
    double f; // weight of i1
};

// Two neighbouring indices of n around coordinate t in 0..1. A wrapping
// dimension puts pixel centres at (i + 0.5)/n and joins the last index to
// the first; otherwise the ends are the outer pixels.
Span span_of(double t, int n, bool wraps)
{
    // With a single texel both indices are 0 and the weight is 0, so the lookup returns that texel
    // unblended.
    if (n <= 1)
        return Span{0, 0, 0.0};
    if (wraps) {
        // The half-pixel shift makes c1 the first texel whose centre lies at or past t, and c0 the
        // one before it. For example, with n = 4 and t = 0.1: x = 0.9, c1 = 0, and c0 = -1 wraps
        // to 3 with f = 0.9, so texel 0 gets 0.9 of the weight.
        double x = t * n + 0.5;
        double fl = std::floor(x);
        int c1 = static_cast<int>(fl);
        // Near t = 1, c1 reaches n and joins back to texel 0. For example, with n = 4 and t = 0.9:
        // x = 4.1, c1 = 0, c0 = 3 and f = 0.1.
        if (c1 >= n)
            c1 = 0;
        int c0 = c1 - 1;
        if (c0 < 0)
            c0 = n - 1;
        return Span{c0, c1, x - fl};
    }
    // Without wrapping, 0 and 1 fall on the centres of the first and last texels. The min keeps t
    // = 1 on the pair n - 2, n - 1 with f = 1; for example, n = 5 and t = 1 give c0 = 3 and f = 1.
    double x = t * (n - 1);
    int c0 = std::min(static_cast<int>(std::floor(x)), n - 2);
    return Span{c0, c0 + 1, x - c0};
}

double clamp01(double t)
{
    return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
}

// These match brush_coords: the angle lands in u for the cylinder about Z and for the sphere, and
// in v for the cylinder about X, so only that axis closes around.
bool wraps_u(int wrapFlags)
{
    int method = wrapFlags & BRUSH_WRAP_METHOD;
    return method == BRUSH_WRAP_CYLINDER_Z || method == BRUSH_WRAP_SPHERE;
}

bool wraps_v(int wrapFlags)
{
    return (wrapFlags & BRUSH_WRAP_METHOD) == BRUSH_WRAP_CYLINDER_X;
}

// A texel's red, green and blue as floats 0..255.
void texel(const COffscreenBitmap& image, int column, int rowFromBottom, double out[3])
{
    // The argument counts rows from the bottom, so it is flipped against Row(), and the height's
    // sign is dropped.
    const int height = std::abs(image.Height());
    const uint8_t* row = image.Row(height - 1 - rowFromBottom);
    const int bits = image.BitCount();
    // Texels of 24 or more bits are read as bits/8 bytes, with byte 2 taken as red and byte 0 as
    // blue.
    if (bits >= 24) {
        const uint8_t* p = row + std::ptrdiff_t(column) * (bits / 8);
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
        return;
    }
    // Below 24 bits, only 8-bit images read an index; any other depth uses index 0.
    uint8_t index = bits == 8 ? row[column] : 0;
    RgbQuad quad;
    if (image.GetColors(index, 1, &quad) == 1) {
        out[0] = quad.red;
        out[1] = quad.green;
        out[2] = quad.blue;
    } else { // a grey image without a colour table: the index is the level
        out[0] = out[1] = out[2] = index;
    }
}

} // namespace

int brush_bilinear(const BrushImage* brush, Vector* rgb, float u, float v, int wrapFlags)
{
    *rgb = Vector{0.0f, 0.0f, 0.0f};
    // A missing brush, image or pixel data leaves rgb black and returns 0, the same result as
    // having no mask.
    if (!brush || !brush->image || !brush->image->bits)
        return 0;
    const COffscreenBitmap& image = *brush->image;
    const int width = image.Width();
    const int height = std::abs(image.Height());
    if (width <= 0 || height <= 0)
        return 0;
    // Clamping first keeps span_of's indices inside the image when a coordinate falls slightly
    // outside 0..1.
    Span cols = span_of(clamp01(u), width, wraps_u(wrapFlags));
    Span rows = span_of(clamp01(v), height, wraps_v(wrapFlags));
    double t00[3], t10[3], t01[3], t11[3];
    texel(image, cols.i0, rows.i0, t00);
    texel(image, cols.i1, rows.i0, t10);
    texel(image, cols.i0, rows.i1, t01);
    texel(image, cols.i1, rows.i1, t11);
    // Texels are divided by the brush value, so a value of 128 makes level 128 full and clips
    // brighter texels to 1. Values outside 1..255 fall back to 255.
    const double full = brush->value >= 1 && brush->value <= 255 ? brush->value : 255;
    float* out = &rgb->x;
    for (int i = 0; i < 3; ++i) {
        double bottom = t00[i] + (t10[i] - t00[i]) * cols.f;
        double top = t01[i] + (t11[i] - t01[i]) * cols.f;
        double value = (bottom + (top - bottom) * rows.f) / full;
        out[i] = static_cast<float>(clamp01(value));
    }
    const COffscreenBitmap* mask = brush->mask;
    // The mask is used only when its size matches the image. It is read as one byte per texel at
    // the i0 corner, without blending.
    if (mask && mask->bits && mask->Width() == width && std::abs(mask->Height()) == height)
        return mask->Row(height - 1 - rows.i0)[cols.i0];
    return 0;
}

// The two slope arrays are blended exactly like image texels. A missing array or an empty size
// leaves both slopes 0.
void brush_slopes_bilinear(const BrushBumpMap* slopes, bool topDown, float u, float v,
                           int wrapFlags, float* sx, float* sy)
{
    *sx = 0.0f;
    *sy = 0.0f;
    if (!slopes || slopes->width <= 0 || slopes->height == 0 || !slopes->slopeX || !slopes->slopeY)
        return;
    const int width = slopes->width;
    const int height = std::abs(slopes->height);
    Span cols = span_of(clamp01(u), width, wraps_u(wrapFlags));
    Span rows = span_of(clamp01(v), height, wraps_v(wrapFlags));
    // Values follow the image's storage order of rows.
    auto at = [&](const float* values, int c, int r) {
        // The row index r counts from the bottom; topDown arrays store the top row first, so r is
        // flipped for them.
        int stored = topDown ? height - 1 - r : r;
        return double(values[std::size_t(stored) * width + c]);
    };
    auto blend = [&](const float* values) {
        double bottom = at(values, cols.i0, rows.i0) +
                        (at(values, cols.i1, rows.i0) - at(values, cols.i0, rows.i0)) * cols.f;
        double top = at(values, cols.i0, rows.i1) +
                     (at(values, cols.i1, rows.i1) - at(values, cols.i0, rows.i1)) * cols.f;
        return static_cast<float>(bottom + (top - bottom) * rows.f);
    };
    *sx = blend(slopes->slopeX.get());
    *sy = blend(slopes->slopeY.get());
}

void sphere_map_lookup(const BrushImage* brush, Vector* rgb, const Vector* d)
{
    double dx = d->x, dy = d->y, dz = d->z;
    // The factors are 1/(2 pi) and 1/pi, giving the sphere method's u and v for a direction. For
    // example, d = (0, -1, 0) gives u = 0.5 and v = 0.5.
    double u = std::atan2(dx, -dy) * 0.15915494 + 0.5;
    double v = std::atan2(dz, std::sqrt(dx * dx + dy * dy)) * 0.31830987 + 0.5;
    brush_bilinear(brush, rgb, static_cast<float>(u), static_cast<float>(v), BRUSH_WRAP_SPHERE);
}

int brush_sample_point(const RenderMap* map, Vector* rgb, const Vector* point)
{
    float u, v;
    // The function returns 0 outside the brush's extent, and otherwise the mask byte plus 1, so a
    // hit without a mask still returns 1.
    if (!brush_coords(map, point, &u, &v))
        return 0;
    return brush_bilinear(map->brush, rgb, u, v, map->flags) + 1;
}
