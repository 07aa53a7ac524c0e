#include "core/kernel/rotation.h"

#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegrees = 57.29577951308232;
constexpr double kRadians = kPi / 180.0;

// A triad read as rows of a 3x3 matrix: X = m0 m1 m2, Y = m3 m4 m5, Z = m6 m7 m8.
struct Matrix {
    double m[9];
};

Matrix to_matrix(const Axes* axes)
{
    return Matrix{{axes->X.x, axes->X.y, axes->X.z, axes->Y.x, axes->Y.y, axes->Y.z, axes->Z.x,
                   axes->Z.y, axes->Z.z}};
}

// The rotation by angle about the unit axis (x, y, z); a zero axis gives the
// identity.
Axes rotation_matrix(double x, double y, double z, double angle)
{
    double c = std::cos(angle);
    double s = std::sin(angle);
    double u = 1.0 - c;
    Axes r;
    vset(&r.X, x * x * u + c, x * y * u + z * s, x * z * u - y * s);
    vset(&r.Y, x * y * u - z * s, y * y * u + c, y * z * u + x * s);
    vset(&r.Z, x * z * u + y * s, y * z * u - x * s, z * z * u + c);
    return r;
}

// For a turn of 90 degrees or more the antisymmetric part of the matrix is
// too small to give the axis; the symmetric part gives it, led by the largest
// diagonal element. c is the cosine of the angle.
void axis_from_symmetric_part(const double* m, double c, double* axis)
{
    if (m[4] <= m[0] && m[8] <= m[0]) {
        axis[0] = m[0] - c;
        axis[1] = (m[1] + m[3]) / 2;
        axis[2] = (m[6] + m[2]) / 2;
    } else if (m[8] <= m[4] && m[4] >= m[0]) {
        axis[0] = (m[1] + m[3]) / 2;
        axis[1] = m[4] - c;
        axis[2] = (m[5] + m[7]) / 2;
    } else {
        axis[0] = (m[6] + m[2]) / 2;
        axis[1] = (m[5] + m[7]) / 2;
        axis[2] = m[8] - c;
    }
    double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (length != 0.0) {
        axis[0] /= length;
        axis[1] /= length;
        axis[2] /= length;
    }
}

} // namespace

void axes_to_rotation(Vector* dst, const Axes* axes)
{
    Matrix matrix = to_matrix(axes);
    const double* m = matrix.m;
    double w[3] = {0.5 * (m[5] - m[7]), 0.5 * (m[6] - m[2]), 0.5 * (m[1] - m[3])};
    double s = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    double c = (m[0] + m[4] + m[8] - 1.0) / 2;
    if (s < 0.0001) {
        // No turn, or a half turn, whose sine is zero too: the axis of a half
        // turn comes from the symmetric part so that it is not lost.
        if (c >= 0.0) {
            vset(dst, 0.0, 0.0, 0.0);
            return;
        }
        double axis[3];
        axis_from_symmetric_part(m, c, axis);
        // Keep the sense of whatever antisymmetric part is left.
        if (axis[0] * w[0] + axis[1] * w[1] + axis[2] * w[2] < 0.0) {
            for (double& value : axis)
                value = -value;
        }
        double angle = kPi - std::atan2(s, -c);
        vset(dst, axis[0] * angle, axis[1] * angle, axis[2] * angle);
        return;
    }
    for (double& value : w)
        value /= s;
    double angle;
    if (s >= 1.0) {
        angle = kPi / 2;
    } else {
        double k = std::sqrt(1.0 - s * s);
        angle = s >= 0.707107 ? kPi / 2 - std::atan(k / s) : std::atan(s / k);
    }
    if (c < 0.0)
        angle = kPi - angle;
    vset(dst, w[0] * angle, w[1] * angle, w[2] * angle);
}

