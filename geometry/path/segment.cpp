#include "geometry/path/segment.h"

#include "core/kernel/rotation.h"
#include "geometry/path/knot.h"

#include <cmath>
#include <initializer_list>

namespace {

// The parameter step of the arc length: single precision, so the hundredth
// sample lies just short of 1.
constexpr double kArcStep = static_cast<double>(0.01f);
constexpr int kArcChords = 100;

// Handle-length solve constants.
constexpr double kEstimateScale = 1.5;
constexpr double kEstimateOffset = 11.0;
constexpr double kEstimateFactor = 8.0;
constexpr double kNewtonStep = static_cast<double>(1.01f);

void load(double* out, const Vector* v)
{
    out[0] = v->x;
    out[1] = v->y;
    out[2] = v->z;
}

// Hermite cubic from a (tangent ta) to b (tangent tb), both tangents as given.
SegmentCubic cubic_from_tangents(const double* a, const double* ta, const double* b,
                                 const double* tb)
{
    SegmentCubic c;
    for (int k = 0; k < 3; k++) {
        double d = b[k] - a[k];
        c.p0[k] = a[k];
        c.t0[k] = ta[k];
        c.c2[k] = 3.0 * d - 2.0 * ta[k] - tb[k];
        c.c3[k] = -2.0 * d + ta[k] + tb[k];
    }
    return c;
}

void point_at(double* out, const SegmentCubic* c, double t)
{
    for (int k = 0; k < 3; k++)
        out[k] = c->p0[k] + t * (c->t0[k] + t * (c->c2[k] + t * c->c3[k]));
}

} // namespace

SegmentCubic hermite_cubic(const Vector* a, const Vector* ta, const Vector* b, const Vector* tb,
                           double h)
{
    double pa[3], pb[3], da[3], db[3];
    load(pa, a);
    load(pb, b);
    load(da, ta);
    load(db, tb);
    for (int k = 0; k < 3; k++) {
        da[k] *= h;
        db[k] *= h;
    }
    return cubic_from_tangents(pa, da, pb, db);
}

SegmentCubic bezier_cubic(const Vector* a, const Vector* da, double ha, const Vector* b,
                          const Vector* db, double hb)
{
    // End tangents of a Bezier curve are three times its end handles; the
    // incoming handle points back from b, so b's tangent is its negation.
    double pa[3], pb[3], ta[3], tb[3];
    load(pa, a);
    load(pb, b);
    load(ta, da);
    load(tb, db);
    for (int k = 0; k < 3; k++) {
        ta[k] *= 3.0 * ha;
        tb[k] *= -3.0 * hb;
    }
    return cubic_from_tangents(pa, ta, pb, tb);
}

SegmentCubic knot_segment_cubic(const Knot* a, const Knot* b)
{
    if (knot_is_spline(a))
        return bezier_cubic(&a->frame.origin, &a->frame.axes.Z, a->lengths[KNOT_SIDE_Z],
                            &b->frame.origin, &b->frame.axes.X, b->lengths[KNOT_SIDE_X]);
    return hermite_cubic(&a->frame.origin, &a->frame.axes.Y, &b->frame.origin, &b->frame.axes.Y,
                         a->lengths[KNOT_SEGMENT]);
}

void segment_point(Vector* out, const SegmentCubic* cubic, double t)
{
    double p[3];
    point_at(p, cubic, t);
    vset(out, p[0], p[1], p[2]);
}

void segment_tangent(Vector* out, const SegmentCubic* c, double t)
{
    double d[3];
    for (int k = 0; k < 3; k++)
        d[k] = c->t0[k] + 2.0 * t * (c->c2[k] + 1.5 * t * c->c3[k]);
    vset(out, d[0], d[1], d[2]);
}

