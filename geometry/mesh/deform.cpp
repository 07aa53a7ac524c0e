/*
 * Turns a deformation's parameters into a ready set-up and applies its formula to points.
 * deform_setup (dialog values) or interactive_deform_setup (transform tool drag) fills a
 * DeformSetup once. deform_world_point maps a world point into the set-up's frame, runs
 * deform_local_point, and maps the point back only when that call reports a move.
 * deform_object_points does this for an object's points. The set-up is only read while it is
 * applied, so one set-up serves every point and object.
 */
#include "geometry/mesh/deform.h"

#include "core/model/object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The band around the twist and shear range inside which the formula runs;
// beyond it the end values hold.
constexpr double BAND = 1.0 / 64.0;

// Any axis other than 0 or 1 gives z.
float component(const Vector& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Any axis other than 0 or 1 gives Z.
Vector axis_vector(const Axes& axes, int axis)
{
    return axis == 0 ? axes.X : axis == 1 ? axes.Y : axes.Z;
}

} // namespace

// Kinds not named in the switch keep the struct's member defaults. Shear opens with smooth on and
// Begin/End limits, and with amount 0 it moves nothing until the amount is changed.
DeformParams deform_defaults(int kind)
{
    DeformParams p;
    p.kind = kind;
    switch (kind) {
    case DEFORM_STRETCH:
        p.amount = 1.5;
        break;
    case DEFORM_TWIST:
        p.amount = 90.0;
        break;
    case DEFORM_TAPER:
    case DEFORM_PINCH:
        p.amount = 0.5;
        p.axis = 2;
        break;
    case DEFORM_BEND:
        p.amount = 50.0;
        p.axis = 1;
        break;
    case DEFORM_SHEAR:
        p.amount = 0.0;
        p.axis = 0;
        p.smooth = 1;
        p.limits = DEFORM_BEGIN_END;
        break;
    default:
        break;
    }
    return p;
}

void deform_other_axes(int length_axis, int* first, int* second)
{
    // An out-of-range length axis counts as Z, so first and second are always two distinct indices
    // in 0..2. For example, Y (1) gives Z (2) and then X (0).
    int a = length_axis < 0 || length_axis > 2 ? 2 : length_axis;
    *first = (a + 1) % 3;
    *second = (a + 2) % 3;
}

DeformSetup deform_setup(const DeformParams& params, const AxisFrame& frame, const Vector& size)
{
    DeformSetup s;
    s.kind = params.kind;
    s.frame = frame;
    // This is the same clamp as deform_other_axes, so length_axis and other always agree.
    s.length_axis = params.length_axis < 0 || params.length_axis > 2 ? 2 : params.length_axis;
    deform_other_axes(s.length_axis, &s.other[0], &s.other[1]);
    s.smooth = params.smooth;
    const Vector along = axis_vector(frame.axes, s.length_axis);
    // The origin moves by the smaller of Begin and End along the frame's length axis, so the range
    // becomes [0, L] in local coordinates. For example, begin 100 and end 20 shift the origin by
    // 20 and give L = 80.
    if (params.limits == DEFORM_BEGIN_END) {
        double low = std::min(params.begin, params.end);
        vaddscaled(&s.frame.origin, &frame.origin, low, &along);
        s.length = std::fabs(params.end - params.begin);
    } else {
        s.length = component(size, s.length_axis);
    }
    if (s.kind != DEFORM_PINCH)
        s.length = std::fabs(s.length);
    switch (s.kind) {
    case DEFORM_STRETCH:
    case DEFORM_TAPER:
    case DEFORM_PINCH:
        s.factor = params.amount;
        // Axis 0 scales only the first other axis, 1 only the second, and 2 both. Any other value
        // scales neither.
        s.scale_axes[0] = params.axis == 0 || params.axis == 2;
        s.scale_axes[1] = params.axis == 1 || params.axis == 2;
        break;
    case DEFORM_TWIST:
        // Degrees become radians: 90 gives pi/2.
        s.angle = params.amount * std::numbers::pi / 180.0;
        break;
    case DEFORM_BEND:
    case DEFORM_SHEAR: {
        double w[3] = {0, 0, 0};
        // The displacement lies on one of the two other axes: the second when axis is 1, else the
        // first. For example, length axis Z with axis 1 puts the amount on Y.
        w[s.other[params.axis == 1 ? 1 : 0]] = params.amount;
        vset(&s.offset, w[0], w[1], w[2]);
        break;
    }
    default:
        break;
    }
    return s;
}

