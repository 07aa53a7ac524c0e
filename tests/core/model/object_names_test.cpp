/*
 * Tests the rules that keep object and subgroup names unique and the lookups by name. unique_among
 * builds an ObjectList from existing names, names a fresh object outside it and passes it to
 * make_unique_name, which keeps a free name and otherwise gives the base a numeric suffix,
 * shortening the base so the result fits the name field. Further tests cover counting the whole
 * hierarchy or only objects with actors, find_object's pre-order and case-sensitive lookup,
 * merge_objects renaming what it moves, subgroup renaming, format_suffix_name, and name fields
 * filled to the end with no terminator.
 */
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/object_names.h"

#include "tests/core/object_test_support.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs make_unique_name for a new object named name against a list holding
// existing (top level) and returns the name it ends with.
std::string unique_among(const std::vector<std::string>& existing, const char* name)
{
    // fresh is not in the list, so it cannot match its own name.
    ObjectList objects;
    for (const std::string& e : existing)
        objects.add(e.c_str());
    Object* fresh = new_object();
    set_name_field(fresh->name, name);
    make_unique_name(fresh, &objects.list, false);
    std::string result = fresh->name;
    free_object(fresh, nullptr);
    return result;
}

// The base followed by base.from to base.to, leaving out skip: numbered("CUBE", 1, 3, 2) gives
// CUBE, CUBE.1, CUBE.3.
std::vector<std::string> numbered(const char* base, int from, int to, int skip = 0)
{
    std::vector<std::string> names{base};
    for (int n = from; n <= to; n++) {
        if (n != skip)
            names.push_back(std::string(base) + "." + std::to_string(n));
    }
    return names;
}

} // namespace

