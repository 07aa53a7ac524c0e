// A full-size object for the editor benchmarks: a height field whose edges
// fill the 32767 limit; the faces past its triangles repeat triangles of the
// field, so the object has 32767 faces.
#pragma once

#include "core/model/object_cache.h"

#include <cmath>

namespace bench {

// The grid has 105 x 105 = 11025 points.
constexpr int kGrid = 104; // 3·104·104 + 2·104 = 32656 edges

inline Object* make_field()
{
    // The edge count adds n(n+1) horizontal, n(n+1) vertical and n² diagonal edges, which sum to
    // 3n² + 2n.
    const int n = kGrid, points = (n + 1) * (n + 1), edges = 3 * n * n + 2 * n;
    // The face array is allocated at MAX_ELEMENTS, not at the 2n² grid triangles, so that the
    // repeats below can fill it.
    Object* o = new_object_geometry(points, edges, MAX_ELEMENTS);
    if (!o)
        return nullptr;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            double x = (i - n / 2.0) * 4, y = (j - n / 2.0) * 4;
            // Points are spaced 4 apart and centred, so x and y run from -208 to 208. The height
            // is 30·sin(x/40)·cos(y/50).
            vset(&o->points[j * (n + 1) + i], x, y, 30 * std::sin(x / 40) * std::cos(y / 50));
        }
    // p maps grid column i and row j to a point index. The largest index is 105·105 - 1 = 11024,
    // which fits in uint16_t.
    auto p = [n](int i, int j) { return uint16_t(j * (n + 1) + i); };
    int e = 0;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i < n; ++i)
            o->edges[e++] = Edge{{p(i, j), p(i + 1, j)}};
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= n; ++i)
            o->edges[e++] = Edge{{p(i, j), p(i, j + 1)}};
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            o->edges[e++] = Edge{{p(i, j), p(i + 1, j + 1)}};
    // across is the index of the first vertical edge (10920), and diagonal is the index of the
    // first diagonal edge (21840). This follows the order in which the three loops above filled
    // the edges.
    const int across = n * (n + 1), diagonal = 2 * n * (n + 1);
    int f = 0;
    for (int j = 0; j < n && f < MAX_ELEMENTS; ++j)
        for (int i = 0; i < n && f + 1 < MAX_ELEMENTS; ++i) {
            uint16_t bottom = uint16_t(j * n + i), top = uint16_t((j + 1) * n + i);
            uint16_t left = uint16_t(across + j * (n + 1) + i), right = uint16_t(left + 1);
            uint16_t diag = uint16_t(diagonal + j * n + i);
            o->faces[f++] = Face{{bottom, right, diag}};
            o->faces[f++] = Face{{left, top, diag}};
        }
    // k always trails f, so each copy repeats a face that is already set.
    for (int k = 0; f < MAX_ELEMENTS; ++k)
        o->faces[f++] = o->faces[k];
    o->frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    o->size = Vector{200, 200, 30};
    o->flags = MARK_ALL_VIEWS;
    // The cache is built only after the points, edges, faces, frame and flags are all in place.
    update_object_cache(o, nullptr);
    return o;
}

} // namespace bench
