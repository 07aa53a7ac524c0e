// The 8 x 8 ordered dither that shows true colours on the 6 x 6 x 6 colour
// cube, and the cube index of a dithered colour.
#pragma once

#include <cstdint>

// Thresholds 0..50, row by row.
inline constexpr uint8_t kDitherMatrix[8][8] = {
    {0, 38, 9, 47, 2, 40, 11, 50},  {25, 12, 35, 22, 27, 15, 37, 24},
    {6, 44, 3, 41, 8, 47, 5, 43},   {31, 19, 28, 15, 34, 21, 31, 18},
    {1, 39, 11, 49, 0, 39, 10, 48}, {27, 14, 36, 23, 26, 13, 35, 23},
    {7, 46, 4, 43, 7, 45, 3, 42},   {33, 20, 30, 17, 32, 19, 29, 16}};

// Cube index 0..215 of a colour dithered with threshold d: each channel's
// level is (value + d) / 51, the index 36 red + 6 green + blue.
inline constexpr int dither_cube_index(int red, int green, int blue, int d)
{
    return 36 * ((red + d) / 51) + 6 * ((green + d) / 51) + (blue + d) / 51;
}
