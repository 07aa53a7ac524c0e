/*
 * Tests the timeline model. measure_timeline derives pixel metrics from a text measurer, and
 * layout_timeline fits whole columns of ten frames and whole actor rows into an area and reports
 * what to repaint. The geometry and hit-test functions map frames, tracks and points to each other
 * through those metrics and the view's firstFrame and firstRow. It also checks which track each
 * bar type lives on and where a transition splits a bar. Sizes come from fake_measure, so every
 * expected pixel follows from 8-pixel frames, 2-pixel column borders, 12-pixel tracks and a
 * 186-pixel left margin.
 */
#include "editors/stage/action/timeline.h"

#include "tests/editors/stage_action/timeline_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(TimelineMetrics, DerivedFromMeasuredText)
{
    // A digit 7 wide gives an 8-pixel frame, and a column holds ten frames plus a 2-pixel border:
    // 10 * 8 + 2 = 82.
    const TimelineMetrics m = measure_timeline(fake_measure);
    EXPECT_TRUE(m.valid);
    EXPECT_EQ(m.digitWidth, 8);
    EXPECT_EQ(m.digitHeight, 10);
    EXPECT_EQ(m.labelWidth, 27); // "Assoc", "FX #1": 5 letters
    EXPECT_EQ(m.labelHeight, 12);
    EXPECT_EQ(m.nameWidth, 153);
    EXPECT_EQ(m.headerHeight, 46);
    EXPECT_EQ(m.rowHeight, 112);
    EXPECT_EQ(m.columnWidth, 82);
    EXPECT_EQ(m.leftMargin, 186);
}

TEST(TimelineMetrics, NoDigitWidthOrLabelHeightLeavesNoTimeline)
{
    // A measurer that returns zero for everything makes the metrics invalid, and layout then shows
    // nothing at all.
    const TimelineMetrics none = measure_timeline([](const char*) { return TextSize{0, 0}; });
    EXPECT_FALSE(none.valid);
    TimelineView view;
    view.metrics = none;
    layout_timeline(&view, {0, 0, 800, 600});
    EXPECT_TRUE(view.rect.empty());
    EXPECT_EQ(view.columns, 0);
    EXPECT_EQ(view.rows, 0);
}

TEST(TimelineLayout, ColumnsAndRowsFitTheArea)
{
    // Only whole columns and rows count. One pixel short of 186 + 82 gives none, and 81 and 111
    // spare pixels are dropped from the rect.
    struct Case {
        int width, height, columns, rows;
    } cases[] = {
        {186 + 82, 46 + 112, 1, 1},         // exactly one column of ten frames
        {186 + 82 - 1, 46 + 112 - 1, 0, 0}, // one pixel short of each
        {186 + 5 * 82 + 81, 46 + 3 * 112 + 111, 5, 3},
        {100, 30, 0, 0}, // narrower than the margin: the whole area
    };
    for (const Case& c : cases) {
        TimelineView view;
        view.metrics = measure_timeline(fake_measure);
        layout_timeline(&view, {3, 4, 3 + c.width, 4 + c.height});
        EXPECT_EQ(view.columns, c.columns) << c.width;
        EXPECT_EQ(view.rows, c.rows) << c.height;
        // When the area is too small for the margin or the header, the rect stays the whole area.
        // Otherwise it is trimmed to the margin plus whole columns and rows, even when that means
        // zero columns.
        if (c.width < 186 || c.height < 46) {
            EXPECT_EQ(view.rect, (TimelineRect{3, 4, 3 + c.width, 4 + c.height}));
        } else {
            EXPECT_EQ(view.rect.right - view.rect.left, 186 + c.columns * 82);
            EXPECT_EQ(view.rect.bottom - view.rect.top, 46 + c.rows * 112);
        }
    }
}

TEST(TimelineLayout, DamageIsTheStripWhenOnlyTheRightEdgeMoves)
{
    // Growing the area by one column keeps the left and top edges, so only the new strip is
    // damaged. That strip starts 2 pixels left of the old right edge.
    TimelineView view = make_view(2, 1);
    const TimelineRect before = view.rect;
    const LayoutDamage grown =
        layout_timeline(&view, {10, 20, before.right + 82 + 5, before.bottom + 7});
    ASSERT_EQ(grown.count, 1);
    EXPECT_EQ(grown.rects[0],
              (TimelineRect{before.right - 2, before.top, before.right + 82, before.bottom}));
    // Moving the top-left corner gives one damage rect starting at the new corner, and an
    // unchanged layout gives none.
    const LayoutDamage moved = layout_timeline(&view, {0, 0, 600, 400});
    ASSERT_EQ(moved.count, 1);
    EXPECT_EQ(moved.rects[0].left, 0);
    EXPECT_EQ(moved.rects[0].top, 0);
    EXPECT_EQ(layout_timeline(&view, {0, 0, 600, 400}).count, 0);
}

