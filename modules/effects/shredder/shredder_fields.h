// The shredder effect's fields and flags: the descriptor tables, and the
// values an apply call works with, read from the fields.
#pragma once

#include <cstdint>

namespace shredder {

enum Field {
    MAX_FACES = 0,         // most faces in one random piece (integer)
    BOUNDING_SUBGROUP = 1, // 20-byte name over fields 1..5
    START_TIME = 6,
    END_TIME = 7,
    TIMING_DELAY = 8, // percent of one time unit
    HOLD_FRAME = 9,   // integer
    GROUND_Z = 10,
    ELASTICITY_MIN = 11, // percent
    ELASTICITY_MAX = 12,
    MIN_VELOCITY = 13, // metres per time unit
    MAX_VELOCITY = 14,
    MIN_ROTATION = 15, // turns per time unit
    MAX_ROTATION = 16,
    MIN_TRAJECTORY = 17, // degrees away from outward
    MAX_TRAJECTORY = 18,
    MIN_SCALE = 19,
    MAX_SCALE = 20,
    GRAVITY = 21, // metres per time unit squared, negative
    UNITS_PER_METER = 22,
    SEED = 23, // a plain integer in a 16.16 slot
    FIELD_COUNT = 24,
};
constexpr int SUBGROUP_FIELDS = 5;

// Flags byte.
constexpr uint8_t WHOLE_OBJECTS = 0x01;
constexpr uint8_t DEFINED_SUBGROUPS = 0x02;
constexpr uint8_t GO_CRAZY = 0x04;
constexpr uint8_t BOUNCE = 0x08;
constexpr uint8_t FLIP_ON_BOUNCE = 0x10;
constexpr uint8_t MAX_BOUNDING = 0x20;
constexpr uint8_t MINIMAL_BOUNDING = 0x40;
constexpr uint8_t AVERAGE_BOUNDING = 0x80;
constexpr uint8_t INITIAL_FLAGS = 0x9c;

extern const uint8_t codes[FIELD_COUNT];
extern const int32_t defaults[FIELD_COUNT];

// How pieces are formed, in the order of the dialog's radio buttons.
enum Pieces { WHOLE = 0, SUBGROUPS = 1, CRAZY = 2 };
Pieces pieces_of(uint8_t flags);
// Which piece radius stays above the ground, in radio order.
enum Bounding { NO_BOUNDING = 0, MAX_RADIUS = 1, MINIMAL_RADIUS = 2, AVERAGE_RADIUS = 3 };
Bounding bounding_of(uint8_t flags);

// What one apply call works with.
struct Params {
    Pieces pieces = CRAZY;
    Bounding bounding = NO_BOUNDING;
    bool bounce = false, flip = false;
    double time = 0;      // effect time of the frame
    double time_span = 1; // end time - start time
    int max_faces = 10;
    char bounding_subgroup[SUBGROUP_FIELDS * 4] = {};
    double delay = 0; // start delay of the farthest piece, time units
    double ground = 0;
    double elasticity_min = 0, elasticity_max = 0; // percent
    double speed_min = 0, speed_max = 0;           // scene units per time unit
    double turns_min = 0, turns_max = 0;
    double angle_min = 0, angle_max = 0; // radians
    double scale_min = 1, scale_max = 1;
    double gravity = 0; // scene units per time unit squared, along z
    int32_t seed = 0;
};

// Reads the fields for the frame; false when there is nothing to compute
// (an end frame before the start frame).
bool read_params(const int32_t* fields, uint8_t flags, int start, int end, int frame, int sub_frame,
                 Params* params);

} // namespace shredder
