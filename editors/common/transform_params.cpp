// The Transformation Parameters model: defaults, choices and the target.
#include "editors/common/transform_params.h"

#include <cmath>

namespace {

constexpr double DEGENERATE = 0.0001;

// r = Ry · Rx · Rz: the turn about Z comes first.
void zxy_matrix(double r[3][3], const double degrees[3])
{
    double ax = degrees[0] * TP_DEG_TO_RAD, ay = degrees[1] * TP_DEG_TO_RAD,
           az = degrees[2] * TP_DEG_TO_RAD;
    double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay),
           cz = std::cos(az), sz = std::sin(az);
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
    Axes old = *axes;
    for (int k = 0; k < 3; ++k) {
        Vector c;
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
    double r10 = axes->X.y, r11 = axes->Y.y, r12 = axes->Z.y;
    double ax = std::atan2(-r12, std::sqrt(r10 * r10 + r11 * r11));
    double ay, az;
    if (std::fabs(r10) < DEGENERATE && std::fabs(r11) < DEGENERATE) {
        az = 0.0;
        ay = std::atan2(-static_cast<double>(axes->X.z), axes->X.x);
    } else {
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
    axes_to_zxy_angles(&reference->frame.axes, params->angles);
    params->size[0] = reference->size.x;
    params->size[1] = reference->size.y;
    params->size[2] = reference->size.z;
    const Vector* p = positionDefault ? positionDefault : &reference->frame.origin;
    params->position[0] = p->x;
    params->position[1] = p->y;
    params->position[2] = p->z;
    if (which.pickMode == 4) {
        params->disabled |= TP_ALIGNMENT | TP_SIZE;
        params->options |= TP_SEVENTH;
        params->seventhAboutCentre = 1;
    }
    if (which.stageEditor)
        params->disabled |= TP_SEVENTH;
    if (which.givenObject) {
        params->options |= TP_SEVENTH;
        params->disabled |= TP_SEVENTH;
    }
}

void transform_params_values_for(const TransformParams* params, int option, double values[3])
{
    const double* from = nullptr;
    double fill = 0.0;
    switch (option) {
    case TP_ALIGNMENT:
        from = params->angles;
        break;
    case TP_SIZE:
        from = params->size;
        break;
    case TP_POSITION:
        from = params->position;
        break;
    case TP_SCALE:
        fill = 1.0;
        break;
    default:
        break;
    }
    for (int i = 0; i < 3; ++i)
        values[i] = from ? from[i] : fill;
}

int transform_params_target(const TransformParams* params, FrameSize* target)
{
    int chosen = params->options & ~params->disabled & TP_CHOICES;
    if (!chosen)
        return 0;
    const double* v = params->values;
    *target = params->reference;
    if (chosen & TP_ALIGNMENT)
        zxy_angles_to_axes(&target->frame.axes, v);
    if (chosen & TP_SIZE)
        vset(&target->size, v[0], v[1], v[2]);
    if (chosen & TP_POSITION)
        vset(&target->frame.origin, v[0], v[1], v[2]);
    if (chosen & TP_ROTATE) {
        double r[3][3];
        zxy_matrix(r, v);
        if (params->local)
            turn_local(&target->frame.axes, r);
        else
            turn_world(&target->frame.axes, r);
        orthonormalize_zxy(&target->frame.axes);
    }
    if (chosen & TP_SCALE)
        vset(&target->size, target->size.x * v[0], target->size.y * v[1], target->size.z * v[2]);
    if (chosen & TP_TRANSLATE) {
        Vector d;
        vset(&d, v[0], v[1], v[2]);
        if (params->local)
            axes_to_point(&d, &d, &params->reference.frame.axes);
        vadd(&target->frame.origin, &target->frame.origin, &d);
    }
    return 1;
}

int transform_params_build(const TransformParams* params, Transform* out)
{
    FrameSize target;
    if (!transform_params_target(params, &target))
        return 0;
    transform_from_frame_sizes(out, &params->reference, &target);
    return 1;
}
