// Drawing one pixel row of a flare element into the frame: the value of each
// pixel by the element's shape and profile, added to the pixel in the light's
// colour.
#pragma once

#include <cstdint>

struct FlareState;

// Draws the row (counting from the bottom) of the current element into the
// 24-bit bottom-up frame.
void draw_flare_row(const FlareState& s, uint8_t* pixels, int row);

// Adds value x factor x light colour to each channel of a pixel (bytes blue,
// green, red), each channel held to 0..255.
void add_flare_light(uint8_t* pixel, double value, const float factor[3],
                     const float light_color[3]);
