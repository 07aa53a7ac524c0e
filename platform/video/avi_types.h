// The records AVI reading and writing exchange with their callers: the
// bitmap header of a frame format (the classic 40-byte layout, a negative
// height meaning top-down rows), the stream information, the result codes.
#pragma once

#include "core/kernel/bitmap_info_header.h"
#include "core/kernel/rect.h"
#include "core/kernel/rgb_quad.h"

#include <cstdint>

// What the callers read of a video stream.
struct AviStreamInfo {
    uint32_t fccType = 0;
    uint32_t fccHandler = 0;
    uint32_t dwScale = 1;
    uint32_t dwRate = 0;
    uint32_t dwStart = 0;
    uint32_t dwLength = 0;
    uint32_t dwSuggestedBufferSize = 0;
    int32_t dwQuality = -1;
    Rect rcFrame;
};

// Result codes of the reader, with their classic values.
constexpr uint32_t AVI_ERR_BAD_FORMAT = 0x80044066;
constexpr uint32_t AVI_ERR_MEMORY = 0x80044067;
constexpr uint32_t AVI_ERR_FILE_READ = 0x8004406D;
constexpr uint32_t AVI_ERR_FILE_OPEN = 0x8004406F;
constexpr uint32_t AVI_ERR_NO_COMPRESSOR = 0x80044071;
constexpr uint32_t AVI_ERR_NO_DATA = 0x80044073;
constexpr uint32_t AVI_ERR_ERROR = 0x800440C7;

constexpr uint32_t make_fourcc(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

constexpr uint32_t AVI_STREAM_VIDEO = make_fourcc('v', 'i', 'd', 's');

// Bytes per row of a frame: whole bytes per pixel, padded to 4 bytes.
inline int32_t avi_row_bytes(int32_t width, int bit_count)
{
    return static_cast<int32_t>(((int64_t(bit_count) + 7) / 8 * width + 3) & ~int64_t(3));
}

// 1 when the name ends in ".avi" in any case.
int is_avi_file(const char* name);
