// The table through which the picture library reaches its decoders and
// encoders: the one symbol the codec library exports returns it. The codec
// library is opened with dlopen at the first picture operation, so that the
// program does not load the imaging library and its dependencies at start.
#pragma once

#include "platform/imaging/picture_library.h"

// Raised whenever an entry changes; a library of another version is refused.
constexpr int PICTURE_CODEC_TABLE_VERSION = 1;

struct PictureCodecTable {
    int version = PICTURE_CODEC_TABLE_VERSION;
    int (*file_info)(const char* file_name, PictureFileInfo* info) = nullptr;
    int (*load_file)(const char* file_name, PictureBitmap* bitmap, int bits_per_pixel,
                     int color_order, PictureReadRows read_rows, void* user) = nullptr;
    int (*save_file)(const char* file_name, PictureBitmap* bitmap, int format, int bits_per_pixel,
                     int quality, PictureWriteRows write_rows, void* user) = nullptr;
};

// The exported entry of the codec library.
#define PICTURE_CODEC_ENTRY "solvane_picture_codecs"
using PictureCodecEntry = const PictureCodecTable* (*)();

// File name of the codec library.
#define PICTURE_CODEC_LIBRARY "libsolvane_picture_codecs.so"
