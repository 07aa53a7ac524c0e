/*
 * Tests for actors: creating and freeing them, finding and uniquely naming them in a list, copying
 * single actors and whole lists, and building an actor with its placement bars from an object.
 * mem_fail_nth fails the nth allocation, and mem_fail_pending shows whether that failure was ever
 * used. Several tests step n upward until it is not, which checks that every allocation can fail
 * cleanly. The ActorList fixture owns a list and frees it with every actor added, and named_actor
 * makes an actor that belongs to no list.
 */
#include "core/kernel/memory.h"
#include "core/kernel/rotation.h"
#include "core/model/actor.h"
#include "core/model/object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

Actor* named_actor(const char* name)
{
    Actor* actor = new_actor();
    set_name_field(actor->name, name);
    return actor;
}

class ActorList : public ::testing::Test {
protected:
    void SetUp() override { list_new(&list); }
    // Frees every actor add() linked in, so tests using the fixture free none of them themselves.
    void TearDown() override { free_actor_list(&list); }

    Actor* add(const char* name)
    {
        Actor* actor = named_actor(name);
        list_add_tail(&list, &actor->node);
        return actor;
    }

    List list;
};

std::vector<uint16_t> bar_types(const List* bars)
{
    std::vector<uint16_t> types;
    // The walk stops at the node whose next is null, which ends the list.
    for (Node* n = bars->head; n->next; n = n->next)
        types.push_back(reinterpret_cast<Bar*>(n)->type);
    return types;
}

// An actor with bars in several lists, one of them named.
Actor* actor_with_bars()
{
    Actor* actor = named_actor("LAMP");
    actor->flags = ACTOR_LIGHT | 0x05;
    actor->layer = 3;
    const std::pair<int, unsigned> bars[] = {
        {BARS_KIND, BAR_LIGHT},
        {BARS_POSITION, BAR_POSITION},
        {BARS_POSITION, BAR_FOLLOW_PATH | BAR_NAMED},
        {BARS_ALIGNMENT, BAR_ALIGNMENT},
        {BARS_EFFECT + 3, BAR_ASSOCIATION | BAR_NAMED},
    };
    int frame = 1;
    // Bars take consecutive ten-frame spans: 1 to 10, 11 to 20, and so on.
    for (auto [list, type] : bars) {
        Bar* bar = new_bar(type, "PATH");
        bar->start = static_cast<uint16_t>(frame);
        bar->end = static_cast<uint16_t>(frame + 9);
        frame += 10;
        list_add_tail(&actor->bars[list], &bar->node);
    }
    return actor;
}

} // namespace

TEST(Actor, NewActorIsZeroedWithNineEmptyLists)
{
    Actor* actor = new_actor();
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->flags, 0);
    EXPECT_EQ(actor->name[0], 0);
    EXPECT_EQ(actor->object, nullptr);
    EXPECT_EQ(actor->copy, nullptr);
    EXPECT_EQ(actor->layer, 0);
    for (const List& bars : actor->bars)
        EXPECT_TRUE(list_is_empty(&bars));
    free_actor(actor);
    // Freeing null is accepted.
    free_actor(nullptr);

    mem_fail_nth(1);
    EXPECT_EQ(new_actor(), nullptr);
}

