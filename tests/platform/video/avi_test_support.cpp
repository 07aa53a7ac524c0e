#include "tests/platform/video/avi_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>
#include <fstream>
#include <iterator>
#include <unistd.h>

std::string video_scratch_dir(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() /
                     ("solvane-video-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Removed when the test program ends.
    static struct Cleanup {
        std::vector<std::filesystem::path> dirs;
        ~Cleanup()
        {
            std::error_code ignored;
            for (const auto& d : dirs)
                std::filesystem::remove_all(d, ignored);
        }
    } cleanup;
    cleanup.dirs.push_back(dir);
    return dir.string();
}

int run_command(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

bool make_avi_with_ffmpeg(const std::string& path, int width, int height, int frames,
                          const std::string& codec)
{
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=" +
                                std::to_string(width) + "x" + std::to_string(height) +
                                ":rate=10 -frames:v " + std::to_string(frames) + " " + codec +
                                " '" + path + "'";
    return run_command(command) == 0;
}

std::vector<std::vector<uint8_t>> decode_with_ffmpeg(const std::string& path, int width,
                                                     int height)
{
    const std::string raw = path + ".bgr";
    std::vector<std::vector<uint8_t>> frames;
    if (run_command("ffmpeg -nostdin -v error -y -i '" + path +
                    "' -f rawvideo -pix_fmt bgr24 '" + raw + "'") != 0)
        return frames;
    std::ifstream in(raw, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const std::size_t size = static_cast<std::size_t>(width) * height * 3;
    for (std::size_t at = 0; at + size <= bytes.size(); at += size)
        frames.emplace_back(bytes.begin() + at, bytes.begin() + at + size);
    return frames;
}

std::vector<uint8_t> frame_as_bgr(const uint8_t* dib)
{
    AviBitmapHeader h;
    std::memcpy(&h, dib, sizeof h);
    const int width = h.biWidth;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const int colors = h.biBitCount == 8 ? (h.biClrUsed ? static_cast<int>(h.biClrUsed) : 256) : 0;
    const auto* table = reinterpret_cast<const AviRgbQuad*>(dib + h.biSize);
    const uint8_t* rows = dib + h.biSize + 4 * colors;
    const int stride = avi_row_bytes(width, h.biBitCount);
    std::vector<uint8_t> out(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rows + static_cast<std::size_t>(h.biHeight < 0 ? y : height - 1 - y) * stride;
        uint8_t* o = out.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            if (h.biBitCount == 8) {
                o[3 * x] = table[row[x]].blue;
                o[3 * x + 1] = table[row[x]].green;
                o[3 * x + 2] = table[row[x]].red;
            } else {
                std::memcpy(o + 3 * x, row + 3 * x, 3);
            }
        }
    }
    return out;
}

ByteDifference compare_bytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    ByteDifference d;
    if (a.size() != b.size() || a.empty()) {
        d.largest = 999;
        d.mean = 999;
        return d;
    }
    long long sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int diff = std::abs(a[i] - b[i]);
        d.largest = std::max(d.largest, diff);
        sum += diff;
    }
    d.mean = static_cast<double>(sum) / a.size();
    return d;
}

bool ffprobe_accepts(const std::string& path, int* frames)
{
    const std::string out = path + ".probe";
    const int status = std::system(("ffprobe -v error -count_frames -select_streams v:0 "
                                    "-show_entries stream=nb_read_frames -of csv=p=0 '" +
                                    path + "' >'" + out + "' 2>'" + out + ".err'")
                                       .c_str());
    std::ifstream in(out);
    int count = -1;
    in >> count;
    std::ifstream err(out + ".err");
    const std::string errors((std::istreambuf_iterator<char>(err)), {});
    if (frames)
        *frames = count;
    return status == 0 && errors.empty();
}
