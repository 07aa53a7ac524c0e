// Pane buffer drawing speed: an 800 x 600 buffer filled, then 100,000 lines
// drawn in it, per raster mode and pattern.
#include "display/display_buffer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The buffer size also bounds the line endpoints, because make_line draws every x from 0 to kWidth
// - 1 and every y from 0 to kHeight - 1.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kLines = 100000;

struct Segment {
    int x0, y0, x1, y1;
};

// Lines of every direction and length, from a fixed generator.
std::vector<Segment> make_lines()
{
    std::vector<Segment> lines(kLines);
    // The seed is fixed, so every run and every benchmark draws the same 100,000 lines.
    uint32_t state = 12345;
    auto next = [&](int range) {
        // This is a linear congruential step. Bits 16 to 30 give a value from 0 to 32767, and the
        // modulo brings it into range. For example, 1000 % 800 gives x = 200.
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7fff) % range;
    };
    for (Segment& s : lines)
        s = Segment{next(kWidth), next(kHeight), next(kWidth), next(kHeight)};
    return lines;
}

void fill_and_draw(benchmark::State& state, uint8_t mode, uint16_t pattern)
{
    // The line list is a function-local static. It is built once, on the first call, before any
    // timing starts, and all three line benchmarks share it.
    static const std::vector<Segment> lines = make_lines();
    CDisplayBuffer buf;
    if (!buf.Create(kWidth, kHeight, nullptr, 1)) {
        state.SkipWithError("no buffer");
        return;
    }
    for (auto _ : state) {
        // The buffer is reset with copy mode, all mask bits and colour 0 over the whole buffer.
        // Each iteration then starts from the same contents, whatever the previous iteration's
        // mode left behind.
        buf.SetRasterMode(RASTER_COPY);
        buf.SetWriteMask(0xFF);
        buf.SetColor(0);
        buf.FillRect(Rect{0, 0, kWidth, kHeight});
        // The drawing state is set only after the fill, because the fill needs copy mode and mask
        // 0xFF.
        buf.SetRasterMode(mode);
        buf.SetWriteMask(0x01);
        buf.SetColor(0x01);
        buf.SetLinePattern(pattern);
        for (const Segment& s : lines) {
            buf.MoveTo(s.x0, s.y0);
            buf.LineTo(s.x1, s.y1);
        }
        // DoNotOptimize keeps the pixel writes from being treated as dead work.
        benchmark::DoNotOptimize(buf.pixels);
    }
    // kIsRate divides by the elapsed time. For example, 3 iterations in 0.6 s give 300,000 / 0.6 =
    // 500,000 lines/s.
    state.counters["lines/s"] =
        benchmark::Counter(double(kLines) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_FillAndDrawCopySolid(benchmark::State& state)
{
    fill_and_draw(state, RASTER_COPY, LINE_SOLID);
}
void BM_FillAndDrawInvertSolid(benchmark::State& state)
{
    fill_and_draw(state, RASTER_INVERT, LINE_SOLID);
}
void BM_FillAndDrawCopyDashed(benchmark::State& state)
{
    fill_and_draw(state, RASTER_COPY, LINE_DASHED);
}

void BM_Fill(benchmark::State& state)
{
    CDisplayBuffer buf;
    if (!buf.Create(kWidth, kHeight, nullptr, 1)) {
        state.SkipWithError("no buffer");
        return;
    }
    // The mask is set once, outside the loop. It comes from the Arg values: 0xFF, or 0x0F for part
    // of each byte.
    buf.SetWriteMask(uint8_t(state.range(0)));
    for (auto _ : state) {
        buf.FillRect(Rect{1, 1, kWidth - 1, kHeight - 1});
        benchmark::DoNotOptimize(buf.pixels);
    }
    // The byte count treats the inset rectangle as 798 x 598 = 477,204 bytes per iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * (kWidth - 2) * (kHeight - 2));
}

BENCHMARK(BM_FillAndDrawCopySolid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAndDrawInvertSolid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAndDrawCopyDashed)->Unit(benchmark::kMillisecond);
// BM_Fill runs once per Arg. It is reported in microseconds because a single fill is far shorter
// than a line pass.
BENCHMARK(BM_Fill)->Arg(0xFF)->Arg(0x0F)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