TEST_F(ActorList, FindMatchesExactNamesAndNeverEmptyOnes)
{
    Actor* unnamed = add("");
    Actor* cube = add("CUBE");
    add("CUBE.1");
    EXPECT_EQ(find_actor("CUBE", &list), cube);
    EXPECT_EQ(find_actor("cube", &list), nullptr);
    EXPECT_EQ(find_actor("CUB", &list), nullptr);
    // An empty or null name never matches, even with an unnamed actor in the list.
    EXPECT_EQ(find_actor("", &list), nullptr);
    EXPECT_EQ(find_actor(nullptr, &list), nullptr);
    EXPECT_NE(unnamed, nullptr);

    Actor* longest = add("ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(find_actor("ABCDEFGHIJKLMNOPQ", &list), longest);
    // 17 characters is the longest name a field holds, so an 18-character search matches nothing.
    EXPECT_EQ(find_actor("ABCDEFGHIJKLMNOPQR", &list), nullptr);
}

TEST_F(ActorList, FindReadsADamagedNameNoFurtherThanAField)
{
    // A name field without its terminating zero, in the list and as the name
    // looked for (a heap block of exactly one field, so an over-read shows).
    Actor* damaged = add("");
    std::memset(damaged->name, 'A', NAME_SIZE);
    std::unique_ptr<char[]> name(new char[NAME_SIZE]);
    std::memset(name.get(), 'A', NAME_SIZE);
    // Nothing is found even though both fields hold the same bytes.
    EXPECT_EQ(find_actor(name.get(), &list), nullptr);
}

TEST_F(ActorList, UniqueNamesCountTheSuffixUp)
{
    add("CUBE");
    add("CUBE.1");
    add("X.9");
    add("ABCDEFGHIJKLMNOPQ");
    add("");
    add(".1");
    struct Case {
        const char* name;
        const char* unique;
    };
    // The suffix counts up past every name already taken. "CUBE" and "CUBE.1" both become
    // "CUBE.2", and "X.9" becomes "X.10". A full 17-character name drops two letters so that ".1"
    // fits. These actors are not in the list, so each is freed here.
    const Case cases[] = {
        {"CUBE", "CUBE.2"},
        {"CUBE.1", "CUBE.2"},
        {"SPHERE", "SPHERE"},
        {"X.9", "X.10"},
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNO.1"},
        {"", ".2"},
    };
    for (const Case& c : cases) {
        Actor* actor = named_actor(c.name);
        make_unique_actor_name(actor, &list);
        EXPECT_STREQ(actor->name, c.unique) << c.name;
        free_actor(actor);
    }
}

TEST_F(ActorList, AnActorInTheListDoesNotClashWithItself)
{
    Actor* cube = add("CUBE");
    // The actor itself is in the list, so its own name is not counted as a clash.
    make_unique_actor_name(cube, &list);
    EXPECT_STREQ(cube->name, "CUBE");
}

TEST(Actor, CopyTakesNameFlagsLayerAndEveryBarInOrder)
{
    Actor* actor = actor_with_bars();
    Object* object = new_object();
    actor->object = object;
    actor->copy = actor;

    Actor* copy = copy_actor(actor);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "LAMP");
    EXPECT_EQ(copy->flags, actor->flags);
    EXPECT_EQ(copy->layer, 3);
    // The copy leaves the object and copy links null even though the source has both set.
    EXPECT_EQ(copy->object, nullptr);
    EXPECT_EQ(copy->copy, nullptr);
    for (int i = 0; i < ACTOR_BAR_LISTS; ++i)
        EXPECT_EQ(bar_types(&copy->bars[i]), bar_types(&actor->bars[i])) << i;
    // tailpred is the last bar of the position list, the named follow-path bar. Its name must be a
    // separate copy of the string.
    auto* path = reinterpret_cast<Bar*>(copy->bars[BARS_POSITION].tailpred);
    auto* source_path = reinterpret_cast<Bar*>(actor->bars[BARS_POSITION].tailpred);
    EXPECT_STREQ(path->name, "PATH");
    EXPECT_NE(path->name, source_path->name);
    EXPECT_EQ(path->start, source_path->start);
    EXPECT_EQ(path->end, source_path->end);

    free_actor(copy);
    free_actor(actor);
    free_object(object, nullptr);
}

TEST(Actor, CopyFailsCleanlyAtEveryAllocation)
{
    Actor* actor = actor_with_bars();
    // Once the nth failure is still pending after the copy, the copy needed fewer than n
    // allocations and must have succeeded. Every smaller n must give null.
    for (int n = 1;; ++n) {
        mem_fail_nth(n);
        Actor* copy = copy_actor(actor);
        bool pending = mem_fail_pending();
        mem_fail_nth(0);
        if (pending) {
            ASSERT_NE(copy, nullptr);
            free_actor(copy);
            break;
        }
        EXPECT_EQ(copy, nullptr) << n;
    }
    free_actor(actor);
}

TEST_F(ActorList, CopyListRemembersEachCopy)
{
    Actor* first = add("A");
    list_add_tail(&list, &actor_with_bars()->node);
    List target;
    list_new(&target);
    // With true, each source actor's copy link is set to its copy, and the copies keep the source
    // order.
    ASSERT_EQ(copy_actor_list(&target, &list, true), 1);
    Node* t = target.head;
    for (Node* n = list.head; n->next; n = n->next, t = t->next) {
        ASSERT_NE(t->next, nullptr);
        auto* source = reinterpret_cast<Actor*>(n);
        EXPECT_EQ(source->copy, reinterpret_cast<Actor*>(t));
        EXPECT_STREQ(source->copy->name, source->name);
    }
    EXPECT_EQ(t->next, nullptr);
    free_actor_list(&target);

    first->copy = nullptr;
    ASSERT_EQ(copy_actor_list(&target, &list, false), 1);
    // With false, no copy link is written, so the cleared link stays null.
    EXPECT_EQ(first->copy, nullptr);
    free_actor_list(&target);
}

