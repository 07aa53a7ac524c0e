/*
 * Loads a picture file or a single AVI frame into an offscreen bitmap, saves a bitmap as a picture
 * file and reports failures in a message box. The picture library works through row callbacks:
 * picture_read_rows copies rows in as they arrive, counting them in a PictureReadState, and
 * picture_write_rows hands rows out by number; both flip the order when the library's row order
 * differs from the store's. AVI frames are decoded through CAviReader, asking first for the target
 * depth and, for 8-bit streams, falling back to 8-bit output. Messages appear only when a parent
 * window is given.
 */
#include "app/viewer/picture_io.h"

#include "display/offscreen_bitmap.h"
#include "core/kernel/message_sink.h"
#include "platform/video/avi_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// An OK box with the request's default caption, answer ignored.
void show_box(void* parentWindow, const char* text)
{
    MessageRequest request;
    request.window = parentWindow;
    request.text = text;
    request.buttons = MESSAGE_OK;
    show_message(request);
}

// Straight copies go row for row in memory order; the others run from the
// last row upwards.
bool straight_copy(const PictureBitmap* libraryBitmap, const COffscreenBitmap* bitmap)
{
    // Straight when both orders agree; otherwise row r goes to memory row height-1-r, so with
    // height 100 row 10 lands at memory row 89.
    const bool top_down = bitmap->dib.IsTopDown();
    return (libraryBitmap->row_order == PICTURE_ROWS_TOP_FIRST && top_down) ||
           (libraryBitmap->row_order == PICTURE_ROWS_BOTTOM_FIRST && !top_down);
}

uint8_t* store_row(const COffscreenBitmap* bitmap, int32_t memoryRow)
{
    // The row number widens to ptrdiff_t before the multiplication, so the offset of a late row in
    // a large bitmap does not overflow int.
    return bitmap->bits + static_cast<std::ptrdiff_t>(memoryRow) * bitmap->RowBytes();
}

} // namespace

bool picture_format_refused(int format)
{
    // Only the low byte of the format code is compared; load_picture reports a refused format as
    // an unsupported compression type.
    const int low = format & 0xFF;
    return low == 2 || low == 17;
}

const char* picture_error_text(int code)
{
    // Two codes get texts of their own; every other code takes the library's text.
    switch (code) {
    case PICTURE_ERR_COMPRESSION_TYPE:
        return "Unsupported compression type";
    case PICTURE_ERR_NO_PALETTE:
        return "No palette";
    default:
        return picture_result_text(code);
    }
}

void report_picture_error(int code, void* parentWindow, const char* fileName, int writing)
{
    // Without a parent window nothing is shown; the caller learns of the failure only from its
    // return of 0.
    if (!parentWindow)
        return;
    char text[1200];
    // A long file name is cut off at the 1200-byte buffer; the text reads e.g. Error: No palette,
    // a blank line, then Reading file with the name in quotes.
    std::snprintf(text, sizeof text, "Error: %s\n\n%s file \"%s\"", picture_error_text(code),
                  writing ? "Writing" : "Reading", fileName ? fileName : "");
    show_box(parentWindow, text);
}

int picture_read_rows(PictureBitmap* libraryBitmap, const uint8_t* rows, int lineCount,
                      void* user)
{
    // state->rows counts the rows delivered by earlier calls, so each call continues where the
    // last one ended. Each row copies the bitmap's own row length from the library's buffer.
    auto* state = static_cast<PictureReadState*>(user);
    COffscreenBitmap* bitmap = state->bitmap;
    const int32_t height = bitmap->Height();
    const int32_t stride = bitmap->RowBytes();
    const bool straight = straight_copy(libraryBitmap, bitmap);
    for (int i = 0; i < lineCount; ++i) {
        const int64_t r = int64_t(state->rows) + i;
        // Rows past the bitmap's height are dropped, though the counter below still counts them.
        if (r >= height)
            break;
        const int32_t memoryRow = straight ? int32_t(r) : int32_t(height - 1 - r);
        std::memcpy(store_row(bitmap, memoryRow), rows + static_cast<std::ptrdiff_t>(i) * stride,
                    static_cast<std::size_t>(stride));
    }
    state->rows += static_cast<uint32_t>(lineCount);
    return 1;
}

int picture_write_rows(PictureBitmap* libraryBitmap, uint8_t* buffer, int firstRow,
                       int lineCount, void* user)
{
    // Here user is the bitmap itself, and the library names the first row, so no counter is kept.
    const auto* bitmap = static_cast<const COffscreenBitmap*>(user);
    const int32_t height = bitmap->Height();
    const int32_t stride = bitmap->RowBytes();
    const bool straight = straight_copy(libraryBitmap, bitmap);
    for (int i = 0; i < lineCount; ++i) {
        const int64_t r = int64_t(firstRow) + i;
        if (r >= height)
            break;
        const int32_t memoryRow = straight ? int32_t(r) : int32_t(height - 1 - r);
        std::memcpy(buffer + static_cast<std::ptrdiff_t>(i) * stride, store_row(bitmap, memoryRow),
                    static_cast<std::size_t>(stride));
    }
    return 1;
}

