/*
 * Tests a packed bitmap header with its colour table and row layout, and an offscreen bitmap that
 * owns a pixel store on top of that header. A negative height makes the store top-down, yet Row(y)
 * counts from the top either way. That is why moves, copies, scaling and blits can be checked in
 * both orientations. MemoryDevice gives Blit and StretchBlit a device that writes into another
 * bitmap, so their results can be read back.
 */
#include "display/display_layer.h"
#include "display/dither.h"
#include "display/offscreen_bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PackedDib, RowBytesIsWholeBytesPerPixelPaddedToFour)
{
    const struct {
        int width, bits, expected;
    } cases[] = {{1, 24, 4}, {5, 8, 8}, {9, 1, 12}, {4, 8, 4}, {3, 24, 12}, {2, 32, 8}};
    for (const auto& c : cases) {
        CPackedDib dib;
        ASSERT_TRUE(dib.Create(c.width, 7, c.bits));
        EXPECT_EQ(dib.RowBytes(), c.expected) << c.width << " x " << c.bits;
        EXPECT_EQ(dib.ImageSize(), 7 * c.expected);
    }
}

TEST(PackedDib, CreateFromCopiesHeaderAndUsedColours)
{
    CPackedDib source;
    ASSERT_TRUE(source.Create(10, -4, 8));
    EXPECT_EQ(source.Height(), 4);
    EXPECT_TRUE(source.IsTopDown());
    for (int i = 0; i < 256; ++i)
        dib_colors(source.header)[i] = RgbQuad{uint8_t(i), 1, 2, 0};
    source.header->bmiHeader.biClrUsed = 3;
    CPackedDib copy;
    ASSERT_TRUE(copy.CreateFrom(source.header, 1));
    EXPECT_EQ(copy.Width(), 10);
    EXPECT_EQ(copy.header->bmiHeader.biHeight, -4);
    EXPECT_EQ(dib_colors(copy.header)[2].blue, 2);
    // Only the biClrUsed = 3 entries are copied, so entry 3 stays zero instead of blue 3.
    EXPECT_EQ(dib_colors(copy.header)[3].blue, 0); // beyond the used colours
}

TEST(PackedDib, DetachHandsOverTheReleaseRoutine)
{
    CPackedDib dib;
    ASSERT_TRUE(dib.Create(2, 2, 24));
    DibReleaseFn fn = nullptr;
    void* arg = nullptr;
    // After Detach the header belongs to the caller. Free finds nothing to release, and the
    // returned fn(arg) releases it instead.
    BitmapInfo* h = dib.Detach(&fn, &arg);
    EXPECT_EQ(dib.header, nullptr);
    EXPECT_EQ(dib.Free(), 0);
    ASSERT_NE(fn, nullptr);
    fn(arg);
    (void)h;
}

TEST(OffscreenBitmap, RefusesSizesItCannotHold)
{
    COffscreenBitmap bmp;
    EXPECT_EQ(bmp.Create(0, 10, 8), 0);
    EXPECT_EQ(bmp.dib.header, nullptr);
    EXPECT_EQ(bmp.Create(100000, 100000, 24), 0);
    // Depth 7 is refused as well as zero and huge sizes, and no store is left behind.
    EXPECT_EQ(bmp.Create(10, 10, 7), 0);
    EXPECT_EQ(bmp.bits, nullptr);
    // Rows too long for a 32-bit stride would wrap to a short row and give a
    // store far smaller than the pixels written into it.
    const struct {
        int32_t width;
        int bits;
    } tooWide[] = {{0x40000001, 32}, {0x7FFFFFFF, 24}, {0x55555556, 24}, {0x7FFFFFFF, 32}};
    for (const auto& c : tooWide) {
        COffscreenBitmap wide;
        EXPECT_EQ(wide.Create(c.width, 1, c.bits), 0) << c.width << " x " << c.bits;
        EXPECT_EQ(wide.bits, nullptr);
        EXPECT_EQ(wide.dib.header, nullptr);
        // The row size itself comes out as 0 for each of these widths.
        EXPECT_EQ(dib_row_bytes(c.width, c.bits), 0);
    }
}

