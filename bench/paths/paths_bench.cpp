// Times the path maths that runs per frame and per point: the arc length of
// one segment, the handle-length solve (four arc lengths), and the frame at a
// distance along a path, which path deformation calls once per point.
#include "core/kernel/memory.h"
#include "geometry/path/knot.h"
#include "geometry/path/path_distance.h"
#include "geometry/path/segment.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

Vector vec(double x, double y, double z)
{
    Vector v;
    vset(&v, x, y, z);
    return v;
}

// A closed path of count knots round a circle of radius 200, solved.
Object* circle_path(int count)
{
    Object* object = new_object();
    object->type |= TYPE_PATH | TYPE_CLOSED_PATH;
    object->knots = static_cast<Knot*>(mem_alloc(sizeof(Knot) * count, MEMF_CLEAR));
    object->knot_count = static_cast<uint16_t>(count);
    for (int i = 0; i < count; i++) {
        double a = 2 * M_PI * i / count;
        Knot& k = object->knots[i];
        k.frame.origin = vec(200 * std::cos(a), 200 * std::sin(a), 0);
        k.frame.axes.X = vec(std::cos(a), std::sin(a), 0);
        k.frame.axes.Y = vec(-std::sin(a), std::cos(a), 0);
        k.frame.axes.Z = vec(0, 0, 1);
        k.flags = KNOT_LINKED;
        k.next = static_cast<uint16_t>((i + 1) % count);
        k.prev = static_cast<uint16_t>((i + count - 1) % count);
    }
    for (int i = 0; i < count; i++)
        solve_knot_segment(&object->knots[i], &object->knots[(i + 1) % count]);
    return object;
}

void BM_SegmentArcLength(benchmark::State& state)
{
    Vector a = vec(50, 0, 0), b = vec(0, 50, 0), ta = vec(0, 1, 0), tb = vec(-1, 0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(path_segment_arclength(&a, &ta, &b, &tb, 80.0f));
}
BENCHMARK(BM_SegmentArcLength);

void BM_HandleLengthSolve(benchmark::State& state)
{
    Vector a = vec(50, 0, 0), b = vec(0, 50, 0), ta = vec(0, 1, 0), tb = vec(-1, 0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(path_segment_handle_length(&a, &ta, &b, &tb));
}
BENCHMARK(BM_HandleLengthSolve);

// The frame at a spread of distances, wrapping included, on paths of
// several knot counts (the scan for the segment grows with them).
void BM_FrameAtDistance(benchmark::State& state)
{
    Object* path = circle_path(static_cast<int>(state.range(0)));
    const float total = path_total_length(path);
    float distance = 0.0f;
    for (auto _ : state) {
        AxisFrame frame;
        path_frame_at_distance(&frame, nullptr, path, distance);
        benchmark::DoNotOptimize(frame);
        distance += total * 0.0137f;
        if (distance > 3 * total)
            distance -= 4 * total;
    }
    free_object(path, nullptr);
}
BENCHMARK(BM_FrameAtDistance)->Arg(4)->Arg(32)->Arg(256);

} // namespace

BENCHMARK_MAIN();
