/*
 * Tests the range drag on the timeline. drag_frame_at maps a pointer x to a frame. drag_begin sets
 * up a drag from an anchor frame with room lo..hi. Each drag_pointer call then moves the dragged
 * end, turning the state from Waiting to Dragging once the pointer leaves the anchor's cell, and
 * to Accepted or Cancelled on release. drag_key and drag_right_button end a drag early, and
 * drag_tick scrolls the view while the pointer stays past the strip, timed from the leftAtMs that
 * drag_pointer notes.
 */
#include "editors/stage/action/drag_range.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Digits 8 wide, labels 12 high, columns 82 wide, left margin 186; two
// rows of four columns (frames 1..40 shown).
TimelineView make_view()
{
    TimelineView view;
    // Single characters measure 7 by 10. Longer texts are 5 pixels a letter, or 9 when they start
    // with 'W', and are all 12 high.
    view.metrics = measure_timeline([](const char* text) {
        const int n = int(std::strlen(text));
        if (n == 1)
            return TextSize{7, 10};
        return TextSize{(text[0] == 'W' ? 9 : 5) * n, 12};
    });
    view.frameCount = 100;
    view.actorCount = 3;
    // The area is exactly the left margin plus four 82-pixel columns, and the header plus two
    // 112-pixel rows, so nothing is trimmed and frames 1..40 are shown.
    layout_timeline(&view, {0, 0, 186 + 4 * 82, 46 + 2 * 112});
    return view;
}

// x0 is the left edge of the frame area: the view's left plus the 186-pixel margin.
struct DragTest : ::testing::Test {
    TimelineView view = make_view();
    int x0() const { return view.rect.left + view.metrics.leftMargin; }
    // The middle of frame f as shown.
    int fx(int f) const
    {
        // Each frame is 8 pixels and each full column of ten adds a 2-pixel border. With
        // firstFrame 1, frame 11 gives d 10 and x0 + 80 + 2 + 4 = x0 + 86, the middle of its x0 +
        // 83..89 extent.
        const int d = f - view.firstFrame;
        return x0() + d * 8 + 2 * (d / 10) + 4;
    }
    // The middle of track 1 of row 0.
    int ty() const { return view.rect.top + 46 + 1 + 12 + 6; }
};

TEST_F(DragTest, FrameUnderThePointerSkipsColumnBorders)
{
    // The pairs 10/11 and 20/21 straddle the borders between columns.
    for (int f : {1, 2, 10, 11, 20, 21, 40}) {
        EXPECT_EQ(drag_frame_at(view, fx(f)), f) << f;
    }
    EXPECT_EQ(drag_frame_at(view, x0() + 2000), 40); // at most the columns shown
    // After scrolling, frames count from firstFrame, so fx(35) is the fifth frame of the first
    // column.
    view.firstFrame = 31;
    EXPECT_EQ(drag_frame_at(view, fx(35)), 35);
}

TEST_F(DragTest, BeginRefusesWithoutRoom)
{
    DragRange drag;
    struct Case {
        int anchor, lo, hi, frameCount;
        bool begins;
    } cases[] = {
        {5, 1, 100, 100, true},    {5, 5, 5, 100, false},  // a one-frame gap
        {101, 1, 200, 100, false},                         // anchor past the frame count
        {5, 101, 200, 100, false}, {5, 1, 200, 100, true}, // hi lowered to the frame count
    };
    // Start and end both equal the anchor, so each case is a one-frame bar and only the room
    // around it decides.
    for (const Case& c : cases)
        EXPECT_EQ(drag_begin(&drag, c.anchor, 0, 1, c.anchor, c.anchor, c.lo, c.hi, c.frameCount),
                  c.begins)
            << c.anchor << " " << c.lo;
    ASSERT_TRUE(drag_begin(&drag, 5, 0, 1, 5, 5, 1, 200, 100));
    EXPECT_EQ(drag.hi, 100);
}

