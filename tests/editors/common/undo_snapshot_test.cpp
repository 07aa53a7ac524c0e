// The undo snapshot: taken, exchanged twice (a redo), picked children found
// again by position, and memory running out while it is taken.
#include "editors/common/undo_snapshot.h"

#include "core/kernel/memory.h"
#include "core/kernel/strings.h"
#include "core/model/actor.h"
#include "core/model/object_copy.h"
#include "core/model/object_names.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// An empty subclass gives the tests a concrete context that owns the pick list, pick count,
// current object, pick mode and path arrays.
class Context : public CPathEditContext {};

// Builds a named object at x and appends it to its parent's children or, when parent is null, to
// the list's top level; the name is cut to NAME_SIZE - 1 characters.
Object* add_object(List* list, Object* parent, const char* name, float x)
{
    Object* o = new_object();
    std::strncpy(o->name, name, NAME_SIZE - 1);
    o->frame.origin.x = x;
    o->parent = parent;
    list_add_tail(parent ? &parent->children : list, &o->node);
    return o;
}

// Marks an object picked in all three places the context keeps: the flag, the pick list node
// inside the object, and the count.
void pick(Context& c, Object* o)
{
    o->flags |= OBJ_PICKED;
    list_add_tail(&c.picked_objects, &o->pick_node);
    ++c.picked_count;
}

// Deep compare of two hierarchies: names, frames, flags, sizes and children.
void expect_same_lists(const List* a, const List* b)
{
    // Walks both hierarchies in step through first_object and next_object, so order matters as
    // well as content.
    Object* x = first_object(a);
    Object* y = first_object(b);
    for (; x && y; x = next_object(x, a), y = next_object(y, b)) {
        EXPECT_STREQ(x->name, y->name);
        EXPECT_EQ(0, std::memcmp(&x->frame, &y->frame, sizeof(AxisFrame))) << x->name;
        EXPECT_EQ(0, std::memcmp(&x->size, &y->size, sizeof(Vector))) << x->name;
        // OBJ_CACHE_STALE is masked out, so two objects that differ only in that bit still count
        // as the same.
        EXPECT_EQ(x->flags & ~OBJ_CACHE_STALE, y->flags & ~OBJ_CACHE_STALE) << x->name;
        // Parents are matched by name rather than pointer, because a copy's parent is a different
        // record with the same name.
        EXPECT_EQ(x->parent == nullptr, y->parent == nullptr) << x->name;
        if (x->parent && y->parent) {
            EXPECT_STREQ(x->parent->name, y->parent->name);
        }
    }
    // Both walks must end together; if one list were longer, its cursor would still be non-null
    // here.
    EXPECT_EQ(x, nullptr);
    EXPECT_EQ(y, nullptr);
}

std::vector<std::string> picked_names(Context& c)
{
    std::vector<std::string> names;
    // The node whose next is null ends the list and is not an object, so it is never read as one.
    for (Node* n = c.picked_objects.head; n->next; n = n->next)
        names.emplace_back(pick_node_object(n)->name);
    return names;
}

// The scene is A with children A1 and A2, then B at the top level; A2 is picked and current, so
// undo must find a child again, not just a top-level object.
struct UndoFixture : ::testing::Test {
    Context c;
    List objects;
    int modified = 0;
    UndoSnapshot snap;
    // Bundles the live state that undo_save reads and undo_restore exchanges; it is rebuilt on
    // each call from the fixture's members.
    UndoLive live() { return UndoLive{&c, &objects, &modified}; }
    void SetUp() override
    {
        list_new(&objects);
        Object* a = add_object(&objects, nullptr, "A", 1);
        add_object(&objects, a, "A1", 2);
        Object* a2 = add_object(&objects, a, "A2", 3);
        add_object(&objects, nullptr, "B", 4);
        pick(c, a2);
        c.current_object = a2;
        c.pick_mode = 1;
    }
    void TearDown() override
    {
        // The pick nodes live inside the objects, so the pick list is emptied before the objects
        // are freed.
        while (list_rem_head(&c.picked_objects)) {
        }
        // After any restore the snapshot holds exchanged live state, which is freed here along
        // with the objects.
        undo_free(&snap, nullptr);
        free_object_list(&objects, nullptr);
    }
};

