/*
 * Builds in memory valid PNG, TIFF and BMP files whose pixels are all zero without ever holding
 * the raw pixels. zlib_zeros deflates at most two megabytes of zeros and repeats one flushed block
 * to reach any length. zero_png and zero_tiff wrap that stream in their containers, and zero_bmp
 * ends its run-length data at once. Small byte writers give integers most significant byte first
 * for PNG and the zlib sum, and least significant first for TIFF and BMP.
 */
#include "tests/platform/imaging/zero_pictures.h"

#include "tests/platform/imaging/png_header.h"

#include <vector>
#include <zlib.h>

namespace {

std::string be32(uint32_t v)
{
    return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

std::string le16(unsigned v)
{
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}

// Low half first, so 0x01020304 comes out as 04 03 02 01.
std::string le32(uint32_t v)
{
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// Deflates `count` zero bytes of the input with the given flush.
std::string deflate_zeros(z_stream* z, const std::vector<unsigned char>& zeros, std::size_t count,
                          int flush)
{
    // deflate is called again as long as a call fills the whole buffer, since a full buffer may
    // leave output pending; everything it gives is gathered.
    std::vector<unsigned char> out(1 << 16);
    std::string got;
    z->next_in = const_cast<unsigned char*>(zeros.data());
    z->avail_in = static_cast<unsigned>(count);
    do {
        z->next_out = out.data();
        z->avail_out = static_cast<unsigned>(out.size());
        deflate(z, flush);
        got.append(reinterpret_cast<const char*>(out.data()), out.size() - z->avail_out);
    } while (z->avail_out == 0);
    return got;
}

// The bytes of the pixel rows of a PNG: each row a filter byte and its
// samples; an interlaced picture holds the rows of its seven passes.
uint64_t png_raw_bytes(uint64_t width, uint64_t height, uint64_t bits_per_pixel, bool interlaced)
{
    // A pass with no columns or no rows adds nothing, not even filter bytes; otherwise each row is
    // one filter byte plus its bits rounded up to bytes, so 5 pixels at 1 bit take 1 + 1 = 2
    // bytes.
    auto rows = [&](uint64_t w, uint64_t h) {
        return w && h ? h * (1 + (w * bits_per_pixel + 7) / 8) : 0;
    };
    if (!interlaced)
        return rows(width, height);
    // Starting column, starting row and steps of the seven Adam7 passes.
    static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
    static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    uint64_t total = 0;
    for (int p = 0; p < 7; ++p) {
        // Ceiling of the pixels left after the pass's start: width 5 in pass 2 (start 4, step 8)
        // gives (5 - 4 + 7) / 8 = 1 column; width 4 gives none.
        const uint64_t w = width > uint64_t(x0[p]) ? (width - x0[p] + dx[p] - 1) / dx[p] : 0;
        const uint64_t h = height > uint64_t(y0[p]) ? (height - y0[p] + dy[p] - 1) / dy[p] : 0;
        total += rows(w, h);
    }
    return total;
}

} // namespace

// Flushed whole every megabyte, the stream starts afresh there, so every
// megabyte after the first deflates to the same bytes, which are repeated;
// the check sum of n zero bytes is n mod 65521 in its upper half and 1.
std::string zlib_zeros(uint64_t count)
{
    const std::size_t block = std::size_t(1) << 20;
    const std::vector<unsigned char> zeros(2 * block, 0);
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    // Up to two megabytes fit the zero buffer and are deflated in one call, with their own true
    // check sum.
    if (count <= 2 * block) {
        std::string all = deflate_zeros(&z, zeros, std::size_t(count), Z_FINISH);
        deflateEnd(&z);
        return all;
    }
    // The first block carries the zlib header and so differs from the later ones; it is deflated
    // on its own before the block that is repeated.
    std::string stream = deflate_zeros(&z, zeros, block, Z_FULL_FLUSH);
    const std::string repeated = deflate_zeros(&z, zeros, block, Z_FULL_FLUSH);
    uint64_t left = count - 2 * block;
    stream += repeated;
    // Stops with between one and two megabytes left for the final call, which must fit the buffer:
    // for 5 MB, blocks one and two, one repeat, then 2 MB finished.
    for (; left > 2 * block; left -= block)
        stream += repeated;
    std::string last = deflate_zeros(&z, zeros, std::size_t(left), Z_FINISH);
    deflateEnd(&z);
    last.resize(last.size() - 4); // the sum of what was deflated here
    return stream + last + be32(uint32_t(count % 65521) << 16 | 1u);
}

std::string zero_png(uint32_t width, uint32_t height, int color_type, int depth, bool interlaced)
{
    // Samples per pixel by colour type; grey and palette pictures take one.
    const int samples = color_type == 2 ? 3 : color_type == 4 ? 2 : color_type == 6 ? 4 : 1;
    const std::string header = be32(width) + be32(height) +
                               std::string{char(depth), char(color_type), 0, 0, char(interlaced)};
    const std::string palette = color_type == 3 ? png_chunk("PLTE", std::string(6, '\x40')) : "";
    const uint64_t raw = png_raw_bytes(width, height, uint64_t(samples) * depth, interlaced);
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) + palette +
           png_chunk("IDAT", zlib_zeros(raw)) + png_chunk("IEND", "");
}

std::string zero_tiff(uint32_t width, uint32_t height, int photometric)
{
    const uint32_t samples = photometric == 2 ? 3 : 1;
    // Eight bits a sample and no row padding, so the raw strip is width × height × samples bytes.
    const std::string strip = zlib_zeros(uint64_t(width) * height * samples);
    // The strip sits right after the 8-byte header, and the directory follows the strip.
    const uint32_t directory = 8 + static_cast<uint32_t>(strip.size());
    const struct {
        unsigned tag, type;
        uint32_t value;
    } entries[] = {{256, 4, width},
                   {257, 4, height},
                   {258, 3, 8},
                   {259, 3, 8},
                   {262, 3, uint32_t(photometric)},
                   {273, 4, 8},
                   {277, 3, samples},
                   {278, 4, height},
                   {279, 4, uint32_t(strip.size())},
                   {284, 3, 1}};
    std::string d = "II" + le16(42) + le32(directory) + strip;
    d += le16(sizeof entries / sizeof entries[0]);
    // Each entry has a count of one; a type 3 value takes two bytes padded to four, any other
    // value four bytes.
    for (const auto& e : entries)
        d += le16(e.tag) + le16(e.type) + le32(1) +
             (e.type == 3 ? le16(e.value) + le16(0) : le32(e.value));
    return d + le32(0);
}

std::string zero_bmp(uint32_t width, uint32_t height, int bits)
{
    const std::string end_of_picture("\0\1", 2);
    // 14-byte file header, 40-byte info header and two four-byte palette entries.
    const uint32_t offset = 14 + 40 + 8;
    const uint32_t compression = bits == 8 ? 1 : 2;
    // The file size adds the two bytes of the end code to the pixel offset.
    std::string d = "BM" + le32(offset + 2) + le32(0) + le32(offset);
    d += le32(40) + le32(width) + le32(height) + le16(1) + le16(bits) + le32(compression) +
         le32(2) + le32(2835) + le32(2835) + le32(2) + le32(0);
    return d + std::string(8, '\x40') + end_of_picture;
}
