// Picture files and AVI frames at the size of a rendered frame (640 x 480,
// 24 bits): saving and loading per format through the picture library, the
// same PNG, JPEG and TIFF files through libpng, libjpeg-turbo and libtiff
// called directly (the *Direct rows, to read our times against), and
// writing and reading full frames and Motion JPEG frames of an AVI file.
#include "bench/pictures/reference_codecs.h"
#include "platform/imaging/picture_library.h"
#include "platform/video/avi_reader.h"
#include "platform/video/avi_writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int W = 640;
constexpr int H = 480;

// Each pixel's three bytes hold x, y and x XOR y, truncated to 8 bits. For example, x = 300 stores
// 44.
struct Frame : BenchFrame {
    Frame()
    {
        width = W;
        height = H;
        // Rows are addressed by stride, not by 3·W, so any row padding from picture_row_bytes is
        // kept.
        stride = picture_row_bytes(W, 24);
        pixels.resize(static_cast<std::size_t>(stride) * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint8_t* p = pixels.data() + static_cast<std::size_t>(y) * stride + 3 * x;
                p[0] = static_cast<uint8_t>(x);
                p[1] = static_cast<uint8_t>(y);
                p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
            }
    }
};

const Frame& frame()
{
    // The frame is built once, on first use, and shared by every benchmark and by give_rows.
    static const Frame f;
    return f;
}

// give_rows copies count·stride bytes starting at row first. The library's buffer must therefore
// take rows at the frame's own stride.
int give_rows(PictureBitmap*, uint8_t* buffer, int first, int count, void*)
{
    const Frame& f = frame();
    std::memcpy(buffer, f.pixels.data() + static_cast<std::size_t>(first) * f.stride,
                static_cast<std::size_t>(count) * f.stride);
    return 1;
}

// Loaded rows are dropped, so load timings exclude any copy on the benchmark's side.
int take_rows(PictureBitmap*, const uint8_t*, int, void*)
{
    return 1;
}

// Files go to memory where the system has it, so that the codecs and not
// the disk are timed.
std::string temp_name(const char* extension)
{
    // /dev/shm is used when writable; otherwise the file goes to /tmp.
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/solvane-bench-" + std::to_string(getpid()) + "." + extension;
}

// Any format other than PNG and TIFF maps to JPEG.
int direct_codec_of(int format)
{
    return format == PICTURE_FORMAT_PNG    ? DIRECT_PNG
           : format == PICTURE_FORMAT_TIFF ? DIRECT_TIFF
                                           : DIRECT_JPEG;
}

void save_file(const std::string& name, int format)
{
    PictureBitmap record;
    picture_bitmap_setup(&record, W, H, 24);
    // The save's return value is ignored, so a failed save still counts as a timed iteration.
    picture_save_file(name.c_str(), &record, format, 24, 2, PICTURE_PALETTE_NONE, give_rows,
                      nullptr);
}

void BM_SavePicture(benchmark::State& state)
{
    const int format = static_cast<int>(state.range(0));
    const std::string name = temp_name("pic");
    for (auto _ : state)
        save_file(name, format);
    std::remove(name.c_str());
}

void BM_LoadPicture(benchmark::State& state)
{
    const int format = static_cast<int>(state.range(0));
    // TGA files get a "tga" extension; every other format uses "pic".
    const char* extension = format == PICTURE_FORMAT_TGA ? "tga" : "pic";
    const std::string name = temp_name(extension);
    save_file(name, format);
    for (auto _ : state) {
        PictureFileInfo info;
        // The information is read inside the loop, so each timed load includes it and sizes the
        // record from the file.
        picture_file_info(name.c_str(), &info);
        PictureBitmap record;
        picture_bitmap_setup(&record, info.width, info.height, 24);
        benchmark::DoNotOptimize(
            picture_load_file(name.c_str(), &record, 24, 1, 8, take_rows, nullptr));
    }
    std::remove(name.c_str());
}

// The information alone, which every load starts with: a small part of a
// load.
void BM_PictureInfo(benchmark::State& state)
{
    const int format = static_cast<int>(state.range(0));
    const std::string name = temp_name("pic");
    save_file(name, format);
    for (auto _ : state) {
        PictureFileInfo info;
        benchmark::DoNotOptimize(picture_file_info(name.c_str(), &info));
    }
    std::remove(name.c_str());
}

