/*
 * Recomputes the branch pattern of embers and twigs in double precision, straight from its
 * formulas, so the tests can compare the module against it. reference_branch_value turns a 2D
 * point into a 0..1 line strength from rings and angular sectors. branches scales the point and
 * may warp it with noise. It then blends colour, reflect and filter by that strength, and tilts
 * the normal from two nearby samples.
 */
#include "tests/modules/textures/branches/branch_reference.h"

#include <cmath>

namespace {

const double two_pi = 6.28318530717958;

// Embers sample the noise at a point shifted by radius s[6] around a loop of phase s[5]. Phases 0
// and 1 give the same shift, so one full loop returns to the start.
double noise_at(bool embers, const NoiseLattice& lattice, const float* s, double x, double y,
                double z)
{
    if (!embers)
        return lattice_noise(lattice, x, y, z);
    const double R = s[6], D = s[5];
    return lattice_noise(lattice, x + R * std::cos(two_pi * D), y + R * std::sin(two_pi * D),
                         z + R * std::cos(two_pi * D));
}

void paint(float* word, const float* s, int first, double t)
{
    // A negative channel switches off the whole triple. Otherwise the word moves toward the 0..255
    // value scaled to 0..1: t = 0 keeps the word and t = 1 replaces it.
    if (s[first] < 0 || s[first + 1] < 0 || s[first + 2] < 0)
        return;
    for (int k = 0; k < 3; k++)
        word[k] = float(word[k] * (1 - t) + s[first + k] * t * 0.00392157);
}

} // namespace

double reference_branch_value(double x, double y, double B, double W)
{
    double r = std::sqrt(x * x + y * y);
    long ring = long(r);
    double fr = r - ring;
    double a = 0;
    // The angle scale doubles with each ring, so each outer ring holds twice the sectors. When x =
    // 0 the angle stays 0.
    if (x != 0)
        a = std::atan(y / x) * std::pow(2.0, double(ring)) * B * 0.1570796327;
    if ((x < 0 && y < 0) || (x > 0 && y > 0))
        a = a + 1;
    long i = long(a);
    // long() truncates toward zero, so a negative angle needs the +1: a = -0.3 gives i = 0 and fa
    // = 0.7.
    double fa = a >= 0 ? a - i : a - i + 1;
    double h = W * 0.5;
    // Ring 0 has a raised cosine over [0.5 - h, 0.5 + h). With W = 0.3 and fa = 0.5 the cosine is
    // cos(pi) = -1, so the value is 1.
    if (ring == 0) {
        if (0.5 - h <= fa && fa < 0.5 + h)
            return 1 - (std::cos(two_pi * (fa - (0.5 - h)) / (2 * h)) + 1) / 2;
        return 0;
    }
    // In outer rings the line centre e slides with fr. It starts at h (or at 1 - h for odd i) when
    // fr = 0 and reaches 0.5 when fr = 1.
    double e;
    if (i % 2 == 0)
        e = (0.5 - h) * fr + h;
    else
        e = (h - 0.5) * fr - h + 1;
    if (fa - h <= e && e < fa + h)
        return 1 - (std::cos(two_pi * ((e / h) * 0.5 + (1 - fa / h) * 0.5)) + 1) / 2;
    return 0;
}

