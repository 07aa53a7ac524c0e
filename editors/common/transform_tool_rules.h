// The rules of the interactive transform tool that need no window: its
// modes and switches, what each command and key does to them, which
// commands are offered and checked, the status text, and the working
// transform a drag gives. The tool (transform_tool.h) runs them.
#pragma once

#include "editors/common/transform.h"

#include <string>

// Tool modes.
enum TransformToolMode {
    TT_MOVE = 1,
    TT_SCALE = 2,
    TT_ROTATE = 3,
    TT_TWIST = 4,
    TT_TAPER = 5,
    TT_PINCH = 6,
    TT_BEND = 7,
    TT_STRETCH = 8,
    TT_SHEAR = 9,
};

// Editor kinds the rules tell apart.
constexpr int TT_EDITOR_SPLINE = 2;
constexpr int TT_EDITOR_STAGE = 4;

// Radians a pixel of rotation (0.6 degrees), and the scale exponent a pixel
// (160 pixels scale by e).
constexpr double TT_RADIANS_PER_PIXEL = 0.010471975511965976;
constexpr double TT_SCALE_PER_PIXEL = 0.00625;

struct TransformToolState {
    int editorKind = 0;
    int pickMode = 0;
    int mode = 0;
    int uses3DPoint = 0; // move, bend, shear follow the world point under the mouse
    int deformation = 0;
    int smooth = 0;
    int axis[3] = {1, 1, 1};
    int local = 0;
    double amount = 0.0; // pixels of the earlier drags in this mode
    int drag = 0;        // pixels of the drag in progress
    int changed = 0;
    int changedBefore = 0; // changed, as it was when the drag began
    int noDeformations = 0;
    int axesOnly = 0;
    int groupMode = 0;
    int groupMove = 0;
    int groupRotate = 0;
    int askUndo = 0;
    int camera = 0;
    int tracking = 0;
    int active = 0;
    int pendingApply = 0;
    int pendingStep = 0;
};

// What a command asks of the tool beyond its state.
enum TransformToolAction {
    TT_ACTION_NONE = 0,
    TT_ACTION_FINISH,    // Finish(1)
    TT_ACTION_CANCEL,    // Finish(0)
    TT_ACTION_AXES_ONLY, // axes-only changed: copy it into both transforms
};

void transform_tool_set_mode(TransformToolState* s, int mode);
// Runs one of the commands 32824-32841 on the state (shift: the Shift key
// is down). Commands outside the set give TT_ACTION_NONE and change nothing.
int transform_tool_command(TransformToolState* s, unsigned id, int shift);

struct TransformToolUpdate {
    int enabled = 1;
    int check = 0;
};
TransformToolUpdate transform_tool_update(const TransformToolState& s, unsigned id);

// The command of a key (Enter, Esc, Space and the capital letters of the
// table), or 0.
unsigned transform_tool_key_command(int key);

// Pixels of this mode so far: the earlier drags, and the drag in progress
// while tracking.
double transform_tool_total_pixels(const TransformToolState& s);
// The text for status pane 107: "Scale = %.2f" or "Angle = %.2f", or empty.
std::string transform_tool_status_text(const TransformToolState& s);

// What the working transform is computed from.
struct TransformDragInput {
    FrameSize reference;     // the reference frame as the committed transform left it
    Vector delta{0, 0, 0};   // world delta of a 3D-point drag
    int pane = 1;            // 0 perspective, 1 front, 2 right, 3 top
    Vector screenX{1, 0, 0}; // the perspective camera's screen axes
    Vector screenY{0, 1, 0};
};

// The working transform of the drag in progress: the committed transform
// followed by the move (the world delta, with local axes resolved as the drag
// pane shows them), the turn (0.6 degrees a pixel about the one axis) or the
// scaling (e^(0.00625 px) along each enabled axis) about the reference
// origin. Deformations leave the committed transform as it is.
void transform_tool_compute(const TransformToolState& s, const TransformDragInput& in,
                            const Transform* committed, Transform* working);

// The move of a drag: the world delta restricted to the enabled axes (world
// or the reference's local axes, seen in the drag pane).
void transform_tool_constrained_move(const TransformToolState& s, const TransformDragInput& in,
                                     Vector* move);

// The key letter that starts the transform tool's operation for a command
// of the Interactive toolbar: all nine operations of the Detail editor, or
// only Move, Rotate and Scale, the three the Spline and Stage editors offer.
// 0 for any other command.
int interactive_operation_letter(unsigned id);
int move_rotate_scale_letter(unsigned id);
