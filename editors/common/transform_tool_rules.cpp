// Modes, commands, offered commands, status text and the working transform
// of the interactive transform tool.
#include "editors/common/transform_tool_rules.h"

#include "platform/ui/command_ids.h"

#include <cmath>
#include <cstdio>

namespace {

// Names the six deformation commands, so that transform_tool_update can enable or disable all of
// them with one rule.
bool is_deformation_command(unsigned id)
{
    switch (id) {
    case ID_INTERACTIVE_TWIST:
    case ID_INTERACTIVE_TAPER:
    case ID_INTERACTIVE_PINCH:
    case ID_INTERACTIVE_BEND:
    case ID_INTERACTIVE_STRETCH:
    case ID_INTERACTIVE_SHEAR:
        return true;
    default:
        return false;
    }
}

// Maps each mode command to its mode. Any other id, such as Local, Finish or an axis, gives 0.
int mode_of_command(unsigned id)
{
    switch (id) {
    case ID_INTERACTIVE_MOVE:
        return TT_MOVE;
    case ID_INTERACTIVE_SCALE:
        return TT_SCALE;
    case ID_INTERACTIVE_ROTATE:
        return TT_ROTATE;
    case ID_INTERACTIVE_TWIST:
        return TT_TWIST;
    case ID_INTERACTIVE_TAPER:
        return TT_TAPER;
    case ID_INTERACTIVE_PINCH:
        return TT_PINCH;
    case ID_INTERACTIVE_BEND:
        return TT_BEND;
    case ID_INTERACTIVE_STRETCH:
        return TT_STRETCH;
    case ID_INTERACTIVE_SHEAR:
        return TT_SHEAR;
    default:
        return 0;
    }
}

// Resets the accumulated amount and the drag in progress, so the status text and the next working
// transform start again from zero. Every mode, axis and Local/World change goes through here.
void clear_amounts(TransformToolState* s)
{
    s->amount = 0.0;
    s->drag = 0;
}

// Leaves exactly axis k on and the other two off.
void only_axis(TransformToolState* s, int k)
{
    for (int i = 0; i < 3; ++i)
        s->axis[i] = i == k;
}

bool spline(const TransformToolState& s)
{
    return s.editorKind == TT_EDITOR_SPLINE;
}

// In the Spline editor, Y is refused while moving or rotating, and in Rotate only Y is accepted,
// so a spline rotation stays about Y. Elsewhere, deformations, Shift and Rotate make the chosen
// axis the only one, and otherwise the command toggles it. For example, with X, Y and Z on in
// Move, X leaves Y and Z.
void axis_command(TransformToolState* s, int k, int shift)
{
    if (spline(*s)) {
        if (k == 1 && (s->mode == TT_MOVE || s->mode == TT_ROTATE))
            return;
        if (k != 1 && s->mode == TT_ROTATE)
            return;
    }
    if (s->deformation || shift || s->mode == TT_ROTATE)
        only_axis(s, k);
    else
        s->axis[k] = !s->axis[k];
}

} // namespace

// Every mode switch clears the amounts and the deformation flag first. The per-mode branches then
// add their rules, and any mode from TT_TWIST up counts as a deformation. Move, Bend and Shear
// follow the 3D point under the mouse rather than a pixel count.
void transform_tool_set_mode(TransformToolState* s, int mode)
{
    s->mode = mode;
    s->uses3DPoint = mode == TT_MOVE || mode == TT_BEND || mode == TT_SHEAR;
    clear_amounts(s);
    s->deformation = 0;
    if (mode == TT_ROTATE) {
        if (s->groupMode)
            s->groupRotate = 1;
        // A spline rotation is forced to the local Y axis before the single axis is chosen below.
        if (spline(*s)) {
            s->axis[0] = 0;
            s->axis[1] = 1;
            s->axis[2] = 0;
            s->local = 1;
        }
        // A rotation turns about one axis: Z wins over Y and Y over X, and with none on, X is
        // used.
        only_axis(s, s->axis[2] ? 2 : s->axis[1] ? 1 : 0);
    } else if (mode == TT_MOVE) {
        if (s->groupMode)
            s->groupMove = 1;
        // Spline points never move along Y and always move in the local frame.
        if (spline(*s)) {
            s->axis[1] = 0;
            s->local = 1;
        }
    } else if (mode == TT_SCALE) {
        // Scaling only the axes, or scaling without deformations, is done in the local frame.
        if (s->axesOnly || s->noDeformations)
            s->local = 1;
    } else if (mode >= TT_TWIST) {
        s->deformation = 1;
    }
}

