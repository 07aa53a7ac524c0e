// Picture files and AVI frames at the size of a rendered frame (640 x 480,
// 24 bits): saving and loading per format through the picture library, and
// writing and reading full frames and Motion JPEG frames of an AVI file.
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

struct Frame {
    int stride = picture_row_bytes(W, 24);
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<std::size_t>(stride) * H);
    Frame()
    {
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
    static const Frame f;
    return f;
}

int give_rows(PictureBitmap*, uint8_t* buffer, int first, int count, void*)
{
    const Frame& f = frame();
    std::memcpy(buffer, f.pixels.data() + static_cast<std::size_t>(first) * f.stride,
                static_cast<std::size_t>(count) * f.stride);
    return 1;
}

int take_rows(PictureBitmap*, const uint8_t*, int, void*)
{
    return 1;
}

std::string temp_name(const char* extension)
{
    return "/tmp/solvane-bench-" + std::to_string(getpid()) + "." + extension;
}

void save_file(const std::string& name, int format)
{
    PictureBitmap record;
    picture_bitmap_setup(&record, W, H, 24);
    picture_save_file(name.c_str(), &record, format, 24, 2, PICTURE_PALETTE_NONE, give_rows, nullptr);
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
    const char* extension = format == PICTURE_FORMAT_TGA ? "tga" : "pic";
    const std::string name = temp_name(extension);
    save_file(name, format);
    for (auto _ : state) {
        PictureFileInfo info;
        picture_file_info(name.c_str(), &info);
        PictureBitmap record;
        picture_bitmap_setup(&record, info.width, info.height, 24);
        benchmark::DoNotOptimize(
            picture_load_file(name.c_str(), &record, 24, 1, 8, take_rows, nullptr));
    }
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
    write_avi(name, encoder, 10);
    for (auto _ : state) {
        CAviReader reader;
        reader.Open(name.c_str());
        for (long n = 1; n <= 10; ++n)
            benchmark::DoNotOptimize(reader.GetFrame(n));
    }
    std::remove(name.c_str());
}

BENCHMARK(BM_SavePicture)->Arg(PICTURE_FORMAT_BMP)->Arg(PICTURE_FORMAT_TGA)->Arg(PICTURE_FORMAT_PNG)
    ->Arg(PICTURE_FORMAT_JFIF_444)->Arg(PICTURE_FORMAT_WMF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPicture)->Arg(PICTURE_FORMAT_BMP)->Arg(PICTURE_FORMAT_TGA)->Arg(PICTURE_FORMAT_PNG)
    ->Arg(PICTURE_FORMAT_JFIF_444)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAvi)->Arg(0)->Arg(0x47504A4D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAvi)->Arg(0)->Arg(0x47504A4D)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
