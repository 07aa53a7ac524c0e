/*
 * Checks ActionState's selection rules, undo snapshot and frame-count handling on three actors
 * built in memory. The message sink records every request and returns answer, so a test can both
 * see which questions were asked and choose the reply. build_state rebuilds the state from
 * scratch, and the table-driven cases call it after freeing the previous state.
 */
#include "editors/stage/action/action_state.h"

#include "core/kernel/message_sink.h"
#include "editors/stage/action/timeline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Three actors (CAMERA, GLOBALS, BOX); BOX has position bars 5..8, 12..20
// and 30..40 and a light-coloured actor bar 1..40 with a transition of 30.
class ActionStateTest : public ::testing::Test {
protected:
    ActionState state;
    std::vector<MessageRequest> asked;
    // The reply every recorded request receives; tests set it before the call that may ask.
    int answer = ANSWER_OK;
    MessageSink previous;

    void SetUp() override
    {
        previous = set_message_sink([this](const MessageRequest& r) {
            asked.push_back(r);
            return answer;
        });
        build_state();
    }
    void TearDown() override
    {
        action_state_free(&state);
        set_message_sink(previous);
    }

    void build_state()
    {
        // Value-reset before init, so a rebuild inside a test starts from an empty state rather
        // than one just freed.
        state = ActionState{};
        action_state_init(&state);
        for (const char* name : {"CAMERA", "GLOBALS", "BOX"}) {
            Actor* actor = new_actor();
            std::strcpy(actor->name, name);
            list_add_tail(&state.actors, &actor->node);
        }
        for (auto [s, e] : {std::pair{5, 8}, {12, 20}, {30, 40}})
            add_bar(box(), 1, BAR_POSITION, s, e);
        Bar* light = add_bar(box(), 0, BAR_LIGHT, 1, 40);
        // Transition frame 31; the frame-count cases read it back through bar_transition_frame.
        bar_set_transition(light, 31);
        state.live.frameCount = 40;
    }

    Bar* add_bar(Actor* actor, int track, unsigned type, int start, int end)
    {
        Bar* bar = new_bar(type, nullptr);
        bar->start = uint16_t(start);
        bar->end = uint16_t(end);
        list_add_tail(&actor->bars[track], &bar->node);
        return bar;
    }
    Actor* actor(int index)
    {
        Node* node = state.actors.head;
        while (index-- > 0)
            node = node->next;
        // No end check: index must name one of the three actors.
        return reinterpret_cast<Actor*>(node);
    }
    Actor* box() { return actor(2); }
    Bar* bar(int track, int index)
    {
        Node* node = box()->bars[track].head;
        while (index-- > 0)
            node = node->next;
        return node->next ? reinterpret_cast<Bar*>(node) : nullptr;
    }
    std::vector<std::pair<int, int>> ranges(int track)
    {
        std::vector<std::pair<int, int>> out;
        for (Node* n = box()->bars[track].head; n->next; n = n->next)
            out.emplace_back(reinterpret_cast<Bar*>(n)->start, reinterpret_cast<Bar*>(n)->end);
        return out;
    }
};

// A plain click sets the focus and the track. A shift-click moves both bars into selection.bars,
// clears the focus and sets the track to -1. Adding a bar already in the list returns false.
TEST_F(ActionStateTest, SelectBarFocusThenShiftAddsToTheList)
{
    BarSelection& sel = state.live.selection;
    EXPECT_TRUE(select_bar(&sel, bar(1, 0), box(), 2, 1, false));
    EXPECT_EQ(sel.focus, bar(1, 0));
    EXPECT_EQ(sel.track, 1);
    EXPECT_TRUE(select_bar(&sel, bar(1, 1), box(), 2, 1, true));
    EXPECT_EQ(sel.focus, nullptr);
    EXPECT_EQ(sel.track, -1);
    EXPECT_EQ(sel.bars, (std::vector<Bar*>{bar(1, 0), bar(1, 1)}));
    EXPECT_FALSE(select_bar(&sel, bar(1, 0), box(), 2, 1, true)); // already selected
    EXPECT_TRUE(is_bar_selected(sel, bar(1, 1)));
    EXPECT_FALSE(is_bar_selected(sel, bar(1, 2)));
    // Without shift the selection starts over.
    EXPECT_TRUE(select_bar(&sel, bar(1, 2), box(), 2, 1, false));
    EXPECT_EQ(sel.focus, bar(1, 2));
    EXPECT_TRUE(sel.bars.empty());
}

