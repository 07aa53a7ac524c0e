// Loading and saving the largest object a file can hold: 32767 points,
// 32767 edges and 32767 faces, with face colours and edge flags.
#include "core/model/object.h"
#include "core/files/object_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Points lie on 181 columns. Edge i joins i to i + 1, and face i lists i, i + 1 and i + 2. Each
// wraps at n, so the last edge joins n - 1 back to 0.
Object* big_object()
{
    const int n = MAX_ELEMENTS;
    Object* object = new_object_geometry(n, n, n);
    if (!object)
        return nullptr;
    set_name_field(object->name, "BIG");
    for (int i = 0; i < n; ++i) {
        object->points[i] = {float(i % 181) * 1.25f, float(i / 181) * 0.75f, float(i % 7) - 3.5f};
        object->edges[i] = {{uint16_t(i), uint16_t((i + 1) % n)}};
        object->faces[i] = {{uint16_t(i), uint16_t((i + 1) % n), uint16_t((i + 2) % n)}};
        // Every third edge, starting at 0, gets the other mark value.
        object->edge_marks[i] = uint8_t(i % 3 == 0 ? 0x8f : 0x0f);
    }
    return object;
}

std::string bench_path()
{
    // The process id in the name keeps concurrent runs from sharing a file.
    return "/tmp/solvane-files-bench-" + std::to_string(::getpid()) + ".qob";
}

void BM_SaveObject(benchmark::State& state)
{
    Object* object = big_object();
    const std::string path = bench_path();
    // Each iteration overwrites the same file, so the timing covers whole saves.
    for (auto _ : state)
        if (!save_object_file(path.c_str(), object, nullptr, 0))
            state.SkipWithError("save failed");
    std::remove(path.c_str());
    free_object(object, nullptr);
}
BENCHMARK(BM_SaveObject)->Unit(benchmark::kMillisecond);

void BM_LoadObject(benchmark::State& state)
{
    Object* object = big_object();
    const std::string path = bench_path();
    // The file is written once, before timing, and the source object is freed, so the loop times
    // loading alone.
    if (!save_object_file(path.c_str(), object, nullptr, 0))
        state.SkipWithError("save failed");
    free_object(object, nullptr);
    for (auto _ : state) {
        // A fresh list each iteration is freed at the end of that iteration. Memory does not grow,
        // and the time to free counts in the timing.
        List objects;
        list_new(&objects);
        if (!load_object_file(path.c_str(), &objects, nullptr, 0))
            state.SkipWithError("load failed");
        free_object_list(&objects, nullptr);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadObject)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
