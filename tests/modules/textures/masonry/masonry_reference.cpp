/*
 * Recomputes the masonry pattern in double from its formulas for the pattern test to compare
 * against. reference_masonry places the point in a brick of length v[0] and height v[1], shifts
 * odd courses by v[8], and sets each brick's joint width from noise. A point in the joint gets the
 * mortar layers and returns. A point on the bevel has its normal tilted along plus or minus X or Y
 * and then, like a face point, gets the two brick colours mixed by per-brick noise followed by the
 * face layers. mortar and face share the cell_reference chain: texture-space normal, warped cell,
 * ring tilt, darkening by g, and one write of the normal back to world.
 */
#include "tests/modules/textures/masonry/masonry_reference.h"

#include "tests/modules/textures/cell_reference.h"

#include <cmath>

namespace {

// g is 1 at a cell centre, 0.5 at a distance of 0.3, and 0 from 0.6 outward. Since d2 is at most
// 0.75, g stays within 0 to 1.
double g_of(double d2)
{
    double g = (0.6 - std::sqrt(d2)) * 1.6666666666666667;
    return g > 0 ? g : 0;
}

void mortar(const NoiseLattice& N, const float* v, TextureSample& sample, const float point[3],
            const TextureAxes& axes, double s, double u, double vv)
{
    double L = v[0], H = v[1];
    // With v[2] at 0 there is no tilt, but each layer still darkens by g * v[7].
    double kd = v[2] * v[7] * -0.3;
    double n[3];
    reference_to_texture(axes, sample.normal, n);
    bool bumped = false;
    // last starts as the untouched normal; the world normal is written only if some layer tilted.
    double last[3] = {n[0], n[1], n[2]};
    double raw[3] = {point[0], point[1], point[2]};
    for (int layer = 1; layer <= 2; layer++) {
        double p[3];
        if (layer == 1) {
            // Layer 1 uses u and vv after the stagger and the negative shift, so its cells follow
            // the bricks.
            p[0] = s * u * 10;
            p[1] = 10 * vv;
            p[2] = s * (point[2] / L) * 10;
        } else {
            double t[3];
            reference_turn30(raw, t);
            p[0] = s * 5 * t[0] / L;
            p[1] = 5 * t[1] / H;
            p[2] = s * 5 * t[2] / L;
        }
        reference_warp(N, p, 4.0, 0.2, 0.5, 1.0);
        double i[3], f[3], d2;
        reference_cell(p, i, f, &d2);
        if (kd != 0 && d2 < 0.25) {
            // Layer 1's tilt goes back into n, so layer 2 turns an already tilted normal. Layer
            // 2's result replaces last but not n.
            if (layer == 1) {
                reference_ring_tilt(f, n, 0.25, kd, last);
                n[0] = last[0], n[1] = last[1], n[2] = last[2];
            } else {
                double turned[3], tilted[3];
                reference_turn30(n, turned);
                reference_ring_tilt(f, turned, 0.25, kd, tilted);
                reference_turn30_back(tilted, last);
            }
            bumped = true;
        }
        double g = g_of(d2);
        // Darkening multiplies the colour once per layer, whether or not that layer tilted.
        for (int k = 0; k < 3; k++)
            sample.color[k] = float(sample.color[k] * (1 - g * v[7]));
    }
    if (bumped)
        reference_to_world(axes, last, sample.normal);
}

void face(const NoiseLattice& N, const float* v, TextureSample& sample, const float point[3],
          const TextureAxes& axes, double s)
{
    double L = v[0], H = v[1];
    // Unlike the mortar, a cell that fails the noise test below skips both the tilt and the
    // darkening.
    double kf = v[2] * v[6] * -0.3;
    double n[3];
    reference_to_texture(axes, sample.normal, n);
    double last[3] = {n[0], n[1], n[2]};
    bool bumped = false;
    double raw[3] = {point[0], point[1], point[2]};
    for (int layer = 1; layer <= 3; layer++) {
        double p[3];
        if (layer == 1) {
            p[0] = point[0] / L * s * 0.333;
            p[1] = point[1] / H * 10;
            p[2] = point[2] / L * s * 30;
        } else {
            double t[3];
            if (layer == 2)
                reference_turn30(raw, t);
            else
                reference_turn45(raw, t);
            p[0] = t[0] / L * s * (layer == 2 ? 0.3333 : 0.33333);
            p[1] = t[1] / H * 10;
            p[2] = t[2] / L * s * 30;
        }
        reference_warp(N, p, 0.3, 1.0, 4.0, 0.2);
        double i[3], f[3], d2;
        reference_cell(p, i, f, &d2);
        // Layer 1 tests noise at (i0, i1, i2); the turned layers use (i2, i1, i0), against the
        // same per-cell limit.
        double limit = 0.4 * lattice_noise(N, i[1], i[0], i[2]) + 0.5;
        bool active;
        if (layer == 1)
            active = lattice_noise(N, i[0], i[1], i[2]) < limit;
        else
            active = lattice_noise(N, i[2], i[1], i[0]) < limit;
        if (!active)
            continue;
        if (d2 < 0.25) {
            if (layer == 1) {
                reference_ring_tilt(f, n, 0.25, kf, last);
                n[0] = last[0], n[1] = last[1], n[2] = last[2];
            } else if (layer == 2) {
                double turned[3], tilted[3];
                reference_turn30(n, turned);
                // Here the turned normal stays in n. Layer 3 therefore turns from that frame,
                // while its own tilt goes only into last.
                n[0] = turned[0], n[1] = turned[1], n[2] = turned[2];
                reference_ring_tilt(f, n, 0.25, kf, tilted);
                reference_turn30_back(tilted, last);
            } else {
                double turned[3], tilted[3];
                reference_turn45(n, turned);
                reference_ring_tilt(f, turned, 0.25, kf, tilted);
                reference_turn45_back(tilted, last);
            }
            bumped = true;
        }
        double g = g_of(d2);
        for (int k = 0; k < 3; k++)
            sample.color[k] = float(sample.color[k] * (1 - g * v[6]));
    }
    if (bumped)
        reference_to_world(axes, last, sample.normal);
}

} // namespace