TEST(TimelineScroll, RangesFollowColumnsRowsAndCounts)
{
    // Horizontally, 100 frames with 30 shown give 1..129, that is 100 + 30 - 1, with page 30 at
    // firstFrame 21. Vertically, five actors and "<new>" with two rows shown give 0..6 and page 2
    // at firstRow 2.
    TimelineView view = make_view(3, 2, 100, 5);
    view.firstFrame = 21;
    view.firstRow = 2;
    EXPECT_EQ(horizontal_scroll(view), (ScrollRange{1, 129, 30, 21}));
    EXPECT_EQ(vertical_scroll(view), (ScrollRange{0, 6, 2, 2}));
    // With no columns or rows, the page covers all 100 frames and all six rows.
    TimelineView small = make_view(0, 0, 100, 5);
    EXPECT_EQ(horizontal_scroll(small), (ScrollRange{1, 99, 100, 1}));
    EXPECT_EQ(vertical_scroll(small), (ScrollRange{0, 4, 6, 0}));
}

TEST(TimelineGeometry, FrameExtentsStepTenFramesAColumn)
{
    TimelineView view = make_view(2, 1);
    // Frame f starts 1 pixel into its column and each later frame adds 8, with 82 per column. So
    // frame 11 starts at x0 + 82 + 1 = x0 + 83, and each extent is 7 pixels, ending at left + 6.
    const int x0 = view.rect.left + 186;
    struct Case {
        int first, start, end;
        bool visible;
        int left, right;
    } cases[] = {
        {1, 1, 1, true, x0 + 1, x0 + 7},
        {1, 1, 10, true, x0 + 1, x0 + 79},
        {1, 11, 11, true, x0 + 83, x0 + 89},       // the 2-pixel column border
        {1, 15, 40, true, x0 + 115, x0 + 164 - 2}, // clipped at the right
        {1, 21, 30, false, 0, 0},
        {11, 1, 12, true, x0, x0 + 15}, // clipped at the left
        {11, 1, 10, false, 0, 0},
    };
    // From firstFrame 1, two columns show frames 1..20, so 21..30 is hidden and 15..40 is cut at
    // x0 + 162. From firstFrame 11, the range 1..12 is cut at x0 and ends at frame 12's x0 + 15.
    for (const Case& c : cases) {
        view.firstFrame = c.first;
        int left = 0, right = 0;
        EXPECT_EQ(frame_extent(view, c.start, c.end, &left, &right), c.visible) << c.start;
        if (c.visible) {
            EXPECT_EQ(left, c.left) << c.start;
            EXPECT_EQ(right, c.right) << c.start;
        }
    }
}

TEST(TimelineGeometry, CellRectsLieInTheirTrackStrip)
{
    TimelineView view = make_view(2, 2);
    // With firstRow 1, row 2 is the second row shown, one 112-pixel row below the grid top at top
    // + 46 + 1. Track 3 fills its 12-pixel strip less one pixel at each side.
    view.firstRow = 1;
    TimelineRect rect;
    ASSERT_TRUE(cell_rect(view, &rect, 2, 3, 1, 1));
    const int y = view.rect.top + 46 + 1 + 112;
    EXPECT_EQ(rect.top, y + 3 * 12 + 1);
    EXPECT_EQ(rect.bottom, y + 4 * 12 - 1);
    EXPECT_FALSE(cell_rect(view, &rect, 0, 0, 1, 1)); // above the first row shown
    EXPECT_FALSE(cell_rect(view, &rect, 3, 0, 1, 1)); // below the last
    EXPECT_FALSE(cell_rect(view, &rect, 1, 9, 1, 1)); // no tenth track
}