// Applies a tool command to the state and returns what the caller still has to do: nothing,
// cancel, finish, or redo the target for Axes Only.
int transform_tool_command(TransformToolState* s, unsigned id, int shift)
{
    int action = TT_ACTION_NONE;
    switch (id) {
    case ID_INTERACTIVE_MOVE:
    case ID_INTERACTIVE_ROTATE:
    case ID_INTERACTIVE_SCALE: {
        // Once a deformation has changed something, the plain modes are refused and the
        // deformation stays.
        if (s->deformation && s->changed)
            break;
        int mode = mode_of_command(id);
        // A plain mode starts with all three axes on and in the frame that Axes Only implies. The
        // Spline and Stage exceptions follow.
        s->axis[0] = s->axis[1] = s->axis[2] = 1;
        s->local = s->axesOnly;
        if (spline(*s) && (mode == TT_MOVE || mode == TT_ROTATE))
            s->local = 1;
        if (mode == TT_SCALE && s->editorKind == TT_EDITOR_STAGE && s->pickMode <= 1)
            s->local = 1;
        // Rotate starts with only Z on, which set_mode then keeps as the single axis.
        if (mode == TT_ROTATE)
            s->axis[0] = s->axis[1] = 0;
        if (s->groupMode) {
            s->groupMove = mode == TT_MOVE;
            s->groupRotate = mode == TT_ROTATE;
        }
        transform_tool_set_mode(s, mode);
        break;
    }
    case ID_INTERACTIVE_TWIST:
    case ID_INTERACTIVE_TAPER:
    case ID_INTERACTIVE_PINCH:
    case ID_INTERACTIVE_BEND:
    case ID_INTERACTIVE_STRETCH:
    case ID_INTERACTIVE_SHEAR:
        // The deformation can only be switched before anything has changed.
        if (!s->changed)
            transform_tool_set_mode(s, mode_of_command(id));
        break;
    case ID_INTERACTIVE_AXES_ONLY:
        // Axes Only is refused in the Stage editor and after a change. Otherwise it toggles, and
        // the caller is told to act on it.
        if (s->editorKind != TT_EDITOR_STAGE && !s->changed) {
            s->axesOnly = !s->axesOnly;
            action = TT_ACTION_AXES_ONLY;
        }
        break;
    case ID_INTERACTIVE_CANCEL:
        action = TT_ACTION_CANCEL;
        break;
    case ID_INTERACTIVE_FINISH:
        action = TT_ACTION_FINISH;
        break;
    case ID_INTERACTIVE_LOCAL:
        s->local = 1;
        clear_amounts(s);
        break;
    case ID_INTERACTIVE_WORLD:
        // Spline moves and rotations must stay local, so World is ignored for them. The amounts
        // are cleared either way.
        if (!(spline(*s) && (s->mode == TT_MOVE || s->mode == TT_ROTATE)))
            s->local = 0;
        clear_amounts(s);
        break;
    case ID_INTERACTIVE_SMOOTH:
        if (s->deformation)
            s->smooth = !s->smooth;
        break;
    case ID_INTERACTIVE_X:
    case ID_INTERACTIVE_Y:
    case ID_INTERACTIVE_Z:
        // The X, Y and Z ids are taken as consecutive, giving axis indices 0, 1 and 2.
        axis_command(s, static_cast<int>(id - ID_INTERACTIVE_X), shift);
        clear_amounts(s);
        break;
    default:
        break;
    }
    return action;
}

// Gives the enabled and check state of a command for the menus and toolbar. While a drag is
// tracking, every command is disabled.
TransformToolUpdate transform_tool_update(const TransformToolState& s, unsigned id)
{
    TransformToolUpdate u;
    if (s.tracking) {
        u.enabled = 0;
        return u;
    }
    switch (id) {
    case ID_INTERACTIVE_AXES_ONLY:
        u.enabled = s.editorKind != TT_EDITOR_STAGE && !s.deformation && !s.changed;
        u.check = s.axesOnly;
        break;
    case ID_INTERACTIVE_MOVE:
    case ID_INTERACTIVE_ROTATE:
    case ID_INTERACTIVE_SCALE:
        u.enabled = !(s.deformation && s.changed);
        u.check = s.mode == mode_of_command(id);
        break;
    case ID_INTERACTIVE_LOCAL:
        u.enabled = !(spline(s) && (s.mode == TT_MOVE || s.mode == TT_ROTATE));
        u.check = s.local;
        break;
    case ID_INTERACTIVE_WORLD:
        u.check = !s.local;
        break;
    case ID_INTERACTIVE_X:
    case ID_INTERACTIVE_Y:
    case ID_INTERACTIVE_Z:
        u.check = s.axis[id - ID_INTERACTIVE_X];
        break;
    case ID_INTERACTIVE_SMOOTH:
        u.enabled = s.deformation;
        u.check = s.smooth;
        break;
    default:
        if (is_deformation_command(id)) {
            // A deformation is offered only before any change, outside group mode, and when
            // deformations are allowed.
            u.enabled = !s.changed && !s.groupMode && !s.noDeformations;
            u.check = s.mode == mode_of_command(id);
        }
        break;
    }
    return u;
}