float segment_arclength(const SegmentCubic* cubic)
{
    double last[3];
    point_at(last, cubic, 0.0);
    float sum = 0.0f;
    for (int i = 1; i <= kArcChords; i++) {
        double p[3];
        point_at(p, cubic, i * kArcStep);
        double dx = p[0] - last[0], dy = p[1] - last[1], dz = p[2] - last[2];
        sum = static_cast<float>(sum + std::sqrt(dx * dx + dy * dy + dz * dz));
        last[0] = p[0];
        last[1] = p[1];
        last[2] = p[2];
    }
    return sum;
}

float path_segment_arclength(const Vector* a, const Vector* ta, const Vector* b, const Vector* tb,
                             float h)
{
    SegmentCubic cubic = hermite_cubic(a, ta, b, tb, h);
    return segment_arclength(&cubic);
}

float bezier_segment_arclength(const Vector* a, const Vector* da, float ha, const Vector* b,
                               const Vector* db, float hb)
{
    SegmentCubic cubic = bezier_cubic(a, da, ha, b, db, hb);
    return segment_arclength(&cubic);
}

float path_segment_handle_length(const Vector* a, const Vector* ta, const Vector* b,
                                 const Vector* tb)
{
    Vector chord;
    vsub(&chord, b, a);
    Vector sum;
    vadd(&sum, ta, tb);
    double length = vlength(&chord);
    double c = vdot(&chord, &sum);
    double d = vdot(ta, tb) + kEstimateOffset;
    double radicand = kEstimateFactor * length * length * d - c * c;
    double estimate = kEstimateScale * (std::sqrt(radicand) - c) / d;
    // Unit tangents keep d >= 10 and the radicand positive; tangents read
    // from a damaged file may not, and then the chord is the start instead.
    if (!(d > 0.0) || !(radicand >= 0.0) || !std::isfinite(estimate))
        estimate = length;
    float h = static_cast<float>(estimate);
    for (int step = 0; step < 2; step++) {
        float f0 = path_segment_arclength(a, ta, b, tb, h);
        float h1 = static_cast<float>(h * kNewtonStep);
        if (h1 == h)
            break; // h is 0: coincident ends, already the answer
        float f1 = path_segment_arclength(a, ta, b, tb, h1);
        double slope = (static_cast<double>(f1) - f0) / (static_cast<double>(h1) - h);
        double next = h + (h - static_cast<double>(f0)) / (slope - 1.0);
        if (!std::isfinite(next))
            break;
        h = static_cast<float>(next);
    }
    return h;
}

void solve_knot_segment(Knot* a, Knot* b)
{
    if (knot_is_spline(a)) {
        Vector incoming;
        vneg(&incoming, &b->frame.axes.X);
        float h = path_segment_handle_length(&a->frame.origin, &a->frame.axes.Z, &b->frame.origin,
                                             &incoming);
        float third = static_cast<float>(h * static_cast<double>(SPLINE_HANDLE_SHARE));
        a->lengths[KNOT_SIDE_Z] = third;
        b->lengths[KNOT_SIDE_X] = third;
        return;
    }
    a->lengths[KNOT_SEGMENT] = path_segment_handle_length(&a->frame.origin, &a->frame.axes.Y,
                                                          &b->frame.origin, &b->frame.axes.Y);
}

