#include "modules/effects/shredder/shredder_fields.h"

#include "modules/api/fx_module.h"
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/framework/fx_vector.h"

namespace shredder {

// clang-format off
const uint8_t codes[FIELD_COUNT] = {
    FX_CODE_INT,   FX_CODE_RAW,   FX_CODE_RAW,   FX_CODE_RAW,   FX_CODE_RAW,
    FX_CODE_RAW,   FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_INT,
    FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED,
    FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED,
    FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_FIXED};

const int32_t defaults[FIELD_COUNT] = {
    10,                 // max faces grouped
    0, 0, 0, 0, 0,      // bounding subgroup
    0,                  // start time
    1 * 65536,          // end time
    10 * 65536,         // timing delay %
    0,                  // hold at frame
    -100 * 65536,       // ground z
    5 * 65536,          // elasticity min %
    15 * 65536,         // elasticity max %
    2 * 65536,          // initial min velocity
    5 * 65536,          // initial max velocity
    0,                  // min face rotation
    3 * 65536,          // max face rotation
    0,                  // min trajectory
    45 * 65536,         // max trajectory
    1 * 65536,          // min final scale
    1 * 65536,          // max final scale
    -642253,            // gravity -9.8
    100 * 65536,        // units per meter
    0};                 // random seed
// clang-format on

Pieces pieces_of(uint8_t flags)
{
    if (flags & WHOLE_OBJECTS)
        return WHOLE;
    if (flags & DEFINED_SUBGROUPS)
        return SUBGROUPS;
    return CRAZY;
}

Bounding bounding_of(uint8_t flags)
{
    if (flags & AVERAGE_BOUNDING)
        return AVERAGE_RADIUS;
    if (flags & MINIMAL_BOUNDING)
        return MINIMAL_RADIUS;
    if (flags & MAX_BOUNDING)
        return MAX_RADIUS;
    return NO_BOUNDING;
}

bool read_params(const int32_t* fields, uint8_t flags, int start, int end, int frame, int sub_frame,
                 Params* p)
{
    if (end < start)
        return false;
    const auto value = [fields](int i) { return fx_from_fixed(fields[i]); };
    p->pieces = pieces_of(flags);
    p->bounding = bounding_of(flags);
    p->bounce = flags & BOUNCE;
    p->flip = flags & FLIP_ON_BOUNCE;

    // A held frame shows that frame; the sub-frame stays, so held pieces
    // keep their motion blur.
    const int hold = fields[HOLD_FRAME];
    if (hold > 0 && hold < frame)
        frame = hold;
    p->time_span = value(END_TIME) - value(START_TIME);
    p->time = value(START_TIME) +
              (frame - start + 1 + sub_frame / 256.0) / (end - start + 1) * p->time_span;

    p->max_faces = fields[MAX_FACES];
    fx_get_text(fields + BOUNDING_SUBGROUP, SUBGROUP_FIELDS, p->bounding_subgroup,
                int(sizeof p->bounding_subgroup));
    p->delay = value(TIMING_DELAY) / 100;
    p->ground = value(GROUND_Z);
    p->elasticity_min = value(ELASTICITY_MIN);
    p->elasticity_max = value(ELASTICITY_MAX);
    // Speeds and gravity are in metres; both turn into scene units by the
    // same factor (none when it is 0).
    const double units = value(UNITS_PER_METER) != 0 ? value(UNITS_PER_METER) : 1.0;
    p->speed_min = units * value(MIN_VELOCITY);
    p->speed_max = units * value(MAX_VELOCITY);
    p->gravity = units * value(GRAVITY);
    p->turns_min = value(MIN_ROTATION);
    p->turns_max = value(MAX_ROTATION);
    p->angle_min = value(MIN_TRAJECTORY) * FX_DEGREES;
    p->angle_max = value(MAX_TRAJECTORY) * FX_DEGREES;
    p->scale_min = value(MIN_SCALE);
    p->scale_max = value(MAX_SCALE);
    p->seed = fields[SEED];
    return true;
}

} // namespace shredder
