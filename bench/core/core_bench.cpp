// Times the kernel's hot paths: the list sort and the frame routines that run
// per point while drawing and editing. Each benchmark also counts the heap
// allocations made inside its timed loop, which must stay zero.
#include "core/kernel/axis_frame.h"
#include "core/kernel/blend.h"
#include "core/kernel/crt_rand.h"
#include "core/kernel/list.h"
#include "core/kernel/memory.h"
#include "core/kernel/rotation.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<long> heap_allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    heap_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

// Our operator new takes its blocks from malloc, so free is the match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
#pragma GCC diagnostic pop

namespace {

// Counts the C++ heap allocations and the kernel's own block allocations made
// between construction and report().
class AllocationProbe {
public:
    AllocationProbe() : start_(heap_allocations.load())
    {
        // An armed failure that is still pending at the end proves that no
        // block was taken in between.
        mem_fail_nth(1);
    }

    void report(benchmark::State& state)
    {
        long heap = heap_allocations.load() - start_;
        long blocks = mem_fail_pending() ? 0 : 1;
        mem_fail_nth(0);
        state.counters["heap_allocs"] = static_cast<double>(heap);
        state.counters["mem_allocs"] = static_cast<double>(blocks);
    }

private:
    long start_;
};

struct Item {
    Node node;
    int key;
};

int compare_items(const Node* a, const Node* b)
{
    return reinterpret_cast<const Item*>(a)->key - reinterpret_cast<const Item*>(b)->key;
}

void BM_ListSort(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<Item> items(static_cast<std::size_t>(count));
    CrtRand rand(45);
    for (Item& item : items)
        item.key = rand.next() % 1000; // many equal keys, as names and indices give
    List list;
    list_new(&list);

    AllocationProbe probe;
    for (auto _ : state) {
        state.PauseTiming();
        list_new(&list);
        for (Item& item : items)
            list_add_tail(&list, &item.node);
        state.ResumeTiming();
        list_sort(&list, compare_items);
        benchmark::DoNotOptimize(list.head);
    }
    probe.report(state);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ListSort)->Arg(100000)->Unit(benchmark::kMillisecond);

AxisFrame tilted_frame(float x, float a, float b, float c)
{
    AxisFrame frame;
    frame.origin = {x, -2 * x, 0.5f * x};
    Vector angles{a, b, c};
    angles_to_axis(&frame.axes, &angles);
    return frame;
}

constexpr int kFrameCalls = 1000000;

void BM_WorldToLocalAndBack(benchmark::State& state)
{
    AxisFrame frame = tilted_frame(10, 30, -20, 75);
    Vector p{1, 2, 3};
    AllocationProbe probe;
    for (auto _ : state) {
        Vector local;
        world_to_local(&local, &frame, &p);
        local_to_world(&p, &local, &frame);
        benchmark::DoNotOptimize(p);
    }
    probe.report(state);
}
BENCHMARK(BM_WorldToLocalAndBack)->Iterations(kFrameCalls);

void BM_FrameToLocalAndWorld(benchmark::State& state)
{
    AxisFrame reference = tilted_frame(10, 30, -20, 75);
    AxisFrame g = tilted_frame(-3, 5, 60, -120);
    AllocationProbe probe;
    for (auto _ : state) {
        AxisFrame local;
        frame_to_local(&local, &reference, &g);
        frame_to_world(&g, &local, &reference);
        benchmark::DoNotOptimize(g);
    }
    probe.report(state);
}
BENCHMARK(BM_FrameToLocalAndWorld)->Iterations(kFrameCalls);

void BM_FrameRotate(benchmark::State& state)
{
    AxisFrame frame = tilted_frame(0, 10, 20, 30);
    Vector axis{0, 0.6f, 0.8f};
    AllocationProbe probe;
    for (auto _ : state) {
        frame_rotate(&frame, &axis, 0.9998476951563913, 0.01745240643728351);
        benchmark::DoNotOptimize(frame);
    }
    probe.report(state);
}
BENCHMARK(BM_FrameRotate)->Iterations(kFrameCalls);

void BM_FrameLerp(benchmark::State& state)
{
    AxisFrame a = tilted_frame(0, 10, 20, 30);
    AxisFrame b = tilted_frame(50, -40, 100, 170);
    double t = 0.0;
    AllocationProbe probe;
    for (auto _ : state) {
        AxisFrame result;
        frame_lerp(&result, &a, &b, t);
        t = t < 1.0 ? t + 1e-6 : 0.0;
        benchmark::DoNotOptimize(result);
    }
    probe.report(state);
}
BENCHMARK(BM_FrameLerp)->Iterations(kFrameCalls);

void BM_AnglesRoundTrip(benchmark::State& state)
{
    Vector angles{-24.0948f, 0, 26.5651f};
    AllocationProbe probe;
    for (auto _ : state) {
        Axes axes;
        angles_to_axis(&axes, &angles);
        axis_to_angles(&angles, &axes);
        benchmark::DoNotOptimize(angles);
    }
    probe.report(state);
}
BENCHMARK(BM_AnglesRoundTrip)->Iterations(kFrameCalls);

} // namespace

BENCHMARK_MAIN();
