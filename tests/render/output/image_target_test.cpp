/*
 * Tests CImageTarget, the 24-bit image that the renderer fills pixel by pixel, together with the
 * colour-to-byte conversion it uses. Pixels arrive in order from the top-left, and each completed
 * row is reported to the status sink as a refresh rectangle. The tests cover background blending,
 * an optional transparency mask, padding at EndFrame, and pixels past the last row. ImageFixture
 * opens a target connected to a RowRecorder and reads pixels as blue, green, red bytes.
 */
#include "render/output/image_target.h"
#include "render/output/status_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

class RowRecorder : public CRenderStatusSink {
public:
    // Records each rectangle the target asks to refresh, so tests can count completed rows; status
    // text is ignored.
    void RefreshRect(const Rect& rect) override { rects.push_back(rect); }
    void SetStatusText(const char*) override {}
    std::vector<Rect> rects;
};

struct ImageFixture : ::testing::Test {
    void open(int w, int h, int keepMask = 0)
    {
        target.width = w;
        target.height = h;
        target.keepMask = keepMask;
        target.status = &sink;
        ASSERT_EQ(target.Open(), 1);
    }
    void put(float r, float g, float b, float t = 0.0f)
    {
        // Each pixel starts from a cleared state, so colour or transparency left from the previous
        // pixel cannot leak into it.
        target.ClearPixel();
        target.color[0] = r;
        target.color[1] = g;
        target.color[2] = b;
        target.transparency[0] = target.transparency[1] = target.transparency[2] = t;
        ASSERT_EQ(target.PutPixel(), 1);
    }
    // Blue, green, red of the pixel at (x, y from the top).
    const uint8_t* at(int x, int y) const { return target.ImageRow(y) + 3 * x; }

    CImageTarget target;
    RowRecorder sink;
};

} // namespace

