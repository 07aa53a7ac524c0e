// The rules of the bar property dialogs without their windows: the option
// bits of the type word decoded into the dialogs' check boxes and choices
// and encoded back, the light colour split into a swatch and an intensity
// and merged again, and the checks made on OK in the dialogs' order.
#pragma once

#include <cstdint>
#include <string>

struct Actor;
struct List;

// Spline Interpolation and Discontinuous Knot of object-file (type 0) and
// position, alignment and size bars (types 1, 2, 3).
struct CurveFlags {
    bool spline = false;
    bool discontinuous = false;
};
CurveFlags read_curve_flags(unsigned type, uint16_t word);
// Discontinuous Knot is kept only together with Spline Interpolation.
uint16_t write_curve_flags(unsigned type, uint16_t word, const CurveFlags& flags);

// Align to path: 0 None, 1 Keep Y Horizontal, 2 Conform Group to Path,
// 3 Conform Object to Path.
int read_align_path_choice(uint16_t word);
uint16_t write_align_path_choice(uint16_t word, int choice);

// Light source: type 0 point source, 1 parallel rays, -1 when the type bits
// are 0 (no choice shown, and written back as 0); shape 0..2; falloff 0..2.
struct LightFlags {
    int type = 0;
    int shape = 0;
    int falloff = 0;
    bool shadows = false;
    bool noLensFlare = false;
};
LightFlags read_light_flags(uint16_t word);
uint16_t write_light_flags(uint16_t word, const LightFlags& flags);

// Camera: each pair's choice, 0 the first, 1 the second (Screen Distance,
// Actual Size, Actual Size at Screen Distance).
struct CameraFlags {
    int ySize = 0;
    int aperture = 0;
    int eyeSeparation = 0;
};
CameraFlags read_camera_flags(uint16_t word);
uint16_t write_camera_flags(uint16_t word, const CameraFlags& flags);

// The light's stored colour (components times intensity, 0..255 scale) as a
// swatch colour and an intensity, and back.
struct LightColour {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
    float intensity = 0;
};
LightColour split_light_colour(float red, float green, float blue);
void merge_light_colour(const LightColour& colour, float* red, float* green, float* blue);

// A failed check: the message and the field that takes the focus.
enum class BarField { None, Start, End, Transition, EaseIn, EaseOut, Name, Layer };
struct BarCheck {
    BarField field = BarField::None;
    std::string message;

    bool ok() const { return field == BarField::None; }
};

constexpr int BAR_NAME_LENGTH = 17;
constexpr int BAR_PATH_LENGTH = 255;
constexpr int ACTOR_LAYER_MAX = 99;

// Start and end within lowest..highest, start not after end.
BarCheck check_bar_frames(int start, int end, int lowest, int highest);
// Light, camera and globals transitions: 0 .. end - start.
BarCheck check_transition_frames(int start, int end, int transition);
// Follow path: each ease count 0 .. span, their sum at most span
// (span = end - start + 1).
BarCheck check_follow_path_eases(int start, int end, int acceleration, int deceleration);
// A name of at most max_length characters.
BarCheck check_name_length(const std::string& name, int max_length);
// Actor Info: a name that is not empty, not too long and not taken (taken
// tells whether another actor uses it or it is reserved), a layer 0..99;
// locked fields are not checked.
BarCheck check_actor_info(const std::string& name, bool name_locked, bool taken, int layer,
                          bool layer_locked);
// Whether Actor Info must refuse a name for self: reserved (CAMERA, GLOBALS)
// or the name of another actor of the list.
bool actor_name_in_use(const std::string& name, const List* actors, const Actor* self);
