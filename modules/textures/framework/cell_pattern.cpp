/*
 * Gives the cell textures their common steps: input checks, the grid turns, locating a point's
 * cell, the noise warp, the ring tilt of a dent, the paint blend, and moving the normal between
 * world and texture space. A pattern typically takes the normal into texture space, turns, scales
 * and warps the point, finds its cell, tilts the normal with ring_tilt, and writes it back with
 * write_world_normal.
 */
#include "modules/textures/framework/cell_pattern.h"

namespace {

constexpr double kCos30 = 0.866025;
constexpr double kSin30 = 0.5;
constexpr double kHalfRoot2 = 0.7071;

} // namespace

bool texture_inputs_finite(const TextureParams& params, const float point[3])
{
    // Any slot counts here, used by the pattern or not.
    for (float v : params.values)
        if (!std::isfinite(v))
            return false;
    return std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]);
}

bool colour_slots_on(const TextureParams& params, int first)
{
    // std::signbit also catches -0.0, so a negative zero switches the colour off.
    return !sign_bit_set(params.values[first]) && !sign_bit_set(params.values[first + 1]) &&
           !sign_bit_set(params.values[first + 2]);
}

// Three plane rotations by 30 degrees, each feeding the next. The first is in x-y, the second
// mixes z with the turned x, and the third mixes the results.
TexVec turn_30(const TexVec& p)
{
    const double c = kCos30, s = kSin30;
    const double q = p.y * c - p.x * s;
    const double r = p.y * s + p.x * c;
    const double e = p.z * c - r * s;
    return {p.z * s + r * c, e * s + q * c, e * c - q * s};
}

// Undoes turn_30 by applying the opposite rotations in reverse order.
TexVec turn_back_30(const TexVec& b)
{
    const double c = kCos30, s = kSin30;
    const double r = b.y * s + b.z * c;
    const double p = b.y * c - b.z * s;
    const double e = b.x * c - r * s;
    return {e * c - p * s, e * s + p * c, b.x * s + r * c};
}

// The same scheme with 45-degree rotations, where h stands for both the cosine and the sine.
TexVec turn_45(const TexVec& p)
{
    const double h = kHalfRoot2;
    const double a = (p.x * h - p.y * h) * h;
    const double d = p.z * h + a;
    const double b = (p.y * h + p.x * h) * h;
    return {a - p.z * h, b - d * h, b + d * h};
}

TexVec turn_back_45(const TexVec& b)
{
    const double h = kHalfRoot2;
    const double e = (b.z * h - b.y * h) * h;
    const double g = (b.z * h + b.y * h) * h;
    const double r = (e + b.x * h) * h;
    return {r + g, g - r, e - b.x * h};
}

// Example: c = 2.3 gives index 2 and offset -0.2. c = -1.3 gives index -1, a fraction of 1 - 0.3 =
// 0.7 and offset 0.2.
CellCoord cell_coordinate(double c)
{
    const double index = std::trunc(c);
    const double f = c >= 0.0 ? c - index : 1.0 - std::fabs(c - index);
    return {index, f - 0.5};
}

CellPoint cell_point(const TexVec& p)
{
    const CellCoord x = cell_coordinate(p.x);
    const CellCoord y = cell_coordinate(p.y);
    const CellCoord z = cell_coordinate(p.z);
    const TexVec offset{x.offset, y.offset, z.offset};
    // d2 is the squared offset length, at most 0.75 at a cell corner.
    return {{x.index, y.index, z.index}, offset, dot(offset, offset)};
}

WarpNoise warp_noise(const TextureParams& params, int first)
{
    WarpNoise warp{params.values[first], params.values[first + 1], params.values[first + 2],
                   params.values[first + 3], false};
    // Callers test on to skip the warp when all four values are zero.
    warp.on = warp.m1 != 0.0 || warp.v1 != 0.0 || warp.m2 != 0.0 || warp.v2 != 0.0;
    return warp;
}

double warp_coordinate(const NoiseLattice& lattice, const WarpNoise& warp, double c,
                       const TexVec& a)
{
    // Each noise term lies in 0..0.999, so the coordinate moves by less than |M1| + |M2|.
    return c + warp.m1 * lattice_noise(lattice, warp.v1 * a.x, warp.v1 * a.y, warp.v1 * a.z) +
           warp.m2 * lattice_noise(lattice, warp.v2 * a.x, warp.v2 * a.y, warp.v2 * a.z);
}

TexVec warp_uvw(const NoiseLattice& lattice, const WarpNoise& warp, const TexVec& p)
{
    // q is updated in place, so each warp reads the coordinates already warped.
    TexVec q = p;
    q.x = warp_coordinate(lattice, warp, q.x, {q.x, q.y, q.z});
    q.y = warp_coordinate(lattice, warp, q.y, {q.y, q.x, q.z});
    q.z = warp_coordinate(lattice, warp, q.z, {q.z, q.x, q.y});
    return q;
}

// Example: at the cell centre f is zero, so c is zero and s = sqrt(b2). The result is the normal
// scaled by the outer radius, with no tilt.
TexVec ring_tilt(const TexVec& f, const TexVec& n, double b2, double k)
{
    const TexVec c = cross(f, n);
    double s = c.y * c.y + c.z * c.z - c.x * c.x + b2;
    s = s < 0.0 ? 0.0 : std::sqrt(s);
    return s * n + k * cross(n, c);
}

TexVec texture_space_normal(const TextureAxes& axes, const TextureSample& sample)
{
    const TexVec n = tex_vec(sample.normal);
    // Projects the normal onto the three texture axes.
    return {dot(tex_vec(axes.x_axis), n), dot(tex_vec(axes.y_axis), n),
            dot(tex_vec(axes.z_axis), n)};
}

void write_world_normal(const TextureAxes& axes, const TexVec& m, TextureSample& sample)
{
    // Uses the texture-space components as weights on the axes, then normalises the sum.
    const TexVec w =
        m.x * tex_vec(axes.x_axis) + m.y * tex_vec(axes.y_axis) + m.z * tex_vec(axes.z_axis);
    const double length = std::sqrt(dot(w, w));
    // A zero or non-finite length leaves the old normal in place.
    if (!(length > 0.0) || !std::isfinite(length))
        return;
    sample.normal[0] = float(w.x / length);
    sample.normal[1] = float(w.y / length);
    sample.normal[2] = float(w.z / length);
}

void blend_paint(float colour[3], const TextureParams& params, int first, double t)
{
    // 0.00392157 is about 1/255. At t = 0 the colour is kept, and at t = 1 it becomes the slot
    // value divided by 255.
    for (int i = 0; i < 3; ++i)
        colour[i] = float(colour[i] * (1.0 - t) + params.values[first + i] * t * 0.00392157);
}