TEST(ObjectNames, UniqueNameCases)
{
    struct Case {
        std::vector<std::string> existing;
        const char* name;
        const char* expected;
    };
    // The lowest free number above zero is taken, so a gap at 1 or 3 is filled; CUBE.0, CUBE.x1
    // and CUBE1 take no number; a numbered name is renumbered from its base; an empty name stays
    // empty; a 17-character name is cut to 15 so that base and ".1" still fit the 18-byte field.
    const Case cases[] = {
        {{"SPHERE"}, "CUBE", "CUBE"},
        {{"CUBE"}, "CUBE", "CUBE.1"},
        {{"CUBE", "CUBE.1"}, "CUBE", "CUBE.2"},
        {{"CUBE", "CUBE.2", "CUBE.3"}, "CUBE", "CUBE.1"},
        {{"CUBE", "CUBE.1", "CUBE.2", "CUBE.4"}, "CUBE", "CUBE.3"},
        {{"CUBE", "CUBE.1"}, "CUBE.1", "CUBE.2"},
        {{"CUBE", "CUBE.0", "CUBE.x1", "CUBE1"}, "CUBE", "CUBE.1"},
        {{""}, "", ""},
        {{"ABCDEFGHIJKLMNOPQ"}, "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNO.1"},
        // The shortened name meets a taken one: counting goes on.
        {{"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNO.1"}, "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNO.2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unique_among(c.existing, c.name), c.expected) << c.name;
}

TEST(ObjectNames, MoreThan256NamesOfOneBase)
{
    // More than 256 names of one base: all 300 taken gives 301, a gap at 270 above 256 is found,
    // and a gap at 200 below it too.
    EXPECT_EQ(unique_among(numbered("CUBE", 1, 300), "CUBE"), "CUBE.301");
    EXPECT_EQ(unique_among(numbered("CUBE", 1, 300, 270), "CUBE"), "CUBE.270");
    EXPECT_EQ(unique_among(numbered("CUBE", 1, 256, 200), "CUBE"), "CUBE.200");

    // Without memory for the bitmap the name is still made unique.
    ObjectList objects;
    for (const std::string& e : numbered("CUBE", 1, 300, 270))
        objects.add(e.c_str());
    Object* fresh = new_object();
    set_name_field(fresh->name, "CUBE");
    // The fallback's number is not fixed, so only that the name is free in the list is checked.
    mem_fail_nth(1);
    make_unique_name(fresh, &objects.list, false);
    mem_fail_nth(0);
    EXPECT_EQ(find_object(fresh->name, &objects.list, false), nullptr) << fresh->name;
    free_object(fresh, nullptr);
}

TEST(ObjectNames, WholeHierarchyAndStageFilterCount)
{
    ObjectList objects;
    Object* group = objects.add("GROUP");
    objects.add("CUBE", group);
    Object* staged = objects.add("CUBE.1", group);
    Actor* actor = reinterpret_cast<Actor*>(&objects); // only compared with null
    staged->actor = actor;

    Object* fresh = new_object();
    set_name_field(fresh->name, "CUBE");
    // By default every level counts: CUBE and CUBE.1 are children of GROUP yet both are taken.
    make_unique_name(fresh, &objects.list, false);
    EXPECT_STREQ(fresh->name, "CUBE.2");

    // On the stage only objects with actors count: CUBE is free there.
    set_name_field(fresh->name, "CUBE");
    make_unique_name(fresh, &objects.list, true);
    EXPECT_STREQ(fresh->name, "CUBE");
    free_object(fresh, nullptr);

    // An object already in the list does not collide with itself.
    make_unique_name(staged, &objects.list, false);
    EXPECT_STREQ(staged->name, "CUBE.1");
}

TEST(ObjectNames, FindObject)
{
    ObjectList objects;
    Object* first = objects.add("LAMP");
    Object* child = objects.add("ARM", first);
    Object* second = objects.add("ARM");
    objects.add("");
    EXPECT_EQ(find_object("ARM", &objects.list, false), child); // pre-order
    // Lookup is case-sensitive; empty and null keys find nothing even though an object named ""
    // exists, and a key longer than the field finds nothing.
    EXPECT_EQ(find_object("arm", &objects.list, false), nullptr);
    EXPECT_EQ(find_object("", &objects.list, false), nullptr);
    EXPECT_EQ(find_object(nullptr, &objects.list, false), nullptr);
    EXPECT_EQ(find_object("LAMP.EXTRA.LONG.NAME", &objects.list, false), nullptr);
    second->actor = reinterpret_cast<Actor*>(&objects);
    // With the stage filter the child ARM, which has no actor, is passed over and the top-level
    // one is found.
    EXPECT_EQ(find_object("ARM", &objects.list, true), second);
}

TEST(ObjectNames, MergeMovesObjectsWithUniqueNames)
{
    ObjectList target;
    target.add("CUBE");
    ObjectList source;
    Object* moved = source.add("CUBE");
    Object* child = source.add("CUBE", moved);
    Object* other = source.add("BALL");
    // The moved CUBE becomes CUBE.1 and its child CUBE.2, both placed after the target's own CUBE;
    // the moved top-level objects keep no parent and the child keeps its own.
    merge_objects(&source.list, &target.list, &target.list, false);
    EXPECT_TRUE(list_is_empty(&source.list));
    EXPECT_EQ(walk_names(&target.list), "CUBE CUBE.1 CUBE.2 BALL");
    EXPECT_EQ(moved->parent, nullptr);
    EXPECT_EQ(child->parent, moved);
    EXPECT_EQ(other->parent, nullptr);
}

TEST(ObjectNames, UniqueSubgroupNames)
{
    struct Case {
        std::vector<std::string> existing;
        const char* name;
        const char* expected;
    };
    // A taken name always gains a suffix, an empty one giving ".1"; TOP.1 with TOP.1 and TOP.2
    // taken becomes TOP.3, and when 99 becomes 100 the base is cut by one more character so the
    // result stays at 17 characters.
    const Case cases[] = {
        {{"TOP"}, "SIDE", "SIDE"},
        {{"TOP"}, "TOP", "TOP.1"},
        {{"TOP.1", "TOP.2"}, "TOP.1", "TOP.3"},
        {{"TOP", "TOP.1"}, "TOP", "TOP.2"},
        {{}, "", ".1"},
        {{".1"}, "", ".2"},
        {{"ABCDEFGHIJKLMNOPQ"}, "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNO.1"},
        {{"ABCDEFGHIJKLMN.99"}, "ABCDEFGHIJKLMN.99", "ABCDEFGHIJKLM.100"},
    };
    for (const Case& c : cases) {
        Object* o = new_object();
        for (const std::string& e : c.existing)
            list_add_tail(&o->subgroups, &new_subgroup(e.c_str())->node);
        Subgroup* fresh = new_subgroup(c.name);
        make_unique_subgroup_name(fresh, o);
        EXPECT_STREQ(fresh->name, c.expected) << c.name;
        // The chosen name must not already belong to one of o's subgroups.
        EXPECT_EQ(find_subgroup(c.expected, &o->subgroups), nullptr);
        free_subgroup(fresh);
        free_object(o, nullptr);
    }
}

TEST(ObjectNames, SuffixNamesFitTheField)
{
    char field[NAME_SIZE];
    format_suffix_name(field, "CUBE", 7);
    EXPECT_STREQ(field, "CUBE.7");
    // A six-digit number cuts the base to ten characters, so the result is 17 characters and the
    // terminator fills the field's last byte.
    format_suffix_name(field, "ABCDEFGHIJKLMNOPQ", 123456);
    EXPECT_STREQ(field, "ABCDEFGHIJ.123456");
    EXPECT_EQ(field[17], '\0');
}

TEST(ObjectNames, NameFieldsWithoutTerminatorAreReadWithinTheField)
{
    // A damaged record can fill all 18 bytes of a name field; a lookup by such
    // a field must neither read past it nor match it.
    ObjectList objects;
    Object* damaged = objects.add("");
    std::memset(damaged->name, 'A', NAME_SIZE);
    Subgroup* subgroup = new_subgroup("");
    std::memset(subgroup->name, 'A', NAME_SIZE);
    list_add_tail(&damaged->subgroups, &subgroup->node);

    // Held in a heap block of exactly NAME_SIZE bytes, so any read past the field leaves the
    // block.
    auto key = std::make_unique<char[]>(NAME_SIZE); // exactly one field, no terminator
    std::memset(key.get(), 'A', NAME_SIZE);
    EXPECT_EQ(find_object(key.get(), &objects.list, false), nullptr);
    EXPECT_EQ(find_subgroup(key.get(), &damaged->subgroups), nullptr);

    // The number of an 18-character name ends with the field, whatever the
    // record holds after it: here the flags word starts with the digit '5'.
    static_assert(offsetof(Object, flags) == offsetof(Object, name) + NAME_SIZE);
    // All 18 bytes are copied, leaving no terminator; if the number were read on into the flags it
    // would be 15 and fresh would get ".1", but read within the field it is 1, so with the bare
    // base also taken fresh gets ".2".
    std::memcpy(damaged->name, "ABCDEFGHIJKLMNOP.1", NAME_SIZE);
    damaged->flags = static_cast<uint16_t>(0x0800 | '5');
    objects.add("ABCDEFGHIJKLMNOP");
    // fresh is itself in the list, so it must also not collide with itself here.
    Object* fresh = objects.add("ABCDEFGHIJKLMNOP");
    make_unique_name(fresh, &objects.list, false);
    EXPECT_STREQ(fresh->name, "ABCDEFGHIJKLMNO.2");
}
