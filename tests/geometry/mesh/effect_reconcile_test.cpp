// What a rebuilt object keeps of its subgroups and states: each kind of
// misfit removes its data and tells the user once, in a fixed order.
#include "geometry/mesh/effect_reconcile.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "core/model/state.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The exact texts the reconcile step posts; tests compare them string for string and in this
// order.
const char* const SUBGROUPS = "The F/X left/produced invalid subgroups - all subgroups deleted";
const char* const SHAPE = "The F/X changed point or axis counts - all Shape states deleted";
const char* const COLORS = "The F/X changed face counts - all Color states deleted";

// One flag per kind of misfit, with the messages that combination must produce in order.
struct Case {
    const char* what;
    bool badSubgroup;
    bool badPoints;
    bool badColors;
    std::vector<std::string> told;
};

TEST(ReconcileRebuiltObject, RemovesWhatNoLongerFitsAndSaysSoInOrder)
{
    const Case cases[] = {
        {"nothing to do", false, false, false, {}},
        {"faces changed", false, false, true, {COLORS}},
        {"points changed", false, true, false, {SHAPE}},
        {"everything", true, true, true, {SUBGROUPS, SHAPE, COLORS}},
    };
    for (const Case& c : cases) {
        MessageRecorder messages;
        // The parent has 4 points, 4 edges and 2 faces; the child 3, 3 and 1.
        Object* o = new_object_geometry(4, 4, 2);
        Object* child = new_object_geometry(3, 3, 1);
        child->parent = o;
        list_add_tail(&o->children, &child->node);
        // The subgroup sits on the child: the whole hierarchy is checked.
        auto* sg = static_cast<Subgroup*>(mem_alloc(sizeof(Subgroup), MEMF_CLEAR));
        sg->face_count = 1;
        sg->faces = static_cast<uint16_t*>(mem_alloc(sizeof(uint16_t), MEMF_CLEAR));
        // Face 5 is past the child's single face, which makes the subgroup invalid; face 0 is
        // valid.
        sg->faces[0] = c.badSubgroup ? 5 : 0;
        list_add_tail(&child->subgroups, &sg->node);
        State* s = new_state("S", STATE_SHAPE | STATE_FACE_COLORS);
        // The block size is 12 per point: a count of 4 matches the parent's four points, 9 does
        // not.
        insert_state_block(s, new_state_block(KIND_POINTS, 12u * (c.badPoints ? 9 : 4), 0));
        // The block size is 3 per face: a count of 2 matches the parent's two faces, 7 does not.
        insert_state_block(s, new_state_block(KIND_FACE_COLORS, 3u * (c.badColors ? 7 : 2), 0));
        list_add_tail(&o->states, &s->node);

        reconcile_rebuilt_object(o);
        std::vector<std::string> told;
        for (const MessageRequest& m : messages.messages())
            told.push_back(m.text);
        EXPECT_EQ(told, c.told) << c.what;
        // An invalid subgroup empties the child's subgroup list; a valid one stays.
        EXPECT_EQ(list_is_empty(&child->subgroups), c.badSubgroup) << c.what;
        const State* kept = find_state(o, "S");
        // The state itself survives every case; only its mismatched blocks are removed.
        ASSERT_NE(kept, nullptr) << c.what;
        EXPECT_EQ(find_state_block(kept, KIND_POINTS) == nullptr, c.badPoints) << c.what;
        EXPECT_EQ(find_state_block(kept, KIND_FACE_COLORS) == nullptr, c.badColors) << c.what;
        free_object(o, nullptr);
    }
}

} // namespace