// Creating again replaces the image held before (the leak checker sees an
// old header or store that was not freed), also from the bitmap's own header
// and when a failed size leaves the bitmap empty.
TEST(OffscreenBitmap, CreatingAgainReplacesTheImage)
{
    COffscreenBitmap bmp;
    ASSERT_EQ(bmp.Create(8, 4, 8), 1);
    RgbQuad red{0, 0, 255, 0};
    bmp.SetColors(3, 1, &red);
    bmp.Row(0)[0] = 3;

    ASSERT_EQ(bmp.Create(5, 6, 24), 1);
    EXPECT_EQ(bmp.Width(), 5);
    EXPECT_EQ(bmp.Height(), 6);
    // The new 24-bit image starts zeroed, not with the old 8-bit pixels.
    EXPECT_EQ(bmp.Row(0)[0], 0);

    ASSERT_EQ(bmp.Create(8, 4, 8), 1);
    bmp.SetColors(3, 1, &red);
    // The colour and width read back below show the old header's contents survive being used as
    // the source of the new image.
    ASSERT_EQ(bmp.CreateFromHeader(bmp.dib.header), 1);
    RgbQuad colour{};
    ASSERT_EQ(bmp.GetColors(3, 1, &colour), 1);
    EXPECT_EQ(colour, red);
    EXPECT_EQ(bmp.Width(), 8);

    EXPECT_EQ(bmp.Create(0, 4, 8), 0);
    EXPECT_EQ(bmp.bits, nullptr);
    EXPECT_EQ(bmp.dib.header, nullptr);
}

TEST(OffscreenBitmap, SetColorsCutsAtTheEndOfTheTable)
{
    COffscreenBitmap bmp;
    ASSERT_TRUE(bmp.Create(4, 4, 8));
    std::vector<RgbQuad> colors(10, RgbQuad{9, 9, 9, 0});
    // The table of an 8-bit image has 256 entries. A start at 256 sets nothing, and a start at 250
    // sets only 6 of the 10 colours.
    EXPECT_EQ(bmp.SetColors(256, 1, colors.data()), 0);
    EXPECT_EQ(bmp.SetColors(250, 10, colors.data()), 6);
    RgbQuad out[6];
    EXPECT_EQ(bmp.GetColors(250, 6, out), 6);
    EXPECT_EQ(out[5].green, 9);

    COffscreenBitmap mono;
    ASSERT_TRUE(mono.Create(4, 4, 1));
    // A 1-bit image has a two-entry table, so only 2 colours are set.
    EXPECT_EQ(mono.SetColors(0, 10, colors.data()), 2);
}

// Fills an 8-bit image with a distinct value per pixel.
void fill_pattern(COffscreenBitmap& bmp)
{
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            bmp.Row(y)[x] = uint8_t(x * 7 + y * 31);
}

// What MoveRect must give: a copy of the block taken before anything moves.
std::vector<uint8_t> move_through_spare(const COffscreenBitmap& bmp, int sx, int sy, const Rect& d)
{
    int w = bmp.Width();
    std::vector<uint8_t> before(size_t(w) * bmp.Height());
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < w; ++x)
            before[size_t(y) * w + x] = bmp.Row(y)[x];
    std::vector<uint8_t> after = before;
    for (int y = d.top; y < d.bottom; ++y)
        for (int x = d.left; x < d.right; ++x)
            after[size_t(y) * w + x] = before[size_t(sy + y - d.top) * w + sx + x - d.left];
    return after;
}

TEST(OffscreenBitmap, MoveRectEqualsACopyThroughASpareImage)
{
    const struct {
        const char* what;
        int sx, sy;
        Rect dest;
    } cases[] = {
        {"same rows, right", 2, 3, {5, 3, 15, 9}},   {"same rows, left", 6, 3, {1, 3, 11, 9}},
        {"down, overlapping", 2, 2, {4, 5, 12, 12}}, {"up, overlapping", 4, 6, {2, 1, 10, 8}},
        {"disjoint", 0, 0, {10, 8, 16, 12}},         {"in place", 3, 3, {3, 3, 9, 9}},
    };
    // Each case runs on a top-down store (-14) and a bottom-up one (14). In both, Row(y) counts
    // from the top.
    for (int height : {-14, 14}) {
        for (const auto& c : cases) {
            COffscreenBitmap bmp;
            ASSERT_TRUE(bmp.Create(17, height, 8));
            fill_pattern(bmp);
            std::vector<uint8_t> expected = move_through_spare(bmp, c.sx, c.sy, c.dest);
            ASSERT_EQ(bmp.MoveRect(c.sx, c.sy, c.dest), 1) << c.what;
            for (int y = 0; y < 14; ++y)
                for (int x = 0; x < 17; ++x)
                    ASSERT_EQ(bmp.Row(y)[x], expected[size_t(y) * 17 + x])
                        << c.what << " height " << height << " at " << x << "," << y;
        }
    }
}

