/*
 * Tests a 24 by 16 paletted 8-bit drawing buffer whose drawing state is set first and then used by
 * each fill, line and mask call. SetRasterMode, SetWriteMask, SetColor and SetLinePattern choose
 * how FillRect, MoveTo/LineTo, DrawMask and DrawImageDithered change pixels. Every drawing call
 * adds its area to a dirty rectangle and flags, which GetDirtyRect reads back and can reset. When
 * stateOwner points at another buffer, colour and pattern come from that buffer, but the current
 * point and dash phase stay per buffer.
 */
#include "display/display_buffer.h"
#include "display/dither.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DisplayBufferTest : public ::testing::Test {
protected:
    // Passing no colour table gives the buffer a grey table.
    void SetUp() override { ASSERT_TRUE(buf.Create(24, 16, nullptr, 1)); }
    // Pixels are read through Stride, since rows are padded. A 5-pixel row takes 8 bytes.
    uint8_t at(int x, int y) const { return buf.pixels[y * buf.Stride() + x]; }
    void fill_all(uint8_t v)
    {
        for (int y = 0; y < buf.height; ++y)
            for (int x = 0; x < buf.width; ++x)
                buf.pixels[y * buf.Stride() + x] = v;
    }
    // A row of pixels as '#' (equal to v) and '.' (anything else).
    std::string row(int y, int x0, int x1, uint8_t v) const
    {
        std::string s;
        for (int x = x0; x < x1; ++x)
            s += at(x, y) == v ? '#' : '.';
        return s;
    }
    CDisplayBuffer buf;
};

// RgbQuad is laid out blue, green, red, reserved, so colors[7] = {1, 2, 3, 0} has red 3.
TEST_F(DisplayBufferTest, CreateSetsSizeStrideAndColourTable)
{
    CDisplayBuffer b;
    RgbQuad colors[256] = {};
    colors[7] = RgbQuad{1, 2, 3, 0};
    ASSERT_TRUE(b.Create(5, 3, colors, 1));
    EXPECT_EQ(b.Width(), 5);
    EXPECT_EQ(b.Height(), 3);
    EXPECT_EQ(b.Stride(), 8);
    EXPECT_TRUE(b.dib.IsTopDown());
    EXPECT_EQ(b.dib.header->bmiHeader.biClrUsed, 256u);
    EXPECT_EQ(dib_colors(b.dib.header)[7].red, 3);
    EXPECT_EQ(dib_colors(buf.dib.header)[9].green, 9); // grey table by default
    // A zero width fails and leaves the buffer with no bits and width 0, and an over-wide 70000
    // also fails.
    EXPECT_EQ(b.Create(0, 3, nullptr, 1), 0);
    EXPECT_FALSE(b.HasBits());
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Create(70000, 2, nullptr, 1), 0);
}

TEST_F(DisplayBufferTest, FillModesUnderMaskAndColour)
{
    // The cases fit these rules. INVERT flips the masked bits and ignores colour (0x5A ^ 0x0F =
    // 0x55). SET ORs in colour & mask, and CLEAR removes colour & mask (0x33 & ~0x11 = 0x22). COPY
    // replaces the masked bits (0x33 with mask 0xF0 and colour 0x42 gives 0x43). NONE changes
    // nothing, and the extra bit 8 leaves COPY unchanged.
    const struct {
        uint8_t mode, mask, color, before, after;
    } cases[] = {
        {RASTER_INVERT, 0xFF, 0x00, 0x5A, 0xA5}, {RASTER_INVERT, 0x0F, 0x33, 0x5A, 0x55},
        {RASTER_SET, 0xFF, 0x81, 0x10, 0x91},    {RASTER_SET, 0x0F, 0x81, 0x10, 0x11},
        {RASTER_SET, 0xF0, 0x0F, 0x10, 0x10},    {RASTER_CLEAR, 0xFF, 0x11, 0x33, 0x22},
        {RASTER_CLEAR, 0xFF, 0xFF, 0x33, 0x00},  {RASTER_CLEAR, 0x0F, 0xFF, 0x33, 0x30},
        {RASTER_NONE, 0xFF, 0xFF, 0x33, 0x33},   {RASTER_COPY, 0xFF, 0x42, 0x33, 0x42},
        {RASTER_COPY, 0xF0, 0x42, 0x33, 0x43},   {RASTER_COPY_OPAQUE, 0xF0, 0x42, 0x33, 0x43},
        {RASTER_COPY, 0x00, 0x42, 0x33, 0x33},   {RASTER_COPY | 8, 0xFF, 0x42, 0x33, 0x42},
    };
    for (const auto& c : cases) {
        fill_all(c.before);
        buf.SetRasterMode(c.mode);
        buf.SetWriteMask(c.mask);
        buf.SetColor(c.color);
        buf.FillRect(Rect{3, 2, 21, 9});
        EXPECT_EQ(at(3, 2), c.after) << int(c.mode) << " " << int(c.mask) << " " << int(c.color);
        EXPECT_EQ(at(20, 8), c.after);
        EXPECT_EQ(at(10, 5), c.after);
        // Right and bottom are exclusive. Rect {3, 2, 21, 9} fills x 3 to 20 and y 2 to 8, so x 21
        // and y 9 keep their old value.
        EXPECT_EQ(at(2, 2), c.before);
        EXPECT_EQ(at(21, 8), c.before);
        EXPECT_EQ(at(3, 9), c.before);
    }
}

