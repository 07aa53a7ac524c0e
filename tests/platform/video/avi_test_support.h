// Helpers of the AVI tests: AVI files made by the ffmpeg program, frames
// decoded by it for comparison, and the frames our reader gives turned into
// plain top-down rows.
#pragma once

#include "tests/support/scratch_dir.h"

#include "platform/video/avi_reader.h"

#include <cstdint>
#include <string>
#include <vector>


// Runs a shell command quietly; its exit status.
int run_command(const std::string& command);

// Makes an AVI file of `frames` test-pattern frames with the ffmpeg
// program; `codec` is its option text ("-c:v rawvideo -pix_fmt bgr24").
bool make_avi_with_ffmpeg(const std::string& path, int width, int height, int frames,
                          const std::string& codec);

// Every frame of the file decoded by the ffmpeg program into top-down
// blue-green-red rows without padding, one vector per frame.
std::vector<std::vector<uint8_t>> decode_with_ffmpeg(const std::string& path, int width,
                                                     int height);

// The reader's current frame as top-down blue-green-red rows without
// padding (8-bit frames through their colour table).
std::vector<uint8_t> frame_as_bgr(const uint8_t* packed_dib);

// Largest and mean absolute difference of two equal-sized byte vectors.
struct ByteDifference {
    int largest = 0;
    double mean = 0;
};
ByteDifference compare_bytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// 1 when ffprobe reads the file without an error; `frames` gets its count
// of video frames.
bool ffprobe_accepts(const std::string& path, int* frames);

// Writes an AVI of Microsoft RLE 8-bit frames (every pixel a run of one)
// with the palette in its stream header. `frames` hold the palette indices
// of each frame, top row first, without padding.
bool write_rle8_avi(const std::string& path, int width, int height,
                    const std::vector<std::vector<uint8_t>>& frames, const RgbQuad palette[256]);
