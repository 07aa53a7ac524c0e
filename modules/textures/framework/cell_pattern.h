// What the cell textures share: vectors in double, the 30 and 45 degree
// turns of a layer's grid, the cell a coordinate falls in, the noise warp of
// a cell point, the ring tilt of a dent, the colour blend and the carrying of
// a normal between world and texture space. No Qt here.
#pragma once

#include "modules/api/texture_module.h"
#include "modules/textures/framework/noise_lattice.h"

#include <cmath>

struct TexVec {
    double x, y, z;
};

inline TexVec operator+(const TexVec& a, const TexVec& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline TexVec operator-(const TexVec& a, const TexVec& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline TexVec operator*(double s, const TexVec& a)
{
    return {s * a.x, s * a.y, s * a.z};
}
inline double dot(const TexVec& a, const TexVec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline TexVec cross(const TexVec& a, const TexVec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline TexVec tex_vec(const float v[3])
{
    return {v[0], v[1], v[2]};
}

// A parameter whose sign bit is set (a negative zero too) switches its
// feature off.
inline bool sign_bit_set(float value)
{
    return std::signbit(value);
}
// Whether every parameter and the point are numbers (no infinity, no NaN).
// A block from a damaged file may hold anything; the patterns then leave
// the sample as it was rather than spread NaN into the picture.
bool texture_inputs_finite(const TextureParams& params, const float point[3]);
// Whether none of the three colour slots from `first` on is switched off.
bool colour_slots_on(const TextureParams& params, int first);

// The layer turns of the cell grids, and their inverses (the transposes).
TexVec turn_30(const TexVec& p);
TexVec turn_back_30(const TexVec& b);
TexVec turn_45(const TexVec& p);
TexVec turn_back_45(const TexVec& b);

// The cell a coordinate lies in: its index (truncated toward zero, kept as a
// double so that far points stay defined) and its offset from the cell
// centre in [-0.5, 0.5). Below zero the cell beside zero shares index 0.
struct CellCoord {
    double index;
    double offset;
};
CellCoord cell_coordinate(double c);

// The cell of a point: indices, offsets and the squared distance d2 from
// the cell centre.
struct CellPoint {
    TexVec index;
    TexVec offset;
    double d2;
};
CellPoint cell_point(const TexVec& p);

// The warp noise of slots first..first+3: amplitudes and frequencies M1, V1,
// M2, V2; `on` when any of them is non-zero.
struct WarpNoise {
    double m1, v1, m2, v2;
    bool on;
};
WarpNoise warp_noise(const TextureParams& params, int first);
// One warped coordinate: c + M1 * noise(V1 * a) + M2 * noise(V2 * a).
double warp_coordinate(const NoiseLattice& lattice, const WarpNoise& warp, double c,
                       const TexVec& a);
// The warp of a cell point in the common order: u from (u, v, w), then v from
// (v, u, w), then w from (w, u, v), each with the values already warped.
TexVec warp_uvw(const NoiseLattice& lattice, const WarpNoise& warp, const TexVec& p);

// The tilt of a normal inside a dent's ring: f the offset from the cell
// centre, n the normal, b2 the squared outer radius, k the strength.
TexVec ring_tilt(const TexVec& f, const TexVec& n, double b2, double k);

// The sample normal carried into texture space: (X.N, Y.N, Z.N).
TexVec texture_space_normal(const TextureAxes& axes, const TextureSample& sample);
// Writes the texture-space normal m back as a unit world normal. Where it
// vanishes the sample keeps the normal it had, since a zero normal would
// leave the shading without a direction.
void write_world_normal(const TextureAxes& axes, const TexVec& m, TextureSample& sample);

// colour <- colour * (1 - t) + slot * t / 255 per component, slots from
// `first` on.
void blend_paint(float colour[3], const TextureParams& params, int first, double t);
