/*
 * Paints a sky gradient into an image target. For each pixel it builds the camera ray through that
 * pixel. Above the horizon it blends the horizon colour toward the zenith colour, and below it
 * toward the nadir colour, weighted by the sine of the ray's elevation. Colours are first cut to
 * whole byte values. A side whose end colour equals the horizon colour stays flat.
 */
#include "render/output/background.h"
#include "render/output/image_target.h"

#include <cmath>

namespace {

struct ByteColor {
    double c[3];
};

// Truncates each channel to a whole value in 0..255, with NaN giving 0; for example 0.5 gives 127.
ByteColor to_bytes(const float color[3])
{
    ByteColor out;
    for (int i = 0; i < 3; ++i) {
        const double v = std::trunc(double(color[i]) * 255.0);
        out.c[i] = !(v > 0.0) ? 0.0 : v > 255.0 ? 255.0 : v;
    }
    return out;
}

bool same(const ByteColor& a, const ByteColor& b)
{
    return a.c[0] == b.c[0] && a.c[1] == b.c[1] && a.c[2] == b.c[2];
}

} // namespace

void paint_gradient(CImageTarget* target, const float horizon[3], const float zenith[3],
                    const float nadir[3])
{
    if (!target || !target->image.bits || target->width <= 0 || target->height <= 0)
        return;
    const ByteColor h = to_bytes(horizon);
    const ByteColor up = to_bytes(zenith);
    const ByteColor down = to_bytes(nadir);
    // When the byte values match, that side is painted in the plain horizon colour and no blend is
    // worked out.
    const bool sky = !same(h, up);
    const bool ground = !same(h, down);

    const Axes& axes = target->camera.axes;
    const double w = target->width;
    const double ht = target->height;
    const double column_step = double(target->cameraSize.x) / w;
    // Rows are spaced by aspectY / aspectX column steps; when either aspect is not positive, rows
    // use the column step.
    const double aspect = target->aspectX > 0.0f && target->aspectY > 0.0f
                              ? double(target->aspectY) / double(target->aspectX)
                              : 1.0;
    const double row_step = column_step * aspect;
    const double distance = target->cameraSize.y;

    // Memory row 0 is the image's bottom row, and there v is most negative, so the lowest rows
    // look down along the camera's Z axis.
    for (int32_t m = 0; m < target->height; ++m) { // memory rows, the bottom row first
        uint8_t* out = target->image.bits + std::ptrdiff_t(m) * target->image.RowBytes();
        const double v = (m + 0.5 - ht / 2.0) * row_step;
        for (int32_t x = 0; x < target->width; ++x) {
            const double u = (x + 0.5 - w / 2.0) * column_step;
            const double dx = axes.Y.x * distance + axes.X.x * u + axes.Z.x * v;
            const double dy = axes.Y.y * distance + axes.X.y * u + axes.Z.y * v;
            const double dz = axes.Y.z * distance + axes.X.z * u + axes.Z.z * v;
            const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
            const ByteColor* far = nullptr;
            double t = 0.0;
            // t is the sine of the ray's elevation: a ray straight up gives 1 (pure zenith) and a
            // level ray gives 0. A zero-length ray gives NaN, which is reset to 0 below.
            if (dz >= 0.0 && sky) {
                far = &up;
                t = dz / length;
            } else if (dz < 0.0 && ground) {
                far = &down;
                t = -dz / length;
            }
            if (!std::isfinite(t))
                t = 0.0;
            uint8_t* pixel = out + 3 * std::ptrdiff_t(x);
            for (int i = 0; i < 3; ++i) {
                const double c = far ? h.c[i] * (1.0 - t) + far->c[i] * t : h.c[i];
                // Channel i lands in byte 2 - i because memory order is blue, green, red.
                pixel[2 - i] = uint8_t(std::trunc(c < 0.0 ? 0.0 : c > 255.0 ? 255.0 : c));
            }
        }
    }
}
