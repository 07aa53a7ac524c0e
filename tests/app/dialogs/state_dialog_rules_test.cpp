/*
 * Checks the state rules used by the state dialogs on an object with two states, "Shape" and
 * "All". The rules cover how a state's kinds map to five check boxes and back, the order in which
 * a new name is checked, and a delete model that only marks names until delete_states is called on
 * OK. They also cover when Change is enabled, and how change_state renames a state, adds or drops
 * kinds, and refuses a name already in use. A store that runs out of memory leaves the state as it
 * was.
 */
#include "app/dialogs/state_dialog_rules.h"

#include "core/kernel/memory.h"
#include "tests/app/dialogs/dialog_fixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(StateDialogRules, KindsOfAStateAndTheBoxes)
{
    OwnedObject o = object_with_states();
    auto states = state_list(o.get());
    ASSERT_EQ(states.size(), 2u);
    // States are listed in object order, with "Shape" first.
    EXPECT_STREQ(states[0]->name, "Shape");
    EXPECT_EQ(state_kinds(o.get(), states[0], false), STATE_SHAPE);
    bool ticked[5];
    // The bits map to boxes by position: STATE_SHAPE to box 0 and STATE_MAPS to box 4.
    // mask_of_boxes turns the ticked boxes back into the same mask.
    boxes_of_mask(STATE_SHAPE | STATE_MAPS, ticked);
    EXPECT_TRUE(ticked[0]);
    EXPECT_FALSE(ticked[1]);
    EXPECT_TRUE(ticked[4]);
    EXPECT_EQ(mask_of_boxes(ticked), STATE_SHAPE | STATE_MAPS);
}

TEST(StateDialogRules, NewStateChecksInOrder)
{
    OwnedObject o = object_with_states();
    struct Case {
        const char* name;
        uint16_t mask;
        NewStateCheck expected;
    };
    // The checks run in order: an empty name, then a name already in use whatever is ticked, then
    // an empty mask. Only a new name with at least one kind passes.
    const Case cases[] = {
        {"", STATE_SHAPE, NEW_STATE_EMPTY},
        {"Shape", STATE_FACE_COLORS, NEW_STATE_EXISTS}, // refused whatever is ticked
        {"Fresh", 0, NEW_STATE_NO_DATA},
        {"Fresh", STATE_GROUPING, NEW_STATE_OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_new_state(o.get(), c.name, c.mask), c.expected) << c.name;
    EXPECT_STREQ(new_state_message(NEW_STATE_EXISTS), "That name is already used");
}

TEST(StateDialogRules, DeletingMarksAndMovesTheSelection)
{
    OwnedObject o = object_with_states();
    DeleteStatesModel model(o.get());
    // Deleting the last entry moves the selection back to the entry that is now last.
    model.selection = 1;
    ASSERT_TRUE(model.delete_selected());
    EXPECT_EQ(model.selection, 0); // the new last entry
    ASSERT_TRUE(model.delete_selected());
    // With nothing left the selection becomes -1, and a further delete returns false and marks
    // nothing.
    EXPECT_EQ(model.selection, -1);
    EXPECT_FALSE(model.delete_selected());
    EXPECT_EQ(model.marked, (std::vector<std::string>{"All", "Shape"}));
    // Nothing is deleted until the caller acts on OK.
    EXPECT_EQ(state_list(o.get()).size(), 2u);
    delete_states(o.get(), false, model.marked);
    EXPECT_TRUE(state_list(o.get()).empty());
}

TEST(StateDialogRules, ChangeEnablingAndChanges)
{
    // Change is enabled only when the name or the kinds differ from those the state holds.
    EXPECT_FALSE(state_change_enabled("A", STATE_SHAPE, "A", STATE_SHAPE));
    EXPECT_TRUE(state_change_enabled("A", STATE_SHAPE, "B", STATE_SHAPE));
    EXPECT_TRUE(state_change_enabled("A", STATE_SHAPE, "A", STATE_SHAPE | STATE_PROPS));

    OwnedObject o = object_with_states();
    State* all = find_state(o.get(), "All");
    const uint16_t before = state_kinds(o.get(), all, false);
    ASSERT_TRUE(find_state_block(all, KIND_FACE_COLORS));
    // Unticking Face Colors removes its blocks and leaves the rest.
    EXPECT_EQ(change_state(o.get(), false, "All", before, "All", before & ~STATE_FACE_COLORS),
              STATE_CHANGED);
    EXPECT_EQ(state_kinds(o.get(), all, false), before & ~STATE_FACE_COLORS);
    EXPECT_FALSE(find_state_block(all, KIND_FACE_COLORS));

    // Renaming "All" to "Shape" is refused before anything is stored.
    EXPECT_EQ(change_state(o.get(), false, "All", STATE_SHAPE, "Shape", STATE_SHAPE),
              STATE_NAME_IN_USE);
    EXPECT_STREQ(state_change_message(STATE_NAME_IN_USE), "The new name is already in use");

    // A rename can add kinds in the same step; the state is then found under its new name.
    EXPECT_EQ(
        change_state(o.get(), false, "Shape", STATE_SHAPE, "Moved", STATE_SHAPE | STATE_PROPS),
        STATE_CHANGED);
    State* moved = find_state(o.get(), "Moved");
    ASSERT_TRUE(moved);
    EXPECT_EQ(state_kinds(o.get(), moved, false), STATE_SHAPE | STATE_PROPS);
}

// A store that runs out of memory deletes nothing: the unticked kinds stay.
TEST(StateDialogRules, FailedStoreDeletesNothing)
{
    int failures = 0;
    // Each pass fails the nth allocation during the change, until a pass completes without
    // reaching the failure.
    for (int n = 1; n < 1000; n++) {
        OwnedObject o = object_with_states();
        State* shape = find_state(o.get(), "Shape");
        mem_fail_nth(n);
        StateChangeResult result =
            change_state(o.get(), false, "Shape", STATE_SHAPE, "Shape", STATE_PROPS);
        const bool failed = !mem_fail_pending();
        mem_fail_nth(0);
        if (!failed) {
            EXPECT_EQ(result, STATE_CHANGED);
            EXPECT_EQ(state_kinds(o.get(), shape, false), STATE_PROPS);
            break;
        }
        failures++;
        EXPECT_EQ(result, STATE_STORE_FAILED);
        // A failed store returns STATE_STORE_FAILED and leaves STATE_SHAPE in place instead of
        // dropping it.
        EXPECT_EQ(state_kinds(o.get(), shape, false), STATE_SHAPE);
    }
    EXPECT_GT(failures, 0);
}

} // namespace
