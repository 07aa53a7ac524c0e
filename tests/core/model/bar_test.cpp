/*
 * Tests the Bar records. new_bar builds a record for each type in its table, with a 16-byte header
 * and default data. alloc_bar builds one of any size from the header up. The word, float and
 * vector accessors check every index against bar_data_size. copy_bar is checked to give the copy
 * its own name and cleared list links. mem_fail_nth makes chosen allocations fail, so that failing
 * copies and constructions return null. One bar sits on a List, so free_bar_list can be shown to
 * empty it.
 */
#include "core/model/bar.h"
#include "core/kernel/memory.h"
#include "core/kernel/strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// One row of the table below: a type constant, the total byte size new_bar should allocate, and
// the word it should store in the type field.
struct BarCase {
    unsigned type;
    uint16_t size;
    uint16_t type_word;
};

} // namespace

TEST(Bar, SizesAndTypeWordsPerType)
{
    // Each size includes the 16-byte header, so the data size is size minus 16; BAR_ASSOCIATION's
    // 20 bytes, for example, leave a single four-byte data word.
    const BarCase cases[] = {
        {BAR_OBJECT_FILE, 56, 0x0220}, {BAR_POSITION, 36, 0x0101},
        {BAR_ALIGNMENT, 36, 0x0102},   {BAR_SIZE, 36, 0x0103},
        {BAR_ASSOCIATION, 20, 0x0024}, {BAR_GLOBALS, 384, 0x0028},
        {BAR_FOLLOW_PATH, 36, 0x0029}, {BAR_ALIGN_TO_PATH, 36, 0x000a},
        {BAR_LIGHT, 56, 0x0110},       {BAR_TRACK, 36, 0x0032},
        {BAR_AXIS, 56, 0x0018},        {BAR_CAMERA, 56, 0x1940},
    };
    for (const BarCase& c : cases) {
        // With and without a request for a name the type word is the same.
        for (unsigned request : {c.type, c.type | BAR_NAMED}) {
            Bar* bar = new_bar(request, "x");
            ASSERT_NE(bar, nullptr) << request;
            EXPECT_EQ(bar->size, c.size) << request;
            EXPECT_EQ(bar->type, c.type_word) << request;
            EXPECT_EQ(bar_type(bar), c.type) << request;
            EXPECT_EQ(bar->start, 0);
            EXPECT_EQ(bar->end, 0);
            EXPECT_EQ(bar_data_size(bar), c.size - 16u);
            EXPECT_EQ(bar->node.next, nullptr);
            // A name is expected only when the request asks for one and the table's type word also
            // carries the BAR_NAMED bit, so types whose word lacks the bit stay unnamed even when
            // asked.
            bool named = (request & BAR_NAMED) && (c.type_word & BAR_NAMED);
            EXPECT_EQ(bar->name != nullptr, named) << request;
            free_bar(bar);
        }
        // bar_type_size reads the same size from the table without allocating anything.
        EXPECT_EQ(bar_type_size(c.type), c.size);
    }
}

TEST(Bar, TypesOutsideTheTableGiveNull)
{
    // Values absent from the table give null rather than a default bar, and that includes a type
    // word such as 0x0101 passed as a request.
    for (unsigned type : {5u, 7u, 11u, 0x25u, 65u, 0x0101u})
        EXPECT_EQ(new_bar(type, nullptr), nullptr) << type;
    // BAR_EFFECT has no table entry, so its size is 0 and such bars come only from alloc_bar.
    EXPECT_EQ(bar_type_size(BAR_EFFECT), 0);
}

TEST(Bar, NameOnlyWhenRequested)
{
    // A named request with a null name still allocates a name, as the empty string.
    Bar* empty = new_bar(BAR_ASSOCIATION | BAR_NAMED, nullptr);
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->name, nullptr);
    EXPECT_STREQ(empty->name, "");
    free_bar(empty);

    // Without BAR_NAMED the supplied name is dropped.
    Bar* unnamed = new_bar(BAR_ASSOCIATION, "ignored");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->name, nullptr);
    free_bar(unnamed);

    Bar* named = new_bar(BAR_OBJECT_FILE | BAR_NAMED, "C:\\OBJ\\CUBE.QOB");
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->name, "C:\\OBJ\\CUBE.QOB");
    free_bar(named);
}

TEST(Bar, DefaultValues)
{
    // For these four types, floats 3 and 4 default to 1.0 and word 0 to zero.
    for (unsigned type : {BAR_OBJECT_FILE, BAR_POSITION, BAR_ALIGNMENT, BAR_SIZE}) {
        Bar* bar = new_bar(type, nullptr);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar_float(bar, 3), 1.0f) << type;
        EXPECT_EQ(bar_float(bar, 4), 1.0f) << type;
        EXPECT_EQ(bar_word(bar, 0), 0u) << type;
        free_bar(bar);
    }
    Bar* globals = new_bar(BAR_GLOBALS, nullptr);
    // BAR_GLOBALS has 368 data bytes, that is 92 words, so indices 88 and 91 lie near the end of
    // its data.
    EXPECT_EQ(bar_float(globals, 88), 3.0f);
    EXPECT_EQ(bar_word(globals, 91), 0u);
    free_bar(globals);

    struct Color {
        unsigned type;
        Vector value;
    };
    const Color vectors[] = {
        {BAR_LIGHT, {255.0f, 255.0f, 255.0f}}, // light colour
        {BAR_CAMERA, {1.0f, 0.0f, 0.25f}},     // lens values
        {BAR_AXIS, {0.0f, 0.0f, 0.0f}},
    };
    for (const Color& c : vectors) {
        Bar* bar = new_bar(c.type, nullptr);
        Vector value = bar_vector(bar, 0);
        EXPECT_EQ(value.x, c.value.x) << c.type;
        EXPECT_EQ(value.y, c.value.y) << c.type;
        EXPECT_EQ(value.z, c.value.z) << c.type;
        free_bar(bar);
    }
}

