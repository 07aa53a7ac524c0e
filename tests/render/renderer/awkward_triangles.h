// Triangles with awkward corners for tests that compare a faster form of a
// face computation with its plain formula bit for bit: signed zeros,
// denormals, tiny and huge values, differences that overflow, repeated and
// collinear points, NaN and infinite coordinates, slivers and mixed scales.
#pragma once

#include "core/kernel/vector.h"

#include <array>
#include <limits>

namespace awkward {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();

using Corners = std::array<Vector, 3>;

inline const Corners TRIANGLES[] = {
    {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},                 // axis-aligned, zero components
    {{{-0.0f, 0, -0.0f}, {0, -0.0f, 1}, {-0.0f, 1, 0}}}, // signed zeros
    {{{1, 2, 3}, {-4, 5.5f, -6}, {7, -8, 9.25f}}},       // general, mixed signs
    {{{0.1f, 0.2f, 0.3f}, {0.4f, 0.7f, 0.2f}, {0.9f, 0.1f, 0.6f}}},
    {{{1e-45f, 0, 0}, {0, 1e-45f, 0}, {0, 0, 1e-45f}}}, // denormals
    {{{1e-30f, -1e-30f, 2e-30f}, {3e-30f, 1e-30f, 0}, {0, 4e-30f, -1e-30f}}},
    {{{1e30f, 1e30f, 0}, {-1e30f, 1e30f, 0}, {0, -1e30f, 1e30f}}}, // huge
    {{{3e38f, 0, 0}, {-3e38f, 1, 0}, {0, 3e38f, -3e38f}}},         // differences overflow
    {{{1e20f, 1, 1}, {1e20f, 2, 1}, {1e20f, 1, 3}}},               // small steps on a huge offset
    {{{2, 2, 2}, {2, 2, 2}, {3, 1, 0}}},                           // first two corners at one place
    {{{2, 2, 2}, {3, 1, 0}, {2, 2, 2}}},                           // first and last at one place
    {{{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}},                           // all at one place
    {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}},                           // collinear
    {{{0, 0, 0}, {1, 1, 1}, {-2, -2, -2}}},                        // collinear, the angle straight
    {{{NAN_F, 0, 0}, {1, 0, 0}, {0, 1, 0}}},                       // NaN
    {{{0, 0, 0}, {1, -NAN_F, 0}, {0, 1, NAN_F}}},
    {{{INF, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, // infinite
    {{{-INF, 1, 2}, {INF, 0, 0}, {0, 1, 0}}},
    {{{1, 1, 0}, {1, 1, 1e-7f}, {1 + 1e-7f, 1, 0}}}, // a sliver
    {{{-7.5f, 65504, 0.5f}, {123456, -1, 1e-7f}, {0, 0, -0.0f}}},
    {{{0, 0, 0}, {1000, 0, 0}, {0, 0.001f, 0}}}, // long and short edges
    {{{0, 0, 0}, {0, 0.001f, 0}, {1000, 0, 0}}},
};

} // namespace awkward
