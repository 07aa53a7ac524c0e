// The transform record and its operations.
#include "editors/common/transform.h"

#include "core/model/object_cache.h"

#include <cmath>
#include <cstring>

namespace {

// Fills m with the identity; transform_identity uses it for both M and A.
void set_unit(double m[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = i == j ? 1.0 : 0.0;
}

// Returns m·in in doubles, reading the three float coordinates once before the products.
void apply(const double m[3][3], const Vector* in, double out[3])
{
    double x = in->x, y = in->y, z = in->z;
    for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * x + m[i][1] * y + m[i][2] * z;
}

// Maps 0, 1 and 2 to the X, Y and Z axes; any other k also gives Z, and component below treats
// coordinates the same way.
const Vector* axis_of(const Axes* axes, int k)
{
    return k == 0 ? &axes->X : k == 1 ? &axes->Y : &axes->Z;
}

double component(const Vector* v, int i)
{
    return i == 0 ? v->x : i == 1 ? v->y : v->z;
}

// m = To · diag(d) · From^T, with the triads' axes as the columns.
void triad_product(double m[3][3], const Axes* to, const double d[3], const Axes* from)
{
    // Entry (i, j) sums to_k[i] · d[k] · from_k[j] over the three axes. With world axes on both
    // sides and d = {2, 1, 1}, m becomes diag(2, 1, 1); with d all 1 it is the turn carrying
    // from's axes onto to's.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += component(axis_of(to, k), i) * d[k] * component(axis_of(from, k), j);
            m[i][j] = sum;
        }
}

bool same_axes(const Axes* a, const Axes* b)
{
    // A byte comparison, so only bit-identical triads count as the same; any other pair takes the
    // matrix path.
    return std::memcmp(a, b, sizeof(Axes)) == 0;
}

// t = to - M·from, or to - from without a turn or scaling (zero when equal).
void set_translation(Transform* tf, const Vector* from, const Vector* to)
{
    // Chosen so that from lands exactly on to: M·from + t = to. For a turn about a centre c with
    // from = to = c, t = c − M·c and c stays fixed.
    if (tf->rotation || tf->scaling) {
        double m[3];
        apply(tf->M, from, m);
        tf->t[0] = to->x - m[0];
        tf->t[1] = to->y - m[1];
        tf->t[2] = to->z - m[2];
    } else {
        // Widening before subtracting keeps the difference of two floats in double.
        tf->t[0] = static_cast<double>(to->x) - from->x;
        tf->t[1] = static_cast<double>(to->y) - from->y;
        tf->t[2] = static_cast<double>(to->z) - from->z;
    }
}

void normalize_row(double r[3])
{
    double n = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    // A zero row stays zero instead of being divided by zero.
    if (n != 0.0)
        for (int i = 0; i < 3; ++i)
            r[i] /= n;
}

void remove_row(double r[3], const double u[3])
{
    // Takes out r's component along u, which is unit here because it was normalised just before.
    double d = r[0] * u[0] + r[1] * u[1] + r[2] * u[2];
    for (int i = 0; i < 3; ++i)
        r[i] -= d * u[i];
}

} // namespace

void transform_identity(Transform* tf)
{
    set_unit(tf->M);
    set_unit(tf->A);
    for (double& v : tf->t)
        v = 0.0;
    for (double& v : tf->scale)
        v = 1.0;
    tf->rotation = 0;
    tf->scaling = 0;
}

void transform_orthonormalize(Transform* tf, Transform* out)
{
    // The first row keeps its direction; the second loses its part along the first, the third its
    // parts along both, each then normalised.
    normalize_row(tf->A[0]);
    remove_row(tf->A[1], tf->A[0]);
    normalize_row(tf->A[1]);
    remove_row(tf->A[2], tf->A[0]);
    remove_row(tf->A[2], tf->A[1]);
    normalize_row(tf->A[2]);
    if (out && out != tf)
        *out = *tf;
}