TEST(OffscreenBitmap, MoveRectRefusesBlocksOutsideTheImage)
{
    COffscreenBitmap bmp;
    ASSERT_TRUE(bmp.Create(8, 8, 8));
    // The source block at (4, 4) sized 6 by 6 would reach x and y 10 in an 8 by 8 image, so the
    // move is refused.
    EXPECT_EQ(bmp.MoveRect(4, 4, Rect{0, 0, 6, 6}), 0);
    EXPECT_EQ(bmp.MoveRect(0, 0, Rect{4, 4, 9, 5}), 0);
    // An empty destination passes and returns 1 even though it reaches y 9.
    EXPECT_EQ(bmp.MoveRect(0, 0, Rect{4, 4, 4, 9}), 1); // empty: nothing to do
}

TEST(OffscreenBitmap, TopDownAndBottomUpGiveTheSamePixels)
{
    COffscreenBitmap source24;
    ASSERT_TRUE(source24.Create(13, 9, 24));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
            uint8_t* p = source24.Row(y) + 3 * x;
            p[0] = uint8_t(x * 19);
            p[1] = uint8_t(y * 27);
            p[2] = uint8_t(x * y);
        }
    COffscreenBitmap up, down;
    ASSERT_TRUE(up.Create(13, 9, 24));
    ASSERT_TRUE(down.Create(13, -9, 24));
    ASSERT_TRUE(up.CopyRectFrom(source24, 0, 0, Rect{0, 0, 13, 9}));
    ASSERT_TRUE(down.CopyRectFrom(up, 0, 0, Rect{0, 0, 13, 9}));
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ(0, memcmp(up.Row(y), down.Row(y), 39)) << y;
    // Row 0 of a bottom-up store is the last row in memory.
    EXPECT_EQ(up.Row(0), up.bits + 8 * up.RowBytes());
    EXPECT_EQ(down.Row(0), down.bits);

    COffscreenBitmap scaledUp, scaledDown;
    ASSERT_TRUE(scaledUp.Create(20, 20, 24));
    ASSERT_TRUE(scaledDown.Create(20, -20, 24));
    // Scaled height 18 with an offset of 1 leaves 17 destination rows with a source, so only those
    // are compared.
    ASSERT_TRUE(scaledUp.ScaleRect24(up, 0, 0, 20, 20, 26, 18, 3, 1));
    ASSERT_TRUE(scaledDown.ScaleRect24(down, 0, 0, 20, 20, 26, 18, 3, 1));
    for (int y = 0; y < 17; ++y)
        EXPECT_EQ(0, memcmp(scaledUp.Row(y), scaledDown.Row(y), 60)) << y;
}

TEST(OffscreenBitmap, ScaledCopyTakesTheNearestLowerSourcePixel)
{
    COffscreenBitmap source;
    ASSERT_TRUE(source.Create(7, -5, 24));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            source.Row(y)[3 * x] = uint8_t(x);
            source.Row(y)[3 * x + 1] = uint8_t(y);
        }
    const struct {
        int scaledWidth, scaledHeight, offsetX, offsetY;
    } cases[] = {{7, 5, 0, 0}, {20, 11, 0, 0}, {20, 11, 5, 3}, {3, 2, 0, 0}, {29, 13, 9, 2}};
    for (const auto& c : cases) {
        COffscreenBitmap dest;
        ASSERT_TRUE(dest.Create(8, -6, 24));
        ASSERT_TRUE(dest.ScaleRect24(source, 0, 0, 8, 6, c.scaledWidth, c.scaledHeight, c.offsetX,
                                     c.offsetY));
        for (int y = 0; y < 6 && y + c.offsetY < c.scaledHeight; ++y)
            for (int x = 0; x < 8 && x + c.offsetX < c.scaledWidth; ++x) {
                // Each destination pixel takes source pixel (x + offsetX) * 7 / scaledWidth,
                // rounding down. For scaled width 20 and x 10, that is 70 / 20 = source x 3.
                EXPECT_EQ(dest.Row(y)[3 * x], (x + c.offsetX) * 7 / c.scaledWidth);
                EXPECT_EQ(dest.Row(y)[3 * x + 1], (y + c.offsetY) * 5 / c.scaledHeight);
            }
    }
}