// Shift on a bar of a different actor acts as a plain click: that bar becomes the focus on that
// actor and the list is emptied. clear_selection then resets row to -1 and actor to null.
TEST_F(ActionStateTest, ShiftOnAnotherActorsBarStartsOver)
{
    Bar* cameraBar = add_bar(actor(0), 0, BAR_CAMERA, 1, 10);
    BarSelection& sel = state.live.selection;
    select_bar(&sel, bar(1, 0), box(), 2, 1, false);
    EXPECT_TRUE(select_bar(&sel, cameraBar, actor(0), 0, 0, true));
    EXPECT_EQ(sel.focus, cameraBar);
    EXPECT_EQ(sel.actor, actor(0));
    EXPECT_TRUE(sel.bars.empty());
    clear_selection(&sel);
    EXPECT_EQ(sel.row, -1);
    EXPECT_EQ(sel.actor, nullptr);
}

// take_undo_snapshot keeps the current state as the saved copy and marks the live state modified.
// undo_swap exchanges live and saved, so one swap undoes the edit and a second redoes it. The
// selection, current actor and marker are pointed into whichever list is live, which is why bar(1,
// 1) and box() are looked up again after each swap.
TEST_F(ActionStateTest, UndoTwiceIsTheIdentitySelectionIncluded)
{
    select_bar(&state.live.selection, bar(1, 1), box(), 2, 1, false);
    state.live.currentActor = box();
    state.live.currentRow = 2;
    state.live.marker = {2, box(), 1, 22, 25};
    ASSERT_TRUE(take_undo_snapshot(&state));
    EXPECT_TRUE(state.live.modified);
    EXPECT_FALSE(state.saved.modified);

    // An edit after the snapshot: the focus bar moves, the count and looping change.
    bar(1, 1)->end = 25;
    state.live.looping = 1;
    state.live.frameCount = 60;

    undo_swap(&state);
    EXPECT_EQ(ranges(1), (std::vector<std::pair<int, int>>{{5, 8}, {12, 20}, {30, 40}}));
    EXPECT_EQ(state.live.looping, 0);
    EXPECT_EQ(state.live.frameCount, 40);
    EXPECT_FALSE(state.live.modified);
    // The restored selection, current actor and marker point into the restored list.
    EXPECT_EQ(state.live.selection.focus, bar(1, 1));
    EXPECT_EQ(state.live.selection.actor, box());
    EXPECT_EQ(state.live.currentActor, box());
    EXPECT_EQ(state.live.marker.actor, box());
    EXPECT_EQ(state.live.marker.start, 22);

    undo_swap(&state);
    EXPECT_EQ(bar(1, 1)->end, 25);
    EXPECT_EQ(state.live.looping, 1);
    EXPECT_EQ(state.live.frameCount, 60);
    EXPECT_TRUE(state.live.modified);
    EXPECT_EQ(state.live.selection.focus, bar(1, 1));
    EXPECT_EQ(state.live.currentActor, box());
    EXPECT_EQ(state.live.marker.actor, box());
}

// A shift selection, with a null focus and two bars in the list, comes back in the same order.
TEST_F(ActionStateTest, UndoKeepsAMultipleSelection)
{
    select_bar(&state.live.selection, bar(1, 0), box(), 2, 1, false);
    select_bar(&state.live.selection, bar(1, 2), box(), 2, 1, true);
    ASSERT_TRUE(take_undo_snapshot(&state));
    undo_swap(&state);
    EXPECT_EQ(state.live.selection.bars, (std::vector<Bar*>{bar(1, 0), bar(1, 2)}));
}

