/*
 * Converts between the effect's raw field words and flags and the Settings the dialog edits, and
 * holds the dialog's titles, its number-control table and the gravity check. settings_from and
 * settings_to mirror each other. Fixed-point fields other than the seed go through the 16.16
 * converters, the three integer fields and the frame range are copied, and the subgroup name is
 * packed into its text fields. The radio and switch states live in the low byte of the flags.
 */
#include "modules/effects/shredder/shredder_rules.h"

#include "modules/api/fx_module.h"
#include "modules/effects/framework/fx_entry.h"

namespace shredder {

// Indexed by Page.
const char* const page_titles[PAGE_COUNT] = {"General", "Timing", "Trajectory"};
const char* const SHEET_TITLE = "Shredder Controls";
const char* const GRAVITY_MESSAGE = "Please specify a negative number";

// clang-format off
const NumberControl number_controls[] = {
    {TIMING_PAGE,     START_TIME,      "&Start Time"},
    {TIMING_PAGE,     END_TIME,        "&End Time"},
    {TIMING_PAGE,     ELASTICITY_MIN,  "E&lasticity Min %"},
    {TIMING_PAGE,     ELASTICITY_MAX,  "El&asticity Max %"},
    {TIMING_PAGE,     MIN_ROTATION,    "&Min Face Rotation"},
    {TIMING_PAGE,     MAX_ROTATION,    "Ma&x Face Rotation"},
    {TIMING_PAGE,     MIN_VELOCITY,    "&Initial Min Velocity"},
    {TIMING_PAGE,     MAX_VELOCITY,    "I&nitial Max Velocity"},
    {TIMING_PAGE,     TIMING_DELAY,    "&Timing Delay %"},
    {TRAJECTORY_PAGE, MIN_TRAJECTORY,  "Min &Particle Trajectory "},
    {TRAJECTORY_PAGE, MAX_TRAJECTORY,  "Max Particle &Trajectory"},
    {TRAJECTORY_PAGE, MIN_SCALE,       "Min &Final Scale"},
    {TRAJECTORY_PAGE, MAX_SCALE,       "Max Final &Scale"},
    {TRAJECTORY_PAGE, GRAVITY,         "&Gravity Acceleration"},
    {TRAJECTORY_PAGE, UNITS_PER_METER, "&Units per Meter"},
    {TRAJECTORY_PAGE, GROUND_Z,        "Ground &Z"},
};
// clang-format on
const int number_control_count = int(sizeof number_controls / sizeof number_controls[0]);

namespace {

// These map a radio index to its flag bits. piece_flags follows the order Whole, Defined
// Subgroups, Go Crazy; bounding_flags follows No, Max, Minimal, Average, where No sets no bit.
const uint8_t piece_flags[3] = {WHOLE_OBJECTS, DEFINED_SUBGROUPS, GO_CRAZY};
const uint8_t bounding_flags[4] = {0, MAX_BOUNDING, MINIMAL_BOUNDING, AVERAGE_BOUNDING};

} // namespace

Settings settings_from(const int32_t* fields, uint32_t flags, uint32_t start, uint32_t end)
{
    Settings s;
    // The seed is read below as a plain integer, not as 16.16.
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (codes[i] == FX_CODE_FIXED && i != SEED)
            s.values[i] = fx_from_fixed(fields[i]);
    s.max_faces = fields[MAX_FACES];
    s.hold_frame = fields[HOLD_FRAME];
    s.seed = fields[SEED];
    fx_get_text(fields + BOUNDING_SUBGROUP, SUBGROUP_FIELDS, s.subgroup, int(sizeof s.subgroup));
    // Only the low byte of flags carries settings.
    const auto byte = uint8_t(flags);
    s.pieces = pieces_of(byte);
    s.bounding = bounding_of(byte);
    s.bounce = byte & BOUNCE;
    s.flip = byte & FLIP_ON_BOUNCE;
    s.start = int(start);
    s.end = int(end);
    return s;
}

void settings_to(const Settings& s, int32_t* fields, uint32_t* flags, uint32_t* start,
                 uint32_t* end)
{
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (codes[i] == FX_CODE_FIXED && i != SEED)
            fields[i] = fx_to_fixed(s.values[i]);
    fields[MAX_FACES] = s.max_faces;
    fields[HOLD_FRAME] = s.hold_frame;
    fields[SEED] = s.seed;
    fx_set_text(fields + BOUNDING_SUBGROUP, SUBGROUP_FIELDS, s.subgroup);
    // A radio index out of range writes no bit for its group. The whole flags word is replaced, so
    // bits above this byte come back cleared.
    uint32_t byte = s.pieces >= 0 && s.pieces < 3 ? piece_flags[s.pieces] : 0;
    byte |= s.bounding > 0 && s.bounding < 4 ? bounding_flags[s.bounding] : 0;
    byte |= s.bounce ? BOUNCE : 0;
    byte |= s.flip ? FLIP_ON_BOUNCE : 0;
    *flags = byte;
    *start = uint32_t(s.start);
    *end = uint32_t(s.end);
}

// Strictly below zero, so 0 is rejected as well.
bool gravity_valid(double value)
{
    return value < 0;
}

} // namespace shredder
