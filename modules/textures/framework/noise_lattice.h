// The value-noise lattice every texture pattern samples: 50 x 50 x 10 values
// in 0..999 from the classic C-runtime generator seeded 5671, so a pattern
// looks the same in every module, run and render. No Qt here.
#pragma once

#include <cstdint>

constexpr int NOISE_LATTICE_X = 50;
constexpr int NOISE_LATTICE_Y = 50;
constexpr int NOISE_LATTICE_Z = 10;
constexpr int NOISE_LATTICE_SIZE = NOISE_LATTICE_X * NOISE_LATTICE_Y * NOISE_LATTICE_Z;

// Indexed [x][y][z] with z fastest: element x * 500 + y * 10 + z.
struct NoiseLattice {
    int16_t values[NOISE_LATTICE_SIZE];
};

// Fills the lattice from its own generator seeded 5671, walking from the
// last element [49][49][9] down to [0][0][0], each value rand() % 1000.
void fill_noise_lattice(NoiseLattice& lattice);

// The lattice of this module, filled on first use and never changed after.
const NoiseLattice& texture_noise_lattice();

// Smooth noise in [0, 0.999] at a point: the eight lattice values around it,
// blended with cosine weights. Every coordinate is shifted by 15000 and
// floored, so the pattern runs on evenly through the origin and far below
// it; a coordinate that is not finite or too large to hold an index counts
// as the lattice point 0.
double lattice_noise(const NoiseLattice& lattice, double x, double y, double z);