void rotation_to_axes(Axes* dst, const Vector* rotation)
{
    Vector direction = *rotation;
    double angle = vnormalize(&direction);
    if (angle == 0.0) {
        *dst = identity_axes();
        return;
    }
    *dst = rotation_matrix(direction.x, direction.y, direction.z, angle);
    orthonormalize_zxy(dst);
}

void angles_to_axis(Axes* dst, const Vector* angles)
{
    double a = angles->x * kRadians;
    double b = angles->y * kRadians;
    double c = angles->z * kRadians;
    double ca = std::cos(a), sa = std::sin(a);
    double cb = std::cos(b), sb = std::sin(b);
    double cc = std::cos(c), sc = std::sin(c);
    Axes r;
    vset(&r.X, cc * cb - sc * sb * sa, cc * sb * sa + cb * sc, -ca * sb);
    vset(&r.Y, -sc * ca, cc * ca, sa);
    vset(&r.Z, cb * sc * sa + cc * sb, sc * sb - sa * cc * cb, ca * cb);
    orthonormalize_yzx(&r);
    *dst = r;
}

void axis_to_angles(Vector* dst, const Axes* axes)
{
    const Vector& X = axes->X;
    const Vector& Y = axes->Y;
    const Vector& Z = axes->Z;
    double h = std::sqrt(static_cast<double>(Y.x) * Y.x + static_cast<double>(Y.y) * Y.y);
    if (Z.z < 0.0f)
        h = -h;
    double first = std::atan2(Y.z, h);
    double second;
    double third;
    if (h >= 0.0001) {
        second = std::atan2(-X.z, Z.z);
        third = std::atan2(-Y.x, Y.y);
    } else if (h <= -0.0001) {
        second = std::atan2(X.z, -Z.z);
        third = std::atan2(Y.x, -Y.y);
    } else {
        // Looking straight up or down: the turn about Y carries it all.
        second = 0.0;
        third = std::atan2(X.y, X.x);
    }
    vset(dst, first * kDegrees, second * kDegrees, third * kDegrees);
}

void axes_interpolate(Axes* dst, const Axes* a, const Axes* b, double t)
{
    Axes relative;
    axes_relative(&relative, b, a);
    orthonormalize_xyz(&relative);
    Matrix matrix = to_matrix(&relative);
    const double* m = matrix.m;
    double c = (m[0] + m[4] + m[8] - 1.0) / 2;
    double axis[3];
    double sine;
    if (c > 0.0) {
        axis[0] = m[5] - m[7];
        axis[1] = m[6] - m[2];
        axis[2] = m[1] - m[3];
        double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        sine = length / 2;
        if (length != 0.0) {
            for (double& value : axis)
                value /= length;
        }
    } else {
        axis_from_symmetric_part(m, c, axis);
        sine = ((m[1] - m[3]) * axis[2] + (m[6] - m[2]) * axis[1] + (m[5] - m[7]) * axis[0]) / 2;
    }
    double angle = std::atan2(sine, c) * t;
    Axes turn = rotation_matrix(axis[0], axis[1], axis[2], angle);
    Axes result;
    axes_mul(&result, &turn, a);
    orthonormalize_yzx(&result);
    *dst = result;
}

void vector_slerp(Vector* dst, const Vector* a, const Vector* b, double t)
{
    Vector unit_a = *a;
    Vector unit_b = *b;
    double la = vnormalize(&unit_a);
    double lb = vnormalize(&unit_b);
    double c = vdot(&unit_a, &unit_b);
    if (c > 1.0)
        c = 1.0;
    Vector normal;
    vcross(&normal, &unit_a, &unit_b);
    double sine = vnormalize(&normal);
    Vector toward;
    vcross(&toward, &normal, &unit_a);
    double angle = std::atan2(sine, c) * t;
    double length = (1.0 - t) * la + t * lb;
    double along = length * std::cos(angle);
    double across = length * std::sin(angle);
    vset(dst, unit_a.x * along + toward.x * across, unit_a.y * along + toward.y * across,
         unit_a.z * along + toward.z * across);
}
