/*
 * Tests the per-frame arithmetic of motion blur and fields. It covers which sub-frame, 0 to 255,
 * each image renders at and how many images one pass takes. It then checks how 24-bit images are
 * summed into 32-bit totals and averaged back into the image. Last, it checks how one field's rows
 * are saved from one image and written into the next.
 */
#include "render/driver/frame_passes.h"

#include "display/offscreen_bitmap.h"

#include <gtest/gtest.h>
#include <vector>

TEST(FramePasses, SubFramesOfMotionBlurAndFields)
{
    struct Case {
        int imageIndex, imageCount;
        double blur;
        bool second;
        int expected;
    } cases[] = {
        {0, 0, 0.5, false, 0},   {0, 0, 0.5, true, 128},  {0, 3, 1.0, false, 0},
        {1, 3, 1.0, false, 64},  {2, 3, 1.0, false, 128}, {3, 3, 1.0, false, 192},
        {2, 3, 1.0, true, 128},  {3, 3, 1.0, true, 192},  {1, 3, 0.5, false, 32},
        {3, 1, 2.0, false, 255}, // capped
        {1, 1, 1.0, true, 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sub_frame_of(c.imageIndex, c.imageCount, c.blur, c.second), c.expected)
            << c.imageIndex << "/" << c.imageCount << " second " << c.second;
}

// Three extra images make four per frame. With the second flag set, the third flag shares them two
// per pass; with it clear, each pass takes all four. No extra images still means one image.
TEST(FramePasses, ImagesPerPass)
{
    EXPECT_EQ(images_in_pass(3, false, true), 4);
    EXPECT_EQ(images_in_pass(3, true, true), 2);
    EXPECT_EQ(images_in_pass(3, true, false), 4);
    EXPECT_EQ(images_in_pass(0, false, true), 1);
}

namespace {

// A 24-bit row has three bytes per pixel, so the loop sets Width() * 3 bytes in each row.
void fill(COffscreenBitmap& image, uint8_t value)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int i = 0; i < image.Width() * 3; ++i)
            image.Row(y)[i] = value;
}

// The byte at column x (blue) of row y counted from the top.
uint8_t top(const COffscreenBitmap& image, int y, int i = 0)
{
    // Rows are stored bottom-up, so row y from the top is stored as row Height() - 1 - y.
    return image.Row(image.Height() - 1 - y)[i];
}

} // namespace

// The average is an integer quotient: 100 / 4 = 25, 1 / 2 = 0 and 5 / 3 = 1. Averaging also sets
// every sum back to zero, so the buffer is ready for the next frame.
TEST(FramePasses, AveragingTruncatesTheSumOverTheCount)
{
    struct Case {
        std::vector<uint8_t> images;
        uint8_t expected;
    } cases[] = {
        {{10, 20, 30, 40}, 25},
        {{255, 255, 255}, 255},
        {{0, 1}, 0},
        {{1, 2, 2}, 1},
    };
    for (const Case& c : cases) {
        COffscreenBitmap image;
        ASSERT_EQ(image.Create(3, 2, 24), 1);
        // One 32-bit sum per image byte: 3 wide x 2 high x 3 channels = 18.
        std::vector<uint32_t> sums(3 * 2 * 3, 0);
        for (uint8_t v : c.images) {
            fill(image, v);
            accumulate_image(image, sums.data());
        }
        average_image(image, sums.data(), int(c.images.size()));
        for (int y = 0; y < 2; ++y)
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(image.Row(y)[i], c.expected);
        for (uint32_t s : sums)
            EXPECT_EQ(s, 0u);
    }
}

// The loop adds MAX_BLUR_IMAGES + 1 white images, the most a frame takes. The image is cleared to
// 0 before averaging, so a result of 255 can only come from the sums.
TEST(FramePasses, HundredAndOneWhiteImagesDoNotOverflowTheSums)
{
    COffscreenBitmap image;
    ASSERT_EQ(image.Create(2, 2, 24), 1);
    std::vector<uint32_t> sums(2 * 2 * 3, 0);
    fill(image, 255);
    for (int i = 0; i <= MAX_BLUR_IMAGES; ++i)
        accumulate_image(image, sums.data());
    fill(image, 0);
    average_image(image, sums.data(), MAX_BLUR_IMAGES + 1);
    EXPECT_EQ(top(image, 0), 255);
}

TEST(FramePasses, FieldsInterleaveByRowOrder)
{
    // Rows from the top of a 5-row image; the first field is saved from one
    // image and written back into the second: the result holds the first
    // image's field rows and the second image's other rows.
    struct Case {
        bool reverse;
        uint8_t expected[5];
    } cases[] = {
        {false, {1, 2, 1, 2, 1}},
        {true, {2, 1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        COffscreenBitmap image;
        ASSERT_EQ(image.Create(3, 5, 24), 1);
        // The buffer holds three rows, the most one field of a 5-row image has (rows 0, 2, 4 or
        // rows 1, 3).
        std::vector<uint8_t> buffer(std::size_t(image.RowBytes()) * 3);
        fill(image, 1);
        // With false the field rows are copied from the image into the buffer; with true they are
        // copied back into the image, over the second fill.
        copy_field_rows(image, buffer.data(), first_field_row(c.reverse), false);
        fill(image, 2);
        copy_field_rows(image, buffer.data(), first_field_row(c.reverse), true);
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(top(image, y, 8), c.expected[y]) << "row " << y << " reverse " << c.reverse;
    }
}
