// Helper of the render tests' scene builders: the corners and triangles of a
// closed box, so that each builder makes its mesh from the same geometry.
#pragma once

#include "core/kernel/vector.h"

#include <array>
#include <vector>

// The eight corners between lo and hi: bits 0, 1 and 2 of a corner's index
// take its x, y and z from hi instead of lo.
inline std::vector<Vector> box_corners(Vector lo, Vector hi)
{
    std::vector<Vector> p;
    p.reserve(8);
    for (int i = 0; i < 8; ++i)
        p.push_back(Vector{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    return p;
}

// The twelve triangles over box_corners, two per side.
inline std::vector<std::array<int, 3>> box_triangles()
{
    return {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
            {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
}
