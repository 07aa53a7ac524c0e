/*
 * Exercises the Action editor's edit commands on an ActionState built directly in memory: the
 * enable rules, cut, copy and paste of bars and actors, deletion, moving actors, and the free
 * range around a bar. Each test starts from the fixture's four actors, with a message sink that
 * answers every question with ANSWER_OK so no prompt blocks. The helpers walk the intrusive lists
 * by hand and treat a node whose next is null as the list's end sentinel. Rows, tracks and indices
 * therefore count from zero, just as the code under test sees them.
 */
#include "editors/stage/action/action_edit.h"

#include "core/kernel/message_sink.h"
#include "editors/stage/action/timeline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// CAMERA, GLOBALS, BOX, BALL; BOX has position bars 5..8 and 12..20 and
// effect bars on FX #1 (3..6) and FX #3 (10..12); the frame count is 40.
class ActionEditTest : public ::testing::Test {
protected:
    ActionState state;
    ActionClipboard clipboard;
    // The sink in place before SetUp, put back in TearDown so later tests get their own sink
    // again.
    MessageSink previous;

    void SetUp() override
    {
        previous = set_message_sink([](const MessageRequest&) { return int(ANSWER_OK); });
        action_state_init(&state);
        clipboard_init(&clipboard);
        for (const char* name : {"CAMERA", "GLOBALS", "BOX", "BALL"}) {
            Actor* actor = new_actor();
            std::strcpy(actor->name, name);
            list_add_tail(&state.actors, &actor->node);
        }
        add_bar(actor(2), 1, BAR_POSITION, 5, 8);
        add_bar(actor(2), 1, BAR_POSITION, 12, 20);
        // Effect tracks start at 5 for FX #1, so FX #3 is track 7, and FX #4, used below, is track
        // 8.
        add_effect(actor(2), 5, 3, 6);
        add_effect(actor(2), 7, 10, 12);
        state.live.frameCount = 40;
    }
    void TearDown() override
    {
        clipboard_clear(&clipboard);
        action_state_free(&state);
        set_message_sink(previous);
    }

    Bar* add_bar(Actor* a, int track, unsigned type, int start, int end)
    {
        Bar* bar = new_bar(type, nullptr);
        bar->start = uint16_t(start);
        bar->end = uint16_t(end);
        list_add_tail(&a->bars[track], &bar->node);
        return bar;
    }
    Bar* add_effect(Actor* a, int track, int start, int end)
    {
        // An effect bar is allocated raw with eight bytes past the header rather than through
        // new_bar.
        Bar* bar = alloc_bar(BAR_HEADER_SIZE + 8, BAR_EFFECT);
        bar->start = uint16_t(start);
        bar->end = uint16_t(end);
        list_add_tail(&a->bars[track], &bar->node);
        return bar;
    }
    Actor* actor(int row)
    {
        Node* node = state.actors.head;
        // Stops on the end sentinel, so a row past the last actor yields nullptr rather than
        // walking off the list.
        while (row-- > 0 && node->next)
            node = node->next;
        return node->next ? reinterpret_cast<Actor*>(node) : nullptr;
    }
    Bar* bar(int row, int track, int index)
    {
        Node* node = actor(row)->bars[track].head;
        while (index-- > 0)
            node = node->next;
        // index must not run beyond the sentinel; landing exactly on it gives nullptr.
        return node->next ? reinterpret_cast<Bar*>(node) : nullptr;
    }
    Ranges ranges(int row, int track)
    {
        Ranges out;
        for (Node* n = actor(row)->bars[track].head; n->next; n = n->next)
            out.emplace_back(reinterpret_cast<Bar*>(n)->start, reinterpret_cast<Bar*>(n)->end);
        return out;
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (Node* n = state.actors.head; n->next; n = n->next)
            out.emplace_back(reinterpret_cast<Actor*>(n)->name);
        return out;
    }
    void make_current(int row)
    {
        state.live.currentActor = actor(row);
        state.live.currentRow = row;
    }
    void mark(int row, int track, int frame)
    {
        // A one-frame marker: start and end are both frame, on the given row's actor and track.
        state.live.marker = {row, actor(row), track, frame, frame};
    }
};