TEST_F(DragTest, RangeFromAnchorAndPointer)
{
    struct Case {
        const char* what;
        int anchor, start, end, lo, hi, pointer, newStart, newEnd;
    } cases[] = {
        {"end dragged right", 20, 12, 20, 9, 29, 25, 12, 25},
        {"end stops at hi", 20, 12, 20, 9, 29, 35, 12, 29},
        {"end never below the start", 20, 12, 20, 9, 29, 3, 12, 12},
        {"start dragged right stops at the end", 12, 12, 20, 9, 29, 30, 20, 20},
        {"start dragged left stops at lo", 12, 12, 20, 9, 29, 2, 9, 20},
        {"one frame grows right", 10, 10, 10, 1, 40, 15, 10, 15},
        {"one frame grows left", 10, 10, 10, 1, 40, 4, 4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragRange drag;
        // An anchor equal to the end drags the end, and one equal to the start drags the start.
        // With a one-frame bar, the side of the anchor the pointer is on decides.
        ASSERT_TRUE(drag_begin(&drag, c.anchor, 0, 1, c.start, c.end, c.lo, c.hi, 100));
        // drag_pointer returns whether the range changed; when it returns false, the range must
        // still be the starting one.
        EXPECT_TRUE(drag_pointer(&drag, view, fx(c.pointer), ty(), false, 0) ||
                    (drag.start == c.start && drag.end == c.end));
        EXPECT_EQ(drag.state, DragState::Dragging);
        // The release carries the same pointer, so the accepted range is the one that motion
        // produced.
        drag_pointer(&drag, view, fx(c.pointer), ty(), true, 0);
        EXPECT_EQ(drag.state, DragState::Accepted);
        EXPECT_EQ(drag.start, c.newStart);
        EXPECT_EQ(drag.end, c.newEnd);
    }
}

TEST_F(DragTest, PointerGoingBackAndForthKeepsTheDraggedEnd)
{
    DragRange drag;
    // The anchor is the start, so the start is dragged. Frame 18 moves it, 25 stops it at the end
    // of 20, and 15 brings it back, while the end never moves.
    ASSERT_TRUE(drag_begin(&drag, 12, 0, 1, 12, 20, 9, 29, 100));
    drag_pointer(&drag, view, fx(18), ty(), false, 0);
    drag_pointer(&drag, view, fx(25), ty(), false, 0); // past the end: the start stops there
    drag_pointer(&drag, view, fx(15), ty(), false, 0);
    EXPECT_EQ(drag.start, 15);
    EXPECT_EQ(drag.end, 20);

    // From a one-frame bar at 10, frame 15 grows the end. Going on to 6 moves the start to 6 and
    // puts the end back at the anchor.
    ASSERT_TRUE(drag_begin(&drag, 10, 0, 1, 10, 10, 1, 40, 100));
    drag_pointer(&drag, view, fx(15), ty(), false, 0);
    drag_pointer(&drag, view, fx(6), ty(), false, 0); // across the anchor
    EXPECT_EQ(drag.start, 6);
    EXPECT_EQ(drag.end, 10);
}

TEST_F(DragTest, WaitsUntilThePointerLeavesTheAnchorCell)
{
    DragRange drag;
    ASSERT_TRUE(drag_begin(&drag, 10, 0, 1, 10, 10, 1, 40, 100));
    // Two pixels off the middle stays within frame 10's 8-pixel cell, so nothing changes and the
    // drag keeps waiting.
    EXPECT_FALSE(drag_pointer(&drag, view, fx(10) + 2, ty(), false, 0));
    EXPECT_EQ(drag.state, DragState::Waiting);
    drag_pointer(&drag, view, fx(10), ty(), true, 0); // released in place: no drag
    EXPECT_EQ(drag.state, DragState::Cancelled);

    ASSERT_TRUE(drag_begin(&drag, 10, 0, 1, 10, 10, 1, 40, 100));
    // Twelve pixels down is the next track in the same frame, and leaving the cell this way
    // cancels instead of dragging.
    drag_pointer(&drag, view, fx(10), ty() + 12, false, 0); // left vertically first
    EXPECT_EQ(drag.state, DragState::Cancelled);
    EXPECT_EQ(drag.end, 10);
}

TEST_F(DragTest, KeysAndRightButtonEndTheDrag)
{
    DragRange drag;
    ASSERT_TRUE(drag_begin(&drag, 10, 0, 1, 10, 10, 1, 40, 100));
    // A key the drag does not use leaves it waiting.
    drag_key(&drag, 'A');
    EXPECT_EQ(drag.state, DragState::Waiting);
    // Code 13 accepts even before any motion, 27 cancels a drag already under way, and 32 also
    // accepts.
    drag_key(&drag, 13);
    EXPECT_EQ(drag.state, DragState::Accepted); // accepted unchanged
    ASSERT_TRUE(drag_begin(&drag, 10, 0, 1, 10, 10, 1, 40, 100));
    drag_pointer(&drag, view, fx(14), ty(), false, 0);
    drag_key(&drag, 27);
    EXPECT_EQ(drag.state, DragState::Cancelled);
    ASSERT_TRUE(drag_begin(&drag, 10, 0, 1, 10, 10, 1, 40, 100));
    drag_key(&drag, 32);
    EXPECT_EQ(drag.state, DragState::Accepted);
    ASSERT_TRUE(drag_begin(&drag, 10, 0, 1, 10, 10, 1, 40, 100));
    drag_right_button(&drag);
    EXPECT_EQ(drag.state, DragState::Cancelled);
}

TEST_F(DragTest, AutoScrollSpeedsUpOutsideTheStrip)
{
    DragRange drag;
    ASSERT_TRUE(drag_begin(&drag, 10, 0, 1, 10, 10, 1, 100, 100));
    // Moving to frame 12 starts the drag at time 0 with the pointer still inside the strip.
    drag_pointer(&drag, view, fx(12), ty(), false, 0);
    const int right = view.rect.right + 5;
    // Five pixels right of the view notes the time the pointer left.
    drag_pointer(&drag, view, right, ty(), false, 1000);
    EXPECT_EQ(drag.leftAtMs, 1000);
    drag_pointer(&drag, view, right, ty(), false, 1500); // the time left is noted once
    EXPECT_EQ(drag.leftAtMs, 1000);
    struct Step {
        long now;
        int first;
    } steps[] = {{1050, 2}, {3000, 4}, {5000, 10}, {7000, 30}};
    // drag_tick does not change the drag. Its step grows with the time since 1000: 50 ms scrolls 1
    // frame, then 2, 6 and 20 frames at 3000, 5000 and 7000.
    for (const Step& s : steps) {
        EXPECT_TRUE(drag_tick(drag, &view, right, s.now));
        EXPECT_EQ(view.firstFrame, s.first) << s.now;
    }
    view.firstFrame = 95;
    // The step from 95 is cut at the frame count.
    drag_tick(drag, &view, right, 9000);
    EXPECT_EQ(view.firstFrame, 100); // at most the frame count
    // Already at the limit, a tick scrolls nothing and returns false.
    EXPECT_FALSE(drag_tick(drag, &view, right, 9050));
    // Left of the frame area the same elapsed time scrolls back, taking 100 down to 80.
    drag_tick(drag, &view, x0() - 3, 9100);
    EXPECT_EQ(view.firstFrame, 80);
    view.firstFrame = 5;
    // From 5 the same step would pass frame 1, so it is cut there.
    drag_tick(drag, &view, x0() - 3, 9100);
    EXPECT_EQ(view.firstFrame, 1);                       // at least the first frame
    // Coming back inside clears leftAtMs to -1, and ticks then do nothing.
    drag_pointer(&drag, view, fx(3), ty(), false, 9200); // back inside
    EXPECT_EQ(drag.leftAtMs, -1);
    EXPECT_FALSE(drag_tick(drag, &view, fx(3), 9300));
}

} // namespace