TEST_F(UndoFixture, TwoRestoresEqualARedoAndPickedChildStaysPicked)
{
    ASSERT_EQ(undo_save(&snap, live(), nullptr), 1);
    // The edit: move A2.
    Object* a2 = c.current_object;
    a2->frame.origin.x = 30;
    List after;
    list_new(&after);
    // A copy of the state after the edit, kept to compare against once the second restore has
    // redone the edit.
    ASSERT_EQ(copy_object_list(nullptr, &after, &objects, nullptr), 1);
    modified = 1;

    // The restore exchanges the snapshot with the live state: the saved copy becomes live and the
    // edited records move into the snapshot.
    ASSERT_EQ(undo_restore(&snap, live(), nullptr), 1);
    EXPECT_FLOAT_EQ(find_object("A2", &objects, false)->frame.origin.x, 3);
    // A2 is picked again in the restored copy, found by its position under A even though it is a
    // different record.
    EXPECT_EQ(picked_names(c), std::vector<std::string>{"A2"});
    ASSERT_NE(c.current_object, nullptr);
    EXPECT_STREQ(c.current_object->name, "A2");
    EXPECT_NE(c.current_object, a2); // the copy, not the edited record
    EXPECT_TRUE(c.current_object->flags & OBJ_PICKED);
    EXPECT_EQ(c.picked_count, 1);
    // The modified flag is exchanged too, so it goes back to its value at the save.
    EXPECT_EQ(modified, 0);

    // Undo again: the state after the edit.
    ASSERT_EQ(undo_restore(&snap, live(), nullptr), 1);
    // Because the restore is an exchange, a second call puts the edited records back, and
    // current_object is once more the very record that was edited.
    expect_same_lists(&objects, &after);
    EXPECT_EQ(c.current_object, a2);
    EXPECT_EQ(picked_names(c), std::vector<std::string>{"A2"});
    EXPECT_EQ(modified, 1);
    free_object_list(&after, nullptr);
}

TEST_F(UndoFixture, EmptyPickAndNoCurrentGiveEmptySnapshot)
{
    // Empties the picks the fixture made, so the save sees nothing picked and no current object.
    while (list_rem_head(&c.picked_objects)) {
    }
    c.picked_count = 0;
    c.current_object = nullptr;
    ASSERT_EQ(undo_save(&snap, live(), nullptr), 1);
    EXPECT_TRUE(list_is_empty(&snap.picked));
    EXPECT_EQ(snap.picked_count, 0);
    EXPECT_EQ(snap.current, nullptr);
    // With nothing picked the object hierarchy is still copied.
    EXPECT_FALSE(list_is_empty(&snap.objects));
}

TEST_F(UndoFixture, FailureAtEveryAllocationLeavesNoSnapshotAndLiveStateIntact)
{
    // Fails the first, second, third allocation and so on, one per pass; when the save finishes
    // with the failure still pending, every allocation it makes has been failed once. If a save
    // makes 5 allocations, passes 1 to 5 fail and pass 6 ends the loop.
    for (int n = 1;; ++n) {
        mem_fail_nth(n);
        const int ok = undo_save(&snap, live(), nullptr);
        const bool pending = mem_fail_pending();
        mem_fail_nth(0);
        if (pending) {
            EXPECT_EQ(ok, 1);
            break;
        }
        // Every failed save returns 0 and leaves the reused snapshot empty, ready for the next
        // pass, with the live picks unchanged.
        EXPECT_EQ(ok, 0) << n;
        EXPECT_TRUE(list_is_empty(&snap.objects)) << n;
        EXPECT_TRUE(list_is_empty(&snap.picked)) << n;
        EXPECT_EQ(snap.current, nullptr);
        EXPECT_EQ(picked_names(c), std::vector<std::string>{"A2"});
    }
}

