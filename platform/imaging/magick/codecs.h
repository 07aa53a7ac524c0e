// The codec library's operations behind the picture library's file
// information, load and save (the shared checks of the file name are done
// before these are called).
#pragma once

#include "platform/imaging/picture_library.h"

int codec_file_info(const char* file_name, PictureFileInfo* info);

int codec_load_file(const char* file_name, PictureBitmap* bitmap, int bits_per_pixel,
                    int color_order, PictureReadRows read_rows, void* user);

int codec_save_file(const char* file_name, PictureBitmap* bitmap, int format, int bits_per_pixel,
                    int quality, PictureWriteRows write_rows, void* user);
