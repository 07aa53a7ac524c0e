// State records, ordering, sizes, names, masks and deletion.
#include "core/model/state.h"

#include "tests/core/object_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Blocks go in through insert_state_block, so its kind ordering applies, and each is given 4 data
// bytes. The state is appended to the object's list, and no test frees it apart from free_object.
State* add_state(Object* object, const char* name, uint16_t flags,
                 const std::vector<uint16_t>& kinds)
{
    State* state = new_state(name, flags);
    for (uint16_t kind : kinds)
        insert_state_block(state, new_state_block(kind, 4, 0));
    list_add_tail(&object->states, &state->node);
    return state;
}

// The loop collects a node only while its next is non-null, so the final node of the list, whose
// next is null, is never read as a block.
std::vector<int> kinds_of(const State* state)
{
    std::vector<int> kinds;
    for (Node* n = state->blocks.head; n->next; n = n->next)
        kinds.push_back(reinterpret_cast<StateBlock*>(n)->kind);
    return kinds;
}

} // namespace

// Byte 43 is the last of the 44 data bytes. Setting it before the copy shows the copy reaches the
// end of the data, and not only the header.
TEST(StateRecords, BlocksCarryTheirHeaderAndZeroedData)
{
    StateBlock* block = new_state_block(KIND_PROPS, PROPS_BLOCK_SIZE, 0x08);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(state_block_kind(block), KIND_PROPS);
    EXPECT_EQ(state_block_size_of(block), 44u);
    EXPECT_EQ(block->extra, 0x08);
    for (uint32_t i = 0; i < 44; i++)
        EXPECT_EQ(state_block_data(block)[i], 0);
    state_block_data(block)[43] = 9;
    StateBlock* copy = copy_state_block(block);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, KIND_PROPS);
    EXPECT_EQ(copy->extra, 0x08);
    EXPECT_EQ(state_block_data(copy)[43], 9);
    free_state_block(block);
    free_state_block(copy);
}

// The cases show blocks kept in ascending kind, with 109 and 112 kept in pairs. A new 109 goes
// after the pairs already present, and a new 112 goes after the unpaired 109 it completes, even
// when a 113 stands before that 109.
TEST(StateRecords, InsertionKeepsKindOrderAndMapPairs)
{
    struct Case {
        std::vector<uint16_t> present;
        uint16_t added;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{101, 104, 108}, 102, {101, 102, 104, 108}},
        {{101, 104, 108}, 113, {101, 104, 108, 113}},
        {{101, 104}, 104, {101, 104, 104}}, // does not replace
        {{101, 109, 112}, 108, {101, 108, 109, 112}},
        {{101, 109, 112, 109, 112}, 109, {101, 109, 112, 109, 112, 109}},
        {{101, 109, 112, 109, 113, 109}, 112, {101, 109, 112, 109, 113, 109, 112}},
        {{109}, 113, {109, 113}},
        {{}, 109, {109}},
    };
    for (const Case& c : cases) {
        // The present blocks are linked with list_add_tail, not inserted, so each case starts from
        // exactly the listed order, pairs included.
        State* state = new_state("S", 0);
        for (uint16_t kind : c.present)
            list_add_tail(&state->blocks, &new_state_block(kind, 0, 0)->node);
        insert_state_block(state, new_state_block(c.added, 0, 0));
        EXPECT_EQ(kinds_of(state), c.expected) << c.added;
        free_state(state);
    }
}

TEST(StateRecords, FindingStatesAndBlocks)
{
    Object* o = new_object();
    State* a = add_state(o, "A", 0, {104, 108});
    add_state(o, "B", 0, {});
    EXPECT_EQ(find_state(o, "A"), a);
    // Lookup is case-sensitive, and a null name matches no state instead of failing.
    EXPECT_EQ(find_state(o, "a"), nullptr);
    EXPECT_EQ(find_state(o, nullptr), nullptr);
    EXPECT_EQ(find_state_block(a, 108)->kind, 108);
    // KIND_ANY gives the first block in list order, here 104.
    EXPECT_EQ(find_state_block(a, KIND_ANY)->kind, 104);
    EXPECT_EQ(find_state_block(find_state(o, "B"), KIND_ANY), nullptr);
    EXPECT_EQ(find_state_block(a, 101), nullptr);

    // A state name field filled to its 18 bytes (a damaged record) is read
    // within the field when it is the name looked up, and matches nothing.
    State* damaged = add_state(o, "", 0, {});
    std::memset(damaged->name, 'S', NAME_SIZE);
    // The key sits on the heap in exactly NAME_SIZE bytes with no terminator, so any read past the
    // field would run past the allocation.
    auto key = std::make_unique<char[]>(NAME_SIZE);
    std::memset(key.get(), 'S', NAME_SIZE);
    EXPECT_EQ(find_state(o, key.get()), nullptr);
    free_object(o, nullptr);
}