TEST_F(ActorList, FailedListCopyFreesTheCopiesAndClearsTheLinks)
{
    add("A");
    list_add_tail(&list, &actor_with_bars()->node);
    add("B");
    for (int n = 1;; ++n) {
        List target;
        list_new(&target);
        mem_fail_nth(n);
        int result = copy_actor_list(&target, &list, true);
        bool pending = mem_fail_pending();
        mem_fail_nth(0);
        if (pending) {
            EXPECT_EQ(result, 1);
            free_actor_list(&target);
            break;
        }
        // A failed list copy returns 0, leaves the target empty and clears every copy link it set.
        EXPECT_EQ(result, 0) << n;
        EXPECT_TRUE(list_is_empty(&target)) << n;
        for (Node* m = list.head; m->next; m = m->next)
            EXPECT_EQ(reinterpret_cast<Actor*>(m)->copy, nullptr) << n;
    }
}

namespace {

Object* placed_object(const char* name)
{
    Object* object = new_object();
    set_name_field(object->name, name);
    object->frame.origin = {10, 20, 30};
    Vector angles{15, -30, 45};
    angles_to_axis(&object->frame.axes, &angles);
    object->size = {4, 5, 6};
    return object;
}

} // namespace

TEST(ActorForObject, NameComesFromTheObjectThenTheFileThenUnnamed)
{
    struct Case {
        const char* object_name;
        const char* file_name;
        const char* actor_name;
    };
    // The name comes from the object's own name if it has one. Otherwise it comes from the file
    // name's last part after '\\', '/' or ':', with leading blanks stripped, upcased and cut to 17
    // characters. A null file name, or one ending in a separator, gives "UNNAMED". The object
    // takes the same name.
    const Case cases[] = {
        {"CUBE", "C:\\OBJ\\OTHER.QOB", "CUBE"},
        {"", "C:\\OBJ\\my chair", "MY CHAIR"},
        {"", "A:chair.qob", "CHAIR.QOB"},
        {"", "/home/user/objects/  table.qob", "TABLE.QOB"},
        {"", "a_very_long_file_name_indeed.qob", "A_VERY_LONG_FILE_"},
        {"", nullptr, "UNNAMED"},
        {"", "C:\\OBJ\\", "UNNAMED"},
    };
    for (const Case& c : cases) {
        Object* object = placed_object(c.object_name);
        Actor* actor = new_actor_for_object(object, nullptr, 1, 10, -1, c.file_name);
        ASSERT_NE(actor, nullptr);
        EXPECT_STREQ(actor->name, c.actor_name) << (c.file_name ? c.file_name : "(null)");
        EXPECT_STREQ(object->name, c.actor_name);
        free_actor(actor);
        free_object(object, nullptr);
    }
}

