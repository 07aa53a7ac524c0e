// The Transformation Parameters model: defaults, choices and the target.
#include "editors/common/transform_params.h"

#include <cmath>

namespace {

// Threshold on the Y components of the X and Y axes: both under it means the cosine of the X angle
// is near zero (X angle near ±90°), where the Y and Z turns cannot be told apart.
constexpr double DEGENERATE = 0.0001;

// r = Ry · Rx · Rz: the turn about Z comes first.
void zxy_matrix(double r[3][3], const double degrees[3])
{
    double ax = degrees[0] * TP_DEG_TO_RAD, ay = degrees[1] * TP_DEG_TO_RAD,
           az = degrees[2] * TP_DEG_TO_RAD;
    double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay),
           cz = std::cos(az), sz = std::sin(az);
    // Column k is where axis k goes: with degrees (0,0,90), cz=0 and sz=1, so column 0 is (0,1,0)
    // and X turns onto world Y.
    r[0][0] = cy * cz + sy * sx * sz;
    r[0][1] = -cy * sz + sy * sx * cz;
    r[0][2] = sy * cx;
    r[1][0] = cx * sz;
    r[1][1] = cx * cz;
    r[1][2] = -sx;
    r[2][0] = -sy * cz + cy * sx * sz;
    r[2][1] = sy * sz + cy * sx * cz;
    r[2][2] = cy * cx;
}

// Index 0 gives X, 1 gives Y, and any other value gives Z.
Vector* axis_at(Axes* axes, int k)
{
    return k == 0 ? &axes->X : k == 1 ? &axes->Y : &axes->Z;
}

// Each axis of axes turned by r about the world axes.
void turn_world(Axes* axes, const double r[3][3])
{
    for (int k = 0; k < 3; ++k) {
        Vector* v = axis_at(axes, k);
        double x = v->x, y = v->y, z = v->z;
        vset(v, r[0][0] * x + r[0][1] * y + r[0][2] * z, r[1][0] * x + r[1][1] * y + r[1][2] * z,
             r[2][0] * x + r[2][1] * y + r[2][2] * z);
    }
}

// The axes turned by r given in their own coordinates.
void turn_local(Axes* axes, const double r[3][3])
{
    // The copy keeps the untouched axes: axes_to_point reads them while the loop overwrites them,
    // so without it Y and Z would be built from the already turned X.
    Axes old = *axes;
    for (int k = 0; k < 3; ++k) {
        Vector c;
        // Column k of r is read as coordinates along the old axes.
        vset(&c, r[0][k], r[1][k], r[2][k]);
        axes_to_point(axis_at(axes, k), &c, &old);
    }
}

} // namespace

void zxy_angles_to_axes(Axes* axes, const double degrees[3])
{
    double r[3][3];
    zxy_matrix(r, degrees);
    vset(&axes->X, r[0][0], r[1][0], r[2][0]);
    vset(&axes->Y, r[0][1], r[1][1], r[2][1]);
    vset(&axes->Z, r[0][2], r[1][2], r[2][2]);
}

void axes_to_zxy_angles(const Axes* axes, double degrees[3])
{
    // These are the matrix's second row: r10 = cx·sz, r11 = cx·cz, r12 = -sx, so ax comes out
    // between -90° and 90° with cx never negative.
    double r10 = axes->X.y, r11 = axes->Y.y, r12 = axes->Z.y;
    double ax = std::atan2(-r12, std::sqrt(r10 * r10 + r11 * r11));
    double ay, az;
    // With cx near zero, az is set to 0; then X = (cy, 0, -sy), so atan2(-X.z, X.x) gives the
    // whole turn as ay.
    if (std::fabs(r10) < DEGENERATE && std::fabs(r11) < DEGENERATE) {
        az = 0.0;
        ay = std::atan2(-static_cast<double>(axes->X.z), axes->X.x);
    } else {
        // Since cx > 0 here it cancels out of both quotients. For identity axes az = atan2(0,1) =
        // 0 and ay = atan2(0,1) = 0.
        az = std::atan2(r10, r11);
        ay = std::atan2(static_cast<double>(axes->Z.x), axes->Z.z);
    }
    degrees[0] = ax * TP_RAD_TO_DEG;
    degrees[1] = ay * TP_RAD_TO_DEG;
    degrees[2] = az * TP_RAD_TO_DEG;
}

