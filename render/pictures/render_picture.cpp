/*
 * Loads a picture, or one frame of an AVI file, into an offscreen bitmap for rendering.
 * load_render_picture picks the reader by file type. On the picture path the library's file info
 * gives the size and depth, a bitmap of 8 or 24 bits is created, and the library pushes rows
 * through take_rows, which places them bottom-up. On the AVI path one frame is decoded to 24 bits
 * and its rows are copied. A failure shows a message when a window is given.
 */
#include "render/pictures/render_picture.h"

#include "core/kernel/message_sink.h"
#include "display/offscreen_bitmap.h"
#include "platform/imaging/picture_library.h"
#include "platform/video/avi_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Without a window failures are silent; the format takes the error text first and then the file
// name, and snprintf cuts the message to the buffer.
void report(void* window, const char* format, const char* what, const char* fileName)
{
    if (!window)
        return;
    char text[1200];
    std::snprintf(text, sizeof text, format, what, fileName);
    MessageRequest request;
    request.window = window;
    request.text = text;
    show_message(request);
}

// rows counts the picture rows already stored, from the top of the image.
struct RowSink {
    COffscreenBitmap* bitmap;
    int32_t rows;
};

// Rows arrive in the library's row order; the bitmap is bottom-up.
int take_rows(PictureBitmap* record, const uint8_t* rows, int lineCount, void* user)
{
    auto* sink = static_cast<RowSink*>(user);
    COffscreenBitmap* bitmap = sink->bitmap;
    const int32_t height = bitmap->Height();
    const int32_t stride = bitmap->RowBytes();
    const bool bottom_first = record->row_order == PICTURE_ROWS_BOTTOM_FIRST;
    // Rows past the bitmap's height are dropped; each source row is read at the bitmap's own
    // stride.
    for (int i = 0; i < lineCount && sink->rows < height; ++i, ++sink->rows) {
        // Bottom-first rows go to memory rows in order; top-first rows fill downward from the last
        // memory row, so with height 100 the third top-first row lands in memory row 97.
        const int32_t memory_row = bottom_first ? sink->rows : height - 1 - sink->rows;
        std::memcpy(bitmap->bits + std::ptrdiff_t(memory_row) * stride,
                    rows + std::ptrdiff_t(i) * stride, size_t(stride));
    }
    return 1;
}

int load_picture_file(COffscreenBitmap* bitmap, const char* fileName, void* window, int force24)
{
    PictureFileInfo info;
    int code = picture_file_info(fileName, &info);
    // Pictures of 8 bits or fewer become 8-bit palette bitmaps unless force24 is set; every other
    // picture is loaded in 24 bits.
    const int depth = !force24 && info.bits_per_pixel <= 8 ? 8 : 24;
    if (code == PICTURE_SUCCESS && !bitmap->Create(info.width, info.height, depth))
        code = PICTURE_ERR_NO_MEMORY;
    if (code == PICTURE_SUCCESS) {
        PictureBitmap record;
        picture_bitmap_setup(&record, info.width, info.height, depth);
        RowSink sink{bitmap, 0};
        code =
            picture_load_file(fileName, &record, depth, depth == 24 ? 1 : 0, 0, take_rows, &sink);
        if (code == PICTURE_SUCCESS && depth == 8 && !record.has_palette) {
            // Indices without colours mean nothing: read the picture in 24 bits.
            picture_bitmap_free(&record);
            bitmap->Release();
            // The retry passes force24 = 1, so it loads in 24 bits and cannot reach this branch
            // again.
            return load_picture_file(bitmap, fileName, window, 1);
        }
        if (code == PICTURE_SUCCESS && depth == 8) {
            // The library's 256 palette entries become the bitmap's colour table in blue, green,
            // red order with a zero reserved byte.
            RgbQuad table[256];
            for (int i = 0; i < 256; ++i)
                table[i] =
                    RgbQuad{record.colors[i].blue, record.colors[i].green, record.colors[i].red, 0};
            bitmap->SetColors(0, 256, table);
        }
        picture_bitmap_free(&record);
    }
    if (code == PICTURE_SUCCESS)
        return 1;
    // Every failure on this path releases the bitmap and reports the library's text for the result
    // code.
    bitmap->Release();
    report(window, "Error: %s\n\nReading file \"%s\"", picture_result_text(code), fileName);
    return 0;
}

int load_avi_file_frame(COffscreenBitmap* bitmap, const char* fileName, long frame, void* window)
{
    // Frames count from 1; a request of zero or less reads the first frame.
    if (frame <= 0)
        frame = 1;
    CAviReader reader;
    if (!reader.Open(fileName) || !reader.ReadFormat(frame)) {
        if (window)
            reader.ReportError(window, fileName);
        return 0;
    }
    const int32_t width = reader.info.rcFrame.right - reader.info.rcFrame.left;
    const int32_t height = reader.info.rcFrame.bottom - reader.info.rcFrame.top;
    BitmapInfoHeader wanted;
    wanted.biWidth = width;
    wanted.biHeight = height;
    wanted.biBitCount = 24;
    // The expected image size is the 24-bit row size times the height, with a negative height
    // counted as 0.
    wanted.biSizeImage = uint32_t(avi_row_bytes(width, 24)) * uint32_t(std::max(height, 0));
    if (!reader.OpenDecompressor(&wanted, sizeof wanted) || !reader.GetFrame(frame)) {
        if (window)
            reader.ReportError(window, fileName);
        return 0;
    }
    if (!bitmap->Create(width, height, 24)) {
        report(window, "Error: %s\n\nReading AVI file \"%s\"", "Not enough memory", fileName);
        return 0;
    }
    BitmapInfoHeader got;
    // The decoded frame starts with a bitmap header; a zero biSize is taken as 40 bytes.
    std::memcpy(&got, reader.frame, sizeof got);
    const uint32_t header_size = got.biSize ? got.biSize : 40;
    const uint8_t* pixels = reader.frame + header_size;
    // Only rows that both images have are copied, with a negative biHeight counted by its size.
    // Each row copies only as many bytes as the shorter stride holds, and rows keep their memory
    // order.
    const int32_t rows = std::min(height, got.biHeight < 0 ? -got.biHeight : got.biHeight);
    const int32_t source_stride = avi_row_bytes(got.biWidth, 24);
    const int32_t bytes = std::min(source_stride, bitmap->RowBytes());
    for (int32_t y = 0; y < rows; ++y)
        std::memcpy(bitmap->bits + std::ptrdiff_t(y) * bitmap->RowBytes(),
                    pixels + std::ptrdiff_t(y) * source_stride, size_t(bytes));
    return 1;
}

} // namespace

int load_render_picture(COffscreenBitmap* bitmap, const char* fileName, long frame,
                        void* messageWindow, int force24)
{
    // A null bitmap, or a null or empty name, returns 0 without a message.
    if (!bitmap || !fileName || !*fileName)
        return 0;
    if (is_avi_file(fileName))
        return load_avi_file_frame(bitmap, fileName, frame, messageWindow);
    return load_picture_file(bitmap, fileName, messageWindow, force24);
}
