// The rules of the globals sheet without its pages: the colour conversion
// between the bar's floats and the swatches, the checks of the "General"
// and "Stars" pages, and the reduction of the star ease frames to the bar's
// frames.
#pragma once

#include "editors/stage/action/bar_rules.h"

#include <cstdint>

// A bar colour component as a swatch byte: truncated, kept within 0..255.
uint8_t globals_colour_byte(float value);

// When ease in + ease out exceed the bar's frames (end - start + 1), both are
// reduced in proportion so that they fill the frames exactly. True when
// they were reduced (the sheet then shows its note).
bool reduce_star_eases(int start, int end, int* ease_in, int* ease_out);

constexpr const char* kStarEaseNote = "Note: the star field \"Ease in/out\" frame counts have been "
                                      "reduced to accomodate the new frame count";

// The "General" page: frames, then the transition frames (0 .. end - start).
BarCheck check_globals_general(int start, int end, int lowest, int highest, int transition);

// The "Stars" page with the frames of the "General" page.
struct StarFields {
    float density = 0;
    float maxSize = 1;
    float saturation = 0;
    float speed = 0;
    int easeIn = 0;
    int easeOut = 0;
};
enum class StarField { None, EaseIn, EaseOut, Density, MaxSize, Saturation, Speed };
struct StarCheck {
    StarField field = StarField::None;
    std::string message;

    bool ok() const { return field == StarField::None; }
};
StarCheck check_globals_stars(const StarFields& stars, int start, int end);

// "Images": a sequence length 0..32767.
constexpr int MAX_SEQUENCE_LENGTH = 32767;