TEST(ColorByte, TruncatesTimes256AndClamps)
{
    const struct {
        double value;
        int byte;
    } cases[] = {{1.0, 255}, {0.5, 128},  {0.0, 0},  {0.999, 255},
                 {0.25, 64}, {0.0039, 0}, {-0.3, 0}, {7.0, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(color_byte(c.value), c.byte) << c.value;
}

// The byte is the truncation of the value on the byte scale, within
// 0..255: at the ends of the range, either side of each whole value, for
// signed zeros, infinities and NaN, as std::trunc gives it.
TEST(ColorByte, ScaledByteIsTheClampedTruncation)
{
    auto reference = [](double scaled) {
        const double whole = std::trunc(scaled);
        // !(whole > 0.0) covers NaN as well as zero and negatives, so both signs of NaN map to 0.
        if (!(whole > 0.0))
            return 0;
        return whole >= 255.0 ? 255 : static_cast<int>(whole);
    };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  -1.0,
                                  -0.999,
                                  0.999,
                                  254.999,
                                  255.0,
                                  255.5,
                                  256.0,
                                  1e300,
                                  -1e300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::denorm_min()};
    // Adds, for every whole value 0..256, the doubles just below and just above it and the value
    // plus one half, to test truncation at each boundary.
    for (int whole = 0; whole <= 256; ++whole)
        for (const double v : {std::nextafter(double(whole), -1.0), double(whole),
                               std::nextafter(double(whole), 300.0), whole + 0.5})
            values.push_back(v);
    for (const double v : values) {
        EXPECT_EQ(scaled_byte(v), reference(v)) << v;
        // Checks that color_byte agrees with scaled_byte on the same values after dividing by 256.
        EXPECT_EQ(color_byte(v / 256.0), reference(v / 256.0 * 256.0)) << v;
    }
}

TEST_F(ImageFixture, PixelsFillRowsFromTheTopInBlueGreenRedOrder)
{
    open(2, 2);
    put(1.0f, 0.5f, 0.0f);
    put(0.0f, 0.0f, 0.25f);
    put(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(at(0, 0)[0], 0);
    EXPECT_EQ(at(0, 0)[1], 128);
    EXPECT_EQ(at(0, 0)[2], 255);
    EXPECT_EQ(at(1, 0)[0], 64);
    EXPECT_EQ(at(0, 1)[2], 128);
    // The top row is the last row in memory.
    EXPECT_EQ(target.image.bits + target.image.RowBytes(), target.ImageRow(0));
    // Only the first row is complete after three pixels, so exactly one refresh covers rows 0 to 1
    // across the width of 2.
    ASSERT_EQ(sink.rects.size(), 1u);
    EXPECT_EQ(sink.rects[0].top, 0);
    EXPECT_EQ(sink.rects[0].bottom, 1);
    EXPECT_EQ(sink.rects[0].right, 2);
}

TEST_F(ImageFixture, BlendsOverThePaintedBackgroundByTransparency)
{
    open(3, 1);
    for (int x = 0; x < 3; ++x)
        for (int i = 0; i < 3; ++i)
            target.ImageRow(0)[3 * x + i] = 200;
    target.background = 1;
    put(1.0f, 1.0f, 1.0f, 1.0f); // fully transparent: the background stays
    // With the background flag set, the result is the colour times (1 − t) plus the existing pixel
    // times t: 0 × 0.5 + 200 × 0.5 = 100.
    put(0.0f, 0.0f, 0.0f, 0.5f); // half: 100
    put(0.5f, 0.5f, 0.5f, 0.0f); // opaque: the colour
    EXPECT_EQ(at(0, 0)[0], 200);
    EXPECT_EQ(at(0, 0)[2], 200);
    EXPECT_EQ(at(1, 0)[1], 100);
    EXPECT_EQ(at(2, 0)[1], 128);
}

TEST_F(ImageFixture, KeepsAMaskOfTheTransparency)
{
    open(2, 1, 1);
    put(0.0f, 0.0f, 0.0f, 0.5f);
    // A packed pixel carries the mask value in its low byte, 0x10, which goes to all three mask
    // channels, and blue, green and red in the next bytes, 0x20, 0x30 and 0x40.
    ASSERT_EQ(target.PutPackedPixel(0x40302010u), 1);
    const uint8_t* mask = target.mask.Row(0);
    // Transparency 0.5 is stored in the mask as 128, the same byte conversion as colours.
    EXPECT_EQ(mask[0], 128);
    EXPECT_EQ(mask[3], 0x10);
    EXPECT_EQ(mask[5], 0x10);
    EXPECT_EQ(at(1, 0)[0], 0x20);
    EXPECT_EQ(at(1, 0)[1], 0x30);
    EXPECT_EQ(at(1, 0)[2], 0x40);
}

TEST_F(ImageFixture, EndFrameWithFillPadsBlackToTheFullSize)
{
    open(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            for (int i = 0; i < 3; ++i)
                target.ImageRow(y)[3 * x + i] = 77;
    put(1.0f, 1.0f, 1.0f);
    put(1.0f, 1.0f, 1.0f);
    ASSERT_EQ(target.EndFrame(1), 1);
    EXPECT_EQ(target.frameDone, 1);
    EXPECT_EQ(target.rowsDone, 3);
    EXPECT_EQ(at(1, 0)[0], 255);
    // Filling pads every pixel not yet written with black, overwriting the 77 preset there, and
    // the two rows it completes bring the refresh count to three.
    for (int y = 0; y < 3; ++y)
        for (int x = y == 0 ? 2 : 0; x < 3; ++x)
            EXPECT_EQ(at(x, y)[1], 0) << x << "," << y;
    EXPECT_EQ(sink.rects.size(), 3u);
}

TEST_F(ImageFixture, EndFrameWithoutFillLeavesTheRest)
{
    open(2, 2);
    target.ImageRow(1)[0] = 9;
    put(1.0f, 1.0f, 1.0f);
    ASSERT_EQ(target.EndFrame(0), 1);
    EXPECT_EQ(target.ImageRow(1)[0], 9);
    // Rewind starts a new frame, clearing frameDone and putting the write pointer back at the top
    // row.
    target.Rewind();
    EXPECT_EQ(target.frameDone, 0);
    EXPECT_EQ(target.write, target.ImageRow(0));
}

TEST_F(ImageFixture, PixelsBeyondTheLastRowAreDropped)
{
    open(2, 1);
    for (int i = 0; i < 5; ++i)
        put(1.0f, 1.0f, 1.0f);
    // Once the last row is full, extra pixels, packed or not, are accepted and dropped, and the
    // row count stays at the height.
    EXPECT_EQ(target.PutPackedPixel(0xFFFFFF00u), 1);
    EXPECT_EQ(target.rowsDone, 1);
}

TEST(ImageTarget, OpenFailsCleanlyForAnImpossibleSize)
{
    CImageTarget target;
    target.width = 0;
    target.height = 5;
    // A zero width makes Open fail without allocating an image, and EndFrame on the unopened
    // target still succeeds.
    EXPECT_EQ(target.Open(), 0);
    EXPECT_EQ(target.image.bits, nullptr);
    EXPECT_EQ(target.EndFrame(1), 1);
}