void transform_point(const Transform* tf, Vector* out, const Vector* in)
{
    if (!tf->rotation && !tf->scaling) {
        vset(out, in->x + tf->t[0], in->y + tf->t[1], in->z + tf->t[2]);
        return;
    }
    double m[3];
    apply(tf->M, in, m);
    vset(out, m[0] + tf->t[0], m[1] + tf->t[1], m[2] + tf->t[2]);
}

void transform_vector(const Transform* tf, Vector* out, const Vector* in)
{
    if (!tf->rotation && !tf->scaling) {
        *out = *in;
        return;
    }
    double m[3];
    apply(tf->M, in, m);
    vset(out, m[0], m[1], m[2]);
}

void transform_axis(const Transform* tf, Vector* out, const Vector* in)
{
    // Axes follow A and only the rotation flag; a pure scaling leaves them unchanged because A
    // holds no scale.
    if (!tf->rotation) {
        if (out != in)
            *out = *in;
        return;
    }
    double m[3];
    apply(tf->A, in, m);
    vset(out, m[0], m[1], m[2]);
}

void transform_frame(const Transform* tf, AxisFrame* frame)
{
    transform_point(tf, &frame->origin, &frame->origin);
    if (!tf->rotation)
        return;
    transform_axis(tf, &frame->axes.X, &frame->axes.X);
    transform_axis(tf, &frame->axes.Y, &frame->axes.Y);
    transform_axis(tf, &frame->axes.Z, &frame->axes.Z);
    // The three mapped axes are made orthonormal again.
    orthonormalize_zxy(&frame->axes);
}

void transform_then(Transform* tf, const Transform* next)
{
    // Pure translations keep M and A at the identity, so the products hold
    // whatever the flags say.
    double m[3][3], a[3][3], t[3];
    // Products go to temporaries since they read tf's old M, A and t. Example: tf shifts by (1, 0,
    // 0), next turns 90° about Z with zero t; the combined t is next.M·(1, 0, 0) = (0, 1, 0).
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m[i][j] = a[i][j] = 0.0;
            for (int k = 0; k < 3; ++k) {
                m[i][j] += next->M[i][k] * tf->M[k][j];
                a[i][j] += next->A[i][k] * tf->A[k][j];
            }
        }
        t[i] = next->M[i][0] * tf->t[0] + next->M[i][1] * tf->t[1] + next->M[i][2] * tf->t[2] +
               next->t[i];
    }
    // A pure translation's M is the identity, so this plain sum equals the general formula without
    // extra rounding.
    if (!next->rotation && !next->scaling)
        for (int i = 0; i < 3; ++i)
            t[i] = tf->t[i] + next->t[i];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            tf->M[i][j] = m[i][j];
            tf->A[i][j] = a[i][j];
        }
        tf->t[i] = t[i];
    }
    for (int i = 0; i < 4; ++i)
        tf->scale[i] *= next->scale[i];
    tf->rotation |= next->rotation;
    tf->scaling |= next->scaling;
}

void transform_from_frames(Transform* out, const AxisFrame* from, const AxisFrame* to)
{
    transform_identity(out);
    // Equal axes give a pure translation with M and A left at the identity.
    if (!same_axes(&from->axes, &to->axes)) {
        static constexpr double ones[3] = {1, 1, 1};
        out->rotation = 1;
        // With d all 1 this is To·From^T; A gets the same turn.
        triad_product(out->M, &to->axes, ones, &from->axes);
        std::memcpy(out->A, out->M, sizeof(out->A));
    }
    set_translation(out, &from->origin, &to->origin);
}

