// The particle dialog's rules without a window: the values its pages edit,
// read from and written back to the effect's fields and flags, the layout of
// its number controls as a table, and its checks.
#pragma once

#include "modules/effects/particle/particle_fields.h"

#include <cstdint>

namespace particle {

enum Page { GENERAL_PAGE, FACES_PAGE, TRAVEL_PAGE, WIND_PAGE, PAGE_COUNT };
extern const char* const page_titles[PAGE_COUNT];
extern const char* const SHEET_TITLE;

// What the sheet edits: every 16.16 field as a number, the seed, the
// subgroup name, the mode radio, the four switches and the frame range.
struct Settings {
    double values[FIELD_COUNT] = {};
    int seed = 0;
    char subgroup[18] = {}; // at most 17 characters
    int mode = NORMAL;      // radio index: Normal, Delayed, Rain, Emission
    bool bounce = false, taper = false, reverse = false, return_home = false;
    int start = 1, end = 1;
};

Settings settings_from(const int32_t* fields, uint32_t flags, uint32_t start, uint32_t end);
// Writes the settings back: numbers x 65536 truncated, the flags from the
// mode radio and the switches.
void settings_to(const Settings& settings, int32_t* fields, uint32_t* flags, uint32_t* start,
                 uint32_t* end);

// A number control of a page, in page order. Controls with a slider show
// step x 1 + offset for steps first_step .. last_step.
struct NumberControl {
    Page page;
    int field;
    const char* label;
    bool slider;
    int first_step, last_step;
    double offset;
};
extern const NumberControl number_controls[];
extern const int number_control_count;

// The seed: an integer 0..32767 with a slider, on the General page.
constexpr int SEED_MAX = 32767;
constexpr int SUBGROUP_MAX_CHARS = 17;

// Scaling must be above 0.
bool scaling_valid(double value);
extern const char* const SCALING_MESSAGE;

} // namespace particle