TEST(TimelineHitTest, FindsRowTrackFrameAndBars)
{
    // Track 1 of actor 1 holds bars 5..8, 12..20 and 30..30. A hit reports the bar under it with
    // its neighbours, and lo..hi is the free room around it: 9..29 for the bar at 12..20, 9..11
    // for the gap at 10, and 31..100 after the last bar, ending at the frame count.
    ActorsFixture actors(3, {{5, 8}, {12, 20}, {30, 30}});
    TimelineView view = make_view(4, 4, 100, 3);
    const int inner = view.rect.left + 1;
    const int gridTop = view.rect.top + 1 + 44;
    // The x of frame f's middle and the y of track k's middle in row r.
    auto fx = [&](int f) { return inner + 184 + ((f - 1) / 10) * 82 + 1 + ((f - 1) % 10) * 8 + 4; };
    auto ty = [&](int r, int k) { return gridTop + r * 112 + 2 + k * 12 + 6; };

    const TimelineHit onBar = hit_test(view, &actors.list, fx(15), ty(1, 1));
    EXPECT_EQ(onBar.row, 1);
    EXPECT_EQ(onBar.track, 1);
    EXPECT_EQ(onBar.frame, 15);
    EXPECT_EQ(onBar.actor, actors.actor(1));
    ASSERT_NE(onBar.bar, nullptr);
    EXPECT_EQ(onBar.start, 12);
    EXPECT_EQ(onBar.end, 20);
    EXPECT_EQ(onBar.transition, 0);
    ASSERT_NE(onBar.prev, nullptr);
    EXPECT_EQ(onBar.prev->start, 5);
    EXPECT_EQ(onBar.lo, 9);
    ASSERT_NE(onBar.next, nullptr);
    EXPECT_EQ(onBar.hi, 29);

    const TimelineHit inGap = hit_test(view, &actors.list, fx(10), ty(1, 1));
    EXPECT_EQ(inGap.bar, nullptr);
    EXPECT_EQ(inGap.lo, 9);
    EXPECT_EQ(inGap.hi, 11);

    const TimelineHit pastLast = hit_test(view, &actors.list, fx(35), ty(1, 1));
    EXPECT_EQ(pastLast.bar, nullptr);
    EXPECT_EQ(pastLast.lo, 31);
    EXPECT_EQ(pastLast.hi, 100);
    EXPECT_EQ(pastLast.next, nullptr);

    const TimelineHit firstBar = hit_test(view, &actors.list, fx(5), ty(1, 1));
    ASSERT_NE(firstBar.bar, nullptr);
    EXPECT_EQ(firstBar.prev, nullptr);
    EXPECT_EQ(firstBar.lo, 1);

    // Row 3 follows the three actors, so it has no actor.
    const TimelineHit newRow = hit_test(view, &actors.list, fx(3), ty(3, 0));
    EXPECT_EQ(newRow.row, 3);
    EXPECT_EQ(newRow.actor, nullptr);

    // Left of the grid, a hit gives the row but track -1 and frame 0.
    const TimelineHit onName = hit_test(view, &actors.list, inner + 20, ty(0, 4));
    EXPECT_EQ(onName.row, 0);
    EXPECT_EQ(onName.track, -1);
    EXPECT_EQ(onName.frame, 0);

    // In the header the frame is found but no row.
    const TimelineHit header = hit_test(view, &actors.list, fx(7), view.rect.top + 5);
    EXPECT_EQ(header.row, -1);
    EXPECT_EQ(header.frame, 7);

    // On the rect's left edge, hit_test finds neither a row nor a frame.
    const TimelineHit outside = hit_test(view, &actors.list, view.rect.left, ty(0, 0));
    EXPECT_EQ(outside.row, -1);
    EXPECT_EQ(outside.frame, 0);
}

TEST(TimelineHitTest, ScrolledViewOffsetsRowsAndFrames)
{
    ActorsFixture actors(3, {{25, 28}});
    TimelineView view = make_view(2, 2, 100, 3);
    view.firstFrame = 21;
    view.firstRow = 1;
    // Column 0 now starts at frame 21, so its sixth frame is 26. That lies inside the bar 25..28
    // on the first row shown, row 1.
    const int x = view.rect.left + 1 + 184 + 1 + 5 * 8 + 4; // sixth frame of column 0
    const int y = view.rect.top + 1 + 44 + 2 + 12 + 6;      // track 1 of the first row shown
    const TimelineHit hit = hit_test(view, &actors.list, x, y);
    EXPECT_EQ(hit.row, 1);
    EXPECT_EQ(hit.frame, 26);
    ASSERT_NE(hit.bar, nullptr);
    EXPECT_EQ(hit.start, 25);
}

TEST(TimelineBars, TransitionFrameOnlyForGlobalsLightAndCamera)
{
    // Only globals, light and camera bars keep a transition; the other types read 0 whatever is
    // set.
    const unsigned types[] = {BAR_GLOBALS, BAR_LIGHT, BAR_CAMERA, BAR_POSITION, BAR_AXIS};
    for (unsigned type : types) {
        Bar* bar = new_bar(type, nullptr);
        ASSERT_NE(bar, nullptr);
        bar->start = 10;
        bar->end = 20;
        const bool carries = type == BAR_GLOBALS || type == BAR_LIGHT || type == BAR_CAMERA;
        // Each bar starts from a zero word 3, which reads as no transition.
        bar_set_word(bar, 3, 0);
        EXPECT_EQ(bar_transition_frame(bar), 0) << type;
        bar_set_transition(bar, 14);
        EXPECT_EQ(bar_transition_frame(bar), carries ? 14 : 0) << type;
        if (carries) {
            bar_set_transition(bar, 50); // past the end: kept to the bar
            EXPECT_EQ(bar_transition_frame(bar), 20);
            bar_set_transition(bar, 3); // before the start: none
            EXPECT_EQ(bar_transition_frame(bar), 0);
        }
        free_bar(bar);
    }
}

