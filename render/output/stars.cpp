#include "core/kernel/crt_rand.h"
#include "render/output/background.h"
#include "render/output/ellipse_area.h"
#include "render/output/image_target.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A density beyond this many stars is cut, so that a damaged setting cannot
// hold the render for hours.
constexpr int64_t kMostStars = int64_t(1) << 24;
constexpr int64_t kBallRadiusSquared = int64_t(1) << 30;
// Stars this far outside the zone may still reach into it.
constexpr double kZoneSlack = 6.0;

struct StarView {
    CImageTarget* target;
    int32_t left, top, right, bottom; // the zone, inclusive, rows from the top
};

// Mixes `amount` of the colour into the pixel; with `cover` set the old
// value counts for nothing, as under a star that lies within the pixel.
void put_pixel(const StarView& view, int32_t x, int32_t y, const double color[3], double amount,
               bool cover)
{
    if (x < view.left || x > view.right || y < view.top || y > view.bottom)
        return;
    uint8_t* pixel = view.target->ImageRow(y) + 3 * std::ptrdiff_t(x);
    amount = std::clamp(amount, 0.0, 1.0);
    const double keep = cover ? 0.0 : 1.0 - amount;
    for (int i = 0; i < 3; ++i) {
        const double value = pixel[2 - i] * keep + color[i] * amount;
        pixel[2 - i] = uint8_t(std::clamp(std::trunc(value), 0.0, 255.0));
    }
}

// A star of half-axes rx, ry at (cx, cy) (columns from the left, rows from
// the top, a pixel spanning one unit): a star within one pixel sets it to its
// colour scaled by its brightness; a larger one blends into every pixel of its
// box weighted by the ellipse's area over it.
void draw_star(const StarView& view, double cx, double cy, double rx, double ry,
               const double color[3], double brightness)
{
    const double x0 = std::floor(cx - rx), x1 = std::floor(cx + rx);
    const double y0 = std::floor(cy - ry), y1 = std::floor(cy + ry);
    if (x0 == x1 && y0 == y1) {
        put_pixel(view, int32_t(x0), int32_t(y0), color, brightness, true);
        return;
    }
    const int32_t first_x = int32_t(std::max(x0, double(view.left)));
    const int32_t last_x = int32_t(std::min(x1, double(view.right)));
    const int32_t first_y = int32_t(std::max(y0, double(view.top)));
    const int32_t last_y = int32_t(std::min(y1, double(view.bottom)));
    for (int32_t y = first_y; y <= last_y; ++y)
        for (int32_t x = first_x; x <= last_x; ++x)
            put_pixel(view, x, y, color,
                      ellipse_rect_area(rx, ry, x - cx, y - cy, x + 1 - cx, y + 1 - cy), false);
}

} // namespace

int star_field_shift(double offset)
{
    if (!std::isfinite(offset))
        return 0;
    if (offset < 0.0)
        offset += 1.0;
    // The low 15 bits of trunc(offset * 32768) depend only on the fraction
    // of the offset (whole turns add multiples of 32768), so the fraction
    // alone is scaled: huge offsets cannot overflow the integer.
    const double fraction = std::fmod(offset, 1.0);
    return int(std::trunc(fraction * 32768.0)) & 0x7FFF;
}

void paint_stars(CImageTarget* target, CrtRand* random, double density, double offset,
                 double colorRandomness, double size)
{
    if (!target || !random || !target->image.bits || target->width <= 0 || target->height <= 0)
        return;
    colorRandomness = std::isfinite(colorRandomness) ? std::clamp(colorRandomness, 0.0, 1.0) : 0.0;
    if (!(size >= 1.0) || !std::isfinite(size))
        size = 1.0;
    const double wanted = std::trunc(density * 1000000.0);
    if (!(wanted >= 1.0))
        return;
    const int64_t count = wanted >= double(kMostStars) ? kMostStars : int64_t(wanted);
    const int shift = star_field_shift(offset);

    const double w = target->width;
    const double h = target->height;
    const double ax = target->aspectX > 0.0f ? target->aspectX : 1.0;
    const double ay = target->aspectY > 0.0f ? target->aspectY : 1.0;
    const double sx = target->cameraSize.x;
    const double sy = target->cameraSize.y;
    if (!(sx > 0.0) || !(sy > 0.0))
        return;
    const double view_height = (ay * h) / (ax * w) * sx;
    const double half_w = sx / 2.0 / sy; // half view width over the image-plane distance
    const double half_h = view_height / 2.0 / sy;
    const Axes& axes = target->camera.axes;
    const StarView view{target, std::max(0, target->zoneX), std::max(0, target->zoneY),
                        std::min(target->width, target->zoneX + target->zoneWidth) - 1,
                        std::min(target->height, target->zoneY + target->zoneHeight) - 1};
    const double left = target->zoneX - kZoneSlack;
    const double right = target->zoneX + target->zoneWidth + kZoneSlack;
    const double top = target->zoneY - kZoneSlack;
    const double bottom = target->zoneY + target->zoneHeight + kZoneSlack;

    random->seed(0); // the same field in every frame
    for (int64_t star = 0; star < count; ++star) {
        int64_t x, y, z;
        int s;
        do {
            x = random->next() - 16384;
            y = random->next() - 16384 - shift;
            if (y < -16384)
                y += 32768;
            z = random->next() - 16384;
            s = random->next();
            random->next(); // drawn with every star, so fields keep their sequence
        } while ((x == 0 && y == 0 && z == 0) || x * x + y * y + z * z > kBallRadiusSquared);

        const double depth = x * axes.Y.x + y * axes.Y.y + z * axes.Y.z;
        if (depth <= 0.0)
            continue;
        const double across = x * axes.X.x + y * axes.X.y + z * axes.X.z;
        const double up = x * axes.Z.x + y * axes.Z.y + z * axes.Z.z;
        const double column = (across / (depth * half_w) + 1.0) * w / 2.0;
        const double row = h - (up / (depth * half_h) + 1.0) * h / 2.0; // from the top
        if (column < left || column > right || row < top || row > bottom)
            continue;

        const double magnitude = double(s) / 32767.0 * 0.75 + 0.25;
        double rx = magnitude * size;
        if (depth > 1000.0)
            rx = rx / depth * 1000.0;
        const double ry = rx * ax / ay; // round on screen
        double color[3] = {255.0, 255.0, 255.0};
        if (colorRandomness > 0.0)
            for (double& c : color)
                c = 255.0 - random->next() * colorRandomness * 255.0 / 32768.0;
        draw_star(view, column, row, rx, ry, color, magnitude);
    }
}
