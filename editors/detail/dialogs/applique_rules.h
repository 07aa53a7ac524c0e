// The rules of the Applique Controls dialog, kept plain so that tables can
// check them: the brush a new dialog holds, the flag word the dialog's
// controls make, when a change of the wrap method asks whether the brush
// axes should follow it and what the answer does, and which controls are
// enabled.
#pragma once

#include "core/kernel/axis_frame.h"

#include <cstdint>
#include <string>

// Bits of the brush's flag word that the dialog writes.
constexpr uint16_t APPLIQUE_WRAP_BITS = 0x0003;
constexpr uint16_t APPLIQUE_REPEAT = 0x0008;
constexpr uint16_t APPLIQUE_MIRROR = 0x0010;
constexpr uint16_t APPLIQUE_INVERSE = 0x0020;
// The brush axes follow the wrap method: they are fitted again around the
// object when it changes. Moving the axes by hand clears it.
constexpr uint16_t APPLIQUE_AUTO_AXES = 0x8000;
// The bits the controls own, cleared before their values go in; the other
// bits of the word are kept.
constexpr uint16_t APPLIQUE_CONTROL_BITS = 0x003b;
constexpr int APPLIQUE_MAX_FRAME = 9999;

// The applique brush: an altitude brush whose axes and size are in the
// object's local coordinates.
struct AppliqueBrush {
    std::string fileName;
    FrameSize axes{};
    uint16_t usage = 3; // altitude
    uint16_t flags = APPLIQUE_AUTO_AXES | 3;
    uint16_t value = 255;
    float mix = 1.0f;
    int frame = 0; // AVI frame number, 0..9999
};

// A new dialog's brush: no file, axes at the origin along the object's own,
// size 32 on each axis, wrapped as a sphere around Z with axes that follow.
AppliqueBrush applique_default_brush();

// What the wrap buttons and the three check boxes show.
struct AppliqueControls {
    int wrap = 3;
    bool repeat = false;
    bool mirror = false;
    bool inverse = false;
};

AppliqueControls applique_controls_of(uint16_t flags);
// The flag word with the controls' values: wrap in bits 0-1, Repeat bit 3,
// Mirror bit 4, Inverse Video bit 5; every bit outside APPLIQUE_CONTROL_BITS
// kept.
uint16_t applique_flags_with(uint16_t flags, const AppliqueControls& controls);

// Leaving the dialog asks whether the axes should be fitted again when the
// wrap method differs from the one last confirmed and the axes do not
// follow the wrap method already.
bool applique_asks_refit(int confirmedWrap, int wrap, uint16_t flags);

// What leaving the dialog does about the wrap method. `answer` is the
// answer to the question (ANSWER_YES, ANSWER_NO, ANSWER_CANCEL), or
// ANSWER_NONE when it was not asked.
struct AppliqueWrapOutcome {
    bool fail = false;  // Cancel: the dialog stays open on the wrap buttons
    uint16_t flags = 0; // the flag word afterwards (Yes sets APPLIQUE_AUTO_AXES)
    bool refit = false; // the axes are fitted again for the new method
};
AppliqueWrapOutcome applique_wrap_outcome(int confirmedWrap, int wrap, uint16_t flags, int answer);

// Repeat and Mirror mean nothing for a sphere; View Brush needs a name.
struct AppliqueEnables {
    bool repeatMirror = true;
    bool viewBrush = false;
};
AppliqueEnables applique_enables(int wrap, bool hasFileName);
