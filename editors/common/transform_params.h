// What the Transformation Parameters command asks and how its answer becomes
// a transform: the option bits, which choices a case offers, the defaults
// from the reference frame (alignment as angles applied in Z, X, Y order),
// and the target frame and size the entered values give. Headless; the
// dialog shows and edits this record.
#pragma once

#include "editors/common/transform.h"

// Option bits of the command.
constexpr int TP_ROTATE = 0x01;
constexpr int TP_SCALE = 0x02;
constexpr int TP_TRANSLATE = 0x04;
constexpr int TP_ALIGNMENT = 0x08;
constexpr int TP_SIZE = 0x10;
constexpr int TP_POSITION = 0x20;
// In pick mode 4: turn and scale about the centre of the picked points;
// otherwise: the picked objects' children follow them.
constexpr int TP_SEVENTH = 0x40;
constexpr int TP_CHOICES = 0x3f;

// Radians a degree and degrees a radian.
constexpr double TP_DEG_TO_RAD = 0.017453292519943295;
constexpr double TP_RAD_TO_DEG = 57.29577951308232;

// Which case the command runs in.
struct TransformParamsCase {
    int pickMode = 0;
    int stageEditor = 0;
    int givenObject = 0;
};

struct TransformParams {
    double values[3] = {0, 0, 0}; // X, Y, Z as entered
    int local = 0;                // 1: relative values in the reference frame's axes
    int options = 0;              // TP_* bits chosen
    int disabled = 0;             // TP_* bits the dialog offers disabled
    FrameSize reference{};        // frame and size the values apply to
    double angles[3] = {0, 0, 0}; // absolute defaults: alignment (degrees about X, Y, Z)
    double size[3] = {0, 0, 0};   // size
    double position[3] = {0, 0, 0};
    int seventhAboutCentre = 0; // the seventh box reads as the picked points' centre
};

// Alignment angles in degrees (about X, Y and Z) of a triad whose rotation is
// made of the turn about Z, then about X, then about Y. A triad whose Y axis
// lies along world Y within 0.0001 takes the degenerate branch: no Z turn,
// the whole turn about Y.
void axes_to_zxy_angles(const Axes* axes, double degrees[3]);
// The triad turned by the angles (degrees about X, Y, Z) in Z, X, Y order.
void zxy_angles_to_axes(Axes* axes, const double degrees[3]);

// Fills the record for a run of the command: the reference frame and size,
// the absolute defaults from it (position from positionDefault when given),
// the disabled and preset option bits of the case.
void transform_params_defaults(TransformParams* params, const FrameSize* reference,
                               const Vector* positionDefault, const TransformParamsCase& which);

// The values the edits show when one choice is taken: the defaults for the
// absolute choices, 0 for rotate and translate, 1 for scale.
void transform_params_values_for(const TransformParams* params, int option, double values[3]);

// The frame and size the chosen options give: absolute alignment, size and
// position replace those of the reference; then relative rotate (world or
// local axes), scale (along the reference axes) and translate (world or
// local axes) apply to the result. 0 when no choice among the six is made.
int transform_params_target(const TransformParams* params, FrameSize* target);

// The transform from the reference to the target; 0 when no choice is made.
int transform_params_build(const TransformParams* params, Transform* out);