void transform_from_frame_sizes(Transform* out, const FrameSize* from, const FrameSize* to)
{
    transform_from_frames(out, &from->frame, &to->frame);
    const float current[3] = {from->size.x, from->size.y, from->size.z};
    const float target[3] = {to->size.x, to->size.y, to->size.z};
    // Equal sizes leave the rigid transform only.
    if (std::memcmp(current, target, sizeof(current)) == 0)
        return;
    double ratio[3];
    for (int i = 0; i < 3; ++i)
        ratio[i] = current[i] == 0.0f ? 1.0 : static_cast<double>(target[i]) / current[i];
    // Example: size (1, 1, 1) to (2, 2, 2) gives ratios 2, product 8, uniform 2 and scale (1, 1,
    // 1, 2); (2, 2, 2) to (4, 1, 2) gives ratios (2, 0.5, 1), uniform 1 and scale (2, 0.5, 1, 1).
    double uniform = std::cbrt(ratio[0] * ratio[1] * ratio[2]);
    // A size that collapses to zero has no cube root to share; the per-axis
    // factors then carry the whole ratio.
    if (uniform == 0.0 || !std::isfinite(uniform))
        uniform = 1.0;
    for (int i = 0; i < 3; ++i)
        out->scale[i] = ratio[i] / uniform;
    out->scale[3] = uniform;
    out->scaling = 1;
    // M is rebuilt with the ratios in place of the turn-only M; A keeps that turn.
    triad_product(out->M, &to->frame.axes, ratio, &from->frame.axes);
    if (!out->rotation)
        set_unit(out->A);
    // Recomputed because M changed since the first translation.
    set_translation(out, &from->frame.origin, &to->frame.origin);
}

void transform_rotation(Transform* out, const Vector* axis, double angle, const Vector* centre)
{
    transform_identity(out);
    double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
    double x = axis->x, y = axis->y, z = axis->z;
    // The axis–angle matrix for a unit axis. Example: axis Z, angle π/2 gives c = 0, s = 1, and
    // (1, 0, 0) maps to (0, 1, 0).
    double r[3][3] = {{c + x * x * k, x * y * k - z * s, x * z * k + y * s},
                      {y * x * k + z * s, c + y * y * k, y * z * k - x * s},
                      {z * x * k - y * s, z * y * k + x * s, c + z * z * k}};
    std::memcpy(out->M, r, sizeof(r));
    std::memcpy(out->A, r, sizeof(r));
    out->rotation = 1;
    set_translation(out, centre, centre);
}

void transform_axes_scaling(Transform* out, const Axes* axes, const double factors[3],
                            const Vector* centre)
{
    transform_identity(out);
    // The rotation flag stays 0, so A stays the identity and axes do not turn; only points and
    // sizes change.
    triad_product(out->M, axes, factors, axes);
    // Example: factors (2, 2, 2) give uniform 2 and scale (1, 1, 1, 2); a zero factor falls back
    // to uniform 1.
    double uniform = std::cbrt(factors[0] * factors[1] * factors[2]);
    if (uniform == 0.0 || !std::isfinite(uniform))
        uniform = 1.0;
    for (int i = 0; i < 3; ++i)
        out->scale[i] = factors[i] / uniform;
    out->scale[3] = uniform;
    out->scaling = 1;
    set_translation(out, centre, centre);
}

namespace {

double snap(double c, double g)
{
    // Rounds half away from zero: with g = 1, 2.5 gives floor(3.0) = 3, −2.5 gives −3, and 2.4
    // gives 2.
    return c >= 0.0 ? std::floor((c + g / 2) / g) * g : -std::floor((-c + g / 2) / g) * g;
}

} // namespace

void snap_to_grid(Vector* point, double grid)
{
    // Written as !(grid > 0) so a NaN grid also leaves the point unchanged.
    if (!(grid > 0.0))
        return;
    vset(point, snap(point->x, grid), snap(point->y, grid), snap(point->z, grid));
}

void copy_rec32(CachePoint* dst, const CachePoint* src)
{
    std::memcpy(dst, src, sizeof(CachePoint));
}

void set_point(CachePoint* dst, const Vector* world)
{
    cache_point_set(dst, world);
}
