/*
 * Checks how CImagePainter draws a source bitmap into a client area through a display device,
 * scaled to scaledWidth x scaledHeight and offset by the scroll position, and when it keeps a
 * scaled cache. The source's blue byte is its column and its green byte is its row, so a window
 * pixel shows which source pixel was drawn. Repainting the source with a new red value after a
 * paint shows which pixels were rescaled and which came from the cache.
 */
#include "app/views/image_painter.h"
#include "app/views/painter_device.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

void fill_source(COffscreenBitmap& image, uint8_t red)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            uint8_t* p = image.Row(y) + 3 * x;
            p[0] = uint8_t(x); // blue: the column
            p[1] = uint8_t(y); // green: the row
            p[2] = red;
        }
}

// Returns the red byte of a cached pixel, which is the source's red value at the time that pixel
// was scaled.
uint8_t cache_red(const CImagePainter& painter, int x, int y)
{
    return painter.cache->Row(y)[3 * x + 2];
}

class ImagePainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(source.Create(40, 30, 24)); // bottom-up, as pictures are
        fill_source(source, 10);
        painter.source = &source;
        painter.clientWidth = 20;
        painter.clientHeight = 16;
    }
    QImage paint()
    {
        QImage window(painter.clientWidth, painter.clientHeight, QImage::Format_RGB32);
        window.fill(Qt::black);
        QPainter p(&window);
        CPainterDevice device(p);
        painter.Paint(device);
        return window;
    }
    COffscreenBitmap source;
    CImagePainter painter;
};

TEST_F(ImagePainterTest, OneToOneBlitsTheSourceWithoutACache)
{
    painter.scaledWidth = 40;
    painter.scaledHeight = 30;
    painter.scrollX = 5;
    painter.scrollY = 7;
    QImage w = paint();
    EXPECT_EQ(painter.cache, nullptr);
    // Scroll (5, 7) puts source pixel (5, 7) at the window's corner, read back as red 10, green 7,
    // blue 5.
    EXPECT_EQ(w.pixel(0, 0), qRgb(10, 7, 5));
    EXPECT_EQ(w.pixel(19, 15), qRgb(10, 22, 24));
}

TEST_F(ImagePainterTest, ShrinkingCachesTheWholeImageSoScrollingOnlyBlits)
{
    painter.scaledWidth = 20;
    painter.scaledHeight = 15;
    QImage w = paint();
    ASSERT_NE(painter.cache, nullptr);
    EXPECT_TRUE(rect_equal(painter.cacheRect, Rect{0, 0, 20, 15}));
    EXPECT_EQ(w.pixel(3, 4), qRgb(10, 8, 6)); // source pixel (6, 8)
    fill_source(source, 99);
    painter.scrollX = 2;
    w = paint();
    EXPECT_EQ(w.pixel(1, 4), qRgb(10, 8, 6)); // still the cached pixels
}

TEST_F(ImagePainterTest, EnlargingRescalesOnlyTheExposedStrip)
{
    painter.scaledWidth = 80;
    painter.scaledHeight = 60;
    painter.scrollX = 10;
    painter.scrollY = 10;
    QImage w = paint();
    ASSERT_NE(painter.cache, nullptr);
    // At double size only the client's 20 x 16 is cached, not the whole 80 x 60 image.
    EXPECT_EQ(painter.cacheWidth, 20);
    EXPECT_EQ(painter.cacheHeight, 16);
    // Scaled pixel (10, 10) halves to source pixel (5, 5).
    EXPECT_EQ(w.pixel(0, 0), qRgb(10, 5, 5));
    fill_source(source, 99);
    painter.scrollX = 13; // three new columns on the right
    w = paint();
    // The cache now covers scaled columns 13 to 32 and rows 10 to 25. The old columns 13 to 29 sit
    // at cache columns 0 to 16 with red 10, and only columns 30 to 32 were rescaled.
    EXPECT_TRUE(rect_equal(painter.cacheRect, Rect{13, 10, 33, 26}));
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(cache_red(painter, x, 5), x < 17 ? 10 : 99) << x;
    EXPECT_EQ(w.pixel(0, 0), qRgb(10, 5, 6)); // scaled pixel 13 is source column 6
    // Window pixel (19, 0) is scaled pixel (32, 10), which is source pixel (16, 5).
    EXPECT_EQ(w.pixel(19, 0), qRgb(99, 5, 16));
    // Scrolling up and left at once exposes two strips.
    painter.scrollX = 11;
    painter.scrollY = 8;
    paint();
    EXPECT_EQ(cache_red(painter, 0, 5), 99);
    EXPECT_EQ(cache_red(painter, 5, 0), 99);
    EXPECT_EQ(cache_red(painter, 5, 5), 10);
}