// Row 3 is one past the last actor, so the marker has no actor; it must still survive the swap.
TEST_F(ActionStateTest, MarkerOnTheNewRowSurvivesUndo)
{
    state.live.marker = {3, nullptr, 0, 3, 3};
    ASSERT_TRUE(take_undo_snapshot(&state));
    undo_swap(&state);
    EXPECT_TRUE(state.live.marker.set());
    EXPECT_EQ(state.live.marker.row, 3);
}

TEST_F(ActionStateTest, SetFrameCountShortensAndRemovesAfterAsking)
{
    struct Case {
        int count;
        int answer;
        bool set;
        bool asked;
        std::vector<std::pair<int, int>> positions;
        int transition;
    } cases[] = {
        {50, ANSWER_OK, true, false, {{5, 8}, {12, 20}, {30, 40}}, 31},
        {35, ANSWER_OK, true, true, {{5, 8}, {12, 20}, {30, 35}}, 31},
        {25, ANSWER_OK, true, true, {{5, 8}, {12, 20}}, 25},
        {10, ANSWER_CANCEL, false, true, {{5, 8}, {12, 20}, {30, 40}}, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Each case frees and rebuilds the state so it starts from the fixture's bars.
        action_state_free(&state);
        build_state();
        asked.clear();
        answer = c.answer;
        EXPECT_EQ(set_frame_count(&state, c.count), c.set);
        EXPECT_EQ(!asked.empty(), c.asked);
        EXPECT_EQ(ranges(1), c.positions);
        EXPECT_EQ(bar_transition_frame(bar(0, 0)), c.transition);
        EXPECT_EQ(state.live.frameCount, c.set ? c.count : 40);
        EXPECT_EQ(state.undoAvailable, c.set);
    }
}

// 0 and 10000 are refused with a message before any change, so the count stays at 40 and no
// snapshot is taken.
TEST_F(ActionStateTest, SetFrameCountRefusesOutOfRange)
{
    EXPECT_FALSE(set_frame_count(&state, 0));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Frame count too small");
    EXPECT_FALSE(set_frame_count(&state, 10000));
    EXPECT_EQ(asked[1].text, "Frame count too large");
    EXPECT_EQ(state.live.frameCount, 40);
    EXPECT_FALSE(state.undoAvailable);
}

// Cutting to 25 removes the focus bar 30..40, which clears the selection, and clears the marker at
// 36, past the new end; firstFrame 31 is pulled back to 25. Cutting to 10 later drops 12..20 from
// a shift selection and keeps 5..8.
TEST_F(ActionStateTest, RemovedBarsLeaveTheSelectionAndAMarkerPastTheEndIsCleared)
{
    select_bar(&state.live.selection, bar(1, 2), box(), 2, 1, false);
    state.live.marker = {2, box(), 2, 36, 36};
    state.live.firstFrame = 31;
    ASSERT_TRUE(set_frame_count(&state, 25));
    EXPECT_EQ(state.live.selection.focus, nullptr);
    EXPECT_EQ(state.live.selection.actor, nullptr);
    EXPECT_FALSE(state.live.marker.set());
    EXPECT_EQ(state.live.firstFrame, 25);

    select_bar(&state.live.selection, bar(1, 0), box(), 2, 1, false);
    select_bar(&state.live.selection, bar(1, 1), box(), 2, 1, true);
    ASSERT_TRUE(set_frame_count(&state, 10));
    EXPECT_EQ(state.live.selection.bars, (std::vector<Bar*>{bar(1, 0)}));
}

// set_looping returns the value it leaves. A change takes a snapshot, so undo_swap restores 0.
TEST_F(ActionStateTest, LoopingFollowsTheBoxUnlessUndoIsDeclined)
{
    EXPECT_EQ(set_looping(&state, 1), 1);
    EXPECT_TRUE(state.undoAvailable);
    undo_swap(&state);
    EXPECT_EQ(state.live.looping, 0);
    EXPECT_EQ(set_looping(&state, 0), 0); // unchanged: no snapshot needed
}

} // namespace