// Maps a key code to a command. Enter (13) and Space (32) finish, Escape (27) cancels, and only
// capital letters are recognised. Any other key gives 0.
unsigned transform_tool_key_command(int key)
{
    switch (key) {
    case 13:
    case 32:
        return ID_INTERACTIVE_FINISH;
    case 27:
        return ID_INTERACTIVE_CANCEL;
    case 'L':
        return ID_INTERACTIVE_LOCAL;
    case 'M':
        return ID_INTERACTIVE_MOVE;
    case 'R':
        return ID_INTERACTIVE_ROTATE;
    case 'S':
        return ID_INTERACTIVE_SCALE;
    case 'O':
        return ID_INTERACTIVE_SMOOTH;
    case 'W':
        return ID_INTERACTIVE_WORLD;
    case 'X':
        return ID_INTERACTIVE_X;
    case 'Y':
        return ID_INTERACTIVE_Y;
    case 'Z':
        return ID_INTERACTIVE_Z;
    default:
        return 0;
    }
}

// The drag counts only while tracking. For example, amount 100 with drag 20 gives 120 during the
// drag and 100 after it.
double transform_tool_total_pixels(const TransformToolState& s)
{
    return s.amount + (s.tracking ? s.drag : 0);
}

// The scale-like modes show exp(TT_SCALE_PER_PIXEL × total), so a total of 0 reads "Scale = 1.00".
// Rotate and Twist show 0.6 per pixel. Move, Bend and Shear get an empty text.
std::string transform_tool_status_text(const TransformToolState& s)
{
    char text[64];
    double total = transform_tool_total_pixels(s);
    switch (s.mode) {
    case TT_SCALE:
    case TT_TAPER:
    case TT_PINCH:
    case TT_STRETCH:
        std::snprintf(text, sizeof text, "Scale = %.2f", std::exp(TT_SCALE_PER_PIXEL * total));
        return text;
    case TT_ROTATE:
    case TT_TWIST:
        std::snprintf(text, sizeof text, "Angle = %.2f", 0.6 * total);
        return text;
    default:
        return std::string();
    }
}

namespace {

// A direction on the drag pane: its two screen components.
struct Screen {
    double u, v;
};

// The perspective pane projects onto the camera's screen axes. The other panes take two world
// components directly.
Screen on_pane(const TransformDragInput& in, const Vector* d)
{
    switch (in.pane) {
    case 0:
        return {vdot(d, &in.screenX), vdot(d, &in.screenY)};
    case 1: // front: X across, Z up
        return {d->x, d->z};
    case 2: // right: Y across, Z up
        return {d->y, d->z};
    default: // top: X across, Y up
        return {d->x, d->y};
    }
}

// A direction this short on screen cannot be followed.
constexpr double SCREEN_MIN = 0.05;

// At least one screen component must be larger than SCREEN_MIN.
bool usable(Screen s)
{
    return std::fabs(s.u) > SCREEN_MIN || std::fabs(s.v) > SCREEN_MIN;
}

const Vector* local_axis(const Axes* axes, int k)
{
    return k == 0 ? &axes->X : k == 1 ? &axes->Y : &axes->Z;
}

} // namespace

