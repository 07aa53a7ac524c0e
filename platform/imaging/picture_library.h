// The picture library: the five operations through which the program reads
// and writes raster picture files. A file's information (format code, size,
// depth); a bitmap record set up and freed around every transfer; a load that
// hands the decoded rows to a callback in blocks; a save that asks the rows
// from a callback. Results are 1 for success and the negative codes below for
// failures. The decoders and encoders live in a library of their own that is
// opened at the first operation on a file; the program starts without it. Rows are laid out as in a
// device-independent bitmap: blue, green, red for 24 bits, palette indices for 8 bits, each row
// padded to 4 bytes.
#pragma once

#include "core/kernel/rgb_quad.h"

#include <cstdint>

// Format codes, as stored in settings and offered in the save dialogs.
enum PictureFormat {
    PICTURE_FORMAT_OTHER = 0,
    PICTURE_FORMAT_PCX = 1,
    PICTURE_FORMAT_TIFF = 3,
    PICTURE_FORMAT_TGA = 4,
    PICTURE_FORMAT_CMP = 5,
    PICTURE_FORMAT_BMP = 6,
    PICTURE_FORMAT_JFIF_444 = 10,
    PICTURE_FORMAT_JTIF_444 = 11,
    PICTURE_FORMAT_WMF = 15,
    PICTURE_FORMAT_JFIF_411 = 21,
    PICTURE_FORMAT_JTIF_411 = 22,
    PICTURE_FORMAT_JFIF_422 = 23,
    PICTURE_FORMAT_JTIF_422 = 24,
    PICTURE_FORMAT_SUN = 55,
    PICTURE_FORMAT_PICT = 56,
    PICTURE_FORMAT_PNG = 75,
    PICTURE_FORMAT_PSD = 76,
};

// Results of the operations.
enum PictureResult {
    PICTURE_SUCCESS = 1,
    PICTURE_ERR_NO_MEMORY = -1,
    PICTURE_ERR_NO_MEMORY_2 = -3,
    PICTURE_ERR_SEEK = -4,
    PICTURE_ERR_WRITE = -5,
    PICTURE_ERR_FILE_NOT_PRESENT = -6,
    PICTURE_ERR_READ = -7,
    PICTURE_ERR_BAD_FILENAME = -8,
    PICTURE_ERR_INVALID_FORMAT = -9,
    PICTURE_ERR_OPEN = -10,
    PICTURE_ERR_UNSUPPORTED_FORMAT = -12,
    PICTURE_ERR_CREATE = -14,
    PICTURE_ERR_UNKNOWN_COMPRESSION = -15,
    PICTURE_ERR_TOO_LARGE = -16,  // the picture exceeds the limits below
    PICTURE_ERR_NO_LIBRARY = -17, // the picture library could not be opened
    PICTURE_ERR_DAMAGED = -18,    // the file is empty: no picture is left in it
};

// The text a failure is told with; "Unknown error type" for any other code.
const char* picture_result_text(int code);

// Row order of a bitmap record: which end of the picture the library's
// row 0 is.
enum PictureRowOrder {
    PICTURE_ROWS_TOP_FIRST = 0,
    PICTURE_ROWS_BOTTOM_FIRST = 2,
};

// Palette modes of a save.
enum PicturePaletteMode {
    PICTURE_PALETTE_NONE = 0,      // rows and file in 24 bits
    PICTURE_PALETTE_OPTIMISED = 1, // 24-bit rows, the library picks a palette for the file
    PICTURE_PALETTE_FIXED = 2,     // 8-bit rows with the record's colour table
};

// The largest picture the library reads or writes: any side up to 65535
// pixels and up to 16384 x 16384 pixels in all (768 MB at 24 bits, with the
// decoder's own copy several times that). Larger pictures are refused as too
// large before anything is allocated for them.
constexpr int PICTURE_MAX_SIDE = 65535;
constexpr long long PICTURE_MAX_PIXELS = 16384LL * 16384LL;

// 1 when a picture of this size is within the limits (sides of at least 1).
int picture_size_allowed(long long width, long long height);

struct PictureFileInfo {
    int format = 0; // PictureFormat code
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
};

// The bitmap record of one transfer.
struct PictureBitmap {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    int row_order = PICTURE_ROWS_TOP_FIRST;
    // After an 8-bit load: set when the file gave a palette, which then
    // fills `colors` (entries beyond the file's own are zero). Before a
    // fixed-palette save the caller fills `colors`.
    int has_palette = 0;
    int color_count = 0;
    RgbQuad colors[256];
};

// Bytes of one row of a record of this width and depth, padded to 4 bytes.
int picture_row_bytes(int width, int bits_per_pixel);

// Hands `line_count` rows, one after the other, starting with the next row
// in the record's row order. Returns 1 to go on, anything else stops the
// load (which then fails with PICTURE_ERR_READ).
using PictureReadRows = int (*)(PictureBitmap* bitmap, const uint8_t* rows, int line_count,
                                void* user);
// Fills `line_count` rows starting at `first_row` (in the record's row
// order). Returns 1 to go on, anything else stops the save.
using PictureWriteRows = int (*)(PictureBitmap* bitmap, uint8_t* buffer, int first_row,
                                 int line_count, void* user);

// Format code, width, height and bits per pixel of a file.
int picture_file_info(const char* file_name, PictureFileInfo* info);

// Sets up an empty record for a transfer.
void picture_bitmap_setup(PictureBitmap* bitmap, int width, int height, int bits_per_pixel);

// Frees what the record holds and empties it.
void picture_bitmap_free(PictureBitmap* bitmap);

// Reads the file and hands its rows at `bits_per_pixel` (8 or 24) to
// `read_rows`. `color_order` 1 gives blue-green-red pixels, 0 red-green-blue.
// `flags` is kept for the callers' sake and has no effect.
int picture_load_file(const char* file_name, PictureBitmap* bitmap, int bits_per_pixel,
                      int color_order, int flags, PictureReadRows read_rows, void* user);

// Writes the picture of the record's size and depth, whose rows come from
// `write_rows`, as a file of `format` with `bits_per_pixel` (24, or at most
// 8 for a palettised file). `quality` runs from 2 (best) to 255 (smallest)
// and counts only for JPEG files. An existing file is replaced only when the
// new one was written whole.
int picture_save_file(const char* file_name, PictureBitmap* bitmap, int format, int bits_per_pixel,
                      int quality, int palette_mode, PictureWriteRows write_rows, void* user);
