#include "modules/effects/lens_flare/flare_draw.h"

#include "modules/effects/lens_flare/flare_state.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PI = 3.141592653589793;
constexpr double TWO_PI = 2.0 * PI;
constexpr double TAN_22_5 = 0.414214;
constexpr double SQRT_2 = 1.414214;
// Spreads the lengths of a star's points over its angles.
constexpr double STAR_LENGTH_SPREAD = 445.25993883792046;

// The element's measure of a pixel offset: 1 on its outline, below 1 inside.
// Round elements measure the squared distance, octagons the distance to the
// nearest side.
double measure(const FlareElement& e, double dx, double dy, bool octagon)
{
    if (!octagon)
        return (dx * dx + dy * dy) / (double(e.radius) * e.radius);
    const double ax = std::fabs(dx), ay = std::fabs(dy);
    return std::max({ax, ay, (ax + ay) / SQRT_2}) / e.radius;
}

// One aspect step of an offset toward the centre (not past it).
double toward_centre(double d, double step)
{
    return d > 0.0 ? d - std::min(d, step) : d + std::min(-d, step);
}

// The value of a round or octagonal element at a pixel offset; false for a
// pixel the element does not touch. Inside, round elements take their
// measure as coverage and octagons full coverage; a pixel just outside whose
// neighbour toward the centre lies inside is covered in part.
bool disc_value(const FlareState& s, double dx, double dy, double* value)
{
    const FlareElement& e = s.element;
    const bool octagon = e.type > FLARE_OCTAGON;
    double m = measure(e, dx, dy, octagon);
    double coverage = octagon ? 1.0 : m;
    if (!(m < 1.0)) {
        const double t =
            measure(e, toward_centre(dx, s.aspect_x), toward_centre(dy, s.aspect_y), octagon);
        if (!(t < 1.0) || !(m > t))
            return false;
        coverage = (1.0 - t) / (m - t);
        m = 1.0;
    }
    const double lo = e.low, span = double(e.high) - e.low;
    switch (e.type) {
    case FLARE_EDGED:
        *value = lo + (1.0 - (std::cos(coverage * PI) + 1.0) / 2.0) * span;
        return true;
    case FLARE_PLAIN:
        *value = lo + (std::cos(m * PI) + 1.0) / 2.0 * span;
        return true;
    case FLARE_HALO_GLOW:
        *value = std::pow(1.0 - m, 6) * e.high;
        return true;
    default: {
        const double b = (dx * dx + dy * dy) / (double(e.radius) * e.radius) * TAN_22_5;
        if (e.type == FLARE_OCTAGON_EDGED)
            *value = lo + (1.0 - (std::cos(coverage * b * PI) + 1.0) / 2.0) * span;
        else
            *value = lo + coverage * (std::cos(b * PI) + 1.0) / 2.0 * span;
        return true;
    }
    }
}

double star_length(const FlareElement& e, double angle)
{
    return std::sin(e.rotation + angle * STAR_LENGTH_SPREAD) * 0.25 + 1.25;
}

// The value of the star at a pixel offset; false outside its soft edge. The
// outline runs straight from each point's tip (unit distance, after the
// offset is scaled by the point's length over the radius) to the inner
// corners at the sector boundaries.
bool star_value(const FlareState& s, double dx, double dy, double* value)
{
    const FlareElement& e = s.element;
    const double w = s.star_step;
    const double g = e.star_inner;
    double phi = std::atan2(dy, dx);
    if (phi < 0.0)
        phi += TWO_PI;
    if (!(phi >= 0.0 && phi < TWO_PI))
        phi = 0.0;
    const double sector = std::floor(phi / w) * w;
    const double tip = sector + w / 2.0;
    const double corner = phi < tip ? sector : sector + w;
    const double lt = star_length(e, tip), lc = star_length(e, corner);
    const double length = lc + (lt - lc) * (phi - corner) / (tip - corner);
    const double scale = length / e.radius;
    const double x = dx * scale, y = dy * scale;
    // The edge from the tip T to the inner corner C, its normal pointing away
    // from the centre; D is the pixel's distance beyond it.
    const double tx = std::cos(tip), ty = std::sin(tip);
    const double cx = g * std::cos(corner), cy = g * std::sin(corner);
    double nx = ty - cy, ny = cx - tx;
    const double n = std::hypot(nx, ny);
    if (!(n > 0.0))
        return false;
    nx /= n;
    ny /= n;
    if (nx * tx + ny * ty < 0.0) {
        nx = -nx;
        ny = -ny;
    }
    const double d = (x - tx) * nx + (y - ty) * ny;
    if (!(d <= 2.0 * g))
        return false;
    const double v = d < 0.0 ? e.high : e.high * (1.0 - d / (2.0 * g));
    const double r = std::hypot(dx, dy);
    *value = v * (1.0 - (r / e.radius) / (2.0 * g + 1.0));
    return true;
}

} // namespace

void add_flare_light(uint8_t* pixel, double value, const float factor[3],
                     const float light_color[3])
{
    for (int c = 0; c < 3; ++c) {
        // Limited before the conversion, so no value can wrap a channel.
        const double add = std::clamp(value * factor[c] * light_color[c], -256.0, 256.0);
        if (std::isnan(add))
            continue;
        const int channel = pixel[2 - c] + int(add);
        pixel[2 - c] = uint8_t(std::clamp(channel, 0, 255));
    }
}

void draw_flare_row(const FlareState& s, uint8_t* pixels, int row)
{
    const FlareElement& e = s.element;
    uint8_t* line = pixels + std::size_t(row) * std::size_t(s.stride);
    const double dy = (row - double(e.py)) * s.aspect_y;
    for (int column = e.left; column <= e.right; ++column) {
        const double dx = (column - double(e.px)) * s.aspect_x;
        double value = 0.0;
        const bool touched = e.type == FLARE_STAR_SHAPE ? star_value(s, dx, dy, &value)
                                                        : disc_value(s, dx, dy, &value);
        if (touched)
            add_flare_light(line + 3 * column, value, e.factor, s.light_color);
    }
}