// CAMERA and GLOBALS (rows 0 and 1) can be neither deleted nor moved. BOX cannot move up, since
// that would put it into row 1, and BALL, the last actor, cannot move down. A selected bar alone,
// with no current actor, is enough to enable Delete.
TEST_F(ActionEditTest, EnableRulesForRowsAndSelection)
{
    EXPECT_FALSE(can_delete(state));
    for (int row : {0, 1}) {
        make_current(row);
        EXPECT_FALSE(can_delete(state)) << row;
        EXPECT_FALSE(can_move_up(state)) << row;
        EXPECT_FALSE(can_move_down(state)) << row;
    }
    make_current(2);
    EXPECT_TRUE(can_delete(state));
    EXPECT_FALSE(can_move_up(state)); // nothing moves into row 1
    EXPECT_TRUE(can_move_down(state));
    make_current(3);
    EXPECT_TRUE(can_move_up(state));
    EXPECT_FALSE(can_move_down(state)); // the last actor
    state.live.currentActor = nullptr;
    select_bar(&state.live.selection, bar(2, 1, 0), actor(2), 2, 1, false);
    EXPECT_TRUE(can_delete(state));
}

// Cutting 12..20 records its start and track in the clipboard and stands the marker at frame 12,
// so pasting at the marker puts the bar back where it was. The paste then clears the marker, makes
// the new bar the focus and leaves the clipboard ready for another paste.
TEST_F(ActionEditTest, CutBarsThenPastePutsThemBack)
{
    select_bar(&state.live.selection, bar(2, 1, 1), actor(2), 2, 1, false);
    ASSERT_TRUE(cut_or_copy(&state, &clipboard, true));
    EXPECT_EQ(ranges(2, 1), (Ranges{{5, 8}}));
    EXPECT_EQ(clipboard.kind, CLIPBOARD_BARS);
    EXPECT_EQ(clipboard.start, 12);
    EXPECT_EQ(clipboard.track, 1);
    EXPECT_EQ(state.live.marker.start, 12);
    ASSERT_TRUE(can_paste(state, clipboard));
    ASSERT_TRUE(paste(&state, clipboard, nullptr, 2));
    EXPECT_EQ(ranges(2, 1), (Ranges{{5, 8}, {12, 20}}));
    EXPECT_FALSE(state.live.marker.set());
    EXPECT_EQ(state.live.selection.focus, bar(2, 1, 1));
    EXPECT_EQ(clipboard.kind, CLIPBOARD_BARS); // can be pasted again
}

// The clipboard holds 5..8 and 12..20, and a paste at frame f keeps their spacing: f..f+3 and
// f+7..f+15 on BALL, with a frame count of 40. At 35 the second bar would be 42..50 and is
// dropped. At 30 it is 37..45, cut to 37..40. At 2 the first bar, 2..5, starts inside the existing
// 1..5 and is dropped, while 9..17 stays. At 1 the second bar, 8..16, is cut to end at 9, before
// the bar at 10.
TEST_F(ActionEditTest, PastedBarsAreShiftedCutAndDropped)
{
    struct Case {
        const char* what;
        int row, frame;
        Ranges existing;
        Ranges result;
    } cases[] = {
        {"near the end: later bar dropped", 3, 35, {}, {{35, 38}}},
        {"near the end: shortened to the frame count", 3, 30, {}, {{30, 33}, {37, 40}}},
        {"start inside an existing bar is dropped", 3, 2, {{1, 5}}, {{1, 5}, {9, 17}}},
        {"end cut before the next bar", 3, 1, {{10, 15}}, {{1, 4}, {8, 9}, {10, 15}}},
    };
    select_bar(&state.live.selection, bar(2, 1, 0), actor(2), 2, 1, false);
    select_bar(&state.live.selection, bar(2, 1, 1), actor(2), 2, 1, true);
    // Copy, not cut: BOX keeps its bars, and the same clipboard serves every case.
    ASSERT_TRUE(cut_or_copy(&state, &clipboard, false));
    clear_selection(&state.live.selection);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // BALL's position track is emptied for each case, so only that case's bars and paste are
        // counted.
        free_bar_list(&actor(c.row)->bars[1]);
        for (auto [s, e] : c.existing)
            add_bar(actor(c.row), 1, BAR_POSITION, s, e);
        mark(c.row, 1, c.frame);
        clear_selection(&state.live.selection);
        ASSERT_TRUE(paste(&state, clipboard, nullptr, 2));
        EXPECT_EQ(ranges(c.row, 1), c.result);
    }
}

