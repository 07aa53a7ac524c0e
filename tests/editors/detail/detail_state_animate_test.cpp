// The pane picture as State Animation frames take it: 8-bit pixels through
// the colour table, 24-bit pixels as they are, the top row on top.
#include "editors/detail/detail_state_animate.h"

#include "display/display_buffer.h"

#include <gtest/gtest.h>

namespace {

TEST(PanePicture24, EightBitsGoThroughTheColourTable)
{
    RgbQuad colors[256] = {};
    colors[3] = RgbQuad{10, 20, 30, 0};
    colors[7] = RgbQuad{200, 100, 50, 0};
    CDisplayBuffer pane;
    ASSERT_EQ(pane.Create(5, 4, colors, 1), 1);
    std::fill_n(pane.Row(0), 5, uint8_t(7));
    for (int y = 1; y < 4; ++y)
        std::fill_n(pane.Row(y), 5, uint8_t(3));
    COffscreenBitmap picture;
    ASSERT_EQ(pane_picture_24(pane, &picture), 1);
    EXPECT_EQ(picture.BitCount(), 24);
    EXPECT_FALSE(picture.dib.IsTopDown());
    ASSERT_EQ(picture.Width(), 5);
    ASSERT_EQ(picture.Height(), 4);
    EXPECT_EQ(picture.Row(0)[12], 200);
    EXPECT_EQ(picture.Row(0)[13], 100);
    EXPECT_EQ(picture.Row(0)[14], 50);
    EXPECT_EQ(picture.Row(3)[0], 10);
    EXPECT_EQ(picture.Row(3)[2], 30);

    // A second capture of another size makes the picture again.
    CDisplayBuffer bigger;
    ASSERT_EQ(bigger.Create(9, 2, colors, 1), 1);
    ASSERT_EQ(pane_picture_24(bigger, &picture), 1);
    EXPECT_EQ(picture.Width(), 9);
    EXPECT_EQ(picture.Row(1)[0], 0);
}

TEST(PanePicture24, TwentyFourBitsAreCopiedAndAnEmptyPaneIsRefused)
{
    COffscreenBitmap source;
    ASSERT_EQ(source.Create(3, -2, 24), 1);
    std::fill_n(source.Row(0), 9, uint8_t(90));
    std::fill_n(source.Row(1), 9, uint8_t(5));
    COffscreenBitmap picture;
    ASSERT_EQ(pane_picture_24(source, &picture), 1);
    EXPECT_EQ(picture.Row(0)[4], 90);
    EXPECT_EQ(picture.Row(1)[4], 5);

    CDisplayBuffer empty;
    EXPECT_EQ(pane_picture_24(empty, &picture), 0);
}

} // namespace