TEST_F(DisplayBufferTest, FillEdgesInsideAndAcrossWords)
{
    // Left and right fall at different offsets within and across groups of four pixels. Left equal
    // to right fills nothing.
    const struct {
        int left, right;
        const char* expected; // pixels 0..11 of the row
    } cases[] = {
        {1, 3, ".##........."}, {1, 4, ".###........"},  {0, 2, "##.........."},
        {2, 6, "..####......"}, {3, 9, "...######..."},  {4, 8, "....####...."},
        {5, 5, "............"}, {0, 12, "############"},
    };
    for (const auto& c : cases) {
        fill_all(0);
        buf.SetColor(9);
        buf.FillRect(Rect{c.left, 4, c.right, 5});
        EXPECT_EQ(row(4, 0, 12, 9), c.expected) << c.left << ".." << c.right;
        EXPECT_EQ(row(3, 0, 12, 9), "............");
    }
}

TEST_F(DisplayBufferTest, JoinedXorSegmentsInvertTheSharedPixelOnce)
{
    buf.SetRasterMode(RASTER_INVERT);
    buf.SetWriteMask(0x01);
    buf.MoveTo(2, 2);
    // The second segment starts from the end of the first and does not invert that pixel again, so
    // (10, 2) is inverted once and ends as 1.
    buf.LineTo(10, 2);
    buf.LineTo(10, 8);
    EXPECT_EQ(at(2, 2), 1);
    EXPECT_EQ(at(10, 2), 1); // shared by both segments
    EXPECT_EQ(at(10, 8), 1);
    EXPECT_EQ(at(10, 5), 1);
    // Back along the same row: only the turning pixel stays inverted.
    buf.MoveTo(1, 12);
    buf.LineTo(5, 12);
    // The first segment inverts x 1 to 5. The return leaves out its start pixel 5 and inverts x 4
    // down to 1 a second time, so only x 5 stays 1.
    buf.LineTo(1, 12);
    EXPECT_EQ(at(1, 12), 0);
    EXPECT_EQ(at(3, 12), 0);
    EXPECT_EQ(at(5, 12), 1);
}

TEST_F(DisplayBufferTest, DashPhaseCarriesAcrossSegmentsAndMoveToRestartsIt)
{
    buf.SetColor(1);
    buf.SetLinePattern(LINE_DASHED); // 0xF0F0: four off, four on
    buf.MoveTo(0, 0);
    buf.LineTo(5, 0);
    buf.LineTo(19, 0);
    // Pixel i of a line takes bit i mod 16 of the pattern, lowest bit first, so 0xF0F0 leaves 0 to
    // 3 off and 4 to 7 on. The phase runs on from the first segment into the second.
    EXPECT_EQ(row(0, 0, 20, 1), "....####....####....");
    // Across both segments 20 pixels are drawn, x 0 to 19. The phase holds the index of the last
    // one: 19 mod 16 = 3.
    EXPECT_EQ(buf.state.patternPhase, 19 % 16);
    buf.MoveTo(0, 1);
    buf.LineTo(19, 1);
    EXPECT_EQ(row(1, 0, 20, 1), "....####....####....");
    buf.SetLinePattern(LINE_DOTTED); // 0xFAFA: bits 1, 3, 4-7 on
    buf.MoveTo(0, 2);
    buf.LineTo(15, 2);
    // 0xFA has bits 1, 3, 4, 5, 6 and 7 set, which gives the row ".#.#####".
    EXPECT_EQ(row(2, 0, 16, 1), ".#.#####.#.#####");
}

