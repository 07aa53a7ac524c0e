// Picture loading on damaged input: the first byte picks the file's
// extension (Targa and PICT files are recognised by it), the rest is the
// file. Information, an 8-bit and a 24-bit load must fail cleanly or give
// rows of the size the information promised. What a load gives is written
// again (24-bit rows as PNG, 8-bit rows with their palette as TIFF) and must
// read back the same.
#include "platform/imaging/picture_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Pictures larger than this are loaded but not written again, to keep the
// target fast.
constexpr long long MOST_WRITTEN_PIXELS = 1 << 18;

// The rows a load gave, top row first, and the palette of an 8-bit load.
struct Rows {
    int width = 0;
    int height = 0;
    int bits = 24;
    int stride = 0;
    int delivered = 0;
    bool keep = false;
    std::vector<uint8_t> pixels;
    RgbQuad colors[256] = {};
};

int take_rows(PictureBitmap* bitmap, const uint8_t* rows, int line_count, void* user)
{
    auto* got = static_cast<Rows*>(user);
    if (got->delivered + line_count > got->height)
        return 0;
    if (got->keep) {
        std::memcpy(got->pixels.data() + std::size_t(got->delivered) * got->stride, rows,
                    std::size_t(line_count) * got->stride);
        std::copy(std::begin(bitmap->colors), std::end(bitmap->colors), got->colors);
    }
    got->delivered += line_count;
    return 1;
}

int give_rows(PictureBitmap*, uint8_t* buffer, int first_row, int line_count, void* user)
{
    const auto* rows = static_cast<const Rows*>(user);
    std::memcpy(buffer, rows->pixels.data() + std::size_t(first_row) * rows->stride,
                std::size_t(line_count) * rows->stride);
    return 1;
}

// Loads the file at `bits` into `rows`; PICTURE_SUCCESS or the failure.
int load(const std::string& path, int width, int height, int bits, Rows* rows)
{
    rows->width = width;
    rows->height = height;
    rows->bits = bits;
    rows->stride = picture_row_bytes(width, bits);
    rows->keep = static_cast<long long>(width) * height <= MOST_WRITTEN_PIXELS;
    if (rows->keep)
        rows->pixels.assign(std::size_t(rows->stride) * height, 0);
    PictureBitmap record;
    picture_bitmap_setup(&record, width, height, bits);
    const int result = picture_load_file(path.c_str(), &record, bits, 1, 8, take_rows, rows);
    picture_bitmap_free(&record);
    return result;
}

// Writes the rows in a lossless format that keeps their depth and reads
// them back: the same rows (and palette) must come out.
void write_and_read_back(const Rows& rows, const std::string& saved)
{
    const int format = rows.bits == 8 ? PICTURE_FORMAT_TIFF : PICTURE_FORMAT_PNG;
    PictureBitmap record;
    picture_bitmap_setup(&record, rows.width, rows.height, rows.bits);
    std::copy(std::begin(rows.colors), std::end(rows.colors), record.colors);
    if (picture_save_file(saved.c_str(), &record, format, rows.bits, 2,
                          rows.bits == 8 ? PICTURE_PALETTE_FIXED : PICTURE_PALETTE_NONE, give_rows,
                          const_cast<Rows*>(&rows)) != PICTURE_SUCCESS)
        __builtin_trap();
    Rows again;
    if (load(saved, rows.width, rows.height, rows.bits, &again) != PICTURE_SUCCESS)
        __builtin_trap();
    // The pixels of every row; the padding after them is no part of the
    // picture.
    const std::size_t used = std::size_t(rows.width) * (rows.bits / 8);
    for (int y = 0; y < rows.height; ++y)
        if (std::memcmp(again.pixels.data() + std::size_t(y) * rows.stride,
                        rows.pixels.data() + std::size_t(y) * rows.stride, used) != 0)
            __builtin_trap();
    if (rows.bits == 8)
        for (int i = 0; i < 256; ++i)
            if (again.colors[i].red != rows.colors[i].red ||
                again.colors[i].green != rows.colors[i].green ||
                again.colors[i].blue != rows.colors[i].blue)
                __builtin_trap();
    std::remove(saved.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const char* extensions[] = {"bmp", "tga", "pct", "cmp", "png", "pcx", "jpg", "tif"};
    const std::string base = "/tmp/fuzz-picture-" + std::to_string(getpid());
    const std::string path =
        base + "." + extensions[data[0] % (sizeof extensions / sizeof *extensions)];
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    PictureFileInfo info;
    if (picture_file_info(path.c_str(), &info) == PICTURE_SUCCESS) {
        for (int bits : {8, 24}) {
            Rows rows;
            if (load(path, info.width, info.height, bits, &rows) != PICTURE_SUCCESS)
                continue;
            if (rows.delivered != info.height)
                __builtin_trap();
            if (rows.keep)
                write_and_read_back(rows, base + "-again");
        }
    }
    std::remove(path.c_str());
    return 0;
}
