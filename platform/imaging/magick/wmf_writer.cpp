#include "platform/imaging/magick/wmf_writer.h"

namespace {

constexpr uint16_t META_SETWINDOWORG = 0x020B;
constexpr uint16_t META_SETWINDOWEXT = 0x020C;
constexpr uint16_t META_STRETCHDIB = 0x0F43;
constexpr uint32_t SRCCOPY = 0x00CC0020;
// Units per inch of the placeable header: one unit is one pixel at 72 dots
// per inch, the resolution metafile readers draw at unless told otherwise.
constexpr uint16_t UNITS_PER_INCH = 72;

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

std::vector<uint8_t> encode_wmf(const PictureRows& rows)
{
    if (rows.width <= 0 || rows.height <= 0 || rows.width > 32767 || rows.height > 32767)
        return {};
    const int bits = rows.bits_per_pixel == 8 ? 8 : 24;
    const uint32_t stride = static_cast<uint32_t>(picture_row_bytes(rows.width, bits));
    const uint32_t colors = bits == 8 ? 256 : 0;
    const uint64_t dib_bytes = 40 + 4ull * colors + static_cast<uint64_t>(stride) * rows.height;
    // The stretch-DIB record: size and function, raster operation, colour
    // usage, source height, width, y, x, destination height, width, y, x.
    const uint64_t record_words = 3 + 2 + 1 + 8 + dib_bytes / 2;
    if (dib_bytes % 2 != 0 || record_words > 0xFFFFFFFFull / 2)
        return {};
    const uint32_t w = static_cast<uint32_t>(rows.width);
    const uint32_t h = static_cast<uint32_t>(rows.height);

    std::vector<uint8_t> out;
    out.reserve(22 + 18 + 10 + 10 + static_cast<std::size_t>(record_words) * 2 + 6);

    // Placeable header with its checksum over the first ten words.
    const uint16_t head[10] = {
        0xCDD7,         0x9AC6, 0, 0, 0, static_cast<uint16_t>(w), static_cast<uint16_t>(h),
        UNITS_PER_INCH, 0,      0};
    uint16_t checksum = 0;
    for (uint16_t word : head) {
        put16(out, word);
        checksum ^= word;
    }
    put16(out, checksum);

    const uint64_t total_words = 9 + 5 + 5 + record_words + 3;
    put16(out, 1);      // metafile type
    put16(out, 9);      // header size in words
    put16(out, 0x0300); // version
    put32(out, static_cast<uint32_t>(total_words));
    put16(out, 0); // objects
    put32(out, static_cast<uint32_t>(record_words));
    put16(out, 0); // unused

    put32(out, 5);
    put16(out, META_SETWINDOWORG);
    put16(out, 0);
    put16(out, 0);
    put32(out, 5);
    put16(out, META_SETWINDOWEXT);
    put16(out, h);
    put16(out, w);

    put32(out, static_cast<uint32_t>(record_words));
    put16(out, META_STRETCHDIB);
    put32(out, SRCCOPY);
    put16(out, 0); // colours are RGB values
    put16(out, h); // source height, width, y, x
    put16(out, w);
    put16(out, 0);
    put16(out, 0);
    put16(out, h); // destination height, width, y, x
    put16(out, w);
    put16(out, 0);
    put16(out, 0);

    // The bitmap: header, colour table, bottom-up rows.
    put32(out, 40);
    put32(out, w);
    put32(out, h);
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bits));
    put32(out, 0);
    put32(out, stride * h);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, colors);
    put32(out, 0);
    for (uint32_t i = 0; i < colors; ++i) {
        const RgbQuad& q = rows.colors[i];
        out.push_back(q.blue);
        out.push_back(q.green);
        out.push_back(q.red);
        out.push_back(0);
    }
    for (int y = rows.height - 1; y >= 0; --y) {
        const uint8_t* row = rows.pixels.get() + static_cast<std::size_t>(y) * rows.stride;
        out.insert(out.end(), row, row + stride);
    }

    put32(out, 3); // end of file
    put16(out, 0);
    return out;
}
