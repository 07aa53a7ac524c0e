// The passes a frame may take before it is written: the sub-frame time of
// each motion-blur image and field, the accumulation and averaging of the
// motion-blur images, and the interleaving of two fields. Images are 24-bit
// rows addressed from the top.
#pragma once

#include <cstdint>

class COffscreenBitmap;

// The most extra motion-blur images a frame takes; with 8-bit pixels the
// 32-bit sums can never overflow.
constexpr int MAX_BLUR_IMAGES = 100;

// The sub-frame (0..255, 1/256 frame) of motion-blur image `imageIndex` of
// `imageCount` + 1 images spread over `blurLength` frames; the second field
// lies half a frame (128) later.
int sub_frame_of(int imageIndex, int imageCount, double blurLength, bool secondField);

// How many images the current pass takes: every image, or on the first
// field of a field render the first half of them.
int images_in_pass(int imageCount, bool fields, bool firstField);

// Adds every byte of the image's rows (width x 3 bytes each) to the sums.
void accumulate_image(const COffscreenBitmap& image, uint32_t* sums);
// Each byte becomes its sum / count (integer division); sums are cleared.
void average_image(COffscreenBitmap& image, uint32_t* sums, int count);

// The first row of the field lines: 0 (top row) or 1 when the order switch
// is set; the field lines are every second row from there.
int first_field_row(bool reverseOrder);
// Copies the field rows of the image into the buffer ((height + 1) / 2 rows
// of rowBytes), or back from it (`back`).
void copy_field_rows(COffscreenBitmap& image, uint8_t* buffer, int firstRow, bool back);
