// The particle settings table: packing of a row, the rules for the file
// name of a row, matching typed names, and the round trip through an object
// and its subgroups, with memory running out on the way.
#include "geometry/mesh/particle_settings.h"

#include "core/kernel/memory.h"
#include "core/kernel/strings.h"
#include "core/model/object_attachments.h"
#include "tests/geometry/mesh/mesh_builders.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A one-point mesh whose whole-object settings carry a file name, with two subgroups TOP and SIDE.
// As the round-trip test reads them back, each subgroup's words[0] holds its packed fields and
// words[1] its seed.
ObjectPtr object_with_subgroups()
{
    ObjectPtr o = make_mesh({{0, 0, 0}}, {}, {});
    o->particle_kind = 0x2139; // type 9, centering 3, sizing 1, alignment 2
    o->particle_option = 77;
    o->particle_size = 4.5f;
    o->particle_file = str_dup("BALL.QOB");
    for (const char* name : {"TOP", "SIDE"}) {
        Subgroup* s = new_subgroup(name);
        s->words[0] = 4;
        s->words[1] = 5;
        s->value = 10.0f;
        list_add_tail(&o->subgroups, &s->node);
    }
    return o;
}

// Walks i links from the list head and casts the node back to its subgroup. i must be below the
// subgroup count, as nothing checks for the end of the list.
const Subgroup* subgroup_at(const Object* o, int i)
{
    Node* n = o->subgroups.head;
    while (i-- > 0)
        n = n->next;
    return reinterpret_cast<const Subgroup*>(n);
}

} // namespace

TEST(ParticleSettings, FieldsPackIntoTheirNibbles)
{
    ParticleSetting row;
    ParticleFields f;
    f.type = 7;
    f.centering = 2;
    f.sizing = 3;
    f.alignment = 1;
    f.seed = 70000; // kept as 16 bits
    f.size = 2.5;
    ASSERT_EQ(store_particle_row(f, &row), 1);
    // Each field takes one nibble, type lowest: 7, 2, 3 and 1 read from the low end give 0x1327.
    EXPECT_EQ(row.packed, 0x1327);
    // 70000 is stored modulo 65536, as 4464.
    EXPECT_EQ(row.seed, uint16_t(70000));
    EXPECT_EQ(row.size, 2.5f);
    const ParticleFields back = unpack_particle_row(row);
    EXPECT_EQ(back.type, 7);
    EXPECT_EQ(back.centering, 2);
    EXPECT_EQ(back.sizing, 3);
    EXPECT_EQ(back.alignment, 1);
    // A row with no file name unpacks to an empty string.
    EXPECT_EQ(back.file, "");
}

TEST(ParticleSettings, FileNameIsKeptOnlyForTheFilenameType)
{
    struct Case {
        const char* rowFile; // the row's name before, or null
        int type;
        const char* typed;
        const char* want; // null: the row has no name after
    } cases[] = {
        {nullptr, PARTICLE_FILENAME, "", nullptr}, // empty name: none
        {nullptr, PARTICLE_FILENAME, "A.QOB", "A.QOB"},
        {"A.QOB", PARTICLE_FILENAME, "A.QOB", "A.QOB"},
        {"A.QOB", PARTICLE_FILENAME, "B.QOB", "B.QOB"},
        {"A.QOB", PARTICLE_FILENAME, "", nullptr},
        {"A.QOB", 4, "A.QOB", nullptr}, // other types free the name
    };
    for (const Case& c : cases) {
        ParticleSetting row;
        row.file = c.rowFile ? str_dup(c.rowFile) : nullptr;
        ParticleFields f;
        f.type = c.type;
        f.file = c.typed;
        // The Filename type with a non-empty typed name replaces or creates the row's own copy. An
        // empty name, or any other type, leaves the row with none.
        ASSERT_EQ(store_particle_row(f, &row), 1);
        if (c.want)
            EXPECT_STREQ(row.file, c.want) << c.typed;
        else
            EXPECT_EQ(row.file, nullptr) << c.typed;
        str_free(row.file);
    }
}