TEST_F(UndoFixture, PathArraysAreCopiedAndExchanged)
{
    // Path arrays for 3 knots are set up so the save has knot marks and a knot pick to copy.
    ASSERT_EQ(path_edit_arrays_alloc(&c.path, 3), 1);
    c.path.knot_marks[1] = 0x1f;
    c.path.picked_knots[0] = 1;
    c.path.picked_knot_count = 1;
    ASSERT_EQ(undo_save(&snap, live(), nullptr), 1);
    c.path.picked_knot_count = 0;
    c.path.knot_marks[1] = 0x0f;
    // After the restore the live arrays hold the marks from the save, and the edited mark 0x0f now
    // sits in the snapshot's arrays.
    ASSERT_EQ(undo_restore(&snap, live(), nullptr), 1);
    EXPECT_EQ(c.path.knot_count, 3);
    EXPECT_EQ(c.path.knot_marks[1], 0x1f);
    EXPECT_EQ(c.path.picked_knot_count, 1);
    EXPECT_EQ(snap.path.knot_marks[1], 0x0f);
    path_edit_arrays_free(&c.path);
}

TEST_F(UndoFixture, ElementPicksAndHighlightCursorsAreExchanged)
{
    PickState picks;
    picks.highlight_point = 2;
    picks.highlight_edge = 5;
    // A buffer of 4 items with 2 in use; the count of 2 is what the restore must bring back.
    uint16_t items[4] = {3, 1, 0, 0};
    picks.points.items = static_cast<uint16_t*>(mem_alloc(sizeof items, 0));
    mem_copy(items, picks.points.items, sizeof items);
    picks.points.size = 4;
    picks.points.count = 2;
    UndoLive l = live();
    l.picks = &picks;
    ASSERT_EQ(undo_save(&snap, l, nullptr), 1);
    picks.points.count = 0;
    picks.highlighted = first_object(&objects);
    picks.highlight_point = 7;
    picks.highlight_edge = NO_HIGHLIGHT;
    picks.highlight_knot = 1;
    // The edits above change the count, the highlighted object and three of the cursors.
    ASSERT_EQ(undo_restore(&snap, l, nullptr), 1);
    EXPECT_EQ(picks.points.count, 2);
    EXPECT_EQ(picks.points.items[0], 3);
    EXPECT_EQ(picks.highlighted, nullptr);
    EXPECT_EQ(snap.points.count, 0);
    // The four cursors as they were at the save; a second restore redoes.
    EXPECT_EQ(picks.highlight_point, 2);
    EXPECT_EQ(picks.highlight_edge, 5);
    EXPECT_EQ(picks.highlight_face, NO_HIGHLIGHT);
    EXPECT_EQ(picks.highlight_knot, NO_HIGHLIGHT);
    // The second restore brings back the edited cursors, and the third puts the saved state back
    // before the live buffer is freed; TearDown frees what the snapshot holds.
    ASSERT_EQ(undo_restore(&snap, l, nullptr), 1);
    EXPECT_EQ(picks.highlight_point, 7);
    EXPECT_EQ(picks.highlight_knot, 1);
    ASSERT_EQ(undo_restore(&snap, l, nullptr), 1);
    mem_free(picks.points.items, sizeof(uint16_t) * picks.points.size);
}

// Object A is linked to a live actor before the save, so the restore must hand back copies whose
// objects point to the copied actor.
TEST_F(UndoFixture, ActorsAreCopiedWithTheObjectsLinkedToTheCopies)
{
    List actors;
    list_new(&actors);
    Actor* actor = new_actor();
    ASSERT_NE(actor, nullptr);
    std::strncpy(actor->name, "ACT", NAME_SIZE - 1);
    list_add_tail(&actors, &actor->node);
    Object* a = first_object(&objects);
    a->actor = actor;
    UndoLive l = live();
    l.actors = &actors;
    ASSERT_EQ(undo_save(&snap, l, nullptr), 1);
    // The save leaves no copy pointer set on the live actor.
    EXPECT_EQ(actor->copy, nullptr);
    ASSERT_EQ(undo_restore(&snap, l, nullptr), 1);
    Actor* live_actor = reinterpret_cast<Actor*>(actors.head);
    ASSERT_NE(live_actor, actor);
    EXPECT_STREQ(live_actor->name, "ACT");
    // The restored object points to the restored actor, not to the one that is now in the
    // snapshot.
    EXPECT_EQ(first_object(&objects)->actor, live_actor);
    ASSERT_EQ(undo_restore(&snap, l, nullptr), 1);
    // The second restore exchanges again, so the original actor record is live once more.
    EXPECT_EQ(reinterpret_cast<Actor*>(actors.head), actor);
    free_actor_list(&actors);
}

} // namespace
