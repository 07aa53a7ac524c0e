/*
 * Drives the lens flare render through three entries. flare_init reads the fields and scene
 * globals into a new FlareState kept in globals->state. flare_render_frame is called repeatedly
 * and does one step each call: choosing the next light, starting an element, or drawing one row of
 * the current element and reporting that row as dirty. flare_free deletes the state.
 */
#include "modules/effects/lens_flare/flare_effect.h"

#include "core/model/object.h"
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/lens_flare/flare_draw.h"
#include "modules/effects/lens_flare/flare_elements.h"
#include "modules/effects/lens_flare/flare_lights.h"
#include "modules/effects/lens_flare/flare_state.h"

#include <algorithm>
#include <new>

namespace {

constexpr double TWO_PI = 6.283185307179586;
// A count beyond the dialog's limit can only come from a damaged entry; it
// draws no more discs than the dialog allows, so that it cannot keep a
// render busy for hours.
constexpr int MAX_DISCS = 100;

// Negative counts become 0 and counts above 100 become 100; 250 gives 100.
int disc_count(int32_t field)
{
    return std::clamp(field, 0, MAX_DISCS);
}

} // namespace

int32_t flare_init(const FlareVariant& variant, const FxServices* services, FxGlobals* globals,
                   const int32_t* fields, uint8_t flags)
{
    // On failure no state is stored, so later flare_render_frame calls find none and return 0.
    if (!globals || !fields)
        return 0;
    // The scene's object list comes first in the scene record.
    const List* objects = static_cast<const List*>(globals->scene);
    const Object* camera = objects ? find_flare_camera(objects) : nullptr;
    if (!camera) {
        fx_report(services, "Error: couldn't find camera");
        return 0;
    }
    // nothrow new turns a failed allocation into a 0 return instead of an exception.
    auto* s = new (std::nothrow) FlareState{};
    if (!s)
        return 0;
    s->star_version = variant.star;
    s->flags = flags;
    s->round_count = disc_count(fields[FLARE_ROUND_COUNT]);
    // disc_count covers round discs first, then octagons; 3 round and 4 octagons give 7.
    s->disc_count = s->round_count + disc_count(fields[FLARE_OCTAGON_COUNT]);
    // The first version has no point count field and never reads one.
    s->star_points = variant.star ? std::max(fields[FLARE_STAR_POINTS], 0) : 0;
    // The angle per star point: 8 points give pi/4; with no points the step stays 0.
    s->star_step = s->star_points > 0 ? float(TWO_PI / s->star_points) : 0.0f;
    s->min_intensity = float(fx_from_fixed(fields[FLARE_MIN_INTENSITY]));
    s->max_intensity = float(fx_from_fixed(fields[FLARE_MAX_INTENSITY]));
    s->min_size = float(fx_from_fixed(fields[FLARE_MIN_SIZE]));
    s->max_size = float(fx_from_fixed(fields[FLARE_MAX_SIZE]));
    s->spacing = float(fx_from_fixed(fields[FLARE_SPACING]));
    s->plain_fraction = float(fx_from_fixed(fields[FLARE_PLAIN_FRACTION]));
    s->objects = objects;
    s->camera = camera;
    // If either aspect is below 1, both become 1, so a bad value cannot stretch the flare.
    const bool square = globals->aspect_x < 1 || globals->aspect_y < 1;
    s->aspect_x = square ? 1.0f : float(globals->aspect_x);
    s->aspect_y = square ? 1.0f : float(globals->aspect_y);
    s->width = std::max(globals->width, 0);
    s->height = std::max(globals->height, 0);
    // Rows are 3 bytes per pixel rounded up to a multiple of 4, worked in 64 bits: width 10 gives
    // 30, then 32.
    s->stride = int((int64_t(s->width) * 3 + 3) & ~int64_t(3));
    // Width over height scaled by the pixel aspect; 0 when the height is 0.
    s->shape_ratio =
        s->height > 0 ? float(double(s->width) / s->height * s->aspect_x / s->aspect_y) : 0.0f;
    s->random.seed(uint32_t(fields[FLARE_SEED]));
    // The generator is advanced once after seeding, before any value is used.
    s->random.next();
    globals->state = s;
    return 1;
}

int32_t flare_render_frame(FxGlobals* globals)
{
    auto* s = globals ? static_cast<FlareState*>(globals->state) : nullptr;
    if (!s || !globals->pixels || s->width <= 0 || s->height <= 0)
        return 0;
    // Without an active light the step picks the next one; 0 is returned when next_flare_light
    // finds none.
    if (!s->light_active)
        return next_flare_light(*s) ? 1 : 0;
    // A step that only starts an element, or finds it not ready, draws nothing and returns 1.
    if (!s->element_active && start_flare_element(*s) != FLARE_ELEMENT_READY)
        return 1;
    const int row = s->row;
    draw_flare_row(*s, globals->pixels, row);
    // Rows count from the bottom, so the dirty rectangle is turned top-down with exclusive right
    // and bottom: height 480 and row 0 give rows 479 .. 480.
    globals->dirty[0] = s->element.left;
    globals->dirty[1] = s->height - row - 1;
    globals->dirty[2] = s->element.right + 1;
    globals->dirty[3] = s->height - row;
    // Rows are drawn downward; once past the element's bottom row it ends, and the next call
    // starts another.
    if (--s->row < s->element.bottom)
        end_flare_element(*s);
    return 1;
}

void flare_free(FxGlobals* globals)
{
    if (!globals || !globals->state)
        return;
    delete static_cast<FlareState*>(globals->state);
    // Clearing the pointer makes a second flare_free do nothing.
    globals->state = nullptr;
}