TEST(OffscreenBitmap, DitheredCopyMapsThroughTheCubeMap)
{
    COffscreenBitmap source;
    ASSERT_TRUE(source.Create(4, 4, 24));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = source.Row(y) + 3 * x;
            p[0] = 30;  // blue
            p[1] = 100; // green
            p[2] = 204; // red
        }
    uint8_t cubeMap[216];
    for (int i = 0; i < 216; ++i)
        cubeMap[i] = uint8_t(255 - i);
    COffscreenBitmap dest;
    ASSERT_TRUE(dest.Create(16, -16, 8));
    ASSERT_TRUE(dest.ScaleRectDither8(source, 0, 0, 16, 16, 16, 16, 2, 5, cubeMap));
    for (int y = 0; y + 5 < 16; ++y)
        for (int x = 0; x + 2 < 16; ++x) {
            int d = kDitherMatrix[(y + 5) % 8][(x + 2) % 8];
            // With d = 0 the levels are 204 / 51 = 4, 100 / 51 = 1 and 30 / 51 = 0, giving 36 * 4
            // + 6 = 150, which the map turns into 105. Unlike DrawImageDithered, no 1 is added.
            int expected = 36 * ((204 + d) / 51) + 6 * ((100 + d) / 51) + (30 + d) / 51;
            ASSERT_EQ(dest.Row(y)[x], 255 - expected) << x << "," << y;
        }
    // A null cube map makes the call fail.
    EXPECT_EQ(dest.ScaleRectDither8(source, 0, 0, 4, 4, 4, 4, 0, 0, nullptr), 0);
}

// A memory device: pixels of 24-bit images land in a 24-bit bitmap.
class MemoryDevice : public CDisplayDevice {
public:
    explicit MemoryDevice(COffscreenBitmap& t) : target(t) {}
    bool IsPaletteBased() const override { return false; }
    // Each target pixel takes the source pixel at sx + i * sw / w and sy + j * sh / h, rounding
    // down. The view does not own header or bits, so destroying it leaves the caller's memory
    // alone. Three bytes are copied per pixel, so only 24-bit images are handled.
    int StretchPixels(int x, int y, int w, int h, const BitmapInfo* info, const uint8_t* bits,
                      int sx, int sy, int sw, int sh) override
    {
        COffscreenBitmap view;
        view.ownsStore = 0;
        view.dib.owns = 0;
        view.dib.header = const_cast<BitmapInfo*>(info);
        view.bits = const_cast<uint8_t*>(bits);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                for (int k = 0; k < 3; ++k)
                    target.Row(y + j)[3 * (x + i) + k] =
                        view.Row(sy + j * sh / h)[3 * (sx + i * sw / w) + k];
        return 1;
    }
    COffscreenBitmap& target;
};

TEST(OffscreenBitmap, BlitCountsSourceRowsFromTheTop)
{
    for (int height : {6, -6}) {
        COffscreenBitmap source;
        ASSERT_TRUE(source.Create(4, height, 24));
        for (int y = 0; y < 6; ++y)
            source.Row(y)[0] = uint8_t(10 + y);
        COffscreenBitmap screen;
        ASSERT_TRUE(screen.Create(4, -6, 24));
        MemoryDevice device(screen);
        // In both orientations source row 3 from the top lands on screen row 0.
        ASSERT_TRUE(source.Blit(device, 0, 0, 4, 2, 0, 3));
        EXPECT_EQ(screen.Row(0)[0], 13);
        EXPECT_EQ(screen.Row(1)[0], 14);
        // Two source rows stretched to four fill screen rows 2 to 5 with source rows 0, 0, 1 and
        // 1.
        ASSERT_TRUE(source.StretchBlit(device, 0, 2, 4, 4, 0, 0, 4, 2));
        EXPECT_EQ(screen.Row(2)[0], 10);
        EXPECT_EQ(screen.Row(5)[0], 11);
    }
}

} // namespace
