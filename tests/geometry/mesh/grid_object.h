// A 3 x 3 grid of points 10 apart in the front plane (point r * 3 + c at
// x = 10c, z = 10r), each cell split into two triangles by its diagonal
// from corner p to p + 4; with bottomChord one more edge 0-2 along the
// bottom row (so that 0, 1, 2 have edges but no face of their own). Marks,
// name and size are left to the caller.
#pragma once

#include "core/model/object.h"

#include <array>
#include <utility>
#include <vector>

inline Object* make_grid_object(bool bottomChord)
{
    std::vector<std::pair<int, int>> edges;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            edges.push_back({r * 3 + c, r * 3 + c + 1});
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            edges.push_back({r * 3 + c, r * 3 + c + 3});
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            edges.push_back({r * 3 + c, r * 3 + c + 4});
    if (bottomChord)
        edges.push_back({0, 2});
    auto edge = [&](int a, int b) {
        for (size_t i = 0; i < edges.size(); ++i)
            if ((edges[i].first == a && edges[i].second == b) ||
                (edges[i].first == b && edges[i].second == a))
                return int(i);
        return -1;
    };
    std::vector<std::array<int, 3>> faces;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            const int p = r * 3 + c;
            faces.push_back({edge(p, p + 1), edge(p + 1, p + 4), edge(p, p + 4)});
            faces.push_back({edge(p, p + 4), edge(p + 4, p + 3), edge(p, p + 3)});
        }
    Object* o = new_object_geometry(9, int(edges.size()), int(faces.size()));
    if (!o)
        return nullptr;
    o->type = SHAPE_PLAIN;
    for (int i = 0; i < 9; ++i)
        o->points[i] = Vector{float(10 * (i % 3)), 0, float(10 * (i / 3))};
    for (size_t i = 0; i < edges.size(); ++i)
        o->edges[i] = Edge{{uint16_t(edges[i].first), uint16_t(edges[i].second)}};
    for (size_t i = 0; i < faces.size(); ++i)
        for (int k = 0; k < 3; ++k)
            o->faces[i].e[k] = uint16_t(faces[i][k]);
    return o;
}