TEST_F(DisplayBufferTest, OpaqueLinesDrawGapsInTheBackground)
{
    buf.SetRasterMode(RASTER_COPY_OPAQUE);
    buf.SetColor(3);
    buf.SetLinePattern(LINE_DASHED);
    buf.MoveTo(0, 0);
    buf.LineTo(7, 0);
    EXPECT_EQ(row(0, 0, 8, 3), "....####");
    // In opaque mode pattern bits that are off are written as 0xFF instead of being skipped.
    EXPECT_EQ(row(0, 0, 8, 0xFF), "####....");
    buf.SetLinePattern(0);
    buf.MoveTo(0, 1);
    buf.LineTo(7, 1);
    EXPECT_EQ(row(1, 0, 8, 0xFF), "########");
    buf.SetRasterMode(RASTER_COPY);
    buf.MoveTo(0, 2);
    buf.LineTo(7, 2);
    EXPECT_EQ(row(2, 0, 8, 0), "########"); // pattern 0 draws nothing
}

TEST_F(DisplayBufferTest, BresenhamPixelsOfASteepAndAShallowLine)
{
    buf.SetColor(1);
    buf.MoveTo(0, 0);
    buf.LineTo(6, 2);
    // For dx 6 and dy 2, y steps twice across seven pixels, giving runs of 2, 3 and 2.
    EXPECT_EQ(row(0, 0, 8, 1), "##......");
    EXPECT_EQ(row(1, 0, 8, 1), "..###...");
    EXPECT_EQ(row(2, 0, 8, 1), ".....##.");
    buf.MoveTo(10, 0);
    buf.LineTo(12, 3);
    // For the steep line, dy 3 and dx 2, each row gets one pixel and x steps twice.
    EXPECT_EQ(row(0, 10, 13, 1), "#..");
    EXPECT_EQ(row(1, 10, 13, 1), ".#.");
    EXPECT_EQ(row(2, 10, 13, 1), ".#.");
    EXPECT_EQ(row(3, 10, 13, 1), "..#");
}

TEST_F(DisplayBufferTest, StraightSolidLinesEachWayFromTheirFirstPixelToTheirLast)
{
    buf.SetColor(1);
    buf.MoveTo(6, 0); // leftwards
    buf.LineTo(2, 0);
    EXPECT_EQ(row(0, 0, 8, 1), "..#####.");
    buf.MoveTo(3, 9); // upwards, then on to the right from the shared corner
    buf.LineTo(3, 5);
    buf.LineTo(5, 5);
    for (int y = 4; y <= 10; ++y)
        EXPECT_EQ(at(3, y), y >= 5 && y <= 9 ? 1 : 0) << y;
    EXPECT_EQ(row(5, 2, 7, 1), ".###.");
    buf.MoveTo(20, 12); // one pixel
    buf.LineTo(20, 12);
    EXPECT_EQ(row(12, 19, 22, 1), ".#.");
}

TEST_F(DisplayBufferTest, ModeNoneWritesNothingButMovesOn)
{
    buf.GetDirtyRect(nullptr, 1);
    buf.SetRasterMode(RASTER_NONE);
    buf.SetColor(5);
    buf.SetLinePattern(LINE_DASHED);
    buf.MoveTo(1, 1);
    buf.LineTo(6, 4);
    EXPECT_EQ(buf.curX, 6);
    EXPECT_EQ(buf.curY, 4);
    // Six pixels are stepped from (1, 1) to (6, 4), so the phase ends at index 5 although nothing
    // was written.
    EXPECT_EQ(buf.state.patternPhase, 5);
    Rect dirty;
    uint32_t flags = buf.GetDirtyRect(&dirty, 1);
    EXPECT_EQ(flags & 3u, 3u);
    // The area still counts, as the line's bounds with exclusive right and bottom.
    EXPECT_TRUE(rect_equal(dirty, Rect{1, 1, 7, 5}));
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(row(y, 0, 24, 0), std::string(24, '#'));
}

