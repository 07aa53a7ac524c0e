// The particle effect's fields and flags: the descriptor tables (code and
// default of each field), the release modes, and the values an apply call
// works with, read from the fields.
#pragma once

#include <cstdint>

namespace particle {

enum Field {
    TRAVEL = 0,      // distance coasted without gravity (16.16)
    SCALING = 1,     // scale reached after moving for the whole effect
    SCALE_DELAY = 2, // edited and stored only
    MIN_ROTATIONS = 3,
    MAX_ROTATIONS = 4,
    TERMINAL_X = 5, // horizontal drag time constant, frames
    GRAVITY = 6,    // units per frame squared, downward
    SEED = 7,       // plain integer
    ELASTICITY = 8, // percent
    TERMINAL_Z = 9, // vertical drag time constant, frames
    GROUND_Z = 10,
    SPEED_FACTOR = 11,
    MIN_ANGLE_Z = 12, // degrees from +Z
    MAX_ANGLE_Z = 13,
    MIN_ANGLE_X = 14, // degrees about Z from X
    MAX_ANGLE_X = 15,
    WIND_SPEED = 16,
    WIND_ANGLE = 17,
    WIND_START = 18,
    WIND_STOP = 19,
    EMISSION = 20, // percent of the candidate faces
    SUBGROUP = 21, // 20-byte name over fields 21..25
    FIELD_COUNT = 26,
};
constexpr int SUBGROUP_FIELDS = 5;

// Flags byte.
constexpr uint8_t DELAYED = 0x01;
constexpr uint8_t RAIN = 0x02;
constexpr uint8_t BOUNCE = 0x04;
constexpr uint8_t TAPER = 0x08;
constexpr uint8_t EMIT = 0x10;
constexpr uint8_t RETURN_HOME = 0x20;
constexpr uint8_t REVERSE = 0x40;
constexpr uint8_t INITIAL_FLAGS = BOUNCE;

extern const uint8_t codes[FIELD_COUNT];
extern const int32_t defaults[FIELD_COUNT];

// Release modes, in the order of the dialog's radio buttons.
enum Mode { NORMAL = 0, DELAYED_MODE = 1, RAIN_MODE = 2, EMISSION_MODE = 3 };
// The mode of a flags byte; Emission wins over Delayed, Delayed over Rain.
Mode mode_of(uint8_t flags);
// The flag bit of a mode (0 for Normal).
uint8_t mode_flag(Mode mode);

// What one apply call works with, from the fields, flags and frames.
struct Params {
    Mode mode = NORMAL;
    bool bounce = false;
    bool taper = false;
    double frames = 1; // L: frames of the effect
    double clock = 0;  // T: the effect's clock in frames
    double tau_x = 1, tau_z = 1;
    double gravity = 0;      // g
    double speed = 0;        // V: initial speed
    double elasticity = 0;   // k, 0..1
    double ground = 0;       // G
    double front_factor = 1; // phi
    double cos_min_z = 1, cos_max_z = 0;
    double min_x = 0, max_x = 0; // azimuth range, radians
    bool min_z_is_zero = true;
    double min_turns = 0, max_turns = 0;
    double final_scale = 1;
    double wind_x = 0, wind_y = 0; // wind velocity
    double wind_start = 0, wind_stop = 0;
    bool wind = false;
    double emission = 0; // fraction of the candidates
    int32_t seed = 0;
    char subgroup[SUBGROUP_FIELDS * 4] = {};
};

// Reads the fields for the frame. False when the frame shows the object
// unchanged: before the start frame, an end before the start, or an effect
// clock that has not begun (in Return mode at and after the end frame).
bool read_params(const int32_t* fields, uint8_t flags, int start, int end, int frame, int sub_frame,
                 Params* params);

} // namespace particle
