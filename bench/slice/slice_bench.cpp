// Object/Slice of two overlapping spheres of about 2000 and 4000 faces each:
// the whole run from the conversion of the objects to the PARTS object.
#include "core/model/object.h"
#include "geometry/mesh/slice.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <utility>

namespace {

// A sphere of 2 x segments x (rings - 1) triangles around centre.
Object* make_sphere(Vector centre, float radius, int segments, int rings)
{
    // The sphere is two poles plus rings - 1 rings of segments points each: with 40 x 26 that is
    // 40 x 25 + 2 = 1002 points, 2000 faces and 3000 edges, since each edge of the closed surface
    // is shared by two faces.
    int points = segments * (rings - 1) + 2;
    int faces = 2 * segments * (rings - 1);
    int edges = faces * 3 / 2;
    Object* object = new_object_geometry(points, edges, faces);
    const double pi = 3.14159265358979323846;
    object->points[0] = Vector{centre.x, centre.y, centre.z + radius};
    object->points[points - 1] = Vector{centre.x, centre.y, centre.z - radius};
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // theta runs from pi/rings to pi(rings - 1)/rings, so no ring lands on a pole, and
            // every ring is turned 0.37 of a segment step off phi = 0.
            double theta = pi * r / rings, phi = 2 * pi * (s + 0.37) / segments;
            object->points[1 + (r - 1) * segments + s] =
                Vector{float(centre.x + radius * std::sin(theta) * std::cos(phi)),
                       float(centre.y + radius * std::sin(theta) * std::sin(phi)),
                       float(centre.z + radius * std::cos(theta))};
        }
    std::map<std::pair<int, int>, int> made;
    int e = 0, f = 0;
    // Edges are keyed by their sorted end pair, so the second face along an edge gets the index
    // the first face made, which keeps the edge count at faces x 3 / 2.
    auto edge = [&](int a, int b) {
        auto key = std::minmax(a, b);
        auto found = made.find(key);
        if (found != made.end())
            return found->second;
        object->edges[e] = Edge{{uint16_t(a), uint16_t(b)}};
        made[key] = e;
        return e++;
    };
    auto face = [&](int a, int b, int c) {
        int e0 = edge(a, b), e1 = edge(b, c), e2 = edge(c, a);
        object->faces[f++] = Face{{uint16_t(e0), uint16_t(e1), uint16_t(e2)}};
    };
    // s % segments wraps s + 1 of the last segment back to the ring's first point, closing each
    // ring.
    auto ring_point = [&](int r, int s) { return 1 + (r - 1) * segments + (s % segments); };
    for (int s = 0; s < segments; ++s) {
        face(0, ring_point(1, s), ring_point(1, s + 1));
        // The bottom cap lists its ring points in the reverse order of the top cap, so both caps
        // wind the same way when seen from outside.
        face(points - 1, ring_point(rings - 1, s + 1), ring_point(rings - 1, s));
        for (int r = 1; r < rings - 1; ++r) {
            face(ring_point(r, s), ring_point(r + 1, s), ring_point(r + 1, s + 1));
            face(ring_point(r, s), ring_point(r + 1, s + 1), ring_point(r, s + 1));
        }
    }
    return object;
}

void BM_SliceTwoSpheres(benchmark::State& state)
{
    int segments = int(state.range(0));
    int rings = int(state.range(1));
    // The spheres are built outside the timed loop, so only slice_objects is measured; their
    // centres are about 5.5 apart against radii of 10 and 9.7, so they overlap.
    Object* a = make_sphere({0, 0, 0}, 10, segments, rings);
    Object* b = make_sphere({5.13f, 1.71f, 0.93f}, 9.7f, segments, rings);
    Object* objects[] = {a, b};
    int parts = 0;
    for (auto _ : state) {
        int outcome = 0;
        Object* result = slice_objects(objects, 2, SliceHooks{}, &outcome);
        if (!result) {
            state.SkipWithError("the slice failed");
            break;
        }
        parts = 0;
        // The walk stops at the node with no successor, so that node is not counted.
        for (Node* n = result->children.head; n->next; n = n->next)
            ++parts;
        free_object(result, nullptr);
    }
    state.counters["faces_each"] = a->face_count;
    state.counters["parts"] = parts;
    free_object(a, nullptr);
    free_object(b, nullptr);
}

} // namespace

// About 2000 and 4000 faces per sphere.
BENCHMARK(BM_SliceTwoSpheres)->Args({40, 26})->Args({50, 41})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