void transform_params_defaults(TransformParams* params, const FrameSize* reference,
                               const Vector* positionDefault, const TransformParamsCase& which)
{
    *params = TransformParams{};
    params->reference = *reference;
    // The Alignment defaults are the reference's own angles, so checking Alignment without edits
    // keeps the reference's axes.
    double* alignment = params->defaults[TP_OP_ALIGNMENT];
    axes_to_zxy_angles(&reference->frame.axes, alignment);
    double* size = params->defaults[TP_OP_SIZE];
    size[0] = reference->size.x;
    size[1] = reference->size.y;
    size[2] = reference->size.z;
    // A null positionDefault falls back to the reference origin.
    const Vector* p = positionDefault ? positionDefault : &reference->frame.origin;
    double* position = params->defaults[TP_OP_POSITION];
    position[0] = p->x;
    position[1] = p->y;
    position[2] = p->z;
    params->positionOf = *p;
    // Rotate, Scale and Size start in local coordinates.
    params->initialLocal = (1 << TP_OP_ROTATE) | (1 << TP_OP_SCALE) | (1 << TP_OP_SIZE);
    params->worldScale = which.pickMode == 4 ? 1 : 0;
    // Points: Alignment and Size are disabled, and the box starts checked under the auto-centre
    // caption.
    if (which.pickMode == 4) {
        params->disabled |= TP_ALIGNMENT | TP_SIZE;
        params->result |= TP_SEVENTH;
        params->centreCaption = 1;
    }
    // Knots have no axes-only move.
    if (which.pickMode == 11)
        params->disabled |= TP_SEVENTH;
    if (which.stageEditor)
        params->disabled |= TP_SEVENTH;
    // The box is checked and locked, so build turns on axes-only unless the centre caption is set.
    if (which.givenObject) {
        params->result |= TP_SEVENTH;
        params->disabled |= TP_SEVENTH;
    }
    // Open runs last so the values and local bits start from what was just set.
    transform_params_open(params);
}

void transform_params_open(TransformParams* params)
{
    // Translate (bit 2) and the absolute bits 3 and 5 always end cleared, Size's bit is always
    // set, and bit 6 is kept.
    params->initialLocal = (params->initialLocal & 0x43) | 0x10;
    params->local = params->initialLocal;
    for (int op = 0; op < TP_OPERATION_COUNT; ++op)
        for (int i = 0; i < 3; ++i)
            params->values[op][i] = params->defaults[op][i];
    params->current = -1;
}

int transform_params_first_enabled(const TransformParams* params)
{
    for (int op = 0; op < TP_OPERATION_COUNT; ++op)
        if (!(params->disabled & (1 << op)))
            return op;
    return -1;
}

int transform_params_pair(int operation)
{
    // Operations 0–2 map to 3–5 and back: Scale (1) pairs with Size (4). The range is checked only
    // by the callers.
    return operation < TP_OP_ALIGNMENT ? operation + 3 : operation - 3;
}

void transform_params_click(TransformParams* params, int operation, bool checked)
{
    if (operation < 0 || operation >= TP_OPERATION_COUNT)
        return;
    const int bit = 1 << operation;
    if (checked) {
        // Checking an operation clears its pair, so at most one operation of each pair is chosen.
        params->result = (params->result | bit) & ~(1 << transform_params_pair(operation));
    } else {
        params->result &= ~bit;
        // Unchecking puts the defaults back, so the next check starts from them.
        for (int i = 0; i < 3; ++i)
            params->values[operation][i] = params->defaults[operation][i];
    }
    params->current = operation;
}

TransformParamsView transform_params_view(const TransformParams* params)
{
    // With no current operation every field stays off.
    TransformParamsView view;
    const int op = params->current;
    if (op < 0 || op >= TP_OPERATION_COUNT)
        return view;
    // Edits follow the result bit alone; the disabled bits are not consulted here.
    view.editsEnabled = (params->result & (1 << op)) != 0;
    switch (op) {
    case TP_OP_ALIGNMENT:
    case TP_OP_SIZE:
        view.local = 1;
        view.localEnabled = true;
        break;
    case TP_OP_POSITION:
        view.local = 0;
        view.worldEnabled = true;
        break;
    case TP_OP_SCALE:
        // Without worldScale Scale always shows Local; with it, Scale follows its local bit.
        view.local = params->worldScale ? (params->local >> op) & 1 : 1;
        view.worldEnabled = params->worldScale != 0;
        view.localEnabled = true;
        break;
    default:
        view.local = (params->local >> op) & 1;
        view.worldEnabled = view.localEnabled = true;
        break;
    }
    return view;
}

int transform_params_choose_coords(TransformParams* params, int local)
{
    const TransformParamsView view = transform_params_view(params);
    const bool offered = local ? view.localEnabled : view.worldEnabled;
    // Nothing changes when the operation is unchosen, the choice is not offered, or the choice is
    // already shown.
    if (!view.editsEnabled || !offered || view.local == (local ? 1 : 0))
        return 0;
    if (params->current >= TP_OP_ALIGNMENT)
        return 0; // the absolute operations have their one fixed choice
    const int bit = 1 << params->current;
    params->local = local ? params->local | bit : params->local & ~bit;
    return 1;
}

