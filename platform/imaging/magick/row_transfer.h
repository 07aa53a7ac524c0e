// Moving rows between a decoder or encoder, which work top row first, and
// the caller's callbacks, which take and give rows in the record's row order
// in blocks. Plain records without destructors, so that the decoders that
// leave by longjmp on a damaged file can hold them; their buffers are owned
// by the caller of the decoder.
#pragma once

#include "platform/imaging/picture_library.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Rows handed to or asked from the caller per call.
constexpr int ROWS_PER_BLOCK = 16;

// A load: rows are decoded top row first into `row_for_decoder` and handed
// over in blocks. Top-first records are handed over block by block as they
// are decoded; bottom-first ones once the whole picture is decoded, stored
// bottom row first so that every block is one piece of the buffer.
struct RowDelivery {
    PictureBitmap* bitmap = nullptr;
    PictureReadRows read_rows = nullptr;
    void* user = nullptr;
    int height = 0;
    std::size_t stride = 0;    // bytes of a row, padded to 4
    std::size_t row_bytes = 0; // bytes the decoder writes
    bool bottom_first = false;
    uint8_t* buffer = nullptr; // delivery_buffer_bytes() of them
    int next_y = 0;
};

// Sets up a delivery of rows of `bits` (8 or 24) of the record's size and order.
RowDelivery make_delivery(PictureBitmap* bitmap, int bits, PictureReadRows read_rows, void* user);

// Bytes the delivery's buffer needs.
std::size_t delivery_buffer_bytes(const RowDelivery& delivery);

// Where the decoder writes the next row (top row first).
uint8_t* delivery_row(RowDelivery* delivery);

// Marks the next row decoded and hands over whatever blocks are complete.
// PICTURE_SUCCESS, or PICTURE_ERR_READ when the caller stopped the load.
int delivery_row_done(RowDelivery* delivery);

// A save: rows are asked from the caller in the record's order, block by
// block and in increasing order, and given to the encoder top row first.
// Top-first records are asked block by block as the encoder goes;
// bottom-first ones are gathered whole before the first row is given.
struct RowSource {
    PictureBitmap* bitmap = nullptr;
    PictureWriteRows write_rows = nullptr;
    void* user = nullptr;
    int height = 0;
    std::size_t stride = 0;
    bool bottom_first = false;
    uint8_t* buffer = nullptr; // source_buffer_bytes() of them
    int block_first = 0;       // top-first: first row of the block held
    int block_count = 0;
};

// Sets up a source of the record's rows (of its depth, size and order).
RowSource make_source(PictureBitmap* bitmap, PictureWriteRows write_rows, void* user);

std::size_t source_buffer_bytes(const RowSource& source);

// Row `y` of the picture (top row 0), asked in increasing order; null when
// the caller stopped the save.
const uint8_t* source_row(RowSource* source, int y);

// Readies the record for a load of `bits` without a palette; a palette the
// file brings is set after.
void clear_palette(PictureBitmap* bitmap, int bits);

// Gives the delivery a buffer of delivery_buffer_bytes(), owned by what
// comes back (null when memory is short). Held by the caller of the decoder.
std::unique_ptr<uint8_t[]> attach_buffer(RowDelivery* delivery);

// The buffers of a save to an encoder that takes three-byte pixels: the
// source's rows, and the row an 8-bit record's indices are expanded into
// (null for other records). Held by the caller of the encoder.
struct SaveBuffers {
    std::unique_ptr<uint8_t[]> rows;
    std::unique_ptr<uint8_t[]> expanded;
};

// Makes the buffers and gives the source its rows; false when memory is
// short.
bool alloc_save_buffers(RowSource* source, SaveBuffers* buffers);

// Expands one row of palette indices through `colors` into three bytes a
// pixel, blue first when `bgr` is set, red first otherwise.
void expand_indices(const uint8_t* indices, int width, const RgbQuad* colors, bool bgr,
                    uint8_t* out);

// Copies a row of three-byte pixels with the first and third bytes of each
// exchanged (blue-green-red to red-green-blue and back). `in` may be `out`.
void swap_red_blue(const uint8_t* in, int width, uint8_t* out);
