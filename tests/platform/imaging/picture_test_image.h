// A picture held in memory for the imaging tests, top row first, with the
// row callbacks that move it through the picture library in either row
// order.
#pragma once

#include "tests/support/scratch_dir.h"

#include "platform/imaging/picture_library.h"

#include <cstdint>
#include <string>
#include <vector>

struct TestPicture {
    int width = 0;
    int height = 0;
    int bits = 24;
    int stride = 0;
    std::vector<uint8_t> pixels;  // top row first
    RgbQuad colors[256];
    int rows_delivered = 0;

    // The colour of a pixel (through the palette for 8 bits), as b, g, r.
    void color_at(int x, int y, uint8_t bgr[3]) const;
};

// A 24-bit gradient with some sharp edges, of odd width so rows are padded.
TestPicture make_gradient_24(int width, int height);
// An 8-bit picture using `used` distinct palette colours; the rest of the
// palette is zero.
TestPicture make_palette_8(int width, int height, int used);

// Saves through the library with the given record row order.
int save_test_picture(const std::string& path, const TestPicture& picture, int format,
                      int bits_per_pixel, int quality, int row_order);
// Loads through the library (file info, record, load) at 8 or 24 bits with
// the given record row order.
int load_test_picture(const std::string& path, int bits, int row_order, TestPicture* out,
                      PictureFileInfo* info = nullptr, int* has_palette = nullptr);

// Largest and mean absolute channel difference of two pictures of the same
// size, compared by colour.
struct PictureDifference {
    int largest = 0;
    double mean = 0;
};
PictureDifference compare_pictures(const TestPicture& a, const TestPicture& b);

