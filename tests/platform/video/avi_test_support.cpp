/*
 * Helpers the AVI tests share, built on the ffmpeg and ffprobe programs run through the shell and
 * on libavformat. make_avi_with_ffmpeg and write_rle8_avi make the files; decode_with_ffmpeg gives
 * the frames to compare against. frame_as_bgr turns a reader frame into the same top-down,
 * unpadded BGR layout, so compare_bytes can measure both. ffprobe_accepts reports whether ffprobe
 * reads a file cleanly and how many frames it counts.
 */
#include "tests/platform/video/avi_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>
#include <fstream>
#include <iterator>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

int run_command(const std::string& command)
{
    // Output and errors are discarded; the result is std::system's raw status, so callers test
    // only for zero.
    return std::system((command + " >/dev/null 2>&1").c_str());
}

bool make_avi_with_ffmpeg(const std::string& path, int width, int height, int frames,
                          const std::string& codec)
{
    // The lavfi testsrc pattern at 10 frames a second, stopped after the asked number of frames.
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=" +
                                std::to_string(width) + "x" + std::to_string(height) +
                                ":rate=10 -frames:v " + std::to_string(frames) + " " + codec +
                                " '" + path + "'";
    return run_command(command) == 0;
}

std::vector<std::vector<uint8_t>> decode_with_ffmpeg(const std::string& path, int width,
                                                     int height)
{
    // The decoded frames are written beside the movie and read back whole; a failed decode gives
    // an empty list.
    const std::string raw = path + ".bgr";
    std::vector<std::vector<uint8_t>> frames;
    if (run_command("ffmpeg -nostdin -v error -y -i '" + path +
                    "' -f rawvideo -pix_fmt bgr24 '" + raw + "'") != 0)
        return frames;
    std::ifstream in(raw, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const std::size_t size = static_cast<std::size_t>(width) * height * 3;
    // Only whole frames of width × height × 3 bytes are kept; a trailing partial frame is dropped.
    for (std::size_t at = 0; at + size <= bytes.size(); at += size)
        frames.emplace_back(bytes.begin() + at, bytes.begin() + at + size);
    return frames;
}

std::vector<uint8_t> frame_as_bgr(const uint8_t* dib)
{
    BitmapInfoHeader h;
    std::memcpy(&h, dib, sizeof h);
    const int width = h.biWidth;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // An 8-bit frame whose colour count is 0 has a full table of 256 entries; deeper frames have
    // none.
    const int colors = h.biBitCount == 8 ? (h.biClrUsed ? static_cast<int>(h.biClrUsed) : 256) : 0;
    const auto* table = reinterpret_cast<const RgbQuad*>(dib + h.biSize);
    const uint8_t* rows = dib + h.biSize + 4 * colors;
    const int stride = avi_row_bytes(width, h.biBitCount);
    std::vector<uint8_t> out(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // A negative height means rows are stored top first; otherwise stored row height - 1 - y
        // gives output row y, so for height 7 output row 0 comes from stored row 6.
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
    // Different sizes or nothing to compare give 999, above every tolerance the tests allow, so
    // the check fails instead of reading past an end.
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
    // Standard output, the frame count, goes to a .probe file and errors to a .probe.err file
    // beside it.
    const int status = std::system(("ffprobe -v error -count_frames -select_streams v:0 "
                                    "-show_entries stream=nb_read_frames -of csv=p=0 '" +
                                    path + "' >'" + out + "' 2>'" + out + ".err'")
                                       .c_str());
    std::ifstream in(out);
    // Stays -1 when no count could be read.
    int count = -1;
    in >> count;
    std::ifstream err(out + ".err");
    const std::string errors((std::istreambuf_iterator<char>(err)), {});
    if (frames)
        *frames = count;
    // True only when ffprobe exits with zero and wrote nothing to its error output.
    return status == 0 && errors.empty();
}

bool write_rle8_avi(const std::string& path, int width, int height,
                    const std::vector<std::vector<uint8_t>>& frames, const RgbQuad palette[256])
{
    AVFormatContext* context = nullptr;
    if (avformat_alloc_output_context2(&context, nullptr, "avi", path.c_str()) < 0)
        return false;
    bool ok = false;
    AVStream* stream = avformat_new_stream(context, nullptr);
    if (stream) {
        stream->time_base = AVRational{1, 10};
        AVCodecParameters* par = stream->codecpar;
        par->codec_type = AVMEDIA_TYPE_VIDEO;
        par->codec_id = AV_CODEC_ID_MSRLE;
        par->codec_tag = 1;  // run-length encoded 8-bit rows
        par->width = width;
        par->height = height;
        par->bits_per_coded_sample = 8;
        // The 1024-byte palette (256 four-byte entries) is the stream's extra data, followed by
        // FFmpeg's required zeroed padding.
        par->extradata = static_cast<uint8_t*>(av_mallocz(1024 + AV_INPUT_BUFFER_PADDING_SIZE));
        if (par->extradata) {
            par->extradata_size = 1024;
            std::memcpy(par->extradata, palette, 1024);
            ok = avio_open(&context->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
                 avformat_write_header(context, nullptr) >= 0;
        }
    }
    // Stops at the first failing step; a failure in setup skips every frame.
    for (std::size_t i = 0; ok && i < frames.size(); ++i) {
        // Rows bottom first; each pixel a run of one, then end of line; end of
        // picture after the last row.
        std::vector<uint8_t> data;
        // Rows are emitted bottom first because the indices are given top row first and the frames
        // are stored bottom up.
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x)
                data.insert(data.end(), {1, frames[i][static_cast<std::size_t>(y) * width + x]});
            data.insert(data.end(), {0, 0});
        }
        // The last row's end-of-line pair 0 0 becomes 0 1, the end of the picture: a 2 × 1 frame
        // of indices a, b is 1 a 1 b 0 1.
        data.back() = 1;
        AVPacket* packet = av_packet_alloc();
        ok = packet && av_new_packet(packet, static_cast<int>(data.size())) >= 0;
        if (ok) {
            std::memcpy(packet->data, data.data(), data.size());
            // Frame i is shown at i tenths of a second and every frame is a key frame.
            packet->pts = packet->dts = static_cast<int64_t>(i);
            packet->duration = 1;
            packet->flags |= AV_PKT_FLAG_KEY;
            ok = av_write_frame(context, packet) >= 0;
        }
        av_packet_free(&packet);
    }
    if (ok)
        ok = av_write_trailer(context) >= 0;
    // The output is closed only if it was opened; the context is freed on every path after it was
    // allocated.
    if (context->pb)
        avio_closep(&context->pb);
    avformat_free_context(context);
    return ok;
}