// The marker stands at frame 5, the clipboard's start, so the three bars land on their own frames
// on BALL's matching tracks. The first pasted bar becomes the focus, the other two go into
// selection.bars, and Delete then removes all three.
TEST_F(ActionEditTest, APasteOfSeveralBarsKeepsTheFirstAsTheFocusBar)
{
    // The two position bars and the FX #1 bar of BOX, pasted onto BALL.
    select_bar(&state.live.selection, bar(2, 1, 0), actor(2), 2, 1, false);
    select_bar(&state.live.selection, bar(2, 1, 1), actor(2), 2, 1, true);
    select_bar(&state.live.selection, bar(2, 5, 0), actor(2), 2, 5, true);
    ASSERT_TRUE(cut_or_copy(&state, &clipboard, false));
    clear_selection(&state.live.selection);
    mark(3, 1, 5);
    ASSERT_TRUE(paste(&state, clipboard, nullptr, 2));
    ASSERT_EQ(ranges(3, 1), (Ranges{{5, 8}, {12, 20}}));
    ASSERT_EQ(ranges(3, 5), (Ranges{{3, 6}}));
    const BarSelection& selection = state.live.selection;
    EXPECT_EQ(selection.focus, bar(3, 1, 0));
    EXPECT_EQ(selection.actor, actor(3));
    EXPECT_EQ(selection.row, 3);
    EXPECT_EQ(selection.track, 1);
    EXPECT_EQ(selection.bars, (std::vector<Bar*>{bar(3, 1, 1), bar(3, 5, 0)}));

    // Delete takes every bar shown selected, the focus bar and the list.
    ASSERT_TRUE(delete_selection(&state));
    EXPECT_TRUE(ranges(3, 1).empty());
    EXPECT_TRUE(ranges(3, 5).empty());
}

// Effect bars move by the offset between the marker's track and the clipboard's track: FX #3
// pasted at track 5 lands there, two tracks up. Pasting FX #1 and FX #3 at track 8 puts 3..6 at
// 20..23 on track 8, while the FX #3 bar would go two tracks further and is not pasted.
TEST_F(ActionEditTest, EffectBarsMoveBetweenEffectTracks)
{
    select_bar(&state.live.selection, bar(2, 7, 0), actor(2), 2, 7, false);
    ASSERT_TRUE(cut_or_copy(&state, &clipboard, false));
    clear_selection(&state.live.selection);
    mark(3, 5, 10); // FX #3 to FX #1: two tracks up
    ASSERT_TRUE(paste(&state, clipboard, nullptr, 2));
    EXPECT_EQ(ranges(3, 5), (Ranges{{10, 12}}));

    select_bar(&state.live.selection, bar(2, 5, 0), actor(2), 2, 5, false);
    select_bar(&state.live.selection, bar(2, 7, 0), actor(2), 2, 7, true);
    ASSERT_TRUE(cut_or_copy(&state, &clipboard, false));
    clear_selection(&state.live.selection);
    mark(3, 8, 20); // FX #1 to FX #4: FX #3's bars would land past track 8
    ASSERT_TRUE(paste(&state, clipboard, nullptr, 2));
    EXPECT_EQ(ranges(3, 8), (Ranges{{20, 23}}));
}

// The EffectFits callback refuses GLOBALS, so pasting onto row 1 places nothing, yet paste still
// reports success.
TEST_F(ActionEditTest, EffectBarsOfTheWrongKindAreNotPasted)
{
    select_bar(&state.live.selection, bar(2, 5, 0), actor(2), 2, 5, false);
    ASSERT_TRUE(cut_or_copy(&state, &clipboard, false));
    clear_selection(&state.live.selection);
    mark(1, 5, 3);
    const EffectFits objectEffectsOnly = [](const Bar*, const Actor* a) {
        return std::strcmp(a->name, GLOBALS_ACTOR_NAME) != 0;
    };
    ASSERT_TRUE(paste(&state, clipboard, objectEffectsOnly, 2));
    EXPECT_TRUE(ranges(1, 5).empty());
}

// A camera bar can be pasted only at row 0, track 0; can_paste checks the marker's row and track
// against the kind of bar in the clipboard.
TEST_F(ActionEditTest, KindBarsPasteOnlyWhereTheyBelong)
{
    Bar* camera = add_bar(actor(0), 0, BAR_CAMERA, 1, 10);
    select_bar(&state.live.selection, camera, actor(0), 0, 0, false);
    ASSERT_TRUE(cut_or_copy(&state, &clipboard, false));
    clear_selection(&state.live.selection);
    mark(2, 0, 20);
    EXPECT_FALSE(can_paste(state, clipboard)); // a camera bar only on row 0
    mark(0, 0, 20);
    EXPECT_TRUE(can_paste(state, clipboard));
    mark(0, 1, 20);
    EXPECT_FALSE(can_paste(state, clipboard)); // another track
}