void reference_masonry(const NoiseLattice& N, const float v[16], TextureSample& sample,
                       const float point[3], const TextureAxes& axes)
{
    double L = v[0], H = v[1];
    // A zero length or height leaves the sample unchanged.
    if (L == 0 || H == 0)
        return;
    double s = L / H;
    double x = point[0], y = point[1], z = point[2];
    double u = x / L, vv = y / H;
    // Moving negatives down by one makes trunc pick the lower course. y = -5 with H = 10 gives vv
    // = -1.5, row -1 and fv = 0.5.
    if (u < 0)
        u = u - 1;
    if (vv < 0)
        vv = vv - 1;
    double row = std::trunc(vv);
    // fmod keeps the sign, so row -1 counts as odd. With v[8] = 0.5, x = 15.2 in row 1 gives u of
    // about 1.007 and fu of about 0.007, which is inside the joint.
    if (std::fmod(row, 2) != 0)
        u = u + v[8];
    double fu = u >= 0 ? std::fabs(u - std::trunc(u)) : 1 - std::fabs(u - std::trunc(u));
    double fv = vv >= 0 ? std::fabs(vv - row) : 1 - std::fabs(vv - row);
    double col = std::trunc(u);
    double zi = std::trunc(z / L);

    double ja = lattice_noise(N, 10 * u, 10 * vv, 10 * z / L);
    double jb = lattice_noise(N, row, zi, col);
    // m is half the joint width as a fraction of the length, and e is where the bevel ends. ev
    // rescales e to height fractions through s = L / H. With defaults and both noises at 0.5, m =
    // 0.02, e = 0.07, s = 3 and ev = 0.21.
    double m = v[3] * 0.5 + ((jb - 0.5) + (ja - 0.5)) * v[5];
    double e = m + v[4];
    double ev = e * s;

    double c1[3], c2[3];
    for (int k = 0; k < 3; k++) {
        // A colour with any negative component is replaced by the sample's own colour.
        c1[k] = (v[9] < 0 || v[10] < 0 || v[11] < 0) ? sample.color[k] : v[9 + k] * 0.00392157;
        c2[k] = (v[12] < 0 || v[13] < 0 || v[14] < 0) ? sample.color[k] : v[12 + k] * 0.00392157;
    }
    double b = lattice_noise(N, col, row, zi);

    bool is_face = ev < fv && fv < 1 - ev && e < fu && fu < 1 - e;
    if (!is_face) {
        // The joint uses s * m across the height and m along the length.
        if (fv < s * m || fv > 1 - s * m || fu < m || fu > 1 - m) {
            // v[7] at 0 leaves a joint point untouched.
            if (v[7] != 0)
                mortar(N, v, sample, point, axes, s, u, vv);
            return;
        }
        double dir[3];
        double k = v[2];
        const float* X = axes.x_axis;
        const float* Y = axes.y_axis;
        // The diagonals through the corners split the bevel into four sides. For x = 9, y = 1 with
        // L = 30, H = 10, fu = 0.3 and fv = 0.1 lie below ev and below fu * s = 0.9, so the normal
        // tilts by -k Y. A point matching no side returns unchanged.
        if (fv < ev && ((fv < fu * s && fu < 0.5) || (fu * s < s - fv && fu > 0.5))) {
            for (int i = 0; i < 3; i++)
                dir[i] = sample.normal[i] - k * Y[i];
        } else if (fu < e && ((fu * s < fv && fv < 0.5) || (fv < 1 - fu * s && fv > 0.5))) {
            for (int i = 0; i < 3; i++)
                dir[i] = sample.normal[i] - k * X[i];
        } else if (fu > 1 - e && (fv < 0.5 || (fv > 0.5 && (1 - fu) * s < 1 - fv))) {
            for (int i = 0; i < 3; i++)
                dir[i] = sample.normal[i] + k * X[i];
        } else if (fv > 1 - ev) {
            for (int i = 0; i < 3; i++)
                dir[i] = sample.normal[i] + k * Y[i];
        } else {
            return;
        }
        double l = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        // A tilt that cancels the normal, such as k = 1 on a normal along Y, keeps the old normal.
        if (l != 0)
            for (int i = 0; i < 3; i++)
                sample.normal[i] = float(dir[i] / l);
    }
    for (int k = 0; k < 3; k++)
        sample.color[k] = float(c2[k] * (1 - b) + c1[k] * b);
    // The face layers run after the colour mix, so they darken the brick colour.
    if (v[6] != 0)
        face(N, v, sample, point, axes, s);
}
