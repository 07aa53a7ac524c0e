// The record helpers: row size, the size limits, setting up and freeing a
// bitmap record. The codec library compiles this file too.
#include "platform/imaging/picture_library.h"

int picture_row_bytes(int width, int bits_per_pixel)
{
    return static_cast<int>(((static_cast<long long>(width) * bits_per_pixel + 31) / 32) * 4);
}

int picture_size_allowed(long long width, long long height)
{
    return width >= 1 && height >= 1 && width <= PICTURE_MAX_SIDE && height <= PICTURE_MAX_SIDE &&
           width * height <= PICTURE_MAX_PIXELS;
}

void picture_bitmap_setup(PictureBitmap* bitmap, int width, int height, int bits_per_pixel)
{
    *bitmap = PictureBitmap{};
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bits_per_pixel = bits_per_pixel;
}

void picture_bitmap_free(PictureBitmap* bitmap)
{
    const int order = bitmap->row_order;
    *bitmap = PictureBitmap{};
    bitmap->row_order = order;
}
