// The fields and flags of the lens flare effects. Both versions share them:
// the first (sunglare) has nine fields and no star; the second (starglare)
// adds the star shape and its point count as a tenth field.
#pragma once

#include <cstdint>

enum FlareField {
    FLARE_ROUND_COUNT = 0,    // round discs in the chain
    FLARE_OCTAGON_COUNT = 1,  // octagonal discs after them
    FLARE_MIN_INTENSITY = 2,  // 16.16
    FLARE_MAX_INTENSITY = 3,  // 16.16
    FLARE_MIN_SIZE = 4,       // 16.16, fraction of the frame width
    FLARE_MAX_SIZE = 5,       // 16.16
    FLARE_SPACING = 6,        // 16.16, how far along the light's line discs may go
    FLARE_PLAIN_FRACTION = 7, // 16.16, share of discs drawn without a bright edge
    FLARE_SEED = 8,
    FLARE_STAR_POINTS = 9, // second version only
};
constexpr int FLARE_FIELD_LIMIT = 10;

// Flags byte of an entry.
constexpr uint8_t FLARE_HALO = 0x01;
constexpr uint8_t FLARE_FAR_SIDE = 0x02;
constexpr uint8_t FLARE_NEAR_SIDE = 0x04;
constexpr uint8_t FLARE_STAR = 0x08;
constexpr uint8_t FLARE_INITIAL_FLAGS = FLARE_HALO;

// Where the discs of the chain may lie along the line from the light through
// the frame centre; the dialog's radio order.
enum FlareSide { FLARE_BOTH_SIDES = 0, FLARE_FAR_SIDE_ONLY = 1, FLARE_NEAR_SIDE_ONLY = 2 };

// What tells the two versions apart.
struct FlareVariant {
    uint32_t field_count;
    bool star;         // star shape and its point count field
    const char* title; // of the edit dialog
};
constexpr FlareVariant SUNGLARE_VARIANT{9, false, "Global Lens Flare Controls"};
constexpr FlareVariant STARGLARE_VARIANT{10, true, "Global Lens Flare (2) Controls"};

// How the dialog shows a field.
enum FlareControl { FLARE_SPIN = 0, FLARE_SLIDER = 1 };

struct FlareFieldSpec {
    const char* label;
    uint8_t code;          // FX_CODE_INT or FX_CODE_FIXED
    int32_t default_value; // native order; 16.16 for fixed fields
    int min_step;          // dialog limits, in steps
    int max_step;
    double scale; // value of one step (1 for integers)
    FlareControl control;
};

// The ten fields in order; a version uses the first field_count of them.
const FlareFieldSpec* flare_field_specs();
// The code bytes and the defaults of the ten fields, for the descriptor.
const uint8_t* flare_field_codes();
const int32_t* flare_field_defaults();

// The side of the chain held in a flags byte; a byte with both side bits
// counts as both sides.
FlareSide flare_side(uint32_t flags);
// The flags byte the dialog builds: side x 2, plus the halo and star bits.
uint8_t flare_flags(FlareSide side, bool halo, bool star);
