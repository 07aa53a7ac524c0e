// The rules of the Stage dialogs without their widgets: the range list of
// the perspective view animation and the actors the Actor List offers.
#include "core/model/actor.h"
#include "core/model/object.h"
#include "editors/stage/dialogs/actor_list_rules.h"
#include "editors/stage/dialogs/persp_anim_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks the widget-free rules of two Stage dialogs. The perspective animation tests pass plain
// string entries to persp_anim_frames, persp_anim_total and persp_anim_advance, and check the
// offered frame count and the buttons persp_anim_buttons enables. ActorListTest builds a real
// actor list whose first and third actors share one object, and checks the rows actor_list_entries
// yields and the row actor_list_initial_row picks.
TEST(PerspAnimRules, RangesRecordTheirFramesInListOrder)
{
    struct Case {
        std::vector<std::string> entries;
        std::vector<int> frames;
    };
    // Each case lists the frames expected, in order: "5-1, step 2" counts down 5, 3, 1, and "1-10,
    // step 4" gives 1, 5, 9 because 13 would pass 10. The total must equal the frame count, so it
    // counts frames, not entries.
    const Case cases[] = {
        {{"5-1, step 2"}, {5, 3, 1}},   // downwards
        {{"3-6"}, {3, 4, 5, 6}},        // two numbers: step 1
        {{"1-10, step 4"}, {1, 5, 9}},  // the step stops short of the end
        {{"7-7"}, {7}},                 // one frame
        {{"2-3", "9-8"}, {2, 3, 9, 8}}, // one range after the other
        {{"1-5, step 9"}, {1}},         // a step past the end
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(persp_anim_frames(c.entries), c.frames);
        EXPECT_EQ(persp_anim_total(c.entries), long(c.frames.size()));
    }
}

TEST(PerspAnimRules, AnEntryThatCannotLeadToItsEndIsRefused)
{
    // Zero and negative steps are refused even on a downward range, as are text and a lone number.
    // One bad entry after a good "1-2" makes the total of the whole list 0.
    for (const char* entry : {"1-5, step 0", "1-5, step -2", "5-1, step -1", "frames", "4"}) {
        const std::vector<std::string> entries{"1-2", entry};
        EXPECT_EQ(persp_anim_total(entries), 0) << entry;
        PerspAnimPosition position;
        // The two frames of "1-2" come out first; only the third call, which reaches the bad
        // entry, reports PERSP_ANIM_BAD_ENTRY.
        ASSERT_EQ(persp_anim_advance(position, entries), PERSP_ANIM_FRAME);
        ASSERT_EQ(persp_anim_advance(position, entries), PERSP_ANIM_FRAME);
        EXPECT_EQ(persp_anim_advance(position, entries), PERSP_ANIM_BAD_ENTRY) << entry;
    }
}

TEST(PerspAnimRules, TheFramesOfferedLeaveOutTheLoopsLastFrame)
{
    // With the second argument set, the last frame is dropped as a repeat of frame 1, so 10 frames
    // offer 9; a single frame still offers 1.
    EXPECT_EQ(persp_anim_max_frame(10, 0), 10);
    EXPECT_EQ(persp_anim_max_frame(10, 1), 9);
    EXPECT_EQ(persp_anim_max_frame(1, 1), 1);
}

