/*
 * Builds in-memory test pictures and moves them through the picture library. save_test_picture and
 * load_test_picture each set up a PictureBitmap record around a TestPicture. The private callbacks
 * write_rows and read_rows copy whole rows between the library's buffer and the top-first pixels
 * vector, reversing the row index when the record is bottom-first. A load reads the file
 * information first, because the output buffer and the record are sized from it. compare_pictures
 * measures by colour, so an 8-bit picture and a 24-bit one can be compared.
 */
#include "tests/platform/imaging/picture_test_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>
#include <unistd.h>

void TestPicture::color_at(int x, int y, uint8_t bgr[3]) const
{
    // Rows start every stride bytes, so padding is skipped. The size_t cast keeps y * stride from
    // overflowing int on very large pictures.
    const uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * stride;
    // Any depth other than 8 is read as three bytes per pixel in b, g, r order.
    if (bits == 8) {
        const RgbQuad& q = colors[row[x]];
        bgr[0] = q.blue;
        bgr[1] = q.green;
        bgr[2] = q.red;
    } else {
        std::memcpy(bgr, row + 3 * x, 3);
    }
}

TestPicture make_gradient_24(int width, int height)
{
    TestPicture p;
    p.width = width;
    p.height = height;
    p.bits = 24;
    p.stride = picture_row_bytes(width, 24);
    p.pixels.assign(static_cast<std::size_t>(p.stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* px = p.pixels.data() + static_cast<std::size_t>(y) * p.stride + 3 * x;
            // The value spans the row from 0 to 255: with width 37, x = 0 gives 0 and x = 36 gives
            // 36 * 255 / 36 = 255. std::max keeps a width of 1 from dividing by zero.
            px[0] = static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
            px[1] = static_cast<uint8_t>(y * 255 / std::max(1, height - 1));
            // The third byte switches between 60 and 200 on an 8 x 8 checkerboard, which gives
            // lossy formats hard edges to get wrong.
            px[2] = static_cast<uint8_t>((x / 8 + y / 8) % 2 ? 200 : 60);
        }
    return p;
}

TestPicture make_palette_8(int width, int height, int used)
{
    TestPicture p;
    p.width = width;
    p.height = height;
    p.bits = 8;
    p.stride = picture_row_bytes(width, 8);
    p.pixels.assign(static_cast<std::size_t>(p.stride) * height, 0);
    for (int i = 0; i < used; ++i) {
        // Only entries 0 to used - 1 are set here.
        p.colors[i].red = static_cast<uint8_t>((i * 53) & 0xFF);
        p.colors[i].green = static_cast<uint8_t>((i * 97 + 31) & 0xFF);
        p.colors[i].blue = static_cast<uint8_t>((i * 11 + 200) & 0xFF);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels[static_cast<std::size_t>(y) * p.stride + x] =
                static_cast<uint8_t>((x / 3 + y * 7) % used);
    return p;
}

namespace {

// Carries the source picture through the library's void* user argument to write_rows.
struct SaveState {
    const TestPicture* picture;
};

int write_rows(PictureBitmap* bitmap, uint8_t* buffer, int first_row, int line_count, void* user)
{
    const TestPicture& p = *static_cast<SaveState*>(user)->picture;
    for (int i = 0; i < line_count; ++i) {
        const int r = first_row + i;
        // r counts rows in the order the record asks for. Bottom-first maps r = 0 to the last
        // picture row, height - 1. The buffer is assumed to hold rows at the picture's own stride.
        const int y = bitmap->row_order == PICTURE_ROWS_BOTTOM_FIRST ? p.height - 1 - r : r;
        std::memcpy(buffer + static_cast<std::size_t>(i) * p.stride,
                    p.pixels.data() + static_cast<std::size_t>(y) * p.stride,
                    static_cast<std::size_t>(p.stride));
    }
    return 1;
}

// This callback is given no first-row index, so rows_delivered keeps the running count. It starts
// at 0 because load_test_picture resets out.
int read_rows(PictureBitmap* bitmap, const uint8_t* rows, int line_count, void* user)
{
    TestPicture& p = *static_cast<TestPicture*>(user);
    for (int i = 0; i < line_count; ++i) {
        const int r = p.rows_delivered + i;
        const int y = bitmap->row_order == PICTURE_ROWS_BOTTOM_FIRST ? p.height - 1 - r : r;
        std::memcpy(p.pixels.data() + static_cast<std::size_t>(y) * p.stride,
                    rows + static_cast<std::size_t>(i) * p.stride,
                    static_cast<std::size_t>(p.stride));
    }
    p.rows_delivered += line_count;
    return 1;
}

} // namespace

int save_test_picture(const std::string& path, const TestPicture& picture, int format,
                      int bits_per_pixel, int quality, int row_order)
{
    PictureBitmap record;
    picture_bitmap_setup(&record, picture.width, picture.height, picture.bits);
    record.row_order = row_order;
    std::copy(std::begin(picture.colors), std::end(picture.colors), record.colors);
    // An 8-bit source keeps its own table (fixed). A 24-bit source saved at 8 bits or fewer gets
    // an optimised palette. Otherwise no palette is used.
    const int mode = picture.bits <= 8     ? PICTURE_PALETTE_FIXED
                     : bits_per_pixel <= 8 ? PICTURE_PALETTE_OPTIMISED
                                           : PICTURE_PALETTE_NONE;
    SaveState state{&picture};
    const int result = picture_save_file(path.c_str(), &record, format, bits_per_pixel, quality,
                                         mode, write_rows, &state);
    picture_bitmap_free(&record);
    return result;
}

int load_test_picture(const std::string& path, int bits, int row_order, TestPicture* out,
                      PictureFileInfo* info_out, int* has_palette)
{
    PictureFileInfo info;
    int result = picture_file_info(path.c_str(), &info);
    if (result != PICTURE_SUCCESS)
        return result;
    if (info_out)
        *info_out = info;
    *out = TestPicture{};
    out->width = info.width;
    out->height = info.height;
    out->bits = bits;
    out->stride = picture_row_bytes(info.width, bits);
    // The 0xCD fill makes any row the load never delivers differ from real pixels.
    out->pixels.assign(static_cast<std::size_t>(out->stride) * info.height, 0xCD);
    PictureBitmap record;
    picture_bitmap_setup(&record, info.width, info.height, bits);
    record.row_order = row_order;
    // The fourth argument is 1 for 24-bit loads and 0 otherwise.
    result = picture_load_file(path.c_str(), &record, bits, bits == 24 ? 1 : 0, 8, read_rows, out);
    // The colours and the palette flag are copied out even when the load fails.
    std::copy(std::begin(record.colors), std::end(record.colors), out->colors);
    if (has_palette)
        *has_palette = record.has_palette;
    picture_bitmap_free(&record);
    return result;
}

PictureDifference compare_pictures(const TestPicture& a, const TestPicture& b)
{
    PictureDifference d;
    // Pictures of different sizes report 999 in both fields, above every tolerance the tests use.
    if (a.width != b.width || a.height != b.height) {
        d.largest = 999;
        d.mean = 999;
        return d;
    }
    long long sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            uint8_t ca[3], cb[3];
            a.color_at(x, y, ca);
            b.color_at(x, y, cb);
            for (int c = 0; c < 3; ++c) {
                const int diff = std::abs(ca[c] - cb[c]);
                d.largest = std::max(d.largest, diff);
                sum += diff;
            }
        }
    // The mean is taken over three channels of every pixel. For example, a 37 x 23 picture divides
    // the sum by 2553.
    d.mean = static_cast<double>(sum) / (3.0 * a.width * a.height);
    return d;
}