void path_segment_frame(Knot* out, const Knot* a, const Knot* b, double t)
{
    SegmentCubic cubic = hermite_cubic(&a->frame.origin, &a->frame.axes.Y, &b->frame.origin,
                                       &b->frame.axes.Y, a->lengths[KNOT_SEGMENT]);
    Vector position;
    segment_point(&position, &cubic, t);
    Vector tangent;
    segment_tangent(&tangent, &cubic, t);
    vnormalize(&tangent);

    // Interpolate the knots' axes, then turn the result about Y' x tangent so
    // that its Y lands on the tangent.
    Axes axes;
    axes_interpolate(&axes, &a->frame.axes, &b->frame.axes, t);
    Vector y = axes.Y;
    double cos = vdot(&y, &tangent);
    Vector r;
    vcross(&r, &y, &tangent);
    double sin = vnormalize(&r);
    Vector w;
    vcross(&w, &r, &y);
    for (Vector* axis : {&axes.X, &axes.Z}) {
        double along_y = vdot(axis, &y);
        double along_w = vdot(axis, &w);
        double to_y = along_y * (cos - 1.0) - along_w * sin;
        double to_w = along_w * (cos - 1.0) + along_y * sin;
        vset(axis, axis->x + to_y * y.x + to_w * w.x, axis->y + to_y * y.y + to_w * w.y,
             axis->z + to_y * y.z + to_w * w.z);
    }
    // Where Y meets the curve head-on there is no axis to turn about: a half
    // turn about Z brings Y onto the curve without mirroring the frame.
    if (sin == 0.0 && cos < 0.0)
        vneg(&axes.X, &axes.X);
    axes.Y = tangent;
    orthonormalize_yzx(&axes);

    out->frame.origin = position;
    out->frame.axes = axes;
    for (int k : {KNOT_SIDE_X, KNOT_SIDE_Z}) {
        double from = a->lengths[k];
        out->lengths[k] = static_cast<float>(from + (b->lengths[k] - from) * t);
    }
}

void bezier_segment_split(Knot* added, Knot* a, Knot* b, double t)
{
    double s = 1.0 - t;
    double p0[3], p1[3], p2[3], p3[3];
    load(p0, &a->frame.origin);
    load(p3, &b->frame.origin);
    double ha = a->lengths[KNOT_SIDE_Z];
    double hb = b->lengths[KNOT_SIDE_X];
    const Vector& za = a->frame.axes.Z;
    const Vector& xb = b->frame.axes.X;
    p1[0] = p0[0] + ha * za.x;
    p1[1] = p0[1] + ha * za.y;
    p1[2] = p0[2] + ha * za.z;
    p2[0] = p3[0] + hb * xb.x;
    p2[1] = p3[1] + hb * xb.y;
    p2[2] = p3[2] + hb * xb.z;

    double p01[3], p12[3], p23[3], p012[3], p123[3], p[3];
    for (int k = 0; k < 3; k++) {
        p01[k] = s * p0[k] + t * p1[k];
        p12[k] = s * p1[k] + t * p2[k];
        p23[k] = s * p2[k] + t * p3[k];
        p012[k] = s * p01[k] + t * p12[k];
        p123[k] = s * p12[k] + t * p23[k];
        p[k] = s * p012[k] + t * p123[k];
    }

    // A direction from one point towards another, normalised; its length
    // before normalising is returned.
    auto direction = [](Vector* out, const double* from, const double* to) {
        vset(out, to[0] - from[0], to[1] - from[1], to[2] - from[2]);
        return vnormalize(out);
    };

    // The end knots keep their handle directions; a handle of length 0 has no
    // direction worth keeping and turns towards the split's inner points.
    a->lengths[KNOT_SIDE_Z] = static_cast<float>(ha * t);
    if (ha == 0.0)
        direction(&a->frame.axes.Z, p0, p012);
    b->lengths[KNOT_SIDE_X] = static_cast<float>(hb * s);
    if (hb == 0.0)
        direction(&b->frame.axes.X, p3, p123);

    constexpr double kShortest = 0.0001;
    vset(&added->frame.origin, p[0], p[1], p[2]);
    double in = direction(&added->frame.axes.X, p, p012);
    if (in < kShortest) {
        in = 0.0;
        direction(&added->frame.axes.X, p, p01);
    }
    double out = direction(&added->frame.axes.Z, p, p123);
    if (out < kShortest) {
        out = 0.0;
        direction(&added->frame.axes.Z, p, p23);
    }
    added->lengths[KNOT_SIDE_X] = static_cast<float>(in);
    added->lengths[KNOT_SIDE_Z] = static_cast<float>(out);
    added->frame.axes.Y = a->frame.axes.Y;
}
