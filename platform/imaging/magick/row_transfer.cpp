/*
 * Adapts a decoder or encoder that works top row first to the caller's block callbacks in the
 * record's row order. A load calls make_delivery and attach_buffer, then for each decoded row uses
 * delivery_row as the destination and delivery_row_done to hand over blocks. A save calls
 * make_source and alloc_save_buffers, then source_row for each row in increasing order, with
 * expand_indices or swap_red_blue reshaping rows for the encoder. Each record's buffer pointer is
 * borrowed from the unique_ptr its caller holds.
 */
#include "platform/imaging/magick/row_transfer.h"

#include <algorithm>
#include <cstring>
#include <new>

RowDelivery make_delivery(PictureBitmap* bitmap, int bits, PictureReadRows read_rows, void* user)
{
    RowDelivery d;
    d.bitmap = bitmap;
    d.read_rows = read_rows;
    d.user = user;
    d.height = bitmap->height;
    d.stride = static_cast<std::size_t>(picture_row_bytes(bitmap->width, bits));
    // row_bytes counts only pixel bytes. For a width of 10 at 24 bits it is 30 while stride is 32,
    // and delivery_row_done zeroes the two spare bytes of each row.
    d.row_bytes = static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bits / 8);
    d.bottom_first = bitmap->row_order == PICTURE_ROWS_BOTTOM_FIRST;
    return d;
}

std::size_t delivery_buffer_bytes(const RowDelivery& d)
{
    // A bottom-first record must hold the whole picture, because its first block holds the bottom
    // rows, which are decoded last.
    const int rows = d.bottom_first ? d.height : std::min(ROWS_PER_BLOCK, d.height);
    return d.stride * static_cast<std::size_t>(rows);
}

uint8_t* delivery_row(RowDelivery* d)
{
    // Bottom-first rows fill from the end: with height 40, the top row (next_y 0) goes to slot 39
    // and the bottom row to slot 0, so the buffer reads in record order. Top-first rows reuse one
    // block at slot next_y modulo 16.
    const int slot = d->bottom_first ? d->height - 1 - d->next_y : d->next_y % ROWS_PER_BLOCK;
    return d->buffer + static_cast<std::size_t>(slot) * d->stride;
}

int delivery_row_done(RowDelivery* d)
{
    // The padding is handed over zeroed, never as what the buffer held.
    uint8_t* row = delivery_row(d);
    std::memset(row + d->row_bytes, 0, d->stride - d->row_bytes);
    const int y = d->next_y++;
    if (!d->bottom_first) {
        if (d->next_y % ROWS_PER_BLOCK != 0 && d->next_y != d->height)
            return PICTURE_SUCCESS;
        // With height 40 the last row is y 39, so the final block holds 39 % 16 + 1 = 8 rows,
        // while a full block gives 16. A callback result other than 1 stops the load.
        const int count = y % ROWS_PER_BLOCK + 1;
        return d->read_rows(d->bitmap, d->buffer, count, d->user) == 1 ? PICTURE_SUCCESS
                                                                       : PICTURE_ERR_READ;
    }
    if (d->next_y != d->height)
        return PICTURE_SUCCESS;
    // The buffer already starts at the bottom row, so blocks go out from its start; for height 40
    // they hold 16, 16 and 8 rows.
    for (int first = 0; first < d->height; first += ROWS_PER_BLOCK) {
        const int count = std::min(ROWS_PER_BLOCK, d->height - first);
        if (d->read_rows(d->bitmap, d->buffer + static_cast<std::size_t>(first) * d->stride, count,
                         d->user) != 1)
            return PICTURE_ERR_READ;
    }
    return PICTURE_SUCCESS;
}

RowSource make_source(PictureBitmap* bitmap, PictureWriteRows write_rows, void* user)
{
    RowSource s;
    s.bitmap = bitmap;
    s.write_rows = write_rows;
    s.user = user;
    s.height = bitmap->height;
    s.stride = static_cast<std::size_t>(picture_row_bytes(bitmap->width, bitmap->bits_per_pixel));
    s.bottom_first = bitmap->row_order == PICTURE_ROWS_BOTTOM_FIRST;
    return s;
}

std::size_t source_buffer_bytes(const RowSource& s)
{
    const int rows = s.bottom_first ? s.height : std::min(ROWS_PER_BLOCK, s.height);
    return s.stride * static_cast<std::size_t>(rows);
}

const uint8_t* source_row(RowSource* s, int y)
{
    if (s->bottom_first) {
        // Record row r is picture row height-1-r: the caller fills the
        // buffer in its own order, one block after the other.
        if (y == 0)
            for (int first = 0; first < s->height; first += ROWS_PER_BLOCK) {
                const int count = std::min(ROWS_PER_BLOCK, s->height - first);
                if (s->write_rows(s->bitmap,
                                  s->buffer + static_cast<std::size_t>(first) * s->stride, first,
                                  count, s->user) != 1)
                    return nullptr;
            }
        return s->buffer + static_cast<std::size_t>(s->height - 1 - y) * s->stride;
    }
    // block_count starts at 0, so the first call with y 0 fetches a block. Every later fetch
    // starts at the asked row, which is why rows must come in increasing order.
    if (y >= s->block_first + s->block_count) {
        s->block_first = y;
        s->block_count = std::min(ROWS_PER_BLOCK, s->height - y);
        if (s->write_rows(s->bitmap, s->buffer, y, s->block_count, s->user) != 1)
            return nullptr;
    }
    return s->buffer + static_cast<std::size_t>(y - s->block_first) * s->stride;
}

void expand_indices(const uint8_t* indices, int width, const RgbQuad* colors, bool bgr,
                    uint8_t* out)
{
    for (int x = 0; x < width; ++x, out += 3) {
        const RgbQuad& q = colors[indices[x]];
        out[0] = bgr ? q.blue : q.red;
        out[1] = q.green;
        out[2] = bgr ? q.red : q.blue;
    }
}

void swap_red_blue(const uint8_t* in, int width, uint8_t* out)
{
    for (int x = 0; x < width; ++x) {
        // Both outer bytes are read before either is written, which lets `in` and `out` be the
        // same row.
        const uint8_t first = in[3 * x];
        const uint8_t third = in[3 * x + 2];
        out[3 * x] = third;
        out[3 * x + 1] = in[3 * x + 1];
        out[3 * x + 2] = first;
    }
}

void clear_palette(PictureBitmap* bitmap, int bits)
{
    bitmap->bits_per_pixel = bits;
    bitmap->has_palette = 0;
    bitmap->color_count = 0;
    std::fill(std::begin(bitmap->colors), std::end(bitmap->colors), RgbQuad{});
}

std::unique_ptr<uint8_t[]> attach_buffer(RowDelivery* delivery)
{
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[delivery_buffer_bytes(*delivery)]);
    delivery->buffer = buffer.get();
    return buffer;
}

bool alloc_save_buffers(RowSource* source, SaveBuffers* buffers)
{
    const PictureBitmap* bitmap = source->bitmap;
    buffers->rows.reset(new (std::nothrow) uint8_t[source_buffer_bytes(*source)]);
    if (bitmap->bits_per_pixel == 8)
        buffers->expanded.reset(new (std::nothrow)
                                    uint8_t[static_cast<std::size_t>(bitmap->width) * 3]);
    if (!buffers->rows || (bitmap->bits_per_pixel == 8 && !buffers->expanded))
        return false;
    source->buffer = buffers->rows.get();
    return true;
}
