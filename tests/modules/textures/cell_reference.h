// Plain second implementations of the cell steps the brushed and masonry
// patterns share: the turns, the cell offsets, the warp and the ring tilt,
// written straight from their formulas on arrays.
#pragma once

#include "modules/api/texture_module.h"
#include "modules/textures/framework/noise_lattice.h"

void reference_turn30(const double in[3], double out[3]);
void reference_turn30_back(const double in[3], double out[3]);
void reference_turn45(const double in[3], double out[3]);
void reference_turn45_back(const double in[3], double out[3]);

// Cell index and offset from the centre per coordinate, and d2.
void reference_cell(const double p[3], double index[3], double f[3], double* d2);

// p.x, then p.y from (y, x, z), then p.z from (z, x, y): each
// c + m1 * noise(v1 * A) + m2 * noise(v2 * A).
void reference_warp(const NoiseLattice& lattice, double p[3], double m1, double v1, double m2,
                    double v2);

// s * n + k * (n x (f x n)), s = sqrt(max(0, c.y^2 + c.z^2 - c.x^2 + b2)).
void reference_ring_tilt(const double f[3], const double n[3], double b2, double k, double out[3]);

// (X.N, Y.N, Z.N) of the sample normal N.
void reference_to_texture(const TextureAxes& axes, const float normal[3], double n[3]);
// X m.x + Y m.y + Z m.z divided by its length, into the normal; nothing when
// that length is 0.
void reference_to_world(const TextureAxes& axes, const double m[3], float normal[3]);