// Kinds from 101 to 113 get sizes from the object, kind 109 gives back the stored size, and kinds
// 100 and 114 fall outside the table and give -1.
TEST(StateRecords, BlockSizesFollowTheObject)
{
    Object* o = new_object_geometry(5, 0, 3);
    ASSERT_NE(o, nullptr);
    struct Case {
        uint16_t kind;
        uint32_t stored;
        int32_t size;
    };
    const Case cases[] = {
        {101, 0, 48},  {102, 0, 60},  {103, 0, 0},   {104, 0, 12},  {105, 0, 9},
        {106, 0, 9},   {107, 0, 9},   {108, 0, 44},  {109, 10, 10}, {110, 0, 104},
        {111, 0, 180}, {112, 0, 134}, {113, 0, 202}, {100, 0, -1},  {114, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(state_block_size(o, c.kind, 0, c.stored), c.size) << c.kind;
    free_object(o, nullptr);

    // A count still zero is taken from the block, so a state can come first.
    Object* empty = new_object();
    // With no points yet, 120 stored bytes set point_count to 10. The check below then gives 120
    // for a stored 12, which fits 12 bytes per point.
    EXPECT_EQ(state_block_size(empty, KIND_POINTS, 0, 120), 120);
    EXPECT_EQ(empty->point_count, 10);
    EXPECT_EQ(state_block_size(empty, KIND_KNOTS, 0, 136), 136);
    EXPECT_EQ(empty->knot_count, 2);
    EXPECT_EQ(state_block_size(empty, KIND_FACE_FILTERS, 0, 6), 6);
    EXPECT_EQ(empty->face_count, 2);
    EXPECT_EQ(state_block_size(empty, KIND_POINTS, 0, 12), 120); // now fixed
    empty->point_count = empty->knot_count = empty->face_count = 0;
    // Counts past the limit are never taken.
    EXPECT_EQ(state_block_size(empty, KIND_POINTS, 0, 12 * 32768), 0);
    EXPECT_EQ(empty->point_count, 0);
    free_object(empty, nullptr);
}

TEST(StateRecords, DeletingDataByMask)
{
    Object* o = new_object();
    State* s = add_state(o, "S", STATE_ALL, {101, 102, 103, 104, 105, 108, 110, 111, 109, 112});
    // STATE_SHAPE removes kinds 102, 103, 104, 110 and 111, and it also clears that bit from the
    // state's flags.
    state_delete_data(o, "S", STATE_SHAPE);
    EXPECT_EQ(kinds_of(s), (std::vector<int>{101, 105, 108, 109, 112}));
    EXPECT_EQ(s->flags, STATE_ALL & ~STATE_SHAPE);
    state_delete_data(o, "S", STATE_MAPS | STATE_FACE_COLORS);
    EXPECT_EQ(kinds_of(s), (std::vector<int>{101, 108}));
    state_delete_data(o, "NONE", STATE_ALL); // nothing happens
    // With this mask the state itself is gone afterwards, not just emptied.
    state_delete_data(o, "S", 0x201f);
    EXPECT_EQ(find_state(o, "S"), nullptr);

    State* a = add_state(o, "A", STATE_SHAPE | STATE_PROPS, {102, 108});
    State* b = add_state(o, "B", STATE_SHAPE, {104});
    // b is read again after this call, so a state whose blocks all went stays in the list.
    states_delete_data(o, STATE_SHAPE);
    EXPECT_EQ(kinds_of(a), (std::vector<int>{108}));
    EXPECT_TRUE(kinds_of(b).empty());
    free_object(o, nullptr);
}

TEST(StateRecords, TreeDeletionReachesEveryDescendant)
{
    ObjectList objects;
    Object* p = objects.add("P");
    Object* c = objects.add("C", p);
    Object* g = objects.add("G", c);
    for (Object* o : {p, c, g})
        add_state(o, "S", STATE_SHAPE | STATE_PROPS, {104, 108});
    // Started at the top object, the deletion reaches the grandchild's same-named state.
    state_delete_data_tree(p, "S", STATE_PROPS);
    EXPECT_EQ(kinds_of(find_state(g, "S")), (std::vector<int>{104}));
    // Starting at c spares its parent p, while c and its child g lose their S states.
    states_delete_data_tree(c, STATE_NEW);
    EXPECT_NE(find_state(p, "S"), nullptr);
    EXPECT_EQ(find_state(c, "S"), nullptr);
    EXPECT_EQ(find_state(g, "S"), nullptr);
}

TEST(StateRecords, RollbackTakesBackOnlyWhatIsMarked)
{
    Object* o = new_object();
    State* kept = add_state(o, "KEPT", STATE_SHAPE, {104});
    StateBlock* added = new_state_block(KIND_PROPS, PROPS_BLOCK_SIZE, BLOCK_ADDED);
    insert_state_block(kept, added);
    add_state(o, "NEW", STATE_NEW, {104});
    // Only the block carrying BLOCK_ADDED leaves KEPT, and the state flagged STATE_NEW is removed
    // whole.
    state_rollback(o, "KEPT");
    state_rollback(o, "NEW");
    EXPECT_EQ(kinds_of(kept), (std::vector<int>{104}));
    EXPECT_EQ(find_state(o, "NEW"), nullptr);
    free_object(o, nullptr);
}

TEST(StateRecords, MasksAndShapes)
{
    ObjectList objects;
    Object* p = objects.add("P");
    Object* c = objects.add("C", p);
    State* s = add_state(p, "S", STATE_SHAPE, {104});
    add_state(c, "S", STATE_PROPS | STATE_NEW, {108});
    add_state(c, "T", STATE_MAPS, {});
    EXPECT_EQ(state_name_mask(p, s, false), STATE_SHAPE);
    // With descendants included, the mask gains the child's STATE_PROPS but not its STATE_NEW.
    EXPECT_EQ(state_name_mask(p, s, true), STATE_SHAPE | STATE_PROPS);
    EXPECT_EQ(state_has_shape(p, "S"), 1);
    EXPECT_EQ(state_has_shape(c, "S"), 0);
    EXPECT_EQ(state_has_shape(p, "MISSING"), 0);

    State* old = add_state(c, "OLD", 0, {108});
    // A state with no flags gets them from its blocks, here STATE_PROPS for a 108 block. The MAPS
    // case shows flags already set are left unchanged.
    state_fix_mask(old);
    EXPECT_EQ(old->flags, STATE_PROPS);
    State* maps = add_state(c, "MAPS", STATE_MAPS, {108});
    state_fix_mask(maps);
    EXPECT_EQ(maps->flags, STATE_MAPS);
}

TEST(StateRecords, SameShapeComparesTypesCountsAndDescendants)
{
    ObjectList left, right;
    Object* a = left.add("A");
    Object* b = right.add("B");
    EXPECT_EQ(same_shape(a, b), 1);
    Object* a_child = left.add("AC", a);
    EXPECT_EQ(same_shape_tree(a, b, false), 1);
    // With descendants compared, the extra child on the left makes the trees differ. Each later
    // change is undone so that only one difference is tested at a time.
    EXPECT_EQ(same_shape_tree(a, b, true), 0); // one descendant more
    Object* b_child = right.add("BC", b);
    EXPECT_EQ(same_shape_tree(a, b, true), 1);
    a_child->point_count = 3;
    EXPECT_EQ(same_shape_tree(a, b, true), 0);
    a_child->point_count = 0;
    b_child->type = SHAPE_SPHERE;
    EXPECT_EQ(same_shape_tree(a, b, true), 0);
    b->knot_count = 1;
    EXPECT_EQ(same_shape(a, b), 0);
    b->knot_count = 0;
}

TEST(StateRecords, UniqueStateNames)
{
    struct Case {
        std::vector<const char*> existing;
        const char* name;
        bool in_child;
        const char* expected;
    };
    const Case cases[] = {
        {{"OPEN"}, "CLOSED", false, "CLOSED"},
        {{"DEFAULT"}, "DEFAULT", false, "DEFAULT1"},
        {{"STATE9", "STATE10"}, "STATE9", false, "STATE11"},
        {{"ABCDEFGHIJKLMNOPQ"}, "ABCDEFGHIJKLMNOPQ", false, "ABCDEFGHIJKLMNOP1"},
        {{"WALK"}, "WALK", true, "WALK1"},
    };
    for (const Case& c : cases) {
        ObjectList objects;
        Object* p = objects.add("P");
        Object* child = objects.add("C", p);
        for (const char* e : c.existing)
            add_state(c.in_child ? child : p, e, 0, {});
        char name[NAME_SIZE];
        set_name_field(name, c.name);
        // true makes the states of p's descendants count as clashes too, which the WALK case
        // relies on.
        make_state_name_unique(name, p, true);
        EXPECT_STREQ(name, c.expected) << c.name;
    }
    // Without children the descendant's states do not count.
    ObjectList objects;
    Object* p = objects.add("P");
    add_state(objects.add("C", p), "WALK", 0, {});
    char name[NAME_SIZE];
    set_name_field(name, "WALK");
    make_state_name_unique(name, p, false);
    EXPECT_STREQ(name, "WALK");
}
