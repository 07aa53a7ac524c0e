// A second, plain computation of where the shredder puts objects that each
// fly as one piece (Whole Objects), written step by step from the effect's
// rules, for the tests to hold the module against.
#pragma once

#include "core/kernel/vector.h"

#include <cstdint>
#include <vector>

struct ShredderCase {
    int32_t fields[24];
    uint8_t flags = 0x01 | 0x08 | 0x10; // Whole Objects, Bounce, Flip
    int start = 1, end = 30, frame = 10, sub = 0;
    Vector root{0, 0, 0};
};

// The default fields of the effect with Whole Objects pieces.
ShredderCase shredder_defaults();

// The points of each object (in the order the effect visits them; every
// point used by a face) after the effect.
std::vector<std::vector<Vector>> expected_points(const ShredderCase& c,
                                                 const std::vector<std::vector<Vector>>& objects);
