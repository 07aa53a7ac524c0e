// What the Transformation Parameters command asks and how its answer becomes
// a transform. Six operations, each with its own three values: Rotate, Scale
// and Translate (relative) and Alignment, Size and Position (absolute), in
// three pairs of which at most one member is chosen. The rules of the dialog
// (which operation is current, what its World/Local choice and edits show)
// are plain functions here, so the dialog only shows this record. Headless.
#pragma once

#include "editors/common/transform.h"

// The operations, in dialog order; bit i of a mask stands for operation i.
enum TransformOperation : int {
    TP_OP_ROTATE = 0,
    TP_OP_SCALE = 1,
    TP_OP_TRANSLATE = 2,
    TP_OP_ALIGNMENT = 3,
    TP_OP_SIZE = 4,
    TP_OP_POSITION = 5,
    TP_OPERATION_COUNT = 6,
};

// Result bits of the command.
constexpr int TP_ROTATE = 0x01;
constexpr int TP_SCALE = 0x02;
constexpr int TP_TRANSLATE = 0x04;
constexpr int TP_ALIGNMENT = 0x08;
constexpr int TP_SIZE = 0x10;
constexpr int TP_POSITION = 0x20;
// The box below the operations: in pick mode 4 "Auto Center on Points" (the
// points turn and scale about their centre), otherwise "Transform Axes Only"
// (only the first picked object's axes move).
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
    double values[TP_OPERATION_COUNT][3] = {{0, 0, 0}, {1, 1, 1}, {0, 0, 0},
                                            {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    double defaults[TP_OPERATION_COUNT][3] = {{0, 0, 0}, {1, 1, 1}, {0, 0, 0},
                                              {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    int centreCaption = 0; // the box reads "Auto &Center on Points", else "Transform Axes &Only"
    int disabled = 0;      // bit i: operation i offered disabled; bit 6: the box
    int initialLocal = 0;  // bit i: operation i starts in local coordinates
    int local = 0;         // bit i: operation i works in local coordinates
    int current = -1;      // the operation whose values the edits show; -1 none
    int result = 0;        // bits 0-5 the chosen operations, bit 6 the box
    // Scale may follow the world axes: points (pick mode 4) can be scaled
    // along any axes, an object only along its own, where its size runs.
    int worldScale = 0;
    FrameSize reference{}; // frame and size the values apply to
    // The point that Position puts where it is typed: the reference origin
    // unless the caller names another (the first picked point).
    Vector positionOf{};
};

// Alignment angles in degrees (about X, Y and Z) of a triad whose rotation is
// made of the turn about Z, then about X, then about Y. A triad whose Y axis
// lies along world Y within 0.0001 takes the degenerate branch: no Z turn,
// the whole turn about Y.
void axes_to_zxy_angles(const Axes* axes, double degrees[3]);
// The triad turned by the angles (degrees about X, Y, Z) in Z, X, Y order.
void zxy_angles_to_axes(Axes* axes, const double degrees[3]);

// Fills the record for a run of the command: the reference frame and size;
// the default table (0 for Rotate and Translate, 1 for Scale, the
// reference's angles, size and position, the position from positionDefault
// when given); the disabled and preset bits and the box's caption of the
// case.
void transform_params_defaults(TransformParams* params, const FrameSize* reference,
                               const Vector* positionDefault, const TransformParamsCase& which);

// --- The dialog's rules ------------------------------------------------------

// On opening: the local bits become (initial AND 0x43) OR 0x10, each
// operation's values come from the default table, no operation is current.
void transform_params_open(TransformParams* params);
// The first operation that is not disabled, or -1.
int transform_params_first_enabled(const TransformParams* params);
// The operation whose box was clicked, checked now or not: checking takes
// the pair's bit away; unchecking resets the operation's values to its
// defaults. Either way it becomes current.
void transform_params_click(TransformParams* params, int operation, bool checked);
// The pair of an operation (Rotate-Alignment, Scale-Size, Translate-Position).
int transform_params_pair(int operation);

// What the World/Local choice and the edits show for the current operation.
struct TransformParamsView {
    int local = 0; // the Local choice is checked (else World)
    bool worldEnabled = false, localEnabled = false;
    bool editsEnabled = false;
};
TransformParamsView transform_params_view(const TransformParams* params);
// World (0) or Local (1) clicked: only while the current operation is
// chosen and the choice is offered does its local bit follow. 1 when it
// changed.
int transform_params_choose_coords(TransformParams* params, int local);

// --- The answer --------------------------------------------------------------

// The frame and size the chosen operations give: Alignment, Size and Rotate
// (in world or local axes) turn and size the reference; Scale multiplies the
// size along the reference's own axes; Translate moves it (by world or local
// axes); Position puts the position point where typed. 0 when nothing among
// the six is chosen.
int transform_params_target(const TransformParams* params, FrameSize* target);

// The transform from the reference to the target, with the axes-only flag
// when the box means "Transform Axes Only" and is checked; 0 when nothing is
// chosen. A Scale in world coordinates (points only) scales along the world
// axes about the reference origin, after the turn and before the move.
int transform_params_build(const TransformParams* params, Transform* out);