int load_picture(COffscreenBitmap* bitmap, const char* fileName, void* parentWindow, int force24)
{
    // Each step runs only while the code is still success, so the first failure decides the
    // message.
    int code = PICTURE_SUCCESS;
    PictureFileInfo info;
    code = picture_file_info(fileName, &info);
    if (code == PICTURE_SUCCESS && picture_format_refused(info.format))
        code = PICTURE_ERR_COMPRESSION_TYPE;
    if (code == PICTURE_SUCCESS) {
        // 8-bit only for files of 8 bits per pixel or fewer with force24 zero; a 4-bit file thus
        // gives an 8-bit bitmap, everything else 24-bit.
        const int depth = !force24 && info.bits_per_pixel <= 8 ? 8 : 24;
        if (!bitmap->Create(info.width, info.height, depth)) {
            code = PICTURE_ERR_NO_MEMORY;
        } else {
            PictureBitmap record;
            picture_bitmap_setup(&record, info.width, info.height, depth);
            PictureReadState state{0, bitmap};
            code = picture_load_file(fileName, &record, depth, depth == 24 ? 1 : 0, 8,
                                     picture_read_rows, &state);
            // An 8-bit read without a palette fails, since its indices would have no colours.
            if (code == PICTURE_SUCCESS && depth == 8 && !record.has_palette)
                code = PICTURE_ERR_NO_PALETTE;
            if (code == PICTURE_SUCCESS && depth == 8) {
                RgbQuad table[256];
                for (int i = 0; i < 256; ++i) {
                    table[i].blue = record.colors[i].blue;
                    table[i].green = record.colors[i].green;
                    table[i].red = record.colors[i].red;
                    table[i].reserved = 0;
                }
                bitmap->SetColors(0, 256, table);
            }
            // The record is freed on every path after its setup; on failure the bitmap is released
            // so no half-read image is kept.
            picture_bitmap_free(&record);
            if (code != PICTURE_SUCCESS)
                bitmap->Release();
        }
    }
    if (code == PICTURE_SUCCESS)
        return 1;
    report_picture_error(code, parentWindow, fileName, 0);
    return 0;
}

int save_picture(const COffscreenBitmap* bitmap, const char* fileName, void* parentWindow,
                 int formatCode, int bitsPerPixel, int quality)
{
    const int depth = bitmap->BitCount();
    PictureBitmap record;
    picture_bitmap_setup(&record, bitmap->Width(), bitmap->Height(), depth);
    if (depth <= 8) {
        RgbQuad table[256];
        // The palette size is two to the depth, at most 256: a 4-bit bitmap gives 16 entries.
        const int count = std::min(1 << depth, 256);
        bitmap->GetColors(0, count, table);
        for (int i = 0; i < count; ++i) {
            record.colors[i].blue = table[i].blue;
            record.colors[i].green = table[i].green;
            record.colors[i].red = table[i].red;
        }
        record.color_count = count;
    }
    // A palette bitmap keeps its palette; a 24-bit bitmap saved at 8 bits or fewer gets an
    // optimised palette; otherwise none.
    const int mode = depth <= 8          ? PICTURE_PALETTE_FIXED
                     : bitsPerPixel <= 8 ? PICTURE_PALETTE_OPTIMISED
                                         : PICTURE_PALETTE_NONE;
    const int result = picture_save_file(fileName, &record, formatCode, bitsPerPixel, quality, mode,
                                         picture_write_rows,
                                         const_cast<COffscreenBitmap*>(bitmap));
    picture_bitmap_free(&record);
    if (result != PICTURE_SUCCESS) {
        report_picture_error(result, parentWindow, fileName, 1);
        return 0;
    }
    return 1;
}