TEST(TimelineBars, ATransitionSplitsAtItsFrameClippedToTheFrameArea)
{
    // Two columns (frames first..first + 19); the frame area ends at
    // rect.right - 2 = x0 + 162.
    TimelineView view = make_view(2, 1);
    // A transition of 4 splits at x0 + 33 and one of 14 at x0 + 115, the left edges of frames 5
    // and 15 as the extents test places them. A split past the shown frames is cut to x0 + 162,
    // and one before them to x0.
    const int x0 = view.rect.left + 186;
    struct Case {
        const char* what;
        unsigned type;
        int first, start, end, transition;
        int split;
    } cases[] = {
        {"no transition", BAR_CAMERA, 1, 1, 100, 0, -1},
        {"in the first column", BAR_CAMERA, 1, 1, 100, 4, x0 + 33},
        {"past the column border", BAR_LIGHT, 1, 1, 100, 14, x0 + 115},
        {"right of the last column: the whole shown part", BAR_GLOBALS, 1, 1, 100, 50, x0 + 162},
        {"left of the first frame shown: none of it", BAR_CAMERA, 11, 1, 100, 4, x0},
        {"limited to the bar's end", BAR_CAMERA, 1, 5, 8, 10, x0 + 57},
        {"position bars have none", BAR_POSITION, 1, 1, 100, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bar* bar = new_bar(c.type, nullptr);
        ASSERT_NE(bar, nullptr);
        bar->start = uint16_t(c.start);
        bar->end = uint16_t(c.end);
        // Word 3 is set directly, not through bar_set_transition, so the 5..8 case checks that
        // transition_split_x itself keeps to the bar's end.
        bar_set_word(bar, 3, uint32_t(c.transition));
        view.firstFrame = c.first;
        // -1 means the bar is drawn without a split.
        EXPECT_EQ(transition_split_x(view, bar), c.split);
        free_bar(bar);
    }
}

// The fixed types map to tracks 0..4. Effect bars have no fixed track and are found by which of
// the actor's lists holds them.
TEST(TimelineBars, TrackOfEveryBarType)
{
    Actor* actor = new_actor();
    ASSERT_NE(actor, nullptr);
    const struct {
        unsigned type;
        int track;
    } cases[] = {{BAR_OBJECT_FILE, 0}, {BAR_GLOBALS, 0},   {BAR_LIGHT, 0},
                 {BAR_AXIS, 0},        {BAR_CAMERA, 0},    {BAR_POSITION, 1},
                 {BAR_FOLLOW_PATH, 1}, {BAR_ALIGNMENT, 2}, {BAR_ALIGN_TO_PATH, 2},
                 {BAR_TRACK, 2},       {BAR_SIZE, 3},      {BAR_ASSOCIATION, 4}};
    for (const auto& c : cases) {
        Bar* bar = new_bar(c.type, nullptr);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(track_of_bar(actor, bar), c.track) << c.type;
        free_bar(bar);
    }
    // Effect bars go on every track from 5 up to the last one.
    for (int track = 5; track < TIMELINE_TRACKS; ++track) {
        Bar* effect = alloc_bar(BAR_HEADER_SIZE + 8, BAR_EFFECT);
        ASSERT_NE(effect, nullptr);
        list_add_tail(&actor->bars[track], &effect->node);
        EXPECT_EQ(track_of_bar(actor, effect), track);
    }
    // An effect bar that sits on a list other than the actor's gives -1.
    Bar* loose = alloc_bar(BAR_HEADER_SIZE + 8, BAR_EFFECT);
    List other;
    list_new(&other);
    list_add_tail(&other, &loose->node);
    EXPECT_EQ(track_of_bar(actor, loose), -1); // on another actor's list
    free_bar_list(&other);
    // A header-only bar whose type is outside the table also gives -1.
    Bar* odd = alloc_bar(BAR_HEADER_SIZE, 7);
    EXPECT_EQ(track_of_bar(actor, odd), -1);
    free_bar(odd);
    free_actor(actor);
}

} // namespace
