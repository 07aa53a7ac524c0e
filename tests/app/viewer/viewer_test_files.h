// Files for the viewer tests: a scratch folder, pictures saved through the
// program's own routines and AVI files written by the program's writer.
#pragma once

#include "tests/support/scratch_dir.h"

#include <string>

class COffscreenBitmap;


// A bitmap of the size and depth (negative height: top-down) with a pattern
// that tells rows and columns apart; 8-bit bitmaps get a colour table.
void fill_test_bitmap(COffscreenBitmap* bitmap, int width, int height, int bits);

// Saves a 12 x 10 24-bit test picture as a BMP file.
bool write_test_picture(const std::string& path);

// 1 when both bitmaps show the same colours at every pixel.
bool same_colours(const COffscreenBitmap& a, const COffscreenBitmap& b);

// Writes `frames` full frames of the bitmap's depth (frame i has every
// pixel byte raised by i) as an AVI file.
bool write_test_avi(const std::string& path, const COffscreenBitmap& bitmap, int frames);
