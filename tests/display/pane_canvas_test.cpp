/*
 * Drives a CPaneCanvas on a 40 x 30 pixel front pane at 2 pixels per unit, reading its byte buffer
 * back pixel by pixel. The fixture sets the client rect, rebuilds buffers, sets up the projection
 * and picks colour 1, so drawn pixels read 1 and untouched ones 0. Tests cover how marker values
 * feed the three rectangles, clipping at the edge, the poll every 1024 primitives, grids, backdrop
 * and compositing, and that nothing is drawn between a rebuild and the next SetupProjection.
 */
#include "display/pane_canvas.h"

#include <gtest/gtest.h>

namespace {

class CanvasTest : public ::testing::Test {
protected:
    // SetupProjection must follow RebuildBuffers: until it runs for the new size, drawing is
    // skipped.
    void SetUp() override
    {
        view.viewScale = 2;
        view.verticalViewScale = 2;
        view.viewDistance = 100;
        view.camera = identity_frame();
        canvas.proj.kind = PANE_FRONT;
        canvas.proj.view = &view;
        canvas.counter = &counter;
        canvas.poll = [this] { ++polls; };
        canvas.SetClientRect(Rect{0, 0, 40, 30});
        canvas.RebuildBuffers(40, 30, nullptr, nullptr);
        canvas.SetupProjection();
        canvas.buffer.SetColor(1);
    }
    // Rows are addressed with Stride(), not the 40-pixel width.
    uint8_t at(int x, int y) const { return canvas.buffer.pixels[y * canvas.buffer.Stride() + x]; }
    int count_columns(int y, uint8_t v) const
    {
        int n = 0;
        for (int x = 0; x < 40; ++x)
            n += at(x, y) == v;
        return n;
    }
    PaneViewSetup view;
    PrimitiveCounter counter;
    int polls = 0;
    CPaneCanvas canvas;
};

TEST_F(CanvasTest, MarkersFeedTheChangeRectanglesByValue)
{
    const struct {
        uint8_t value;
        bool overlay, highlight, change;
    } cases[] = {
        {0x01, false, false, false}, // not in the default account mask 0xD8
        {0x08, false, false, true},  {0x10, false, false, true}, {0x40, true, false, false},
        {0x80, false, true, false},  {0xC8, true, true, true},
    };
    // SetClientRect empties all three rectangles, so each case sees only its own marker: 0x40
    // leaves changeRect empty after 0x10 set it.
    for (const auto& c : cases) {
        canvas.SetClientRect(Rect{0, 0, 40, 30});
        canvas.DrawPointMarker(PanePoint{10, 10}, c.value);
        EXPECT_EQ(!rect_is_empty(canvas.overlayRect), c.overlay) << int(c.value);
        EXPECT_EQ(!rect_is_empty(canvas.highlightRect), c.highlight) << int(c.value);
        EXPECT_EQ(!rect_is_empty(canvas.changeRect), c.change) << int(c.value);
    }
    // A point marker covers the 3 x 3 pixels around it, right and bottom exclusive: 9 to 11 gives
    // {9, 9, 12, 12}.
    EXPECT_TRUE(rect_equal(canvas.changeRect, Rect{9, 9, 12, 12}));
    canvas.DrawLine(PanePoint{30, 25}, PanePoint{20, 5}, 0x08);
    // The line's box, 20 to 30 by 5 to 25, joins the marker's.
    EXPECT_TRUE(rect_equal(canvas.changeRect, Rect{9, 5, 31, 26}));
}

TEST_F(CanvasTest, PointMarkerIsClippedAndOutsideMarkersCountNothing)
{
    // At the corner only the 2 x 2 part inside the buffer is drawn, and it counts as one
    // primitive.
    canvas.DrawPointMarker(PanePoint{0, 0}, 0x08);
    EXPECT_EQ(at(0, 0), 1);
    EXPECT_EQ(at(1, 1), 1);
    EXPECT_TRUE(rect_equal(canvas.changeRect, Rect{0, 0, 2, 2}));
    EXPECT_EQ(counter.count, 1u);
    // Markers wholly off the pane draw nothing and are not counted.
    canvas.DrawPointMarker(PanePoint{-2, 5}, 0x08);
    canvas.DrawHandleMarker(PanePoint{44, 5}, 0, 0x08);
    EXPECT_EQ(counter.count, 1u);
}

TEST_F(CanvasTest, HandleMarkerShapesAreCutAtTheEdge)
{
    canvas.DrawHandleMarker(PanePoint{10, 10}, 0, 0x08); // hollow square
    // The outline spans offsets -4 to +3: 6 and 13 are set, 9 is inside the hole, 14 is past the
    // edge.
    EXPECT_EQ(at(6, 6), 1);
    EXPECT_EQ(at(13, 13), 1);
    EXPECT_EQ(at(9, 9), 0);
    EXPECT_EQ(at(14, 14), 0);
    canvas.DrawHandleMarker(PanePoint{1, 1}, 0, 0x08); // three columns and rows cut
    // Centred at 1 the square would start at -3, so only its far sides at 4 remain, cut off at 0;
    // the change rect joins {6, 6, 14, 14} with the cut square.
    EXPECT_EQ(at(0, 4), 1);
    EXPECT_EQ(at(4, 0), 1);
    EXPECT_EQ(at(2, 2), 0);
    EXPECT_TRUE(rect_equal(canvas.changeRect, Rect{0, 0, 14, 14}));
}

TEST_F(CanvasTest, EditorIsPolledEvery1024Primitives)
{
    // Three lines take the count to 1023 without a poll.
    counter.count = 1020;
    for (int i = 0; i < 3; ++i)
        canvas.DrawLine(PanePoint{0, 0}, PanePoint{5, 5}, 0x08);
    EXPECT_EQ(polls, 0);
    // A value 0 marker still counts as a primitive.
    canvas.DrawPointMarker(PanePoint{5, 5}, 0); // the 1024th
    EXPECT_EQ(polls, 1);
    for (int i = 0; i < 1023; ++i)
        canvas.DrawLine(PanePoint{0, 0}, PanePoint{5, 5}, 0x08);
    // 1023 more lines reach 2047; the handle marker is the 2048th.
    EXPECT_EQ(polls, 1);
    canvas.DrawHandleMarker(PanePoint{5, 5}, 1, 0);
    EXPECT_EQ(polls, 2);
}

TEST_F(CanvasTest, GridLinesAtEverySpacing)
{
    // The window is 20 x 15 units from (-10, -7.5); lines every 5 units.
    canvas.DrawGrid(5);
    // Columns at x = -10, -5, 0, 5 -> pixels 0, 10, 20, 30.
    EXPECT_EQ(count_columns(29, 1), 4);
    for (int x : {0, 10, 20, 30})
        EXPECT_EQ(at(x, 29), 1) << x;
    // Rows at z = -5, 0, 5 -> y = 29 - 5, 29 - 15, 29 - 25.
    for (int y : {24, 14, 4})
        EXPECT_EQ(count_columns(y, 1), 40) << y;
    // The top row holds no grid row, only the four columns crossing it.
    EXPECT_EQ(count_columns(0, 1), 4);
}

TEST_F(CanvasTest, GridSpacingLargerThanTheWindowDrawsAtMostOneLinePerAxis)
{
    view.centre = Vector{3, 0, 3};
    canvas.SetupProjection();
    canvas.DrawGrid(1000);
    int columns = count_columns(1, 1);
    EXPECT_LE(columns, 1);
    int rows = 0;
    for (int y = 0; y < 30; ++y)
        rows += count_columns(y, 1) == 40;
    EXPECT_LE(rows, 1);
    canvas.DrawGrid(0);    // nothing, and no endless loop
    canvas.DrawGrid(1e-9); // finer than a pixel: nothing
    canvas.proj.kind = PANE_PERSPECTIVE;
    canvas.DrawGrid(5);
}

TEST_F(CanvasTest, BackdropFillsAroundTheImageAndComposites)
{
    // Null arguments still give a backdrop buffer to fill.
    ASSERT_TRUE(canvas.SetBackdrop(nullptr, nullptr));
    canvas.backdropCentre = Vector{0, 0, 0};
    canvas.backdropWidth = 10; // 20 x 10 pixels around the centre
    canvas.backdropHeight = 5;
    COffscreenBitmap image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    memset(image.bits, 255, size_t(image.dib.ImageSize()));
    canvas.backdropBuffer->FillRect(Rect{0, 0, 40, 30}); // leftovers of an older backdrop
    // RefreshPane redraws the whole backdrop: the old fill reads 0 again outside the image, which
    // covers columns 10 to 29 and rows 10 to 19 about pixel (20, 15).
    canvas.RefreshPane(image);
    const CDisplayBuffer& back = *canvas.backdropBuffer;
    auto b = [&](int x, int y) { return back.pixels[y * back.Stride() + x]; };
    EXPECT_EQ(b(10, 10), 216); // white
    EXPECT_EQ(b(29, 19), 216);
    EXPECT_EQ(b(9, 10), 0);
    EXPECT_EQ(b(30, 10), 0);
    EXPECT_EQ(b(10, 9), 0);
    EXPECT_EQ(b(10, 20), 0);

    uint8_t overlay[256], backdrop[256];
    for (int i = 0; i < 256; ++i) {
        overlay[i] = uint8_t(100 + (i & 7));
        backdrop[i] = uint8_t(200 + (i & 31) % 50);
    }
    canvas.buffer.FillRect(Rect{12, 12, 14, 14}); // drawing over the backdrop
    // The rect reaches one pixel past the buffer on the right and bottom. A drawn pixel maps
    // through overlay, an undrawn one over the image through backdrop by the backdrop's value.
    canvas.CompositeRect(Rect{0, 0, 41, 31}, overlay, backdrop);
    const CDisplayBuffer& comp = *canvas.compositeBuffer;
    auto c = [&](int x, int y) { return comp.pixels[y * comp.Stride() + x]; };
    EXPECT_EQ(c(12, 12), overlay[1]);
    EXPECT_EQ(c(15, 15), backdrop[216]);
    EXPECT_EQ(c(2, 2), overlay[0]); // neither drawing nor backdrop: the background

    canvas.RebuildBuffers(20, 10, nullptr, nullptr);
    EXPECT_EQ(canvas.backdropBuffer->Width(), 20);
    EXPECT_EQ(canvas.compositeBuffer->Height(), 10);
    canvas.ClearBackdrop();
    EXPECT_EQ(canvas.backdropBuffer, nullptr);
    EXPECT_EQ(canvas.backdropOn, 0);
}

TEST_F(CanvasTest, AfterAShrinkNothingIsDrawnUntilTheProjectionIsSetUpAgain)
{
    // The pane shrank: its buffers are smaller than the rectangle the old
    // projection still holds. Drawing with the old projection must not reach
    // past the new buffers.
    ASSERT_TRUE(canvas.SetBackdrop(nullptr, nullptr));
    // No SetupProjection follows, so the projection still describes 40 x 30.
    canvas.SetClientRect(Rect{0, 0, 20, 10});
    canvas.RebuildBuffers(20, 10, nullptr, nullptr);
    CachePoint a{}, b{};
    Vector wa{-9, 0, -7}, wb{9, 0, 7};
    cache_point_set(&a, &wa);
    cache_point_set(&b, &wb);
    PanePoint pa, pb;
    // The endpoints come out in old pixels, reaching past the new 20 x 10 buffers.
    ASSERT_EQ(canvas.ClipLine(&a, &b, &pa, &pb), 0); // pixels of the old 40 x 30
    canvas.DrawLine(pa, pb, 0x08);
    canvas.DrawPointMarker(PanePoint{35, 25}, 0x08);
    canvas.DrawHandleMarker(PanePoint{35, 25}, 0, 0x08);
    canvas.DrawGrid(5);
    COffscreenBitmap image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    canvas.backdropWidth = canvas.backdropHeight = 100;
    canvas.RefreshPane(image);
    // Every draw and the refresh were skipped: no primitive counted and no change recorded.
    EXPECT_EQ(counter.count, 0u);
    EXPECT_TRUE(rect_is_empty(canvas.changeRect));

    canvas.SetupProjection(); // for the new size: drawing goes on
    canvas.DrawPointMarker(PanePoint{5, 5}, 0x08);
    EXPECT_EQ(at(5, 5), 1);
    EXPECT_EQ(counter.count, 1u);
}

TEST_F(CanvasTest, BackdropFarLargerThanThePaneCoversIt)
{
    // Zoomed far into a large backdrop: its corners lie billions of pixels
    // away, past what a pixel coordinate holds. The pane is still all image.
    COffscreenBitmap image;
    // At 2 pixels per unit 1e12 units spans 2e12 pixels, past any int coordinate.
    ASSERT_TRUE(image.Create(3, 3, 24));
    memset(image.bits, 255, size_t(image.dib.ImageSize()));
    for (int kind : {PANE_FRONT, PANE_TOP, PANE_PERSPECTIVE}) {
        canvas.proj.kind = kind;
        canvas.SetupProjection();
        ASSERT_TRUE(canvas.SetBackdrop(nullptr, nullptr));
        canvas.backdropCentre = Vector{0, 0, 0};
        canvas.backdropWidth = 1e12;
        canvas.backdropHeight = 1e12;
        canvas.RefreshPane(image);
        const CDisplayBuffer& back = *canvas.backdropBuffer;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(back.pixels[y * back.Stride() + x], 216) << kind << " " << x << "," << y;
        canvas.ClearBackdrop();
    }
}

TEST_F(CanvasTest, PerspectiveBackdropIsCentred)
{
    canvas.proj.kind = PANE_PERSPECTIVE;
    view.zoomRatio = 1;
    canvas.SetupProjection();
    ASSERT_TRUE(canvas.SetBackdrop(nullptr, nullptr));
    canvas.backdropWidth = 5; // 10 x 6 pixels
    canvas.backdropHeight = 3;
    COffscreenBitmap image;
    ASSERT_TRUE(image.Create(1, 1, 24));
    memset(image.bits, 255, size_t(image.dib.ImageSize()));
    canvas.RefreshPane(image);
    const CDisplayBuffer& back = *canvas.backdropBuffer;
    int inside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            inside += back.pixels[y * back.Stride() + x] != 0;
    // Exactly the 10 x 6 = 60 image pixels are non-zero.
    EXPECT_EQ(inside, 60);
    // Centred on pixel (20, 15), the image spans columns 15 to 24 and rows 12 to 17, so row 11
    // lies just above it.
    EXPECT_NE(back.pixels[12 * back.Stride() + 15], 0);
    EXPECT_EQ(back.pixels[11 * back.Stride() + 15], 0);
}

} // namespace