int load_avi_frame(COffscreenBitmap* bitmap, const char* fileName, long frame,
                   void* parentWindow, int force24)
{
    CAviReader reader;
    if (!reader.Open(fileName)) {
        if (parentWindow)
            reader.ReportError(parentWindow, fileName);
        return 0;
    }
    // Frame 0 is read as frame 1.
    if (frame == 0)
        frame = 1;
    if (!reader.ReadFormat(frame)) {
        if (parentWindow)
            reader.ReportError(parentWindow, fileName);
        return 0;
    }
    BitmapInfoHeader original;
    std::memcpy(&original, reader.format.data(), sizeof original);
    // The bytes after the header, up to formatSize, are the stream's colour table, read later as
    // four bytes per entry.
    const std::vector<uint8_t> table(reader.format.begin() + sizeof original,
                                     reader.format.begin() + reader.formatSize);
    int target = original.biBitCount == 8 && !force24 ? 8 : 24;

    // Asks the decompressor for uncompressed frames of the same size: compression 0, one plane,
    // row bytes times the absolute height, and palette counts cleared unless 8-bit.
    auto make_wanted = [](BitmapInfoHeader h) {
        h.biCompression = 0;
        h.biPlanes = 1;
        h.biSizeImage = static_cast<uint32_t>(avi_row_bytes(h.biWidth, h.biBitCount)) *
                        static_cast<uint32_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
        if (h.biBitCount != 8) {
            h.biClrUsed = 0;
            h.biClrImportant = 0;
        }
        return h;
    };
    BitmapInfoHeader raised = original;
    if (target == 24)
        raised.biBitCount = 24;
    BitmapInfoHeader wanted = make_wanted(raised);
    // When 24-bit output from an 8-bit stream is refused, 8-bit output is tried while the target
    // stays 24, and the frame is expanded below. Other refusals return 0 without a message.
    if (!reader.OpenDecompressor(&wanted, 0)) {
        if (original.biBitCount != 8 || raised.biBitCount != 24)
            return 0;
        wanted = make_wanted(original);
        if (!reader.OpenDecompressor(&wanted, 0))
            return 0;
    }
    if (!reader.GetFrame(frame)) {
        if (parentWindow)
            reader.ReportError(parentWindow, fileName);
        return 0;
    }
    const int32_t width = reader.info.rcFrame.right - reader.info.rcFrame.left;
    const int32_t height = reader.info.rcFrame.bottom - reader.info.rcFrame.top;
    // The bitmap takes the frame rectangle's size, which may differ from the format's; the copies
    // below take the smaller of the two.
    if (!bitmap->Create(width, height, target)) {
        if (parentWindow) {
            reader.Close(0);
            char text[1200];
            std::snprintf(text, sizeof text, "Error: Not enough memory\n\nReading AVI file - \"%s\"",
                          fileName);
            show_box(parentWindow, text);
        }
        return 0;
    }
    BitmapInfoHeader got;
    std::memcpy(&got, reader.frame, sizeof got);
    // Pixels follow the header (40 bytes when biSize is 0) and, for 8-bit frames, a colour table
    // of biClrUsed entries, or 256 when it is 0, four bytes each.
    const uint32_t header_size = got.biSize ? got.biSize : 40;
    const uint32_t colors = got.biBitCount == 8 ? (got.biClrUsed ? got.biClrUsed : 256) : 0;
    const uint8_t* pixels = reader.frame + header_size + 4 * colors;
    const int32_t format_height = wanted.biHeight < 0 ? -wanted.biHeight : wanted.biHeight;
    const int rows = std::min(bitmap->Height(), format_height);

    // Reached only through the 8-bit fallback for a 24-bit bitmap; rows are copied in memory
    // order, not flipped.
    if (wanted.biBitCount != target) {
        // 8-bit frames for a 24-bit bitmap: expanded through the stream's
        // own colour table.
        const int32_t cols = std::min(bitmap->Width(), wanted.biWidth);
        const int32_t source_stride = avi_row_bytes(wanted.biWidth, wanted.biBitCount);
        const std::size_t entries = table.size() / 4;
        for (int y = 0; y < rows; ++y) {
            const uint8_t* in = pixels + static_cast<std::ptrdiff_t>(y) * source_stride;
            uint8_t* out = store_row(bitmap, y);
            for (int32_t x = 0; x < cols; ++x) {
                const std::size_t index = in[x];
                // An index past the stream's table gives a black pixel; a valid one copies the
                // first three bytes of its four-byte entry.
                if (index < entries)
                    std::memcpy(out + 3 * x, table.data() + 4 * index, 3);
                else
                    std::memset(out + 3 * x, 0, 3);
            }
        }
        return 1;
    }
    if (target == 8) {
        // Zeroed first, so entries the stream's table lacks stay black.
        RgbQuad colours[256] = {};
        std::memcpy(colours, table.data(), std::min<std::size_t>(table.size(), sizeof colours));
        const int count = original.biClrUsed ? static_cast<int>(original.biClrUsed) : 256;
        bitmap->SetColors(0, std::min(count, 256), colours);
    }
    // biSizeImage was set as row bytes times the height, so dividing by the height gives back the
    // source row length; each copy takes the shorter of it and the store's row.
    const int32_t source_stride = static_cast<int32_t>(wanted.biSizeImage / std::max(1, format_height));
    const int32_t bytes = std::min(source_stride, bitmap->RowBytes());
    for (int y = 0; y < rows; ++y)
        std::memcpy(store_row(bitmap, y), pixels + static_cast<std::ptrdiff_t>(y) * source_stride,
                    static_cast<std::size_t>(bytes));
    return 1;
}

int load_picture_or_avi_frame(COffscreenBitmap* bitmap, const char* fileName, long frame,
                              void* parentWindow, int force24)
{
    // A null name returns 0 with no message.
    if (!fileName)
        return 0;
    // The frame number is used only for AVI files; pictures ignore it.
    if (is_avi_file(fileName))
        return load_avi_frame(bitmap, fileName, frame, parentWindow, force24);
    return load_picture(bitmap, fileName, parentWindow, force24);
}