TEST(Bar, DataAccessStaysInsideTheBar)
{
    // With a single data word only index 0 is inside, so the writes to 1 and -1 must be ignored
    // and the reads must give 0.
    Bar* bar = new_bar(BAR_ASSOCIATION, nullptr); // one data word
    bar_set_word(bar, 0, 0x12345678u);
    EXPECT_EQ(bar_word(bar, 0), 0x12345678u);
    bar_set_word(bar, 1, 7);
    bar_set_word(bar, -1, 7);
    EXPECT_EQ(bar_word(bar, 1), 0u);
    EXPECT_EQ(bar_word(bar, -1), 0u);
    Vector v{1, 2, 3};
    // A vector needs three words, so even index 0 overruns the one word; the write is dropped and
    // the read gives zero.
    bar_set_vector(bar, 0, &v);
    EXPECT_EQ(bar_vector(bar, 0).x, 0.0f);
    // Word numbers at the top of the int range are outside too.
    for (int word : {INT_MAX, INT_MAX - 1, INT_MAX - 2, INT_MIN}) {
        // At INT_MAX - 2 a vector's last word number is INT_MAX, so these values test that the
        // bounds arithmetic itself does not wrap round into range.
        bar_set_vector(bar, word, &v);
        bar_set_word(bar, word, 7);
        EXPECT_EQ(bar_word(bar, word), 0u) << word;
        EXPECT_EQ(bar_vector(bar, word).x, 0.0f) << word;
    }
    // None of the rejected writes reached word 0.
    EXPECT_EQ(bar_word(bar, 0), 0x12345678u);
    free_bar(bar);
}

TEST(Bar, AllocatedBarsTakeAnySizeFromTheHeaderUp)
{
    // 15 bytes is smaller than the 16-byte header, so the allocation is refused.
    EXPECT_EQ(alloc_bar(15, BAR_EFFECT), nullptr);
    // 140 bytes leave 124 data bytes, so float 30 (bytes 120 to 123) is the last whole float; the
    // type word is stored exactly as given, extra bits included.
    Bar* effect = alloc_bar(20 + 4 * 30, BAR_EFFECT | BAR_NAMED | 0x0300);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->type, BAR_EFFECT | BAR_NAMED | 0x0300);
    EXPECT_EQ(bar_data_size(effect), 124u);
    bar_set_float(effect, 30, 2.5f);
    EXPECT_EQ(bar_float(effect, 30), 2.5f);
    // The name is set by hand here, and copy_bar must duplicate it rather than share the pointer.
    effect->name = str_dup("sparks.qfx");
    Bar* copy = copy_bar(effect);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->name, effect->name);
    EXPECT_STREQ(copy->name, "sparks.qfx");
    EXPECT_EQ(bar_float(copy, 30), 2.5f);
    free_bar(copy);
    free_bar(effect);
}

TEST(Bar, CopyHasItsOwnLinksAndStringAndFailsCleanly)
{
    List list;
    list_new(&list);
    Bar* bar = new_bar(BAR_TRACK | BAR_NAMED, "LAMP");
    bar->start = 5;
    bar->end = 40;
    bar_set_float(bar, 1, 0.5f);
    // Being on a list gives the source non-null node links for the copy to leave behind.
    list_add_tail(&list, &bar->node);

    Bar* copy = copy_bar(bar);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->node.next, nullptr);
    EXPECT_EQ(copy->node.prev, nullptr);
    EXPECT_EQ(copy->type, bar->type);
    EXPECT_EQ(copy->start, 5);
    EXPECT_EQ(copy->end, 40);
    EXPECT_EQ(bar_float(copy, 1), 0.5f);
    EXPECT_NE(copy->name, bar->name);
    EXPECT_STREQ(copy->name, "LAMP");
    free_bar(copy);

    // Running out of memory at the block or at the string gives null and
    // leaves nothing behind.
    for (int n = 1; n <= 2; ++n) {
        // mem_fail_nth(0) turns failure injection off again before the next case.
        mem_fail_nth(n);
        EXPECT_EQ(copy_bar(bar), nullptr) << n;
        mem_fail_nth(0);
    }
    mem_fail_nth(2);
    // With the second allocation (the name) failing, new_bar must give back its block and return
    // null.
    EXPECT_EQ(new_bar(BAR_TRACK | BAR_NAMED, "LAMP"), nullptr);
    mem_fail_nth(0);
    // free_bar_list frees the original bar along with its list entry.
    free_bar_list(&list);
    EXPECT_TRUE(list_is_empty(&list));
}
