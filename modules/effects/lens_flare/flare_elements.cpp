#include "modules/effects/lens_flare/flare_elements.h"

#include "core/model/object.h"
#include "modules/effects/lens_flare/flare_state.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr float HALO_INTENSITY = 0.3f;
// Sizes of stars and discs are never quite zero.
constexpr double SIZE_FLOOR = 0.001;
// The inner corners of a star lie at this radius at least, and at least this
// many pixels from its centre.
constexpr double STAR_INNER = 0.0125;
constexpr double STAR_INNER_PIXELS = 2.5;

int last_step(const FlareState& s)
{
    return flare_first_disc_step(s) + s.disc_count - 1;
}

bool step_left_out(const FlareState& s)
{
    if (s.step == FLARE_HALO_STEP)
        return (s.flags & FLARE_HALO) == 0;
    if (s.star_version && s.step == FLARE_STAR_STEP)
        return (s.flags & FLARE_STAR) == 0 || s.star_points <= 0;
    return false;
}

void light_factors(const FlareState& s, FlareElement& e)
{
    for (int c = 0; c < 3; ++c)
        e.factor[c] = s.off_axis * s.visibility[c];
}

float random_size(FlareState& s)
{
    return float(s.min_size + flare_random(s) * (s.max_size - s.min_size) + SIZE_FLOOR);
}

void set_up_halo(const FlareState& s, FlareElement& e)
{
    light_factors(s, e);
    e.type = FLARE_HALO_GLOW;
    e.size = s.light->size.x / s.light_position.y;
    e.cx = s.sx;
    e.cy = s.sy;
    e.high = HALO_INTENSITY;
}

void set_up_star(FlareState& s, FlareElement& e)
{
    light_factors(s, e);
    e.type = FLARE_STAR_SHAPE;
    e.cx = s.sx;
    e.cy = s.sy;
    e.high = s.max_intensity;
    e.size = random_size(s);
    e.rotation = float(flare_random(s) * TWO_PI);
}

// Where along the line from the frame centre through the light the disc
// lies (1 at the light). Drawn again while it is zero; with no spacing it
// cannot become anything else, and one draw is taken.
double disc_offset(FlareState& s)
{
    const FlareSide side = flare_side(s.flags);
    double a = 0.0;
    do {
        const double r = flare_random(s);
        if (side == FLARE_NEAR_SIDE_ONLY)
            a = r * s.spacing;
        else if (side == FLARE_FAR_SIDE_ONLY)
            a = -r * s.spacing;
        else
            a = (r - 0.5) * s.spacing;
    } while (a == 0.0 && s.spacing != 0.0f);
    return a;
}

void set_up_disc(FlareState& s, FlareElement& e, int disc)
{
    for (int c = 0; c < 3; ++c)
        e.factor[c] = float(flare_random(s) * s.visibility[c] * s.off_axis);
    const double a = disc_offset(s);
    e.cx = float(a * s.sx);
    e.cy = float(a * s.sy);
    e.low = float(flare_random(s) * s.min_intensity);
    e.high = float(s.min_intensity + flare_random(s) * (s.max_intensity - s.min_intensity));
    e.size = random_size(s);
    e.type = flare_random(s) >= s.plain_fraction ? FLARE_EDGED : FLARE_PLAIN;
    if (disc >= s.round_count)
        e.type += FLARE_OCTAGON;
}

// A box edge in pixels: limited before it becomes an integer (a light near
// the camera plane puts it far off the frame), then truncated.
int box_edge(double value, int count)
{
    return int(std::clamp(value, -1.0, double(count)));
}

// The inner corner radius of a star whose box spans these many pixels.
float star_inner_radius(double span_x, double span_y)
{
    double g = STAR_INNER;
    if (g * span_x < STAR_INNER_PIXELS)
        g = STAR_INNER_PIXELS / span_x;
    if (g * span_y < STAR_INNER_PIXELS)
        g = STAR_INNER_PIXELS / span_y;
    return float(g);
}

} // namespace

bool flare_pixel_box(const FlareState& s, FlareElement& e)
{
    const double width = s.width;
    const double height = s.height;
    const double size = e.size;
    const double size_y = size * s.shape_ratio;
    e.px = float((e.cx + 0.5) * width);
    e.py = float((e.cy + 0.5) * height);
    e.radius = float(s.aspect_x * width * size);
    const double left = (e.cx - size + 0.5) * width - 1.0;
    const double right = (e.cx + size + 0.5) * width + 2.0;
    const double bottom = (e.cy - size_y + 0.5) * height - 1.0;
    const double top = (e.cy + size_y + 0.5) * height + 2.0;
    // NaN fails every comparison and so gives an empty box.
    if (!(e.radius > 0.0f) || !std::isfinite(e.radius) || !(left <= right) || !(bottom <= top))
        return false;
    e.left = box_edge(left, s.width);
    e.right = box_edge(right, s.width);
    e.bottom = box_edge(bottom, s.height);
    e.top = box_edge(top, s.height);
    if (e.right < 0 || e.left >= s.width || e.top < 0 || e.bottom >= s.height)
        return false;
    e.left = std::max(e.left, 0);
    e.right = std::min(e.right, s.width - 1);
    e.bottom = std::max(e.bottom, 0);
    e.top = std::min(e.top, s.height - 1);
    if (e.type == FLARE_STAR_SHAPE)
        e.star_inner = star_inner_radius(right - left, top - bottom);
    return true;
}

FlareStart start_flare_element(FlareState& s)
{
    while (s.step <= last_step(s) && step_left_out(s))
        ++s.step;
    if (s.step > last_step(s)) {
        s.light_active = false;
        return FLARE_LIGHT_DONE;
    }
    FlareElement& e = s.element;
    e = FlareElement{};
    if (s.step == FLARE_HALO_STEP)
        set_up_halo(s, e);
    else if (s.star_version && s.step == FLARE_STAR_STEP)
        set_up_star(s, e);
    else
        set_up_disc(s, e, s.step - flare_first_disc_step(s));
    if (!flare_pixel_box(s, e)) {
        end_flare_element(s);
        return FLARE_ELEMENT_EMPTY;
    }
    s.row = e.top;
    s.element_active = true;
    return FLARE_ELEMENT_READY;
}

void end_flare_element(FlareState& s)
{
    s.element_active = false;
    if (++s.step > last_step(s))
        s.light_active = false;
}
