// Pictures and AVI frames into and out of image buffers: every raster
// picture the program reads or writes passes through here. AVI files are
// recognised by their name and one frame of theirs is read. Failures are
// told through the message sink, owned by the given window; without a
// window they are silent.
#pragma once

#include "platform/imaging/picture_library.h"

#include <cstdint>

class COffscreenBitmap;

// Codes of the program's own beside the picture library's.
constexpr int PICTURE_ERR_COMPRESSION_TYPE = 100;  // a refused format code (2 or 17)
constexpr int PICTURE_ERR_NO_PALETTE = 101;        // an 8-bit load without a palette

// The user record of a load.
struct PictureReadState {
    uint32_t rows = 0;
    COffscreenBitmap* bitmap = nullptr;
};

// `frame` is the 1-based AVI frame (0 counts as 1), ignored for pictures;
// `force24` asks for 24 bits whatever the file holds. 1 or 0.
int load_picture_or_avi_frame(COffscreenBitmap* bitmap, const char* fileName, long frame,
                              void* parentWindow, int force24);
int load_picture(COffscreenBitmap* bitmap, const char* fileName, void* parentWindow, int force24);
int load_avi_frame(COffscreenBitmap* bitmap, const char* fileName, long frame,
                   void* parentWindow, int force24);
int save_picture(const COffscreenBitmap* bitmap, const char* fileName, void* parentWindow,
                 int formatCode, int bitsPerPixel, int quality);

// The message of a failed load (`writing` 0) or save (`writing` 1).
void report_picture_error(int code, void* parentWindow, const char* fileName, int writing);
// Its text alone.
const char* picture_error_text(int code);
// Format codes that are refused on loading.
bool picture_format_refused(int format);

// The row callbacks handed to the picture library.
int picture_read_rows(PictureBitmap* libraryBitmap, const uint8_t* rows, int lineCount,
                      void* state);
int picture_write_rows(PictureBitmap* libraryBitmap, uint8_t* buffer, int firstRow,
                       int lineCount, void* bitmap);
