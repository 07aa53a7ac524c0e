/*
 * Tests the scroll helpers. scroll_target turns a scroll action and thumb position into a new
 * position within a ScrollRange, whose last value is the current position. scroll_key_action maps
 * a key code and Ctrl to an action and a direction. set_first_frame and set_first_row accept only
 * positions the view can show.
 */
#include "editors/stage/action/timeline_scroll.h"

#include <gtest/gtest.h>

namespace {

TEST(TimelineScroll, ActionsMoveWithinTheRange)
{
    // Frames 1..100 with three columns: range 1..129, page 30.
    const ScrollRange range{1, 129, 30, 41};
    // A page step is the page less one, 29 here, so PageDown from 41 gives 70 and PageUp gives 12.
    // Bottom gives 129 - 30 + 1 = 100, the last position that still fills a page, and anything
    // beyond it is clamped, as ThumbPosition 500 shows.
    const struct {
        ScrollAction action;
        int thumb;
        int target;
    } cases[] = {
        {ScrollAction::LineUp, 0, 40},      {ScrollAction::LineDown, 0, 42},
        {ScrollAction::PageUp, 0, 12},      {ScrollAction::PageDown, 0, 70},
        {ScrollAction::Top, 0, 1},          {ScrollAction::Bottom, 0, 100},
        {ScrollAction::ThumbTrack, 77, 77}, {ScrollAction::ThumbPosition, 500, 100},
        {ScrollAction::EndScroll, 0, 41},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scroll_target(range, c.action, c.thumb), c.target) << int(c.action);
    EXPECT_EQ(scroll_target({1, 129, 30, 90}, ScrollAction::PageDown, 0), 100);
    EXPECT_EQ(scroll_target({1, 129, 30, 5}, ScrollAction::PageUp, 0), 1);
    EXPECT_EQ(scroll_target({0, 3, 1, 1}, ScrollAction::PageDown, 0), 2); // page 1 steps 1
    // ThumbTrack and EndScroll report that the stored position must not change, while line steps
    // report that it must.
    EXPECT_FALSE(scroll_updates_position(ScrollAction::ThumbTrack));
    EXPECT_FALSE(scroll_updates_position(ScrollAction::EndScroll));
    EXPECT_TRUE(scroll_updates_position(ScrollAction::LineDown));
}

TEST(TimelineScroll, KeysScrollHorizontallyOrVertically)
{
    // In these cases, 33 to 36 scroll vertically unless Ctrl is held. 37 and 39 scroll
    // horizontally and 38 and 40 vertically, whatever Ctrl is in the case. 65 is no scroll key, so
    // out is not read.
    const struct {
        int key;
        bool ctrl;
        bool scrolls, horizontal;
        ScrollAction action;
    } cases[] = {
        {33, false, true, false, ScrollAction::PageUp},
        {33, true, true, true, ScrollAction::PageUp},
        {34, true, true, true, ScrollAction::PageDown},
        {36, false, true, false, ScrollAction::Top},
        {35, true, true, true, ScrollAction::Bottom},
        {37, false, true, true, ScrollAction::LineUp},
        {39, true, true, true, ScrollAction::LineDown},
        {38, true, true, false, ScrollAction::LineUp},
        {40, false, true, false, ScrollAction::LineDown},
        {65, false, false, false, ScrollAction::EndScroll},
    };
    for (const auto& c : cases) {
        ScrollKeyAction out;
        EXPECT_EQ(scroll_key_action(c.key, c.ctrl, &out), c.scrolls) << c.key;
        if (c.scrolls) {
            EXPECT_EQ(out.horizontal, c.horizontal) << c.key;
            EXPECT_EQ(out.action, c.action) << c.key;
        }
    }
}

TEST(TimelineScroll, FirstFrameAndRowBounds)
{
    TimelineView view;
    view.frameCount = 50;
    view.actorCount = 4;
    // The first frame may be any of 1..frameCount, and a refused value leaves the last one in
    // place.
    EXPECT_TRUE(set_first_frame(&view, 50));
    EXPECT_FALSE(set_first_frame(&view, 51));
    EXPECT_FALSE(set_first_frame(&view, 0));
    EXPECT_EQ(view.firstFrame, 50);
    EXPECT_TRUE(set_first_row(&view, 4)); // the "<new>" row may be first
    EXPECT_FALSE(set_first_row(&view, 5));
    EXPECT_FALSE(set_first_row(&view, -1));
    EXPECT_EQ(view.firstRow, 4);
}

} // namespace
