// Merge of picked points on a mesh of 32767 points of which one in ten lies
// exactly on an earlier point, every point picked: the renumbering alone,
// and the whole command with its new arrays and subgroups.
#include "core/kernel/crt_rand.h"
#include "core/model/object.h"
#include "core/model/object_copy.h"
#include "core/model/pick_modes.h"
#include "geometry/mesh/mesh_edit.h"
#include "geometry/mesh/point_join.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A strip of triangles over 32767 points: point i at (i mod 181, i / 181),
// faces over consecutive points; then every tenth point moves onto a
// randomly chosen earlier one.
Object* make_mesh()
{
    const int points = 32767;
    const int faces = 10000;
    Object* o = new_object_geometry(points, 3 * faces, faces);
    for (int i = 0; i < points; i++)
        o->points[i] = Vector{float(i % 181), float(i / 181), 0};
    for (int f = 0; f < faces; f++) {
        const uint16_t a = uint16_t(3 * f), b = uint16_t(a + 1), c = uint16_t(a + 2);
        o->edges[3 * f] = Edge{{a, b}};
        o->edges[3 * f + 1] = Edge{{b, c}};
        o->edges[3 * f + 2] = Edge{{c, a}};
        o->faces[f] = Face{{uint16_t(3 * f), uint16_t(3 * f + 1), uint16_t(3 * f + 2)}};
    }
    CrtRand rand(7);
    for (int i = 10; i < points; i += 10)
        o->points[i] = o->points[rand.next() % i];
    return o;
}

std::vector<uint16_t> all_points(const Object* o)
{
    std::vector<uint16_t> picked;
    for (int i = 0; i < o->point_count; i++)
        picked.push_back(uint16_t(i));
    return picked;
}

void BM_MergePlan(benchmark::State& state)
{
    Object* o = make_mesh();
    const std::vector<uint16_t> picked = all_points(o);
    PointJoinPlan plan;
    for (auto _ : state) {
        plan_point_join(o, picked, true, &plan);
        benchmark::DoNotOptimize(plan.points);
    }
    state.counters["points after"] = plan.points;
    free_object(o, nullptr);
}
BENCHMARK(BM_MergePlan)->Unit(benchmark::kMillisecond);

void BM_MergeCommand(benchmark::State& state)
{
    Object* source = make_mesh();
    for (auto _ : state) {
        state.PauseTiming();
        Object* o = copy_object(source);
        MeshEditor editor;
        editor.pick_mode = PICK_POINTS;
        editor.object = o;
        editor.picks.points = all_points(o);
        state.ResumeTiming();
        join_picked_points(&editor, true);
        state.PauseTiming();
        free_object(o, nullptr);
        state.ResumeTiming();
    }
    free_object(source, nullptr);
}
BENCHMARK(BM_MergeCommand)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