namespace {

int chosen_operations(const TransformParams* params)
{
    // A checked operation that is disabled does not count, and the box bit is masked out.
    return params->result & ~params->disabled & TP_CHOICES;
}

// The target without Position: alignment, size, rotation, scaling and
// translation applied to the reference.
void turned_target(const TransformParams* params, int chosen, FrameSize* target)
{
    *target = params->reference;
    auto local = [params](int op) { return (params->local >> op) & 1; };
    // Since pairs exclude each other, Alignment and Rotate never both act, and neither do Size and
    // Scale.
    if (chosen & TP_ALIGNMENT)
        zxy_angles_to_axes(&target->frame.axes, params->values[TP_OP_ALIGNMENT]);
    if (chosen & TP_SIZE) {
        const double* v = params->values[TP_OP_SIZE];
        vset(&target->size, v[0], v[1], v[2]);
    }
    if (chosen & TP_ROTATE) {
        double r[3][3];
        zxy_matrix(r, params->values[TP_OP_ROTATE]);
        if (local(TP_OP_ROTATE))
            turn_local(&target->frame.axes, r);
        else
            turn_world(&target->frame.axes, r);
        // Brings the axes back to unit length and right angles after the turn.
        orthonormalize_zxy(&target->frame.axes);
    }
    // An object's size runs along its own axes, so the factors scale along
    // them (World is offered for points alone, built apart).
    if (chosen & TP_SCALE) {
        const double* v = params->values[TP_OP_SCALE];
        // For example, size (2,4,6) with factors (0.5,1,2) gives (1,4,12).
        vset(&target->size, target->size.x * v[0], target->size.y * v[1], target->size.z * v[2]);
    }
    if (chosen & TP_TRANSLATE) {
        const double* v = params->values[TP_OP_TRANSLATE];
        Vector d;
        vset(&d, v[0], v[1], v[2]);
        if (local(TP_OP_TRANSLATE))
            axes_to_point(&d, &d, &params->reference.frame.axes);
        vadd(&target->frame.origin, &target->frame.origin, &d);
    }
}

} // namespace

int transform_params_target(const TransformParams* params, FrameSize* target)
{
    const int chosen = chosen_operations(params);
    if (!chosen)
        return 0;
    turned_target(params, chosen, target);
    // Position overrides any origin set above. For example, if the turn carries positionOf to
    // (1,2,3) and (5,2,3) is typed, the origin moves by (4,0,0) from the reference origin.
    if (chosen & TP_POSITION) {
        // The position point ends where typed: the turn about the reference
        // origin carries it somewhere, the origin follows by the difference.
        Transform turn;
        transform_from_frame_sizes(&turn, &params->reference, target);
        Vector at;
        transform_point(&turn, &at, &params->positionOf);
        const double* v = params->values[TP_OP_POSITION];
        vset(&target->frame.origin, params->reference.frame.origin.x + (v[0] - at.x),
             params->reference.frame.origin.y + (v[1] - at.y),
             params->reference.frame.origin.z + (v[2] - at.z));
    }
    return 1;
}

namespace {

bool scales_in_world(const TransformParams* params)
{
    // World scaling needs three things: the points case, a chosen Scale, and Scale's local bit
    // clear.
    return params->worldScale && (chosen_operations(params) & TP_SCALE) &&
           !((params->local >> TP_OP_SCALE) & 1);
}

// Points scaled along the world axes: the turn of the other choices, then
// the scaling about the reference origin, then the move.
void build_world_scaled(const TransformParams* params, Transform* out)
{
    const int chosen = chosen_operations(params);
    FrameSize turned = params->reference;
    // Only Rotate, Alignment and Size enter the turn; Scale and the move are added below.
    turned_target(params, chosen & ~(TP_SCALE | TP_TRANSLATE | TP_POSITION), &turned);
    transform_from_frame_sizes(out, &params->reference, &turned);
    const Axes world{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Transform scaling;
    transform_axes_scaling(&scaling, &world, params->values[TP_OP_SCALE],
                           &params->reference.frame.origin);
    // The scaling follows the turn, about the reference origin along world X, Y and Z.
    transform_then(out, &scaling);
    Vector move{0, 0, 0};
    // Translate and Position are a pair, so at most one of them gives the move.
    if (chosen & TP_TRANSLATE) {
        const double* v = params->values[TP_OP_TRANSLATE];
        vset(&move, v[0], v[1], v[2]);
        if ((params->local >> TP_OP_TRANSLATE) & 1)
            axes_to_point(&move, &move, &params->reference.frame.axes);
    } else if (chosen & TP_POSITION) {
        Vector at;
        transform_point(out, &at, &params->positionOf);
        const double* v = params->values[TP_OP_POSITION];
        vset(&move, v[0] - at.x, v[1] - at.y, v[2] - at.z);
    }
    // The move is added straight to the translation, after the scaling, so it is not scaled.
    out->t[0] += move.x;
    out->t[1] += move.y;
    out->t[2] += move.z;
}

} // namespace

int transform_params_build(const TransformParams* params, Transform* out)
{
    // Scale is chosen on this path, so it always gives a transform and never axes-only.
    if (scales_in_world(params)) {
        build_world_scaled(params, out);
        out->axesOnly = 0;
        return 1;
    }
    FrameSize target;
    if (!transform_params_target(params, &target))
        return 0;
    transform_from_frame_sizes(out, &params->reference, &target);
    // The box is also on when it is offered checked and disabled (one given
    // object).
    out->axesOnly = !params->centreCaption && (params->result & TP_SEVENTH) ? 1 : 0;
    return 1;
}
