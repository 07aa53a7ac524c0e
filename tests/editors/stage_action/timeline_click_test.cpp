// A left click at each kind of place on the timeline, from a state with a
// bar selected, a marker set and an actor highlighted: which of the three
// it keeps, and whether the window goes on to a drag.
#include "editors/stage/action/timeline_click.h"

#include "tests/editors/stage_action/timeline_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Three actors and "<new>" in six rows of three columns (frames 1..30) with
// a frame count of 25; actor 1 has bars 3..8 (a) and 20..25 (b) on track 1.
constexpr int kActors = 3;
constexpr int kFrameCount = 25;

enum class Selection {
    Kept,    // bar a stays the focus
    Cleared, // nothing selected
    B,       // bar b is the focus
    AAndB    // both selected, no focus
};

enum class Spot { Name, Label, Corner, Border, Header, Cell };

struct Place {
    const char* what;
    Spot spot;
    int row = 0;
    int track = 0;
    int frame = 0;
    bool shift = false;
    Selection selection = Selection::Kept;
    int highlightRow = -1; // the row whose actor is highlighted after, -1 none
    ClickFollowUp next = ClickFollowUp::None;
};

TimelineHit hit_at(const TimelineView& view, const List* actors, const Place& place)
{
    const TimelineRect& r = view.rect;
    const TimelineMetrics& m = view.metrics;
    TimelineRect cell;
    if (place.spot == Spot::Cell || place.spot == Spot::Header)
        EXPECT_TRUE(cell_rect(view, &cell, place.spot == Spot::Cell ? place.row : 0, place.track,
                              place.frame, place.frame));
    const int cellX = (cell.left + cell.right) / 2;
    switch (place.spot) {
    case Spot::Name:
        return hit_test(view, actors, r.left + 20, row_top(view, place.row) + 20);
    case Spot::Label:
        return hit_test(view, actors, r.left + m.nameWidth + 10, row_top(view, place.row) + 20);
    case Spot::Corner:
        return hit_test(view, actors, r.left + m.leftMargin - 6, r.top + m.headerHeight - 4);
    case Spot::Border:
        return hit_test(view, actors, r.left, row_top(view, place.row) + 20);
    case Spot::Header:
        return hit_test(view, actors, cellX, r.top + 6);
    case Spot::Cell:
        return hit_test(view, actors, cellX, (cell.top + cell.bottom) / 2);
    }
    return {};
}

TEST(TimelineClick, LeftOfTheGridLetsGoOfTheSelectionInTheGridOnlyAGapOrABarDoes)
{
    using enum ClickFollowUp;
    const Place places[] = {
        // Left of the frame grid: the row's actor (if any) is highlighted.
        {"an actor's name", Spot::Name, 2, 0, 0, false, Selection::Cleared, 2},
        {"an actor's track labels", Spot::Label, 0, 0, 0, false, Selection::Cleared, 0},
        {"the name of \"<new>\"", Spot::Name, 3, 0, 0, false, Selection::Cleared},
        {"a name box below \"<new>\"", Spot::Name, 4, 0, 0, false, Selection::Cleared},
        {"the corner box", Spot::Corner, 0, 0, 0, false, Selection::Cleared},
        {"the border", Spot::Border, 2, 0, 0, false, Selection::Cleared},
        // In the grid: the selection stays unless a gap or a bar takes it.
        {"the frame numbers", Spot::Header, 0, 0, 7, false, Selection::Kept},
        {"the frame numbers past the frame count", Spot::Header, 0, 0, 28, false, Selection::Kept},
        {"track 0 below \"<new>\"", Spot::Cell, 4, 0, 5, false, Selection::Kept},
        {"a track below \"<new>\"", Spot::Cell, 5, 4, 12, false, Selection::Kept},
        {"another track of \"<new>\"", Spot::Cell, 3, 2, 5, false, Selection::Kept},
        {"a gap with Shift", Spot::Cell, 2, 1, 12, true, Selection::Kept},
        {"a gap past the frame count", Spot::Cell, 2, 1, 27, false, Selection::Kept},
        {"a gap on an actor's track", Spot::Cell, 2, 1, 12, false, Selection::Cleared, -1,
         NewRange},
        {"a gap between the bars", Spot::Cell, 1, 1, 12, false, Selection::Cleared, -1, NewRange},
        {"track 0 of \"<new>\"", Spot::Cell, 3, 0, 5, false, Selection::Cleared, -1, NewRange},
        {"inside another bar", Spot::Cell, 1, 1, 22, false, Selection::B},
        {"another bar's first frame", Spot::Cell, 1, 1, 20, false, Selection::B, -1, BarEnd},
        {"another bar's last frame", Spot::Cell, 1, 1, 25, false, Selection::B, -1, BarEnd},
        {"another bar's end with Shift", Spot::Cell, 1, 1, 20, true, Selection::AAndB},
        {"the selected bar's last frame", Spot::Cell, 1, 1, 8, false, Selection::Kept, -1, BarEnd},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        ActorsFixture actors(kActors, {{3, 8}, {20, 25}});
        const TimelineView view = make_view(3, 6, kFrameCount, kActors);
        Actor* owner = actors.actor(1);
        Bar* a = reinterpret_cast<Bar*>(owner->bars[1].head);
        Bar* b = reinterpret_cast<Bar*>(a->node.next);
        ActionFields live;
        live.frameCount = kFrameCount;
        ASSERT_TRUE(select_bar(&live.selection, a, owner, 1, 1, false));
        live.marker = {2, actors.actor(2), 3, 12, 12};
        live.currentActor = actors.actor(2);
        live.currentRow = 2;

        const TimelineHit hit = hit_at(view, &actors.list, place);
        EXPECT_EQ(timeline_click(&live, hit, kActors, place.shift), place.next);

        EXPECT_FALSE(live.marker.set());
        if (place.highlightRow >= 0) {
            EXPECT_EQ(live.currentActor, actors.actor(place.highlightRow));
            EXPECT_EQ(live.currentRow, place.highlightRow);
        } else {
            EXPECT_EQ(live.currentActor, nullptr);
            EXPECT_EQ(live.currentRow, -1);
        }
        const BarSelection& s = live.selection;
        switch (place.selection) {
        case Selection::Kept:
            EXPECT_EQ(s.focus, a);
            EXPECT_TRUE(s.bars.empty());
            break;
        case Selection::Cleared:
            EXPECT_EQ(s.focus, nullptr);
            EXPECT_TRUE(s.bars.empty());
            EXPECT_EQ(s.actor, nullptr);
            break;
        case Selection::B:
            EXPECT_EQ(s.focus, b);
            EXPECT_TRUE(s.bars.empty());
            break;
        case Selection::AAndB:
            EXPECT_EQ(s.focus, nullptr);
            EXPECT_EQ(s.bars, (std::vector<Bar*>{a, b}));
            break;
        }
        if (place.selection != Selection::Cleared)
            EXPECT_EQ(s.actor, owner);
        if (place.next == NewRange)
            EXPECT_EQ(gap_marker(hit).start, place.frame);
    }
}

} // namespace