TEST(ActorForObject, BarsHoldThePlacementAndTheKindBarSpansTheRange)
{
    Object* object = placed_object("BOX");
    object->properties[5] = 2;
    // A kind bar spans the whole range from 5 to 90 and carries the file name. The test expects a
    // properties[5] of 2 to give the flags ACTOR_DISPLAY_2.
    Actor* actor = new_actor_for_object(object, nullptr, 5, 90, BAR_OBJECT_FILE | BAR_NAMED,
                                        "C:\\OBJ\\BOX.QOB");
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->object, object);
    EXPECT_EQ(object->actor, actor);
    EXPECT_EQ(actor->flags, ACTOR_DISPLAY_2);

    auto* kind = reinterpret_cast<Bar*>(actor->bars[BARS_KIND].head);
    EXPECT_EQ(bar_type(kind), BAR_OBJECT_FILE);
    EXPECT_STREQ(kind->name, "C:\\OBJ\\BOX.QOB");
    EXPECT_EQ(kind->start, 5);
    EXPECT_EQ(kind->end, 90);

    auto* position = reinterpret_cast<Bar*>(actor->bars[BARS_POSITION].head);
    auto* alignment = reinterpret_cast<Bar*>(actor->bars[BARS_ALIGNMENT].head);
    auto* size = reinterpret_cast<Bar*>(actor->bars[BARS_SIZE].head);
    // The position, alignment and size bars each sit only at the first frame and are alone in
    // their list.
    for (Bar* bar : {position, alignment, size}) {
        EXPECT_EQ(bar->start, 5);
        EXPECT_EQ(bar->end, 5);
        EXPECT_EQ(bar->node.next->next, nullptr); // the only bar of its list
    }
    EXPECT_EQ(bar_type(position), BAR_POSITION);
    EXPECT_EQ(bar_vector(position, 0).z, 30.0f);
    Vector angles = bar_vector(alignment, 0);
    Vector expected;
    axis_to_angles(&expected, &object->frame.axes);
    // The alignment bar must hold the exact bits axis_to_angles gives for the object's axes.
    EXPECT_EQ(std::memcmp(&angles, &expected, sizeof angles), 0);
    EXPECT_EQ(bar_vector(size, 0).y, 5.0f);
    for (int i = BARS_ASSOCIATION; i < ACTOR_BAR_LISTS; ++i)
        EXPECT_TRUE(list_is_empty(&actor->bars[i]));

    free_actor(actor);
    free_object(object, nullptr);
}

TEST(ActorForObject, LightAndAxisKindsSetTheirFlagsAndMinusOneMakesNoKindBar)
{
    struct Case {
        int kind;
        uint16_t flags;
        bool has_kind_bar;
    };
    // Light and axis kinds add their own flag. -1 makes no kind bar at all, and a null file name
    // leaves the kind bar unnamed.
    const Case cases[] = {
        {BAR_LIGHT, ACTOR_LIGHT | ACTOR_DISPLAY_1, true},
        {BAR_AXIS, ACTOR_AXIS | ACTOR_DISPLAY_1, true},
        {-1, ACTOR_DISPLAY_1, false},
    };
    for (const Case& c : cases) {
        Object* object = placed_object("LIGHTSOURCE");
        object->properties[5] = 1;
        Actor* actor = new_actor_for_object(object, nullptr, 1, 30, c.kind, nullptr);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->flags, c.flags) << c.kind;
        EXPECT_EQ(!list_is_empty(&actor->bars[BARS_KIND]), c.has_kind_bar);
        if (c.has_kind_bar) {
            EXPECT_EQ(reinterpret_cast<Bar*>(actor->bars[BARS_KIND].head)->name, nullptr);
        }
        free_actor(actor);
        free_object(object, nullptr);
    }
}

TEST_F(ActorList, ObjectNameIsMadeUniqueInTheList)
{
    add("CUBE");
    add("CUBE.1");
    Object* object = placed_object("CUBE");
    // The list is used only to make the name unique; the new actor is not linked into it.
    Actor* actor = new_actor_for_object(object, &list, 1, 1, -1, nullptr);
    ASSERT_NE(actor, nullptr);
    EXPECT_STREQ(actor->name, "CUBE.2");
    EXPECT_STREQ(object->name, "CUBE.2");
    EXPECT_EQ(actor->node.next, nullptr); // not linked into the list
    free_actor(actor);
    free_object(object, nullptr);
}

TEST(ActorForObject, FailureLeavesTheObjectAsItWas)
{
    for (int n = 1;; ++n) {
        Object* object = placed_object("");
        List list;
        list_new(&list);
        Actor* other = named_actor("MY CHAIR");
        list_add_tail(&list, &other->node);

        mem_fail_nth(n);
        Actor* actor =
            new_actor_for_object(object, &list, 1, 9, BAR_OBJECT_FILE | BAR_NAMED, "C:\\my chair");
        bool pending = mem_fail_pending();
        mem_fail_nth(0);
        if (pending) {
            ASSERT_NE(actor, nullptr);
            // The file name "my chair" clashes with "MY CHAIR", so success gives "MY CHAIR.1".
            EXPECT_STREQ(object->name, "MY CHAIR.1");
            free_actor(actor);
        } else {
            EXPECT_EQ(actor, nullptr) << n;
            // On failure, the object keeps its empty name and has no actor link.
            EXPECT_EQ(object->name[0], 0) << n;
            EXPECT_EQ(object->actor, nullptr) << n;
        }
        free_object(object, nullptr);
        free_actor_list(&list);
        if (pending)
            break;
    }
}