TEST_F(DisplayBufferTest, DirtyRectangleProtocol)
{
    EXPECT_EQ(buf.dirtyFlags, uint32_t(DIRTY_RESTARTED | DIRTY_CREATED));
    Rect r;
    uint32_t flags = buf.GetDirtyRect(&r, 1);
    // The reset call leaves the value-2 bit clear. It is set only when an area has been drawn
    // since the last reset.
    EXPECT_EQ(flags & 3u, 1u); // nothing drawn since creation
    buf.FillRect(Rect{2, 3, 4, 5});
    buf.SetWriteMask(0); // still accounted although nothing is written
    buf.FillRect(Rect{10, 1, 12, 2});
    flags = buf.GetDirtyRect(&r, 1);
    EXPECT_EQ(flags & 3u, 3u);
    EXPECT_TRUE(rect_equal(r, Rect{2, 1, 12, 5}));
    // The call with 1 just above emptied the area, so this read reports none.
    EXPECT_EQ(buf.GetDirtyRect(nullptr, 0) & 3u, 1u);
    buf.Free();
    EXPECT_EQ(buf.dirtyFlags & (DIRTY_CREATED | DIRTY_FREED), uint32_t(DIRTY_FREED));
    Rect a{1, 1, 2, 2};
    buf.MarkDirty(&a, DIRTY_RESTARTED | DIRTY_AREA | DIRTY_CREATED);
    // After Free, MarkDirty leaves exactly the flags it was given, with DIRTY_FREED no longer
    // among them.
    EXPECT_EQ(buf.dirtyFlags, uint32_t(DIRTY_RESTARTED | DIRTY_AREA | DIRTY_CREATED));
    EXPECT_TRUE(rect_equal(buf.dirtyRect, a));
}

TEST_F(DisplayBufferTest, SharedDrawingStateButOwnPointAndPhase)
{
    CDisplayBuffer other;
    ASSERT_TRUE(other.Create(8, 8, nullptr, 1));
    other.stateOwner = &buf;
    // Through stateOwner the colour is stored in buf's state, not in other's.
    EXPECT_EQ(other.SetColor(7), 0);
    EXPECT_EQ(buf.state.color, 7);
    other.SetLinePattern(LINE_DASHED);
    buf.MoveTo(0, 0);
    buf.LineTo(2, 0);
    other.MoveTo(0, 0);
    other.LineTo(7, 0);
    // other draws with the shared dash pattern: pixel 3 is an off bit and stays 0, and pixel 4
    // gets the shared colour 7.
    EXPECT_EQ(other.pixels[4], 7);
    EXPECT_EQ(other.pixels[3], 0);
    // Each buffer keeps its own phase: 2 for buf's three pixels and 7 for other's eight.
    EXPECT_EQ(buf.state.patternPhase, 2);
    EXPECT_EQ(other.state.patternPhase, 7);
}

TEST_F(DisplayBufferTest, MaskBitsPickPixelsMostSignificantFirst)
{
    // Two rows of a 1-bit source, 4 bytes each.
    const uint8_t source[8] = {0x0F, 0xA0, 0, 0, 0xC3, 0x80, 0, 0};
    buf.SetColor(2);
    // The call reads 6 by 2 source bits from bit 4 of each 4-byte row, most significant bit first.
    // Row 0 gives bits 4 to 9 = 111110, drawn at x 1 to 6.
    buf.DrawMask(1, 1, source, 4, 4, 0, 6, 2);
    EXPECT_EQ(row(1, 0, 8, 2), ".#####..");
    EXPECT_EQ(row(2, 0, 8, 2), "...###..");
    Rect r;
    buf.GetDirtyRect(&r, 1);
    EXPECT_TRUE(rect_equal(r, Rect{1, 1, 8, 4}));

    buf.SetRasterMode(RASTER_COPY_OPAQUE | RASTER_INVERT_SOURCE);
    // With the source inverted, row 0's bits 4 to 9 become 000001, so only the sixth pixel takes
    // colour 2 and the rest get the 0xFF background.
    buf.DrawMask(10, 1, source, 4, 4, 0, 6, 1);
    EXPECT_EQ(row(1, 10, 16, 2), ".....#");
    EXPECT_EQ(row(1, 10, 16, 0xFF), "#####.");
}