namespace {

void branches(bool embers, const NoiseLattice& lattice, const float s[16], TextureSample& sample,
              const float point[3], const TextureAxes& axes)
{
    double x = point[0] / (0.2 * axes.size[0]);
    double y = point[1] / (0.2 * axes.size[1]);
    double z = point[2] / (0.2 * axes.size[2]);
    double M1 = s[11], V1 = s[12], M2 = s[13], V2 = s[14];
    if (M1 != 0 || V1 != 0 || M2 != 0 || V2 != 0) {
        x = x + (noise_at(embers, lattice, s, V1 * x, V1 * y, V1 * z) - 0.5) * M1 +
            (noise_at(embers, lattice, s, V2 * x, V2 * y, V2 * z) - 0.5) * M2;
        // The y warp reads the already warped x, so swapping these two assignments would change
        // the result.
        y = y + (noise_at(embers, lattice, s, V1 * y, V1 * x, V1 * z) - 0.5) * M1 +
            (noise_at(embers, lattice, s, V2 * y, V2 * x, V2 * z) - 0.5) * M2;
    }
    double t = reference_branch_value(x, y, s[0], s[1]);
    paint(sample.color, s, 2, t);
    if (embers) {
        if (s[7] >= 0)
            for (int k = 0; k < 3; k++)
                sample.reflect[k] = float(s[7] * t + sample.reflect[k] * (1 - t));
    } else {
        paint(sample.reflect, s, 5, t);
    }
    paint(sample.filter, s, 8, t);
    if (s[15] == 0)
        return;

    const float* X = axes.x_axis;
    const float* Y = axes.y_axis;
    const float* Z = axes.z_axis;
    const float* N = sample.normal;
    double n[3] = {double(X[0]) * N[0] + double(X[1]) * N[1] + double(X[2]) * N[2],
                   double(Y[0]) * N[0] + double(Y[1]) * N[1] + double(Y[2]) * N[2],
                   double(Z[0]) * N[0] + double(Z[1]) * N[1] + double(Z[2]) * N[2]};
    double p[3];
    // p is a unit vector at right angles to n, made by zeroing one component. q, the cross product
    // of n and p, completes the frame.
    if (std::fabs(n[1]) <= std::fabs(n[0])) {
        if (std::fabs(n[2]) > std::fabs(n[1])) {
            p[0] = -n[2], p[1] = 0, p[2] = n[0];
        } else {
            p[0] = -n[1], p[1] = n[0], p[2] = 0;
        }
    } else {
        if (std::fabs(n[0]) < std::fabs(n[2])) {
            p[0] = 0, p[1] = -n[2], p[2] = n[1];
        } else {
            p[0] = -n[1], p[1] = n[0], p[2] = 0;
        }
    }
    double lp = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (lp != 0)
        p[0] /= lp, p[1] /= lp, p[2] /= lp;
    double q[3] = {n[1] * p[2] - n[2] * p[1], n[2] * p[0] - n[0] * p[2], n[0] * p[1] - n[1] * p[0]};
    double lq = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    if (lq != 0)
        q[0] /= lq, q[1] /= lq, q[2] /= lq;
    double t1 = reference_branch_value(x + 0.0001 * p[0], y + 0.0001 * p[1], s[0], s[1]);
    double t2 = reference_branch_value(x + 0.0001 * q[0], y + 0.0001 * q[1], s[0], s[1]);
    // A step above 0.2 between any two of the three samples leaves the normal unchanged.
    if (std::fabs(t - t1) > 0.2 || std::fabs(t - t2) > 0.2 || std::fabs(t1 - t2) > 0.2)
        return;
    // The normal tilts against the rise: with strength 1 and t1 - t = 0.01, it shifts by -1 along
    // p.
    double c = s[15] * -100.0;
    double m[3];
    for (int k = 0; k < 3; k++)
        m[k] = n[k] + c * ((t1 - t) * p[k] + (t2 - t) * q[k]);
    double w[3];
    for (int k = 0; k < 3; k++)
        w[k] = X[k] * m[0] + Y[k] * m[1] + Z[k] * m[2];
    double lw = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (lw == 0)
        return;
    for (int k = 0; k < 3; k++)
        sample.normal[k] = float(w[k] / lw);
}

} // namespace

// Embers read slot 7 as a plain reflect level and use slots 5 and 6 for the warp's loop.
void reference_embers(const NoiseLattice& lattice, const float params[16], TextureSample& sample,
                      const float point[3], const TextureAxes& axes)
{
    branches(true, lattice, params, sample, point, axes);
}

void reference_twigs(const NoiseLattice& lattice, const float params[16], TextureSample& sample,
                     const float point[3], const TextureAxes& axes)
{
    branches(false, lattice, params, sample, point, axes);
}
