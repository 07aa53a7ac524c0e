/*
 * Writes uncompressed BMP files by hand. write_bmp24 and write_bmp8 turn top-down pixels into
 * bottom-up rows, each padded to four bytes, and hand them to write_bmp. write_bmp puts the
 * 14-byte file header and the 40-byte info header first, then a 256-entry palette for 8 bits only,
 * and writes the whole buffer in one call.
 */
#include "tests/render/support/render_test_support.h"

#include <cstdio>

namespace {

// Low byte first, because BMP stores its integers little-endian.
void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

bool write_bmp(const std::string& path, int width, int height, int bits, const RgbQuad* palette,
               const std::vector<uint8_t>& rows_bottom_up)
{
    // Only 8-bit images carry a palette, and its four-byte entries move the pixel data: 14 + 40 +
    // 1024 = 1078.
    const uint32_t colors = bits == 8 ? 256 : 0;
    const uint32_t offset = 14 + 40 + 4 * colors;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + uint32_t(rows_bottom_up.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));
    put16(out, 1);
    put16(out, uint32_t(bits));
    put32(out, 0);
    put32(out, uint32_t(rows_bottom_up.size()));
    // The horizontal and vertical resolution fields, in pixels per metre.
    put32(out, 2835);
    put32(out, 2835);
    put32(out, colors);
    put32(out, 0);
    for (uint32_t i = 0; i < colors; ++i) {
        out.push_back(palette[i].blue);
        out.push_back(palette[i].green);
        out.push_back(palette[i].red);
        out.push_back(0);
    }
    out.insert(out.end(), rows_bottom_up.begin(), rows_bottom_up.end());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Closing can fail to flush, so success needs both a complete write and a clean fclose.
    return std::fclose(f) == 0 && ok;
}

} // namespace

bool write_bmp24(const std::string& path, int width, int height,
                 TestPixel (*pixel)(int x, int y, void* user), void* user)
{
    // Rows are padded to a multiple of four bytes: width 5 gives 15 bytes, rounded up to 16.
    const int stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> rows(size_t(stride) * height, 0);
    for (int m = 0; m < height; ++m)
        for (int x = 0; x < width; ++x) {
            // File row m holds image row height-1-m from the top, because BMP stores the bottom
            // row first.
            const TestPixel p = pixel(x, height - 1 - m, user);
            uint8_t* out = &rows[size_t(m) * stride + 3 * x];
            out[0] = p.blue;
            out[1] = p.green;
            out[2] = p.red;
        }
    return write_bmp(path, width, height, 24, nullptr, rows);
}

bool write_bmp8(const std::string& path, int width, int height, const std::vector<uint8_t>& indices,
                const RgbQuad palette[256])
{
    const int stride = (width + 3) & ~3;
    std::vector<uint8_t> rows(size_t(stride) * height, 0);
    for (int m = 0; m < height; ++m)
        for (int x = 0; x < width; ++x)
            rows[size_t(m) * stride + x] = indices[size_t(height - 1 - m) * width + x];
    return write_bmp(path, width, height, 8, palette, rows);
}
