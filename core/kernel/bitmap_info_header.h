// The 40-byte information header of a device-independent bitmap, with the
// meaning of the classic format: a negative height means rows stored
// top-down, rows are padded to 4 bytes. Pictures, pane buffers and AVI frame
// formats all describe their pixels with it.
#pragma once

#include <cstdint>

struct BitmapInfoHeader {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0; // negative: top-down rows
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0; // BI_RGB, the only one used
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);
