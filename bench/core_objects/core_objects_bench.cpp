// Copying and freeing a full object, updating its display cache, and storing
// and restoring a state of it: the work behind undo, the clipboard, every
// edit's redraw and morphing.
#include "core/model/display_meshes.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "core/model/object_copy.h"
#include "core/model/state.h"
#include "core/model/state_restore.h"
#include "core/model/state_store.h"

#include <benchmark/benchmark.h>

namespace {

// An object of 32767 points with as many edges and 21844 faces, and a cache.
Object* full_object()
{
    const int points = MAX_ELEMENTS;
    const int faces = 21844;
    Object* o = new_object_geometry(points, points, faces);
    if (!o)
        return nullptr;
    for (int i = 0; i < points; i++) {
        // Points sit on a grid 181 wide with z stepping over seven levels: point 200 lands at (19,
        // 1, 2.0).
        o->points[i] = {static_cast<float>(i % 181), static_cast<float>(i / 181), 0.5f * (i % 7)};
        // Edge i joins point i to i + 1, and the last wraps back to point 0, closing one loop
        // through every point.
        o->edges[i] = Edge{{static_cast<uint16_t>(i), static_cast<uint16_t>((i + 1) % points)}};
    }
    for (int f = 0; f < faces; f++) {
        // Face f uses points f, f + 1 and f + 2; the last face reaches point 21845, inside the
        // point range.
        auto e = static_cast<uint16_t>(f);
        o->faces[f] = Face{{e, static_cast<uint16_t>(e + 1), static_cast<uint16_t>(e + 2)}};
    }
    return o;
}

// Each iteration times both the copy and its free, so the figure covers a full
// allocate-and-release round trip of every array.
void BM_CopyAndFreeObject(benchmark::State& state)
{
    Object* o = full_object();
    for (auto _ : state) {
        Object* copy = copy_object(o);
        benchmark::DoNotOptimize(copy);
        free_object(copy, nullptr);
    }
    free_object(o, nullptr);
    // Items are counted as points, one copy of the object per iteration.
    state.SetItemsProcessed(state.iterations() * MAX_ELEMENTS);
}
BENCHMARK(BM_CopyAndFreeObject)->Unit(benchmark::kMicrosecond);

void BM_UpdateObjectCache(benchmark::State& state)
{
    Object* o = full_object();
    // These axes turn the frame about z with cosine 0.6 and sine 0.8.
    o->frame.axes = {{0.6f, 0.8f, 0}, {-0.8f, 0.6f, 0}, {0, 0, 1}};
    for (auto _ : state) {
        update_object_cache(o, nullptr);
        // ClobberMemory makes the cache writes count as observable.
        benchmark::ClobberMemory();
    }
    free_object(o, nullptr);
    state.SetItemsProcessed(state.iterations() * MAX_ELEMENTS);
}
BENCHMARK(BM_UpdateObjectCache)->Unit(benchmark::kMicrosecond);

void BM_StoreAndRestoreShape(benchmark::State& state)
{
    Object* o = full_object();
    for (auto _ : state) {
        state_store(o, o, "S", STATE_NEW | STATE_SHAPE | STATE_FACE_COLORS, false);
        state_restore(o, "S", STATE_SHAPE | STATE_FACE_COLORS, 0.5, false);
        // Deleting "S" leaves the object with no stored state, so every iteration stores it anew
        // with STATE_NEW.
        state_delete_data(o, "S", STATE_NEW | STATE_ALL);
    }
    free_object(o, nullptr);
    state.SetItemsProcessed(state.iterations() * MAX_ELEMENTS);
}
BENCHMARK(BM_StoreAndRestoreShape)->Unit(benchmark::kMicrosecond);

void BM_BuildSphereMesh(benchmark::State& state)
{
    const int sections = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A fresh sphere each iteration means every mesh is built from an empty object.
        Object* o = new_object();
        o->type = SHAPE_SPHERE;
        build_sphere_mesh(o, sections);
        benchmark::DoNotOptimize(o->points);
        free_object(o, nullptr);
    }
}
BENCHMARK(BM_BuildSphereMesh)->Arg(8)->Arg(24)->Arg(74)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