void BM_SaveDirect(benchmark::State& state)
{
    const int codec = direct_codec_of(static_cast<int>(state.range(0)));
    const std::string name = temp_name("ref");
    for (auto _ : state)
        benchmark::DoNotOptimize(direct_save(codec, name, frame()));
    std::remove(name.c_str());
}

void BM_LoadDirect(benchmark::State& state)
{
    const int format = static_cast<int>(state.range(0));
    const std::string name = temp_name("ref");
    // The reference load reads the file saved by the picture library, the same one BM_LoadPicture
    // reads.
    save_file(name, format);
    // A single output frame is reused across iterations.
    BenchFrame out;
    for (auto _ : state)
        benchmark::DoNotOptimize(direct_load(direct_codec_of(format), name, &out));
    std::remove(name.c_str());
}

void write_avi(const std::string& name, uint32_t encoder, int frames)
{
    BitmapInfoHeader header;
    header.biWidth = W;
    header.biHeight = H;
    header.biBitCount = 24;
    AviWriterSettings settings;
    settings.encoder = encoder;
    settings.quality = 7500;
    CAviWriter writer;
    writer.Create(name.c_str(), 30);
    writer.SetFormat(header, nullptr, settings);
    // Every frame index writes the same pixels, so the frames differ only in their index.
    for (int i = 0; i < frames; ++i)
        writer.WriteFrame(i, frame().pixels.data());
    writer.Finish(1);
}

// Ten frames per iteration.
void BM_WriteAvi(benchmark::State& state)
{
    const uint32_t encoder = static_cast<uint32_t>(state.range(0));
    const std::string name = temp_name("avi");
    for (auto _ : state)
        write_avi(name, encoder, 10);
    std::remove(name.c_str());
}

void BM_ReadAvi(benchmark::State& state)
{
    const uint32_t encoder = static_cast<uint32_t>(state.range(0));
    const std::string name = temp_name("avi");
    // The file is written once, before timing, so the loop times reading alone.
    write_avi(name, encoder, 10);
    for (auto _ : state) {
        // The reader is opened inside the loop, so opening counts in each iteration. The frames
        // are read by numbers 1 to 10.
        CAviReader reader;
        reader.Open(name.c_str());
        for (long n = 1; n <= 10; ++n)
            benchmark::DoNotOptimize(reader.GetFrame(n));
    }
    std::remove(name.c_str());
}

// The three formats with a direct reference come first, each ours then the
// library's; then the other formats.
BENCHMARK(BM_SavePicture)
    ->Arg(PICTURE_FORMAT_PNG)
    ->Arg(PICTURE_FORMAT_JFIF_444)
    ->Arg(PICTURE_FORMAT_TIFF)
    ->Unit(benchmark::kMillisecond);
// The registration order sets the report order: each picture library row is followed by its direct
// reference.
BENCHMARK(BM_SaveDirect)
    ->Arg(PICTURE_FORMAT_PNG)
    ->Arg(PICTURE_FORMAT_JFIF_444)
    ->Arg(PICTURE_FORMAT_TIFF)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPicture)
    ->Arg(PICTURE_FORMAT_PNG)
    ->Arg(PICTURE_FORMAT_JFIF_444)
    ->Arg(PICTURE_FORMAT_TIFF)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDirect)
    ->Arg(PICTURE_FORMAT_PNG)
    ->Arg(PICTURE_FORMAT_JFIF_444)
    ->Arg(PICTURE_FORMAT_TIFF)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureInfo)
    ->Arg(PICTURE_FORMAT_PNG)
    ->Arg(PICTURE_FORMAT_JFIF_444)
    ->Arg(PICTURE_FORMAT_TIFF)
    ->Unit(benchmark::kMillisecond);
// WMF is timed for saving only; there is no load row for it.
BENCHMARK(BM_SavePicture)
    ->Arg(PICTURE_FORMAT_BMP)
    ->Arg(PICTURE_FORMAT_TGA)
    ->Arg(PICTURE_FORMAT_WMF)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPicture)
    ->Arg(PICTURE_FORMAT_BMP)
    ->Arg(PICTURE_FORMAT_TGA)
    ->Unit(benchmark::kMillisecond);
// Each Arg is passed unchanged as the AVI encoder value. Writing and reading use the same two
// values.
BENCHMARK(BM_WriteAvi)->Arg(0)->Arg(0x47504A4D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAvi)->Arg(0)->Arg(0x47504A4D)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