TEST_F(DisplayBufferTest, SetAndClearBitsWhereTestBitsAreSet)
{
    fill_all(0x01);
    buf.pixels[0] = 0x04;
    // 0x80 is ORed into every pixel that has bit 0x01. Pixel 0 holds 0x04, lacks that bit, and is
    // left alone, and nullptr covers the whole buffer.
    buf.SetBitsWhere(0x80, 0x01, nullptr);
    EXPECT_EQ(at(5, 5), 0x81);
    EXPECT_EQ(at(0, 0), 0x04);
    Rect part{0, 0, 2, 1};
    // 0x81 is cleared where 0x80 is set, but only inside part. x 1 goes to 0 while x 2 keeps 0x81.
    buf.ClearBitsWhere(0x81, 0x80, &part);
    EXPECT_EQ(at(1, 0), 0x00);
    EXPECT_EQ(at(2, 0), 0x81);
}

TEST_F(DisplayBufferTest, DitheredImageUsesIndicesAfterZero)
{
    // A 2 x 2 bottom-up 24-bit image: red, green / blue, white from the top.
    COffscreenBitmap image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    // Each pixel is stored as blue, green, red. Row y counts from the top although the image is
    // bottom-up.
    auto set = [&](int x, int y, int r, int g, int b) {
        uint8_t* p = image.Row(y) + 3 * x;
        p[0] = uint8_t(b);
        p[1] = uint8_t(g);
        p[2] = uint8_t(r);
    };
    set(0, 0, 255, 0, 0);
    set(1, 0, 0, 255, 0);
    set(0, 1, 0, 0, 255);
    set(1, 1, 255, 255, 255);
    ASSERT_TRUE(
        buf.DrawImageDithered(4, 2, 8, 6, 0, 0, 2, 2, image.bits, image.dib.header, nullptr));
    // The index is 1 + 36 r + 6 g + b with levels 0 to 5, so red is 1 + 180 and white is 1 + 180 +
    // 30 + 5 = 216. Index 0 stays unused, and pixels outside the 8 by 6 target keep 0.
    EXPECT_EQ(at(4, 2), 1 + 36 * 5); // red
    EXPECT_EQ(at(11, 2), 1 + 6 * 5); // green
    EXPECT_EQ(at(4, 7), 1 + 5);      // blue
    EXPECT_EQ(at(11, 7), 216);       // white
    EXPECT_EQ(at(3, 2), 0);
    EXPECT_EQ(at(12, 7), 0);

    // Mirrored on both axes and clipped on the left.
    fill_all(0);
    Rect clip{6, 0, 24, 16};
    ASSERT_TRUE(
        buf.DrawImageDithered(12, 8, -8, -6, 0, 0, 2, 2, image.bits, image.dib.header, &clip));
    EXPECT_EQ(at(5, 2), 0);
    EXPECT_EQ(at(6, 2), 216);         // white now top left, left part cut
    EXPECT_EQ(at(11, 7), 1 + 36 * 5); // red bottom right
    // A source rectangle from (1, 1) sized 2 by 2 runs past the 2 by 2 image, so the call fails.
    EXPECT_EQ(buf.DrawImageDithered(0, 0, 4, 4, 1, 1, 2, 2, image.bits, image.dib.header, nullptr),
              0); // source rectangle beyond the image
}

TEST_F(DisplayBufferTest, DitheredImageFromAPaletteImage)
{
    COffscreenBitmap image;
    ASSERT_TRUE(image.Create(1, -1, 8));
    RgbQuad c{0, 0, 102, 0}; // red 102
    image.SetColors(3, 1, &c);
    image.bits[0] = 3;
    ASSERT_TRUE(
        buf.DrawImageDithered(0, 0, 8, 8, 0, 0, 1, 1, image.bits, image.dib.header, nullptr));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(at(x, y), 1 + 36 * ((102 + kDitherMatrix[y][x]) / 51));
}

} // namespace