// Returns 0 without touching local when nothing moves, so deform_world_point can skip mapping the
// point back.
int deform_local_point(const DeformSetup& s, Vector* local)
{
    const double L = s.length;
    // A range of no length deforms nothing (every formula divides by L).
    if (L == 0.0 || !std::isfinite(L))
        return 0;
    double p[3] = {local->x, local->y, local->z};
    // c is a copy of the length coordinate taken before any change. a and b are references into p,
    // so writing them changes the output on the two other axes.
    const double c = p[s.length_axis];
    double& a = p[s.other[0]];
    double& b = p[s.other[1]];
    const double pi = std::numbers::pi;
    switch (s.kind) {
    case DEFORM_STRETCH: {
        // The range is scaled about its midpoint h by k, and points beyond it shift by the growth
        // of one half, so the mapping stays continuous. With L 10 and k 2: c 0 goes to -5, c 10 to
        // 15, c 12 to 17 and c -1 to -6.
        const double h = L / 2;
        const double k = s.factor;
        double moved;
        if (c > L)
            moved = c + (k - 1) * h;
        else if (c >= 0)
            moved = (c - h) * k + h;
        else
            moved = c - (k - 1) * h;
        p[s.length_axis] = moved;
        break;
    }
    case DEFORM_TWIST: {
        const double t = s.angle;
        double phi;
        // The angle runs linearly from -t/2 at c = 0 to t/2 at c = L, so the middle does not turn.
        // Within BAND outside the range the linear formula still runs. With t = 90 degrees and c =
        // L/4, phi is -22.5 degrees.
        if (c > L + BAND)
            phi = t / 2;
        else if (c > -BAND)
            phi = -t / 2 + t * c / L;
        else
            phi = -t / 2;
        // Rotates (a, b) by phi about the length axis.
        const double na = a * std::cos(phi) - b * std::sin(phi);
        const double nb = b * std::cos(phi) + a * std::sin(phi);
        a = na;
        b = nb;
        break;
    }
    case DEFORM_TAPER: {
        // Points below the range stay where they are, and points beyond it get the full factor k.
        if (c < 0)
            return 0;
        const double k = s.factor;
        double scale;
        if (c > L)
            scale = k;
        else if (s.smooth)
            scale = (1 + k + (1 - k) * std::cos(pi * c / L)) / 2;
        else
            scale = 1 - (1 - k) * c / L;
        if (s.scale_axes[0])
            a *= scale;
        if (s.scale_axes[1])
            b *= scale;
        break;
    }
    case DEFORM_PINCH: {
        if (c < 0 || c > L)
            return 0;
        const double k = s.factor;
        // m is 0 at the middle of the range and L at either end, so the scale is k at the middle
        // and 1 at the ends. With k 0.5 and c = L/4 (m = L/2) both forms give 0.75.
        const double m = std::fabs(2 * c - L);
        double scale =
            s.smooth ? ((1 + k) - (1 - k) * std::cos(pi * m / L)) / 2 : k + (1 - k) * m / L;
        if (s.scale_axes[0])
            a *= scale;
        if (s.scale_axes[1])
            b *= scale;
        break;
    }
    case DEFORM_BEND: {
        if (c < 0 || c > L)
            return 0;
        // f is 0 at c = 0 and c = L and 1 at c = L/2, so the full offset applies at the middle and
        // fades to none at the ends. It is added in the frame's coordinates.
        const double f = (1 + std::cos(pi * (2 * c - L) / L)) / 2;
        p[0] += f * s.offset.x;
        p[1] += f * s.offset.y;
        p[2] += f * s.offset.z;
        break;
    }
    case DEFORM_SHEAR: {
        double f;
        // f runs from -0.5 to 0.5 across the range, so the middle stays and the ends shift by half
        // the offset each way. Between -BAND and 0 the formula still runs, because only c <= -BAND
        // holds -0.5.
        if (c <= -BAND)
            f = -0.5;
        else if (c > L + BAND)
            f = 0.5;
        else if (s.smooth)
            f = -std::cos(pi * c / L) / 2;
        else
            f = c / L - 0.5;
        p[0] += f * s.offset.x;
        p[1] += f * s.offset.y;
        p[2] += f * s.offset.z;
        break;
    }
    default:
        return 0;
    }
    vset(local, p[0], p[1], p[2]);
    return 1;
}

void deform_world_point(const DeformSetup& setup, Vector* world)
{
    Vector local;
    // The deformation is defined in the set-up's frame, so the point makes a round trip through
    // it.
    world_to_local(&local, &setup.frame, world);
    if (deform_local_point(setup, &local))
        local_to_world(world, &local, &setup.frame);
}

void deform_object_points(const DeformSetup& setup, Object* object, int picked_only)
{
    if (!object || !object->points)
        return;
    for (int i = 0; i < object->point_count; ++i) {
        // With picked_only, an object without point_marks has no picked points, so none of its
        // points move.
        if (picked_only && !(object->point_marks && (object->point_marks[i] & OBJ_PICKED)))
            continue;
        deform_world_point(setup, &object->points[i]);
    }
}

DeformSetup interactive_deform_setup(const InteractiveDeform& in, const FrameSize& reference)
{
    DeformSetup s;
    s.frame = reference.frame;
    // The interactive form always works along local Z with X and Y as the other axes.
    s.length_axis = 2;
    s.other[0] = 0;
    s.other[1] = 1;
    s.length = std::fabs(reference.size.z);
    s.smooth = in.smooth;
    // The drag maps to a positive factor: 0 px gives 1, 160 px gives e, and -160 px about 0.37.
    const double scale = std::exp(in.amount / 160.0);
    switch (in.mode) {
    case 4:
        s.kind = DEFORM_TWIST;
        // A drag of 300 px gives pi radians (180 degrees).
        s.angle = in.amount * std::numbers::pi / 300.0;
        break;
    case 5:
    case 6:
        s.kind = in.mode == 5 ? DEFORM_TAPER : DEFORM_PINCH;
        s.factor = scale;
        s.scale_axes[0] = in.x_axis != 0;
        s.scale_axes[1] = in.y_axis != 0;
        break;
    case 8:
        s.kind = DEFORM_STRETCH;
        s.factor = scale;
        break;
    case 7:
    case 9: {
        s.kind = in.mode == 7 ? DEFORM_BEND : DEFORM_SHEAR;
        // The world drag is projected onto the frame's X and Y axes, so offset is in frame
        // coordinates. An axis that is switched off gets 0.
        double wx = in.x_axis ? vdot(&in.drag, &reference.frame.axes.X) : 0.0;
        double wy = in.y_axis ? vdot(&in.drag, &reference.frame.axes.Y) : 0.0;
        vset(&s.offset, wx, wy, 0.0);
        break;
    }
    default:
        s.length = 0.0; // not a deformation: nothing moves
        break;
    }
    return s;
}
