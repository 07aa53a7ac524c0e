/*
 * Computes the scratch, peened, pebbled and fuzz textures a second way, straight from their
 * formulas, for the tests to compare against. reference_evaluate picks a fixed table of layers per
 * texture and hands it to dent, or runs fuzz, which has its own three fixed point transforms. Each
 * layer turns and scales the point into cell space, may warp it with reference_noise, splits it
 * into a cell index and an offset from the cell centre, and uses the noise at the index to decide
 * whether the cell is active. Active cells can tilt the normal and blend the colour words toward
 * the parameter colour. No state is kept between calls.
 */
#include "tests/modules/textures/texture_reference.h"

#include "modules/textures/framework/noise_lattice.h"

#include <algorithm>
#include <cmath>

namespace {

// Holds all intermediate geometry in double.
struct V {
    double x, y, z;
};

// Wraps a whole lattice coordinate into 0..count-1. fmod keeps the sign of whole, so a negative
// remainder is shifted up: whole -3 with count 50 gives -3, returned as 47.
double wrap_index(double whole, int count)
{
    double r = std::fmod(whole, count);
    return r < 0 ? r + count : r;
}

// Cosine ease over the fractional part: 0 gives 0, 0.5 gives 0.5, 1 gives 1. The slope is zero at
// both ends, so the interpolation is smooth across cell borders.
double weight(double f)
{
    return 1.0 - (std::cos(f * 3.141592653589793) + 1.0) / 2.0;
}

// The dent layers, by module: turn (0 none, 30, 45), size factor, warp
// triples from v, cell order reversed, ring lower bound, paints, reflect.
struct Layer {
    int turn;
    // Divides the size words, so a g of 1.2 makes that layer's cells 1.2 times larger.
    double g;
    bool warp_v, reversed, lower, paints, reflect;
};

// Uses rounded constants for the 30 and 45 cases. Any other value, including 0, returns the point
// unchanged.
V turn(int degrees, V p)
{
    if (degrees == 30) {
        const double c = 0.866025, s = 0.5;
        const double q = p.y * c - p.x * s, r = p.y * s + p.x * c, e = p.z * c - r * s;
        return {p.z * s + r * c, e * s + q * c, e * c - q * s};
    }
    if (degrees == 45) {
        const double h = 0.7071;
        const double a = (p.x * h - p.y * h) * h, d = p.z * h + a, b = (p.y * h + p.x * h) * h;
        return {a - p.z * h, b - d * h, b + d * h};
    }
    return p;
}

// Counterpart of turn, used to bring a layer's tilted normal out of the turned frame. It uses the
// same rounded constants, and angles other than 30 and 45 pass the vector through.
V turn_back(int degrees, V b)
{
    if (degrees == 30) {
        const double c = 0.866025, s = 0.5;
        const double r = b.y * s + b.z * c, p = b.y * c - b.z * s, e = b.x * c - r * s;
        return {e * c - p * s, e * s + p * c, b.x * s + r * c};
    }
    if (degrees == 45) {
        const double h = 0.7071;
        const double e = (b.z * h - b.y * h) * h, g = (b.z * h + b.y * h) * h,
                     r = (e + b.x * h) * h;
        return {r + g, g - r, e - b.x * h};
    }
    return b;
}

// Splits a coordinate into its truncated index and an offset from the cell centre of about
// -0.5..0.5. For c = 2.3 this gives index 2 and f = -0.2. For c = -2.3 it gives index -2 and f = 1
// - 0.3 - 0.5 = 0.2.
void cell(double c, double& index, double& f)
{
    index = std::trunc(c);
    f = (c >= 0 ? c - index : 1.0 - std::fabs(c - index)) - 0.5;
}

// Shifts c by two noise terms taken at (a, b, d). s[3] and s[5] multiply the noise, and s[4] and
// s[6] scale the position it is read at.
double warped(const float* s, double c, double a, double b, double d)
{
    return c + s[3] * reference_noise(s[4] * a, s[4] * b, s[4] * d) +
           s[5] * reference_noise(s[6] * a, s[6] * b, s[6] * d);
}

// A zero size word leaves the sample untouched. Each layer may replace the tilted normal, and only
// the last one is mapped back to world space. When fill is set, the summed squared offsets give a
// final colour blend.
void dent(const Layer* layers, int count, bool fill, const TextureParams& params,
          TextureSample& sample, const float point[3], const TextureAxes& axes)
{
    const float* s = params.values;
    if (s[0] == 0 || s[1] == 0 || s[2] == 0)
        return;
    const float* N = sample.normal;
    const float *X = axes.x_axis, *Y = axes.y_axis, *Z = axes.z_axis;
    // The normal in texture-axis coordinates: its dot product with each axis.
    const V n{X[0] * N[0] + X[1] * N[1] + X[2] * N[2], Y[0] * N[0] + Y[1] * N[1] + Y[2] * N[2],
              Z[0] * N[0] + Z[1] * N[1] + Z[2] * N[2]};
    const bool warp = s[3] != 0 || s[4] != 0 || s[5] != 0 || s[6] != 0;
    // Painting is on only when no colour word has its sign bit set, so -0.0 also counts as off.
    const bool paint = !std::signbit(s[10]) && !std::signbit(s[11]) && !std::signbit(s[12]);
    const double k = s[7], a = s[8], b = s[9], q = s[13];
    bool bumped = false;
    // start becomes layer 0's tilted normal, which turned layers use as their base. If layer 0
    // does not bump, they use the untilted n.
    V last = n, start = n;
    double sum = 0;
    for (int l = 0; l < count; ++l) {
        const Layer& L = layers[l];
        V p = turn(L.turn, {point[0], point[1], point[2]});
        double u = p.x / (L.g * s[0]), v = p.y / (L.g * s[1]), w = p.z / (L.g * s[2]);
        if (warp) {
            // The coordinates are warped in sequence, each using those already warped: v sees the
            // new u, and w sees the new u and v.
            if (!L.warp_v) {
                u = warped(s, u, u, v, w);
                v = warped(s, v, v, u, w);
                w = warped(s, w, w, u, v);
            } else {
                u = warped(s, u, v, u, w);
                v = warped(s, v, w, u, v);
                w = warped(s, w, u, v, w);
            }
        }
        double ix, iy, iz, fx, fy, fz;
        cell(u, ix, fx);
        cell(v, iy, fy);
        cell(w, iz, fz);
        const double d2 = fx * fx + fy * fy + fz * fz;
        const double noise = L.reversed ? reference_noise(iz, iy, ix) : reference_noise(ix, iy, iz);
        // A cell is active when its noise is below s[14]. An inactive cell adds 0.86603 to sum in
        // place of its squared offset.
        const bool active = noise < s[14];
        sum += active ? d2 : 0.86603;
        if (!active)
            continue;
        // Tilting happens only within radius b of the cell centre, and for layers with lower set
        // only outside radius a. A k of 0 turns tilting off.
        if (k != 0 && d2 < b * b && (!L.lower || d2 > a * a)) {
            const V nl = L.turn ? turn(L.turn, start) : n;
            // c is the offset crossed with the base normal, and nc is the normal crossed with c.
            // The result is r times the base plus k times nc, where r is clamped at 0 before the
            // square root.
            const V c{fy * nl.z - fz * nl.y, fz * nl.x - fx * nl.z, fx * nl.y - fy * nl.x};
            double r = c.y * c.y + c.z * c.z - c.x * c.x + b * b;
            r = r < 0 ? 0 : std::sqrt(r);
            const V nc{nl.y * c.z - nl.z * c.y, nl.z * c.x - nl.x * c.z, nl.x * c.y - nl.y * c.x};
            V m{r * nl.x + k * nc.x, r * nl.y + k * nc.y, r * nl.z + k * nc.z};
            m = turn_back(L.turn, m);
            bumped = true;
            last = m;
            if (l == 0)
                start = m;
        }
        if (paint && L.paints) {
            // t falls from 1 at the centre to 0 at distance q, and is clamped at 0 beyond. For q =
            // 0.4 and distance 0.1, t = 0.75. A q of 0 leaves the colour unchanged.
            double t = q != 0 ? (q - std::sqrt(d2)) / q : 0;
            if (t <= 0)
                t = 0;
            for (int i = 0; i < 3; ++i) {
                sample.color[i] = float(sample.color[i] * (1 - t) + s[10 + i] * t * 0.00392157);
                if (L.reflect)
                    sample.reflect[i] = float(sample.reflect[i] * (1 - t));
            }
        }
    }
    // Maps the last tilted normal back through the axes and normalises it. A zero length keeps the
    // sample's normal.
    if (bumped) {
        const double wx = X[0] * last.x + Y[0] * last.y + Z[0] * last.z;
        const double wy = X[1] * last.x + Y[1] * last.y + Z[1] * last.z;
        const double wz = X[2] * last.x + Y[2] * last.y + Z[2] * last.z;
        const double len = std::sqrt(wx * wx + wy * wy + wz * wz);
        if (len != 0) {
            sample.normal[0] = float(wx / len);
            sample.normal[1] = float(wy / len);
            sample.normal[2] = float(wz / len);
        }
    }
    // For q = 1, t = sum * 0.5747…, so a sum of 0.87 gives t ≈ 0.5. Unlike the per-layer blend,
    // the results here are clamped to 0..1.
    if (fill && paint) {
        double t = q != 0 ? 1 - (q - sum * 0.5747126436781609) / q : 0;
        if (t <= 0)
            t = 0;
        for (int i = 0; i < 3; ++i) {
            const double c = sample.color[i] * (1 - t) + s[10 + i] * t * 0.00392157;
            sample.color[i] = float(std::clamp(c, 0.0, 1.0));
            sample.reflect[i] = float(std::clamp(sample.reflect[i] * (1 - t), 0.0, 1.0));
        }
    }
}

// Runs three fixed transforms of the point, each picking a cell. An active cell blends colour,
// reflect and filter toward C, R and F. Layers 2 and 3 act only while the colour words are on.
// Zero sizes return early.
void fuzz(const TextureParams& params, TextureSample& sample, const float point[3])
{
    const float* s = params.values;
    if (s[0] == 0 || s[1] == 0 || s[2] == 0)
        return;
    const bool colour_on = !std::signbit(s[9]) && !std::signbit(s[10]) && !std::signbit(s[11]);
    double C[3], R[3], F[3];
    for (int i = 0; i < 3; ++i) {
        // C is the parameter colour scaled down from 0..255, or the sample's own colour when
        // painting is off. R and F each use one value for all channels, or keep the sample's own
        // when that value's sign bit is set.
        C[i] = colour_on ? s[9 + i] * 0.00392157 : sample.color[i];
        R[i] = std::signbit(s[13]) ? sample.reflect[i] : s[13]; // reflect adjust
        F[i] = std::signbit(s[12]) ? sample.filter[i] : s[12];  // filter adjust
    }
    const bool warp = s[3] != 0 || s[4] != 0 || s[5] != 0 || s[6] != 0;
    const double x = point[0], y = point[1], z = point[2];
    for (int layer = 1; layer <= 3; ++layer) {
        double u = x, v = y, w = z;
        if (layer == 2) {
            u = x * 0.75 + z * 0.5 + y * 0.4330125;
            v = y * 0.625 + z * 0.4330125 - x * 0.64951875;
            w = z * 0.75 + (x * (-0.12499965) - y * 0.64951875);
        } else if (layer == 3) {
            u = x * 0.5 + (y * (-0.5) - z * 0.7071);
            v = x * 0.14644661 + y * 0.85355339 + z * (-0.5);
            w = y * 0.14644661 + x * 0.85355339 + z * 0.5;
        }
        u /= s[0];
        v /= s[1];
        w /= s[2];
        if (warp) {
            u = warped(s, u, u, v, w);
            v = warped(s, v, v, u, w);
            w = warped(s, w, w, u, v);
        }
        double ix, iy, iz, fx, fy, fz;
        cell(u, ix, fx);
        cell(v, iy, fy);
        cell(w, iz, fz);
        const double d = std::sqrt(fx * fx + fy * fy + fz * fz);
        const double noise = layer == 1 ? reference_noise(ix, iy, iz) : reference_noise(iz, iy, ix);
        if (!(noise < s[7]) || (layer > 1 && !colour_on))
            continue;
        // A strictly negative t skips the cell. A -0.0 t, or an s[8] of 0, blends with weight 0
        // and so changes nothing.
        const double t = s[8] != 0 ? (s[8] - d) / s[8] : 0;
        if (std::signbit(t) && t != 0)
            continue;
        for (int i = 0; i < 3; ++i) {
            sample.color[i] = float(C[i] * t + sample.color[i] * (1 - t));
            sample.reflect[i] = float(R[i] * t + sample.reflect[i] * (1 - t));
            sample.filter[i] = float(F[i] * t + sample.filter[i] * (1 - t));
        }
    }
}

} // namespace

