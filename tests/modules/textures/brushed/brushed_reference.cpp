/*
 * Recomputes the brushed pattern in double precision for the tests. For each of four offset grids
 * it scales the point by the cell sizes and may warp it. Only cells whose lattice value is at most
 * v[14] act. They twist the normal between radii v[8] and v[9], and they raise colour strength
 * within distance v[13].
 */
#include "tests/modules/textures/brushed/brushed_reference.h"

#include "tests/modules/textures/cell_reference.h"

#include <cmath>

void reference_brushed(const NoiseLattice& lattice, const float v[16], TextureSample& sample,
                       const float point[3], const TextureAxes& axes)
{
    // A zero cell size leaves the sample untouched.
    if (v[0] == 0 || v[1] == 0 || v[2] == 0)
        return;
    double n[3];
    reference_to_texture(axes, sample.normal, n);
    double a2 = double(v[8]) * v[8], b2 = double(v[9]) * v[9];
    double t = 0;
    bool bumped = false;
    const double offsets[4][3] = {
        {0, 0, 0}, {-367.5, 233.5, -150.7}, {-354.5, 143.0, -111.0}, {130.5, -247.5, -312.7}};
    for (int g = 0; g < 4; g++) {
        double p[3];
        for (int k = 0; k < 3; k++)
            p[k] = (point[k] + offsets[g][k]) * (1.0 / v[k]);
        if (v[3] != 0 || v[4] != 0 || v[5] != 0 || v[6] != 0)
            reference_warp(lattice, p, v[3], v[4], v[5], v[6]);
        double i[3], f[3], d2;
        reference_cell(p, i, f, &d2);
        if (lattice_noise(lattice, i[0], i[1], i[2]) > v[14])
            continue;
        double k = v[7];
        // The bump weight rises from 0 at the inner radius to k halfway across, then falls back to
        // 0 at the outer radius, as a cosine over d2.
        if (k != 0 && a2 < d2 && d2 < b2) {
            double sk = 0;
            if (b2 - a2 != 0)
                sk = k * (1 - std::cos(6.2831854 * (d2 - a2) / (b2 - a2))) / 2;
            double c[3] = {f[1] * n[2] - f[2] * n[1], f[2] * n[0] - f[0] * n[2],
                           f[0] * n[1] - f[1] * n[0]};
            double s = c[1] * c[1] + c[2] * c[2] - c[0] * c[0] + b2;
            s = s < 0 ? 0 : std::sqrt(s);
            n[0] = s * n[0] + (c[2] * n[1] - c[1] * n[2]) * sk;
            n[1] = s * n[1] + (c[0] * n[2] - c[2] * n[0]) * sk;
            n[2] = s * n[2] + (c[1] * n[0] - c[0] * n[1]) * sk;
            bumped = true;
        }
        double q = v[13];
        double tg = 0;
        if (q != 0)
            tg = (q - std::sqrt(d2)) / q;
        if (tg < 0)
            tg = 0;
        // The strongest grid wins: q = 0.6 and a distance of 0.3 give 0.5.
        if (tg > t)
            t = tg;
    }
    if (t != 0 && v[10] >= 0 && v[11] >= 0 && v[12] >= 0)
        for (int k = 0; k < 3; k++)
            sample.color[k] = float(sample.color[k] * (1 - t) + v[10 + k] * t * 0.00392157);
    // The normal goes back to world space only if some grid bumped it.
    if (bumped)
        reference_to_world(axes, n, sample.normal);
}