TEST(PerspAnimRules, ButtonsFollowTheListAndTheRecording)
{
    struct Case {
        bool busy, noPlayback;
        int count, selection;
        PerspAnimButtons b;
    };
    // An empty list enables only Add, Play and Delete. Generate needs an entry, Move Up is off on
    // row 0 and Move Down is off on the last row. noPlayback clears only Play, and busy clears
    // every button.
    const Case cases[] = {
        // add, remove, up, down, generate, play, delete
        {false, false, 0, -1, {true, false, false, false, false, true, true}},
        {false, false, 3, 0, {true, true, false, true, true, true, true}},
        {false, false, 3, 1, {true, true, true, true, true, true, true}},
        {false, false, 3, 2, {true, true, true, false, true, true, true}},
        {false, true, 1, -1, {true, false, false, false, true, false, true}},
        {true, false, 3, 1, {false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const PerspAnimButtons b = persp_anim_buttons(c.busy, c.noPlayback, c.count, c.selection);
        EXPECT_EQ(b.add, c.b.add);
        EXPECT_EQ(b.remove, c.b.remove);
        EXPECT_EQ(b.moveUp, c.b.moveUp);
        EXPECT_EQ(b.moveDown, c.b.moveDown);
        EXPECT_EQ(b.generate, c.b.generate);
        EXPECT_EQ(b.play, c.b.play);
        EXPECT_EQ(b.deleteAvi, c.b.deleteAvi);
    }
}

namespace {

// CAMERA and A have objects in the frame, GLOBALS and B have none.
class ActorListTest : public ::testing::Test {
protected:
    // The one object is shared by CAMERA and A, so TearDown detaches it from each actor before the
    // actors are freed, then frees it by itself.
    void SetUp() override
    {
        list_new(&actors);
        for (const char* name : {"CAMERA", "GLOBALS", "A", "B"}) {
            Actor* actor = new_actor();
            set_name_field(actor->name, name);
            list_add_tail(&actors, &actor->node);
        }
        object = new_object();
        At(0)->object = object;
        At(2)->object = object;
    }
    void TearDown() override
    {
        for (Node* n = actors.head; n->next; n = n->next)
            reinterpret_cast<Actor*>(n)->object = nullptr;
        free_actor_list(&actors);
        free_object(object, nullptr);
    }
    // Walks i next links from head with no bound check, so i must be 0 to 3 here.
    Actor* At(int i)
    {
        Node* n = actors.head;
        while (i-- > 0)
            n = n->next;
        return reinterpret_cast<Actor*>(n);
    }
    std::vector<std::string> Texts(const ActorListOptions& options)
    {
        std::vector<std::string> texts;
        for (const ActorListEntry& e : actor_list_entries(&actors, options))
            texts.push_back(e.text);
        return texts;
    }
    List actors;
    Object* object = nullptr;
};

} // namespace

// By default only actors with an object are listed. listWithoutObject adds B but not GLOBALS,
// markWithoutObject appends '*', and excluded drops CAMERA. offerNone puts '- none -', with a null
// actor, first, so B moves to entry 2.
TEST_F(ActorListTest, WhichActorsAreListedAndHow)
{
    ActorListOptions options;
    EXPECT_EQ(Texts(options), (std::vector<std::string>{"CAMERA", "A"}));
    options.listWithoutObject = true;
    EXPECT_EQ(Texts(options), (std::vector<std::string>{"CAMERA", "A", "B"}));
    options.markWithoutObject = true;
    EXPECT_EQ(Texts(options), (std::vector<std::string>{"CAMERA", "A", "B*"}));
    options.excluded = At(0);
    options.offerNone = true;
    EXPECT_EQ(Texts(options), (std::vector<std::string>{"- none -", "A", "B*"}));
    const std::vector<ActorListEntry> entries = actor_list_entries(&actors, options);
    EXPECT_EQ(entries[0].actor, nullptr);
    EXPECT_EQ(entries[2].actor, At(3));
}

TEST_F(ActorListTest, TheEntrySelectedFirst)
{
    ActorListOptions options;
    // The row is the actor's index among the listed entries, so A is row 1 after CAMERA. Null, or
    // B, which is not listed by default, gives -1; with offerNone, null picks row 0.
    EXPECT_EQ(actor_list_initial_row(actor_list_entries(&actors, options), At(2)), 1);
    EXPECT_EQ(actor_list_initial_row(actor_list_entries(&actors, options), nullptr), -1);
    EXPECT_EQ(actor_list_initial_row(actor_list_entries(&actors, options), At(3)), -1);
    options.offerNone = true;
    EXPECT_EQ(actor_list_initial_row(actor_list_entries(&actors, options), nullptr), 0);
    // No actors and "- none -" offered: only that, selected.
    List empty;
    list_new(&empty);
    const std::vector<ActorListEntry> only = actor_list_entries(&empty, options);
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(actor_list_initial_row(only, nullptr), 0);
}
