#include "modules/effects/particle/particle_fields.h"

#include "modules/api/fx_module.h"
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/framework/fx_vector.h"

#include <algorithm>
#include <cmath>

namespace particle {

// clang-format off
const uint8_t codes[FIELD_COUNT] = {
    FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED,
    FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_INT,   FX_CODE_FIXED, FX_CODE_FIXED,
    FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED,
    FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED,
    FX_CODE_FIXED, FX_CODE_RAW,   FX_CODE_RAW,   FX_CODE_RAW,   FX_CODE_RAW,
    FX_CODE_RAW};

const int32_t defaults[FIELD_COUNT] = {
    100 << 16,  // travel distance
    1 << 16,    // scaling
    0,          // scale delay
    0, 0,       // rotations
    2 << 16,    // time to terminal x velocity
    1 << 16,    // gravity
    0,          // seed
    50 << 16,   // elasticity
    2 << 16,    // time to terminal z velocity
    0,          // ground z
    1 << 15,    // speed factor 0.5
    0,          // min angle z
    90 << 16,   // max angle z
    -180 * 65536, 180 << 16, // angle x range
    0, 0, 0, 0, // wind
    5 << 16,    // emission amount
    0, 0, 0, 0, 0};
// clang-format on

Mode mode_of(uint8_t flags)
{
    if (flags & EMIT)
        return EMISSION_MODE;
    if (flags & DELAYED)
        return DELAYED_MODE;
    if (flags & RAIN)
        return RAIN_MODE;
    return NORMAL;
}

uint8_t mode_flag(Mode mode)
{
    switch (mode) {
    case DELAYED_MODE:
        return DELAYED;
    case RAIN_MODE:
        return RAIN;
    case EMISSION_MODE:
        return EMIT;
    default:
        return 0;
    }
}

bool read_params(const int32_t* fields, uint8_t flags, int start, int end, int frame, int sub_frame,
                 Params* p)
{
    if (end < start || frame < start)
        return false;
    const auto value = [fields](int i) { return fx_from_fixed(fields[i]); };
    p->mode = mode_of(flags);
    p->bounce = flags & BOUNCE;
    p->taper = flags & TAPER;

    // The clock: frames elapsed since the start (the start frame counts as
    // one). Returning runs it backwards so that it reaches 0, the object as
    // it was, on the end frame.
    const double frames = end - start + 1;
    const double sub = sub_frame / 256.0;
    const double elapsed = (flags & RETURN_HOME) ? (end - frame) - sub : (frame - start) + sub + 1;
    double life = elapsed / frames;
    if (flags & REVERSE)
        life = std::sin((life - 0.5 / frames) * FX_PI);
    p->frames = frames;
    p->clock = frames * life;
    if (!(p->clock > 0))
        return false;

    p->tau_x = std::max(value(TERMINAL_X), 1.0);
    p->tau_z = std::max(value(TERMINAL_Z), 1.0);
    p->gravity = value(GRAVITY);
    p->speed = value(TRAVEL) / p->tau_x;
    p->elasticity = std::clamp(value(ELASTICITY) / 100.0, 0.0, 1.0);
    p->ground = value(GROUND_Z);
    p->front_factor = value(SPEED_FACTOR) > 0 ? value(SPEED_FACTOR) : 1.0;
    p->cos_min_z = std::cos(value(MIN_ANGLE_Z) * FX_DEGREES);
    p->cos_max_z = std::cos(value(MAX_ANGLE_Z) * FX_DEGREES);
    p->min_z_is_zero = fields[MIN_ANGLE_Z] == 0;
    p->min_x = value(MIN_ANGLE_X) * FX_DEGREES;
    p->max_x = value(MAX_ANGLE_X) * FX_DEGREES;
    p->min_turns = value(MIN_ROTATIONS);
    p->max_turns = value(MAX_ROTATIONS);
    p->final_scale = value(SCALING);
    const double wind = value(WIND_SPEED);
    const double angle = value(WIND_ANGLE) * FX_DEGREES;
    p->wind_x = -wind * std::cos(angle);
    p->wind_y = -wind * std::sin(angle);
    p->wind_start = value(WIND_START);
    p->wind_stop = value(WIND_STOP);
    p->wind = wind != 0 && p->wind_stop > p->wind_start;
    // Going out and coming back within the effect takes twice the time for
    // the same travel distance.
    if (flags & REVERSE) {
        p->tau_x *= 2;
        p->tau_z *= 2;
        p->speed /= 2;
    }
    p->emission = value(EMISSION) / 100.0;
    p->seed = fields[SEED];
    fx_get_text(fields + SUBGROUP, SUBGROUP_FIELDS, p->subgroup, int(sizeof p->subgroup));
    return true;
}

} // namespace particle
