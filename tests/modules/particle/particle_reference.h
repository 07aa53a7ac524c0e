// A second, plain computation of where the particle effect puts one free
// triangle, written step by step from the effect's rules, for the tests to
// hold the module against.
#pragma once

#include "core/kernel/axis_frame.h"

#include <array>
#include <cstdint>

struct ParticleCase {
    int32_t fields[26];
    uint8_t flags = 0;
    int start = 1, end = 30, frame = 10, sub = 0;
    AxisFrame root{};
};

// The default fields of the effect.
ParticleCase particle_defaults();

// The corners of face `face` of `face_count` faces after the effect, from
// its corners before (in the face's corner order); when the face does not
// move at all (Delayed mode, not yet released) they come back unchanged.
std::array<Vector, 3> expected_corners(const ParticleCase& c, const std::array<Vector, 3>& before,
                                       int face, int face_count);