// Limits the world drag delta to the axes that are on. In the local frame, only axes visible on
// the pane count. Two of them are combined by solving a 2×2 system so their sum lands on the
// screen drag, and a third visible axis is ignored. With none visible, the move is zero.
void transform_tool_constrained_move(const TransformToolState& s, const TransformDragInput& in,
                                     Vector* move)
{
    if (s.axis[0] && s.axis[1] && s.axis[2]) {
        *move = in.delta;
        return;
    }
    if (!s.local) {
        vset(move, s.axis[0] ? in.delta.x : 0.0, s.axis[1] ? in.delta.y : 0.0,
             s.axis[2] ? in.delta.z : 0.0);
        return;
    }
    const Axes* axes = &in.reference.frame.axes;
    Screen d = on_pane(in, &in.delta);
    int ks[3], n = 0;
    for (int k = 0; k < 3; ++k)
        if (s.axis[k] && usable(on_pane(in, local_axis(axes, k))))
            ks[n++] = k;
    *move = Vector{0, 0, 0};
    if (n >= 2) {
        Screen a = on_pane(in, local_axis(axes, ks[0]));
        Screen b = on_pane(in, local_axis(axes, ks[1]));
        double det = a.u * b.v - a.v * b.u;
        if (std::fabs(det) > 1e-9) {
            // By Cramer's rule: with a = (1, 0), b = (0, 1) and d = (3, 2), det is 1, ta is 3 and
            // tb is 2.
            double ta = (d.u * b.v - d.v * b.u) / det;
            double tb = (a.u * d.v - a.v * d.u) / det;
            vaddscaled(move, move, ta, local_axis(axes, ks[0]));
            vaddscaled(move, move, tb, local_axis(axes, ks[1]));
            return;
        }
        n = 1; // both axes look the same on this pane: follow the first
    }
    if (n == 1) {
        Screen a = on_pane(in, local_axis(axes, ks[0]));
        // Projects the drag onto the axis's screen direction. For example, a = (2, 0) and d = (3,
        // 1) give t = 3/4, and the division is safe because the axis passed usable.
        double t = (d.u * a.u + d.v * a.v) / (a.u * a.u + a.v * a.v);
        vaddscaled(move, move, t, local_axis(axes, ks[0]));
    }
}

// The working transform is the committed one combined with a step made from the current drag alone
// (s.drag, not s.amount). Rotation and scaling are about the reference frame's origin.
void transform_tool_compute(const TransformToolState& s, const TransformDragInput& in,
                            const Transform* committed, Transform* working)
{
    *working = *committed;
    Transform step;
    const Vector* centre = &in.reference.frame.origin;
    switch (s.mode) {
    case TT_MOVE: {
        Vector move;
        transform_tool_constrained_move(s, in, &move);
        step.t[0] = move.x;
        step.t[1] = move.y;
        step.t[2] = move.z;
        break;
    }
    case TT_ROTATE: {
        int k = s.axis[2] ? 2 : s.axis[1] ? 1 : 0;
        Vector axis{k == 0 ? 1.0f : 0.0f, k == 1 ? 1.0f : 0.0f, k == 2 ? 1.0f : 0.0f};
        if (s.local)
            axis = *local_axis(&in.reference.frame.axes, k);
        // The angle is the drag times TT_RADIANS_PER_PIXEL, about either the world unit axis or
        // the matching axis of the reference frame.
        transform_rotation(&step, &axis, s.drag * TT_RADIANS_PER_PIXEL, centre);
        break;
    }
    case TT_SCALE: {
        // An exponential factor is always positive: a drag of 0 gives 1, and negative drags shrink
        // without reaching zero. Axes that are off keep a factor of 1.
        double f = std::exp(TT_SCALE_PER_PIXEL * s.drag);
        double factors[3];
        for (int i = 0; i < 3; ++i)
            factors[i] = s.axis[i] ? f : 1.0;
        Axes world = identity_axes();
        transform_axes_scaling(&step, s.local ? &in.reference.frame.axes : &world, factors, centre);
        break;
    }
    default:
        // For deformations, working stays equal to committed.
        return; // deformations are the Detail editor's
    }
    transform_then(working, &step);
}

namespace {

struct InteractiveOperation {
    unsigned id;
    int letter;
};

// Pairs each interactive command with its menu letter. The letters are looked up by a linear
// search.
constexpr InteractiveOperation kOperations[] = {
    {ID_INTERACTIVE_BEND, 'B'},   {ID_INTERACTIVE_MOVE, 'M'},  {ID_INTERACTIVE_PINCH, 'C'},
    {ID_INTERACTIVE_ROTATE, 'R'}, {ID_INTERACTIVE_SCALE, 'S'}, {ID_INTERACTIVE_TAPER, 'P'},
    {ID_INTERACTIVE_TWIST, 'T'},  {ID_INTERACTIVE_SHEAR, 'H'}, {ID_INTERACTIVE_STRETCH, 'E'},
};

} // namespace

int interactive_operation_letter(unsigned id)
{
    for (const InteractiveOperation& op : kOperations)
        if (op.id == id)
            return op.letter;
    return 0;
}

// Only Move, Rotate and Scale get their letter. Every other id, deformations included, gives 0.
int move_rotate_scale_letter(unsigned id)
{
    const bool offered =
        id == ID_INTERACTIVE_MOVE || id == ID_INTERACTIVE_ROTATE || id == ID_INTERACTIVE_SCALE;
    return offered ? interactive_operation_letter(id) : 0;
}
