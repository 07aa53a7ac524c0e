// The first chunks of a PNG file of any size, made without its pixels: the
// signature, the header chunk and the start of the pixel data. Such a file is
// refused as unable to hold the pixels it claims, unless it is given room:
// as many bytes as the best-compressed pixels of that size could take, in a
// private chunk the readers step over. Loading it fails then (or is refused
// first for its size).
#pragma once

#include <cstdint>
#include <string>

inline uint32_t png_crc(const std::string& bytes)
{
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

inline std::string png_chunk(const std::string& type, const std::string& data)
{
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF),
                           char(v & 0xFF)};
    };
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(png_crc(type + data));
}

// A PNG of `width` x `height` pixels, 8 bits per channel, `color_type` 2
// (RGB) unless given; a palettised one (3) gets a palette of two colours.
inline std::string png_header_only(uint32_t width, uint32_t height, char color_type = 2)
{
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF),
                           char(v & 0xFF)};
    };
    const std::string ihdr = be32(width) + be32(height) + std::string{8, color_type, 0, 0, 0};
    const std::string palette = color_type == 3 ? png_chunk("PLTE", std::string(6, '\x40')) : "";
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", ihdr) + palette +
           png_chunk("IDAT", std::string("\x78\x9c\x03\x00", 4));
}

// The same with room for the best-compressed pixels (1032 raw bytes to one
// deflated byte) in a private chunk, so that its size is possible.
inline std::string png_header_with_room(uint32_t width, uint32_t height, char color_type = 2)
{
    const uint64_t samples = color_type == 2 ? 3 : color_type == 4 ? 2 : color_type == 6 ? 4 : 1;
    const uint64_t raw = uint64_t(width) * samples * height;
    return png_header_only(width, height, color_type) +
           png_chunk("roOm", std::string(static_cast<std::size_t>(raw / 1032 + 1), '\0'));
}