TEST_F(ImagePainterTest, AGrownWindowKeepsTheCachedPartAndRescalesOnlyTheNewStrips)
{
    painter.scaledWidth = 80;
    painter.scaledHeight = 60;
    painter.scrollX = 10;
    painter.scrollY = 10;
    paint();
    fill_source(source, 99);
    painter.clientWidth = 26; // six new columns on the right, four new rows
    painter.clientHeight = 20;
    QImage w = paint();
    EXPECT_EQ(painter.cacheWidth, 26);
    EXPECT_EQ(painter.cacheHeight, 20);
    EXPECT_TRUE(rect_equal(painter.cacheRect, Rect{10, 10, 36, 30}));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 26; ++x)
            ASSERT_EQ(cache_red(painter, x, y), x < 20 && y < 16 ? 10 : 99) << x << "," << y;
    EXPECT_EQ(w.pixel(19, 15), qRgb(10, 12, 14)); // scaled (29, 25): source (14, 12)
    // Window pixel (25, 19) is scaled pixel (35, 29), which is source pixel (17, 14) and comes
    // from the new strips.
    EXPECT_EQ(w.pixel(25, 19), qRgb(99, 14, 17));
}

TEST_F(ImagePainterTest, PaintRectRescalesOnlyTheChangedPart)
{
    painter.scaledWidth = 80;
    painter.scaledHeight = 60;
    paint();
    fill_source(source, 77);
    // With the zoom unchanged only the rectangle is rescaled. Its right and bottom edges are
    // exclusive, so x 8 and y 6 keep red 10.
    painter.PaintRect(Rect{4, 4, 8, 6}, 80, 60);
    EXPECT_EQ(cache_red(painter, 4, 4), 77);
    EXPECT_EQ(cache_red(painter, 7, 5), 77);
    EXPECT_EQ(cache_red(painter, 8, 5), 10);
    EXPECT_EQ(cache_red(painter, 4, 6), 10);
    painter.PaintRect(Rect{0, 0, 4, 4}, 40, 30); // another zoom: cache dropped
    EXPECT_EQ(painter.cache, nullptr);
}

TEST_F(ImagePainterTest, NothingVisibleDeletesTheCache)
{
    painter.scaledWidth = 80;
    painter.scaledHeight = 60;
    paint();
    // Scrolled this far past the 80 x 60 image, nothing is visible.
    painter.scrollX = 500;
    paint();
    EXPECT_EQ(painter.cache, nullptr);
}

// A palette device: 8-bit pixels into a bitmap.
class PaletteDevice : public CDisplayDevice {
public:
    bool IsPaletteBased() const override { return true; }
    // Copies the 8-bit pixels it is given into screen, dropping any that fall outside 20 x 16, the
    // client size the fixture sets.
    int StretchPixels(int x, int y, int w, int h, const BitmapInfo* info, const uint8_t* bits,
                      int sx, int sy, int, int) override
    {
        EXPECT_EQ(info->bmiHeader.biBitCount, 8);
        COffscreenBitmap view;
        // view borrows the passed header and pixels without owning them, so Row can find the rows
        // of the pixels passed in.
        view.ownsStore = 0;
        view.dib.owns = 0;
        view.dib.header = const_cast<BitmapInfo*>(info);
        view.bits = const_cast<uint8_t*>(bits);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (x + i >= 0 && y + j >= 0 && x + i < 20 && y + j < 16)
                    screen[y + j][x + i] = view.Row(sy + j)[sx + i];
        return 1;
    }
    uint8_t screen[16][20] = {};
};

TEST_F(ImagePainterTest, PaletteDevicesGetADitheredCache)
{
    // Cube index i maps to palette slot i + 20. Slot 20 is given a colour that the cache's colour
    // table must copy.
    uint8_t cubeMap[216];
    for (int i = 0; i < 216; ++i)
        cubeMap[i] = uint8_t(i + 20);
    RgbQuad colours[256] = {};
    colours[20] = RgbQuad{1, 2, 3, 0};
    painter.cubeMap = cubeMap;
    painter.paletteColors = colours;
    painter.scaledWidth = 40;
    painter.scaledHeight = 30;
    PaletteDevice device;
    painter.Paint(device);
    ASSERT_NE(painter.cache, nullptr);
    EXPECT_EQ(painter.cache->BitCount(), 8);
    RgbQuad c;
    // RgbQuad{1, 2, 3, 0} lists blue, green and red in that order, so the copied entry has red 3.
    painter.cache->GetColors(20, 1, &c);
    EXPECT_EQ(c.red, 3);
    // Pixel (0, 0): red 10, green 0, blue 0, threshold 0: cube index 0.
    EXPECT_EQ(device.screen[0][0], 20);
}

} // namespace
