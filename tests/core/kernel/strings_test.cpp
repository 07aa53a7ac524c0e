/*
 * Tests for the string helpers: block sizes and duplication of attached strings, filling and
 * upcasing fixed-size name fields, writing a number into a file name's last digit run, and random
 * colours from a seeded generator. mem_fail_nth forces an allocation to fail so the failure path
 * can be checked.
 */
#include "core/kernel/memory.h"
#include "core/kernel/random_color.h"
#include "core/kernel/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

TEST(AttachedString, BlockSizeIsLengthPlusOneRoundedToEven)
{
    // The size is length + 1, rounded up to even. Null and "" count as length 0, giving 1 and then
    // 2. "abc" gives 4, and "abcd" and "abcde" both give 6.
    const std::pair<const char*, std::size_t> cases[] = {
        {nullptr, 2}, {"", 2}, {"a", 2}, {"abc", 4}, {"abcd", 6}, {"abcde", 6}};
    for (auto [text, size] : cases)
        EXPECT_EQ(str_size(text), size) << (text ? text : "(null)");
}

TEST(AttachedString, DuplicatesTextAndNullGivesEmpty)
{
    char* copy = str_dup("cube.qob");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "cube.qob");
    str_free(copy);

    char* empty = str_dup(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    str_free(empty);
    // Freeing null is accepted.
    str_free(nullptr);
}

TEST(AttachedString, FailedAllocationGivesNull)
{
    // The first allocation fails, and str_dup must pass that on as null.
    mem_fail_nth(1);
    EXPECT_EQ(str_dup("abc"), nullptr);
}

TEST(NameField, SetKeepsSeventeenCharactersAndPadsWithZeros)
{
    char field[NAME_SIZE];
    // Filling with 'x' makes any byte that set_name_field fails to zero show up.
    std::memset(field, 'x', sizeof field);
    set_name_field(field, "CUBE");
    EXPECT_STREQ(field, "CUBE");
    for (int i = 4; i < NAME_SIZE; ++i)
        EXPECT_EQ(field[i], 0) << i;

    set_name_field(field, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // 26 letters are cut to 17, leaving room for the terminator inside the field.
    EXPECT_STREQ(field, "ABCDEFGHIJKLMNOPQ");

    set_name_field(field, nullptr);
    EXPECT_EQ(std::count(field, field + NAME_SIZE, 0), NAME_SIZE);
}

TEST(NameField, UpcaseStripsLeadingBlanksAndZeroFills)
{
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"  cube", "CUBE"},
        {"\tmy chair", "MY CHAIR"},
        {"Box.2-a", "BOX.2-A"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        char field[NAME_SIZE];
        // The 0x55 bytes after the copied text must all be cleared to zero by upcase_name.
        std::memset(field, 0x55, sizeof field);
        std::strcpy(field, c.before);
        upcase_name(field);
        EXPECT_STREQ(field, c.after) << c.before;
        for (std::size_t i = std::strlen(c.after); i < NAME_SIZE; ++i)
            EXPECT_EQ(field[i], 0) << c.before << " byte " << i;
    }
}

TEST(NameField, UpcaseOfAFieldWithoutTerminatorKeepsSeventeen)
{
    char field[NAME_SIZE];
    std::memset(field, 'a', sizeof field);
    upcase_name(field);
    // std::string reads up to the first zero, so this also checks that the 17 letters end with a
    // terminator.
    EXPECT_EQ(std::string(field), std::string(17, 'A'));
}

TEST(FileNumber, WritesIntoTheLastDigitRun)
{
    struct Case {
        const char* name;
        int number;
        const char* result;
        int fits;
    };
    // The number goes into the last run of digits in the final path part, and 1 means it fit.
    // 12345 in four digits keeps its low digits, 2345, and returns 0. Digits only before a '/',
    // '\\' or ':' leave the name unchanged. "shot12a_0099" uses the run 0099, not 12.
    const Case cases[] = {
        {"pic0001.tga", 25, "pic0025.tga", 1},
        {"pic0001.tga", 12345, "pic2345.tga", 0},
        {"f9", 123, "f3", 0},
        {"9", 7, "7", 1},
        {"a/b12/c.x", 3, "a/b12/c.x", 0},
        {"C:\\FRAMES\\ANIM.TGA", 3, "C:\\FRAMES\\ANIM.TGA", 0},
        {"d1:x", 5, "d1:x", 0},
        {"shot12a_0099.bmp", 100, "shot12a_0100.bmp", 1},
        {"12", 0, "00", 1},
        {"", 1, "", 0},
    };
    for (const Case& c : cases) {
        char name[64];
        std::strcpy(name, c.name);
        EXPECT_EQ(set_file_number(name, c.number), c.fits) << c.name;
        EXPECT_STREQ(name, c.result) << c.name;
    }
}

TEST(RandomColor, IsNeverGreyAndRepeatsForASeed)
{
    CrtRand first(45);
    CrtRand second(45);
    for (int i = 0; i < 200; ++i) {
        unsigned char a[3];
        unsigned char b[3];
        random_color(a, first);
        random_color(b, second);
        EXPECT_EQ(std::memcmp(a, b, 3), 0);
        // A spread of at least 100 between the highest and lowest channel keeps every colour
        // clearly away from grey.
        int high = std::max({a[0], a[1], a[2]});
        int low = std::min({a[0], a[1], a[2]});
        EXPECT_GE(high - low, 100);
    }
}

TEST(RandomColor, ChannelsAreTheGeneratorsHighBits)
{
    // Seed 1 starts 41, 18467, 6334 (>> 7: 0, 144, 49), a spread of 144.
    CrtRand rand(1);
    unsigned char rgb[3];
    random_color(rgb, rand);
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[1], 144);
    EXPECT_EQ(rgb[2], 49);
}
