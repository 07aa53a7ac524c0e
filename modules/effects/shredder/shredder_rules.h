// The shredder dialog's rules without a window: the values its pages edit,
// read from and written back to the effect's fields and flags, the layout of
// its number controls as a table, and its checks.
#pragma once

#include "modules/effects/shredder/shredder_fields.h"

#include <cstdint>

namespace shredder {

enum Page { GENERAL_PAGE, TIMING_PAGE, TRAJECTORY_PAGE, PAGE_COUNT };
extern const char* const page_titles[PAGE_COUNT];
extern const char* const SHEET_TITLE;

// What the sheet edits: the 16.16 fields as numbers, the three integers,
// the bounding subgroup, the two radio groups, the two switches and the
// frame range.
struct Settings {
    double values[FIELD_COUNT] = {};
    int max_faces = 0, hold_frame = 0, seed = 0;
    char subgroup[18] = {};     // at most 17 characters
    int pieces = CRAZY;         // radio: Whole Objects, Defined Subgroups, Go Crazy
    int bounding = NO_BOUNDING; // radio: No, Max, Minimal, Average Bounding
    bool bounce = false, flip = false;
    int start = 1, end = 1;
};

Settings settings_from(const int32_t* fields, uint32_t flags, uint32_t start, uint32_t end);
// Writes the settings back: numbers x 65536 truncated, the integers as they
// are, the flags from the radios and the switches.
void settings_to(const Settings& settings, int32_t* fields, uint32_t* flags, uint32_t* start,
                 uint32_t* end);

// A number control of the Timing or Trajectory page, in page order.
struct NumberControl {
    Page page;
    int field;
    const char* label;
};
extern const NumberControl number_controls[];
extern const int number_control_count;

constexpr int MAX_FACES_LIMIT = 32767;
constexpr int SUBGROUP_MAX_CHARS = 17;

// Gravity must point down: below 0.
bool gravity_valid(double value);
extern const char* const GRAVITY_MESSAGE;

} // namespace shredder
