// Duplicate removal on a full-size mesh: 32767 points of which half repeat
// an earlier point, with edges joining neighbouring points and faces over
// them, always the same.
#include "core/model/object.h"
#include "geometry/mesh/unify.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kPoints = 32767;

Object* make_mesh_with_duplicates()
{
    const int distinct = kPoints / 2 + 1;
    const int edges = kPoints - 1;
    const int faces = (kPoints - 2) / 2;
    Object* o = new_object_geometry(kPoints, edges, faces);
    uint32_t seed = 4711;
    auto next = [&seed] {
        seed = seed * 214013u + 2531011u;
        return (seed >> 16) & 0x7fff;
    };
    // Points: the distinct ones on a spiral, then copies of earlier ones in
    // a scattered order.
    for (int i = 0; i < distinct; i++)
        o->points[i] = Vector{float(i % 181), float(i / 181), float((i * 7) % 13)};
    for (int i = distinct; i < kPoints; i++)
        o->points[i] = o->points[next() % distinct];
    for (int i = 0; i < edges; i++)
        o->edges[i] = Edge{{uint16_t(i), uint16_t(i + 1)}};
    // Faces over consecutive edges of a zig-zag: edge i, i+1 and the edge
    // that closes them (they do not always close, so some faces drop).
    for (int f = 0; f < faces; f++)
        o->faces[f] = Face{{uint16_t(2 * f), uint16_t(2 * f + 1), uint16_t((2 * f + 2) % edges)}};
    return o;
}

void BM_UnifyObject(benchmark::State& state)
{
    Object* source = make_mesh_with_duplicates();
    int points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Object* o =
            new_object_geometry(source->point_count, source->edge_count, source->face_count);
        std::copy(source->points, source->points + source->point_count, o->points);
        std::copy(source->edges, source->edges + source->edge_count, o->edges);
        std::copy(source->faces, source->faces + source->face_count, o->faces);
        state.ResumeTiming();
        benchmark::DoNotOptimize(unify_object(o, nullptr));
        points = o->point_count;
        state.PauseTiming();
        free_object(o, nullptr);
        state.ResumeTiming();
    }
    state.counters["points_after"] = points;
    free_object(source, nullptr);
}
BENCHMARK(BM_UnifyObject)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
