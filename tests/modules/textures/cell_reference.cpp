/*
 * Gives plain array versions of the cell steps that the pattern references chain together. The
 * chain moves the sample normal into texture axes, turns it, tilts it by a cell's centred offset,
 * turns it back, and writes it to world axes. The two turns have reverse forms, there is a noise
 * warp of the point, and every step works in double.
 */
#include "tests/modules/textures/cell_reference.h"

#include <cmath>

// Turns in three plane steps: (x, y) into p and r, then (z, r) into e and out[0], then (e, p) into
// out[1] and out[2]. reference_turn30_back runs them in reverse and returns the input up to how
// far c*c + s*s is from 1.
void reference_turn30(const double in[3], double out[3])
{
    double c = 0.866025, s = 0.5;
    double x = in[0], y = in[1], z = in[2];
    double p = y * c - x * s;
    double r = y * s + x * c;
    double e = z * c - r * s;
    out[0] = z * s + r * c;
    out[1] = e * s + p * c;
    out[2] = e * c - p * s;
}

void reference_turn30_back(const double in[3], double out[3])
{
    double c = 0.866025, s = 0.5;
    double bx = in[0], by = in[1], bz = in[2];
    double r = by * s + bz * c;
    double p = by * c - bz * s;
    double e = bx * c - r * s;
    out[0] = e * c - p * s;
    out[1] = e * s + p * c;
    out[2] = bx * s + r * c;
}

// reference_turn45_back recovers the input through products of 2*h*h, so the round trip is exact
// only to the rounding of h.
void reference_turn45(const double in[3], double out[3])
{
    double h = 0.7071;
    double x = in[0], y = in[1], z = in[2];
    double a = (x * h - y * h) * h;
    double d = z * h + a;
    double b = (y * h + x * h) * h;
    out[0] = a - z * h;
    out[1] = b - d * h;
    out[2] = b + d * h;
}

void reference_turn45_back(const double in[3], double out[3])
{
    double h = 0.7071;
    double bx = in[0], by = in[1], bz = in[2];
    double e = (bz * h - by * h) * h;
    double g = (bz * h + by * h) * h;
    double r = (e + bx * h) * h;
    out[0] = r + g;
    out[1] = g - r;
    out[2] = e - bx * h;
}

// Negative coordinates measure the offset from the other end of the cell. For c = -0.3, trunc
// gives -0 and ff = 0.7, so f = 0.2, while c = 0.3 gives f = -0.2. At c = -1, ff is 1 and f is
// 0.5. d2 lies between 0 and 0.75.
void reference_cell(const double p[3], double index[3], double f[3], double* d2)
{
    *d2 = 0;
    for (int k = 0; k < 3; k++) {
        double c = p[k];
        double i = std::trunc(c);
        double ff;
        if (c >= 0)
            ff = c - i;
        else
            ff = 1 - std::fabs(c - i);
        index[k] = i;
        f[k] = ff - 0.5;
        *d2 += f[k] * f[k];
    }
}

void reference_warp(const NoiseLattice& lattice, double p[3], double m1, double v1, double m2,
                    double v2)
{
    // The coordinates are updated in place, so p[1] and p[2] read the already warped p[0], and
    // p[2] also reads the new p[1]. Reordering these lines changes the result.
    p[0] = p[0] + m1 * lattice_noise(lattice, v1 * p[0], v1 * p[1], v1 * p[2]) +
           m2 * lattice_noise(lattice, v2 * p[0], v2 * p[1], v2 * p[2]);
    p[1] = p[1] + m1 * lattice_noise(lattice, v1 * p[1], v1 * p[0], v1 * p[2]) +
           m2 * lattice_noise(lattice, v2 * p[1], v2 * p[0], v2 * p[2]);
    p[2] = p[2] + m1 * lattice_noise(lattice, v1 * p[2], v1 * p[0], v1 * p[1]) +
           m2 * lattice_noise(lattice, v2 * p[2], v2 * p[0], v2 * p[1]);
}

void reference_ring_tilt(const double f[3], const double n[3], double b2, double k, double out[3])
{
    double c[3] = {f[1] * n[2] - f[2] * n[1], f[2] * n[0] - f[0] * n[2], f[0] * n[1] - f[1] * n[0]};
    double s = c[1] * c[1] + c[2] * c[2] - c[0] * c[0] + b2;
    // A negative sum clamps s to 0 instead of giving a NaN root. With f = 0 and b2 = 0.25, c is 0
    // and out = 0.5 n. The output is not normalised.
    if (s < 0)
        s = 0;
    else
        s = std::sqrt(s);
    double nc[3] = {n[1] * c[2] - n[2] * c[1], n[2] * c[0] - n[0] * c[2],
                    n[0] * c[1] - n[1] * c[0]};
    for (int i = 0; i < 3; i++)
        out[i] = s * n[i] + k * nc[i];
}

void reference_to_texture(const TextureAxes& axes, const float normal[3], double n[3])
{
    const float* a[3] = {axes.x_axis, axes.y_axis, axes.z_axis};
    for (int i = 0; i < 3; i++)
        n[i] =
            double(a[i][0]) * normal[0] + double(a[i][1]) * normal[1] + double(a[i][2]) * normal[2];
}

void reference_to_world(const TextureAxes& axes, const double m[3], float normal[3])
{
    double w[3];
    for (int k = 0; k < 3; k++)
        w[k] = axes.x_axis[k] * m[0] + axes.y_axis[k] * m[1] + axes.z_axis[k] * m[2];
    double l = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    // A zero-length result leaves the normal as it was rather than dividing by 0.
    if (l == 0)
        return;
    for (int k = 0; k < 3; k++)
        normal[k] = float(w[k] / l);
}
