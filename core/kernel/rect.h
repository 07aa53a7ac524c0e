// A rectangle of pixels: left and top inclusive, right and bottom exclusive.
// Pixel surfaces, pictures and AVI frame rectangles share it.
#pragma once

#include <cstdint>

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
