/*
 * Holds the particle dialog's titles, messages and number-control table, and converts between the
 * effect's stored fields and flags and the Settings that the pages edit. settings_from fills a
 * Settings from the fields, flags and frame range; settings_to writes one back. In both, the mode
 * passes through the radio index by way of mode_of and mode_flag.
 */
#include "modules/effects/particle/particle_rules.h"

#include "modules/effects/framework/fx_entry.h"

namespace particle {

const char* const page_titles[PAGE_COUNT] = {"General", "Faces", "Travel", "Wind"};
const char* const SHEET_TITLE = "Particle Controls";
const char* const SCALING_MESSAGE = "Please enter a positive non-zero number";

// clang-format off
const NumberControl number_controls[] = {
    {GENERAL_PAGE, GROUND_Z,      "Ground &Z",                    false, 0, 0,   0},
    {GENERAL_PAGE, ELASTICITY,    "E&lasticity",                  true,  0, 100, 0},
    {GENERAL_PAGE, EMISSION,      "Em&ission Amt",                true,  0, 100, 0},
    {FACES_PAGE,   SCALE_DELAY,   "Scale &Delay (%)",             false, 0, 0,   0},
    {FACES_PAGE,   MIN_ROTATIONS, "Mi&n # Rotations",             false, 0, 0,   0},
    {FACES_PAGE,   MAX_ROTATIONS, "&Max # Rotations",             false, 0, 0,   0},
    {FACES_PAGE,   SCALING,       "&Scaling",                     false, 0, 0,   0},
    {TRAVEL_PAGE,  TRAVEL,        "&Travel Distance (u)",         false, 0, 0,   0},
    {TRAVEL_PAGE,  SPEED_FACTOR,  "&Speed Factor",                false, 0, 0,   0},
    {TRAVEL_PAGE,  TERMINAL_X,    "Time to Terminal &X Vel. (f)", false, 0, 0,   0},
    {TRAVEL_PAGE,  TERMINAL_Z,    "Time to Terminal &Z Vel. (f)", false, 0, 0,   0},
    {TRAVEL_PAGE,  GRAVITY,       "&Gravity Constant (u/f/f)",    false, 0, 0,   0},
    {TRAVEL_PAGE,  MIN_ANGLE_X,   "M&in Angle X",                 true,  0, 720, -360},
    {TRAVEL_PAGE,  MAX_ANGLE_X,   "Max A&ngle X",                 true,  0, 720, -360},
    {TRAVEL_PAGE,  MIN_ANGLE_Z,   "&Min Angle Z",                 true,  0, 180, 0},
    {TRAVEL_PAGE,  MAX_ANGLE_Z,   "Max &Angle Z",                 true,  0, 180, 0},
    {WIND_PAGE,    WIND_SPEED,    "&Wind Speed (u/f)",            false, 0, 0,   0},
    {WIND_PAGE,    WIND_START,    "Wind S&tart (f)",              false, 0, 0,   0},
    {WIND_PAGE,    WIND_STOP,     "Wind St&op (f)",               false, 0, 0,   0},
    {WIND_PAGE,    WIND_ANGLE,    "W&ind Angle X",                true,  0, 720, -360},
};
// clang-format on
const int number_control_count = int(sizeof number_controls / sizeof number_controls[0]);

Settings settings_from(const int32_t* fields, uint32_t flags, uint32_t start, uint32_t end)
{
    Settings s;
    // Only FX_CODE_FIXED fields are numbers. The seed (FX_CODE_INT) and the five raw subgroup
    // fields are handled separately below.
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (codes[i] == FX_CODE_FIXED)
            s.values[i] = fx_from_fixed(fields[i]);
    s.seed = fields[SEED];
    fx_get_text(fields + SUBGROUP, SUBGROUP_FIELDS, s.subgroup, int(sizeof s.subgroup));
    // Only the low byte of flags is read.
    const auto byte = uint8_t(flags);
    s.mode = mode_of(byte);
    s.bounce = byte & BOUNCE;
    s.taper = byte & TAPER;
    s.reverse = byte & REVERSE;
    s.return_home = byte & RETURN_HOME;
    s.start = int(start);
    s.end = int(end);
    return s;
}

void settings_to(const Settings& s, int32_t* fields, uint32_t* flags, uint32_t* start,
                 uint32_t* end)
{
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (codes[i] == FX_CODE_FIXED)
            fields[i] = fx_to_fixed(s.values[i]);
    fields[SEED] = s.seed;
    fx_set_text(fields + SUBGROUP, SUBGROUP_FIELDS, s.subgroup);
    // The flags are built afresh from one mode bit plus the switches, so any other bits are
    // dropped. A byte with several mode bits collapses to the winner: 0x13 reads as Emission and
    // is written back as 0x10.
    uint32_t byte = mode_flag(Mode(s.mode));
    byte |= s.bounce ? BOUNCE : 0;
    byte |= s.taper ? TAPER : 0;
    byte |= s.return_home ? RETURN_HOME : 0;
    byte |= s.reverse ? REVERSE : 0;
    *flags = byte;
    *start = uint32_t(s.start);
    *end = uint32_t(s.end);
}

bool scaling_valid(double value)
{
    // A NaN also fails, since the comparison is false.
    return value > 0;
}

} // namespace particle