TEST(ParticleSettings, NameThatCannotBeStoredKeepsTheOldSettings)
{
    ParticleSetting row;
    row.packed = 0x0009;
    row.seed = 3;
    row.size = 1;
    row.file = str_dup("OLD.QOB");
    ParticleFields f = unpack_particle_row(row);
    f.file = "NEW.QOB";
    f.sizing = 3;
    f.seed = 9;
    // The first allocation, the copy of the new name, fails. store returns 0 and nothing in the
    // row changes, so the sizing and seed edits above are not applied either.
    mem_fail_nth(1);
    EXPECT_EQ(store_particle_row(f, &row), 0);
    // Disarms the failure before the checks, so later allocations in the test succeed.
    mem_fail_nth(0);
    EXPECT_EQ(row.packed, 0x0009);
    EXPECT_EQ(row.seed, 3);
    EXPECT_STREQ(row.file, "OLD.QOB");
    str_free(row.file);
}

TEST(ParticleSettings, TypedNamesMatchWithoutRegardToCase)
{
    std::vector<ParticleSetting> rows(3);
    rows[0].name = "<ENTIRE OBJECT>";
    rows[1].name = "TOP";
    rows[2].name = "TOPS";
    EXPECT_EQ(find_particle_row(rows, "top"), 1);
    EXPECT_EQ(find_particle_row(rows, "TOPS"), 2);
    // A prefix matches no row: only whole names count, and -1 means no match.
    EXPECT_EQ(find_particle_row(rows, "TO"), -1);
    EXPECT_EQ(find_particle_row(rows, "<entire object>"), 0);
}

TEST(ParticleSettings, TableRoundTripsThroughTheObjectAndItsSubgroups)
{
    ObjectPtr o = object_with_subgroups();
    std::vector<ParticleSetting> rows;
    // One row for the whole object, then one per subgroup in list order.
    ASSERT_TRUE(build_particle_table(o.get(), &rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_STREQ(rows[0].name, "<ENTIRE OBJECT>");
    EXPECT_STREQ(rows[2].name, "SIDE");
    EXPECT_EQ(rows[0].packed, 0x2139);
    EXPECT_STREQ(rows[0].file, "BALL.QOB");
    EXPECT_NE(rows[0].file, o->particle_file); // a copy

    // The whole object leaves the Filename type; TOP takes it.
    ParticleFields whole = unpack_particle_row(rows[0]);
    whole.type = 1;
    ASSERT_EQ(store_particle_row(whole, &rows[0]), 1);
    ParticleFields top = unpack_particle_row(rows[1]);
    top.type = PARTICLE_FILENAME;
    top.file = "CONE.QOB";
    top.seed = 12;
    ASSERT_EQ(store_particle_row(top, &rows[1]), 1);
    write_particle_table(&rows, o.get());

    // Only the low nibble changed, from 9 to 1, so the other fields were written back as they were
    // read in.
    EXPECT_EQ(o->particle_kind, 0x2131);
    EXPECT_EQ(o->particle_file, nullptr);
    const Subgroup* s = subgroup_at(o.get(), 0);
    EXPECT_EQ(s->words[0] & 0xf, PARTICLE_FILENAME);
    EXPECT_EQ(s->words[1], 12);
    EXPECT_STREQ(s->text, "CONE.QOB");
    // SIDE's row was untouched, so its words come back as they were set.
    EXPECT_EQ(subgroup_at(o.get(), 1)->words[0], 4);
    // After writing, no row still holds a name; the names end up with the object and its
    // subgroups.
    for (const ParticleSetting& row : rows)
        EXPECT_EQ(row.file, nullptr);
}

TEST(ParticleSettings, BuildingWithoutMemoryLeavesNothingBehind)
{
    ObjectPtr o = object_with_subgroups();
    Subgroup* s = const_cast<Subgroup*>(subgroup_at(o.get(), 1));
    s->text = str_dup("SIDE.QOB");
    // Fails the nth allocation for n = 1, 2, .... When the failure is still pending after the
    // build, the build made fewer than n allocations, so every allocation has been failed once and
    // this last build must succeed.
    for (int n = 1;; n++) {
        std::vector<ParticleSetting> rows;
        mem_fail_nth(n);
        const bool ok = build_particle_table(o.get(), &rows);
        const bool pending = mem_fail_pending();
        mem_fail_nth(0);
        // A failed build must not leave any row holding a name.
        if (!ok) {
            for (const ParticleSetting& row : rows)
                EXPECT_EQ(row.file, nullptr);
        }
        // Runs on both outcomes, so the table is freed whether or not the build worked.
        free_particle_table(&rows);
        if (pending) {
            EXPECT_TRUE(ok);
            break;
        }
    }
}
