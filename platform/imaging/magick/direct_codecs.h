// Direct decoders and encoders on libpng, libjpeg and libtiff for the
// common layouts of the three formats rendered frames, brushes and
// backdrops mostly use: they decode straight into the caller's rows at 8
// bits a channel, where the imaging library would first decode into its
// own 16-bit pixels. Every other layout (16-bit or interlaced PNG, CMYK
// JPEG, tiled or planar TIFF, ...) and every 8-bit load that needs a chosen
// palette is declined and goes to the imaging library, which gives the
// same results for the layouts taken here.
#pragma once

#include "platform/imaging/magick/picture_formats.h"
#include "platform/imaging/picture_library.h"

#include <cstddef>
#include <cstdint>

// What a direct operation gives when the file or the save is not one of its
// layouts; it declines before it has called the caller back.
constexpr int DIRECT_DECLINED = 0;

// What the header of a picture tells.
struct PictureHeader {
    int format = 0;
    long long width = 0;
    long long height = 0;
    int bits_per_pixel = 0;
};

// The header of a JPEG or TIFF file of a layout the direct decoders take:
// PICTURE_SUCCESS, or DIRECT_DECLINED for any other file (damaged ones
// included, which the imaging library then judges).
int direct_header(const char* decoder, const uint8_t* data, std::size_t size,
                  PictureHeader* header);

// Loads a file of a recognised kind whose size matches the record: the
// result of the load, or DIRECT_DECLINED.
int direct_load(const char* decoder, const uint8_t* data, std::size_t size, PictureBitmap* bitmap,
                int bits_per_pixel, int color_order, PictureReadRows read_rows, void* user);

// Saves 24-bit PNG, JPEG and uncompressed TIFF files (and 8-bit TIFF files
// that keep the rows' colour table): the result of the save, or
// DIRECT_DECLINED.
int direct_save(const PictureWriter& writer, const char* file_name, PictureBitmap* bitmap,
                int bits_per_pixel, int quality, PictureWriteRows write_rows, void* user);

// The same per format; the records' checks are done by the callers.
int png_direct_load(const uint8_t* data, std::size_t size, PictureBitmap* bitmap, int bits,
                    int color_order, PictureReadRows read_rows, void* user);
int png_direct_save(const char* file_name, PictureBitmap* bitmap, PictureWriteRows write_rows,
                    void* user);
int jpeg_direct_header(const uint8_t* data, std::size_t size, PictureHeader* header);
int jpeg_direct_load(const uint8_t* data, std::size_t size, PictureBitmap* bitmap, int bits,
                     int color_order, PictureReadRows read_rows, void* user);
int jpeg_direct_save(const char* file_name, PictureBitmap* bitmap, const char* sampling,
                     int quality, PictureWriteRows write_rows, void* user);
int tiff_direct_header(const uint8_t* data, std::size_t size, PictureHeader* header);
// The same for a TIFF file read in place: only the bytes its header and
// first directory take are read. DIRECT_DECLINED for anything else;
// PICTURE_ERR_TOO_LARGE or PICTURE_ERR_INVALID_FORMAT for a header beyond the
// limits or claiming more than the file can hold (see claimed_size.h).
int tiff_direct_file_header(const char* file_name, PictureHeader* header);

// Whether a JPEG file of any layout can hold the picture its header claims:
// Huffman-coded data takes at least one bit for each 8 x 8 block of its first
// component (arithmetic-coded data has no such bound). A header the library
// cannot read passes: the decoders refuse it.
int jpeg_claim_possible(const uint8_t* data, std::size_t size);

// Whether a TIFF file of any layout can hold its first picture: every strip
// or tile within the file, and their bytes enough for the claimed pixels at
// the best ratio of their compression (where it has one).
int tiff_claim_possible(const uint8_t* data, std::size_t size);
int tiff_direct_load(const uint8_t* data, std::size_t size, PictureBitmap* bitmap, int bits,
                     int color_order, PictureReadRows read_rows, void* user);
int tiff_direct_save(const char* file_name, PictureBitmap* bitmap, int bits,
                     PictureWriteRows write_rows, void* user);