// With a current actor and no bar selected, copy takes the whole actor. The paste goes right after
// BOX under the name BOX.1, carries BOX's bars and makes the new row current, with firstRow set to
// 2.
TEST_F(ActionEditTest, CopyAndPasteActorGetsAUniqueName)
{
    make_current(2);
    ASSERT_TRUE(cut_or_copy(&state, &clipboard, false));
    EXPECT_EQ(clipboard.kind, CLIPBOARD_ACTORS);
    ASSERT_TRUE(paste(&state, clipboard, nullptr, 2));
    EXPECT_EQ(names(), (std::vector<std::string>{"CAMERA", "GLOBALS", "BOX", "BOX.1", "BALL"}));
    EXPECT_EQ(state.live.currentRow, 3);
    EXPECT_EQ(state.live.currentActor, actor(3));
    EXPECT_EQ(state.live.firstRow, 2); // the pasted row shown
    EXPECT_EQ(ranges(3, 1), (Ranges{{5, 8}, {12, 20}}));
}

// Cutting BALL leaves three actors; pasting with CAMERA current inserts after GLOBALS, since
// nothing may go into rows 0 or 1.
TEST_F(ActionEditTest, PasteActorAtCameraGoesAfterGlobals)
{
    make_current(3);
    ASSERT_TRUE(cut_or_copy(&state, &clipboard, true));
    EXPECT_EQ(names(), (std::vector<std::string>{"CAMERA", "GLOBALS", "BOX"}));
    make_current(0);
    ASSERT_TRUE(paste(&state, clipboard, nullptr, 4));
    EXPECT_EQ(names(), (std::vector<std::string>{"CAMERA", "GLOBALS", "BALL", "BOX"}));
}

// Deleting the focus bar clears the focus. Deleting the current actor while firstRow is 4 pulls
// firstRow back to 3 and clears currentActor. undo_swap then brings BALL back and points
// currentActor at it again.
TEST_F(ActionEditTest, DeleteBarsOrTheCurrentActorWithUndo)
{
    select_bar(&state.live.selection, bar(2, 1, 0), actor(2), 2, 1, false);
    ASSERT_TRUE(delete_selection(&state));
    EXPECT_EQ(ranges(2, 1), (Ranges{{12, 20}}));
    EXPECT_EQ(state.live.selection.focus, nullptr);
    make_current(3);
    state.live.firstRow = 4;
    ASSERT_TRUE(delete_selection(&state));
    EXPECT_EQ(names(), (std::vector<std::string>{"CAMERA", "GLOBALS", "BOX"}));
    EXPECT_EQ(state.live.firstRow, 3);
    EXPECT_EQ(state.live.currentActor, nullptr);
    undo_swap(&state);
    EXPECT_EQ(names(), (std::vector<std::string>{"CAMERA", "GLOBALS", "BOX", "BALL"}));
    EXPECT_EQ(state.live.currentActor, actor(3));
}

// move_actor's second argument picks up (true) or down. Each move takes an undo snapshot and sets
// modified. The final move down is undone by a single undo_swap, which restores the order from
// just before that move.
TEST_F(ActionEditTest, MoveActorTakesUndoAndMarksTheEdit)
{
    make_current(2);
    ASSERT_TRUE(move_actor(&state, false, 1));
    EXPECT_EQ(names(), (std::vector<std::string>{"CAMERA", "GLOBALS", "BALL", "BOX"}));
    EXPECT_EQ(state.live.currentRow, 3);
    EXPECT_EQ(state.live.firstRow, 3); // one visible row: follows the actor
    EXPECT_TRUE(state.live.modified);
    EXPECT_TRUE(state.undoAvailable);
    ASSERT_TRUE(move_actor(&state, true, 1));
    EXPECT_EQ(names(), (std::vector<std::string>{"CAMERA", "GLOBALS", "BOX", "BALL"}));
    EXPECT_EQ(state.live.firstRow, 2);
    EXPECT_FALSE(move_actor(&state, true, 1)); // never into row 1
    ASSERT_TRUE(move_actor(&state, false, 1));
    undo_swap(&state);
    EXPECT_EQ(names(), (std::vector<std::string>{"CAMERA", "GLOBALS", "BOX", "BALL"}));
    EXPECT_EQ(state.live.currentActor, actor(2));
}

// lo and hi are the frames the bar could grow into. For 5..8 they run from frame 1 to 11, one
// before the next bar at 12. For 12..20 they run from 9, one after the previous bar's end at 8, to
// the frame count 40.
TEST_F(ActionEditTest, FreeRangeAroundABar)
{
    int lo = 0, hi = 0;
    bar_free_range(bar(2, 1, 0), 40, &lo, &hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 11);
    bar_free_range(bar(2, 1, 1), 40, &lo, &hi);
    EXPECT_EQ(lo, 9);
    EXPECT_EQ(hi, 40);
}

} // namespace