// Interpolates the lattice as a 50 by 50 by 10 block with z varying fastest (index x*500 + y*10 +
// z). Coordinates are offset by 15000 and wrapped, and the upper neighbour wraps too, so 49 is
// followed by 0. Negative sums are clamped to 0.
double reference_noise(double x, double y, double z)
{
    const int16_t* table = texture_noise_lattice().values;
    const double c[3] = {x + 15000.0, y + 15000.0, z + 15000.0};
    const int count[3] = {50, 50, 10};
    int i0[3], i1[3];
    double w[3];
    for (int a = 0; a < 3; ++a) {
        const double whole = std::floor(c[a]);
        i0[a] = int(wrap_index(whole, count[a]));
        i1[a] = (i0[a] + 1) % count[a];
        w[a] = weight(c[a] - whole);
    }
    double sum = 0;
    // Bits 0, 1 and 2 of corner select the upper neighbour on x, y and z respectively.
    for (int corner = 0; corner < 8; ++corner) {
        const int ix = corner & 1 ? i1[0] : i0[0];
        const int iy = corner & 2 ? i1[1] : i0[1];
        const int iz = corner & 4 ? i1[2] : i0[2];
        const double f = (corner & 1 ? w[0] : 1 - w[0]) * (corner & 2 ? w[1] : 1 - w[1]) *
                         (corner & 4 ? w[2] : 1 - w[2]);
        sum += f * table[ix * 500 + iy * 10 + iz];
    }
    return std::max(0.0, sum * 0.001);
}

// Scratch has three painting layers. Peened has two, with the second warped from v. Pebbled's two
// layers never paint, so its colour comes only from the fill blend. Fuzz ignores axes, and an
// unlisted enumerator leaves the sample untouched.
void reference_evaluate(ReferenceTexture texture, const TextureParams& params,
                        TextureSample& sample, const float point[3], const TextureAxes& axes)
{
    static const Layer scratch[] = {{0, 1, false, false, true, true, true},
                                    {30, 1, false, true, false, true, true},
                                    {45, 1, false, true, false, true, true}};
    static const Layer peened[] = {{0, 1, false, false, true, true, false},
                                   {30, 1.2, true, true, false, true, true}};
    static const Layer pebbled[] = {{0, 1, false, false, true, false, false},
                                    {30, 1.2, true, true, true, false, false}};
    switch (texture) {
    case REF_SCRATCH:
        return dent(scratch, 3, false, params, sample, point, axes);
    case REF_PEENED:
        return dent(peened, 2, false, params, sample, point, axes);
    case REF_PEBBLED:
        return dent(pebbled, 2, true, params, sample, point, axes);
    case REF_FUZZ:
        return fuzz(params, sample, point);
    }
}
