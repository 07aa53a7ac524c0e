/*
 * Helpers that make test bitmaps with a fixed pattern, compare two bitmaps colour by colour
 * whatever their depths, and write a bitmap out as a BMP through save_picture or as an AVI through
 * CAviWriter. The picture and AVI tests compare against the pattern from fill_test_bitmap.
 * same_colours relies on colour_at to turn palette indices into the same blue, green, red bytes
 * that 24-bit rows hold.
 */
#include "tests/app/viewer/viewer_test_files.h"

#include "display/offscreen_bitmap.h"
#include "app/viewer/picture_io.h"
#include "platform/video/avi_writer.h"

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

void fill_test_bitmap(COffscreenBitmap* bitmap, int width, int height, int bits)
{
    bitmap->Create(width, height, bits);
    if (bits == 8) {
        // Entry i has red i, green 3i mod 256 and blue 255 - i, so the red byte alone gives every
        // index its own colour.
        RgbQuad table[256];
        for (int i = 0; i < 256; ++i) {
            table[i].red = static_cast<uint8_t>(i);
            table[i].green = static_cast<uint8_t>((i * 3) & 0xFF);
            table[i].blue = static_cast<uint8_t>(255 - i);
        }
        bitmap->SetColors(0, 256, table);
    }
    // A negative height only picks the row order; the number of rows is its absolute value.
    const int rows = height < 0 ? -height : height;
    for (int y = 0; y < rows; ++y) {
        uint8_t* row = bitmap->Row(y);
        for (int x = 0; x < width; ++x) {
            if (bits == 8) {
                row[x] = static_cast<uint8_t>((x * 9 + y * 31) & 0xFF);
            } else {
                row[3 * x] = static_cast<uint8_t>(x * 11);
                row[3 * x + 1] = static_cast<uint8_t>(y * 13);
                row[3 * x + 2] = static_cast<uint8_t>((x + y) * 5);
            }
        }
    }
}

namespace {

void colour_at(const COffscreenBitmap& b, int x, int y, uint8_t out[3])
{
    const uint8_t* row = b.Row(y);
    if (b.BitCount() == 8) {
        const RgbQuad& q = dib_colors(b.dib.header)[row[x]];
        out[0] = q.blue;
        out[1] = q.green;
        out[2] = q.red;
    } else {
        std::memcpy(out, row + 3 * x, 3);
    }
}

} // namespace

bool same_colours(const COffscreenBitmap& a, const COffscreenBitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            uint8_t ca[3], cb[3];
            colour_at(a, x, y, ca);
            colour_at(b, x, y, cb);
            if (std::memcmp(ca, cb, 3) != 0)
                return false;
        }
    return true;
}

bool write_test_avi(const std::string& path, const COffscreenBitmap& bitmap, int frames)
{
    BitmapInfoHeader header;
    std::memcpy(static_cast<void*>(&header), &bitmap.dib.header->bmiHeader, sizeof header);
    RgbQuad colors[256];
    if (bitmap.BitCount() == 8)
        std::memcpy(static_cast<void*>(colors), dib_colors(bitmap.dib.header), sizeof colors);
    CAviWriter writer;
    if (!writer.Create(path.c_str(), 10) || !writer.SetFormat(header, colors, AviWriterSettings{}))
        return false;
    // One frame is every row including its padding, which is RowBytes times Height.
    const std::size_t size = static_cast<std::size_t>(bitmap.RowBytes()) * bitmap.Height();
    for (int i = 0; i < frames; ++i) {
        // Each frame is a fresh copy of the pixels with i added to every byte, wrapping past 255,
        // so frame 0 equals the bitmap.
        std::vector<uint8_t> bits(bitmap.bits, bitmap.bits + size);
        for (uint8_t& b : bits)
            b = static_cast<uint8_t>(b + i);
        if (!writer.WriteFrame(i, bits.data()))
            return false;
    }
    // The file counts as written only when Finish returns 1.
    return writer.Finish(1) == 1;
}

bool write_test_picture(const std::string& path)
{
    COffscreenBitmap b;
    fill_test_bitmap(&b, 12, 10, 24);
    return save_picture(&b, path.c_str(), nullptr, PICTURE_FORMAT_BMP, 24, 2) == 1;
}
