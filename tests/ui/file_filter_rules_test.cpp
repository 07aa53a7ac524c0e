/*
 * Tests the filter rules behind the file dialog: parsing a bar-separated filter text into
 * descriptions and pattern lists, matching names against patterns without regard to case, and
 * turning patterns into Qt name filters that match either case.
 */
#include "platform/ui/file_filter.h"

#include <gtest/gtest.h>

namespace {

const char* image_filter =
    "Image Files (*.bmp;*.cmp;*.eps;*.jpg;*.pcx;*.tga;*.tif;*.wmf)|*.bmp;*.cmp;*.eps;*.jpg;*.pcx;"
    "*.tga;*.tif;*.wmf|All Files (*.*)|*.*|AVI Files (*.avi)|*.avi||";

// Parsing stops at the double bar or at an empty pattern list; a filter without the terminator
// still counts, a description with no pattern list yields nothing, and blanks around patterns are
// trimmed with empty ones dropped.
TEST(FileFilter, ParsesDescriptionsAndPatterns)
{
    std::vector<FileFilter> filters = parse_file_filters(image_filter);
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0].description,
              "Image Files (*.bmp;*.cmp;*.eps;*.jpg;*.pcx;*.tga;*.tif;*.wmf)");
    EXPECT_EQ(filters[0].patterns.size(), 8u);
    EXPECT_EQ(filters[0].patterns[7], "*.wmf");
    EXPECT_EQ(filters[1].patterns, std::vector<std::string>{"*.*"});
    EXPECT_EQ(filters[2].description, "AVI Files (*.avi)");

    struct Case {
        const char* spec;
        std::size_t count;
    };
    const Case cases[] = {
        {"", 0},
        {"||", 0},
        {"A|*.a", 1},          // no terminator
        {"A|*.a||B|*.b||", 1}, // nothing after the terminator
        {"A||B|*.b||", 0},     // an empty pattern list ends like the terminator
        {"A| *.a ; ;*.b |B|*.c||", 2},
        {"A", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_file_filters(c.spec).size(), c.count) << c.spec;
    EXPECT_EQ(parse_file_filters("A| *.a ; ;*.b |B|*.c||")[0].patterns,
              (std::vector<std::string>{"*.a", "*.b"}));
}

// "*" matches any run, empty included, and "?" exactly one character; "*.*" matches names without
// a dot; "abcabd" against "*abd" needs the star to move past the first "ab".
TEST(FileFilter, PatternsMatchWithoutRegardToCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"cube.qob", "*.qob", true},
        {"CUBE.QOB", "*.qob", true},
        {"Cube.QoB", "*.QOB", true},
        {"cube.qobx", "*.qob", false},
        {"cube.qo", "*.qob", false},
        {"cube", "*.*", true},
        {"a.b.c", "*.*", true},
        {"frame001.tga", "frame???.tga", true},
        {"frame01.tga", "frame???.tga", false},
        {"x", "*", true},
        {"", "*", true},
        {"abcabd", "*abd", true},
        {"ab", "a*b*", true},
        {"ab", "a*c", false},
        {"readme", "*.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(match_file_pattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;

    FileFilter images = parse_file_filters(image_filter)[0];
    EXPECT_TRUE(match_file_filter("SKY.JPG", images));
    EXPECT_TRUE(match_file_filter("sky.tif", images));
    EXPECT_FALSE(match_file_filter("sky.png", images));
}

// Each letter becomes a bracket of both cases, "*.*" becomes "*" so dotless names still match, and
// qt_name_filter puts the blank-separated globs in parentheses after the description.
TEST(FileFilter, QtNameFilters)
{
    struct Case {
        const char* pattern;
        const char* glob;
    };
    const Case cases[] = {
        {"*.bmp", "*.[bB][mM][pP]"},
        {"*.*", "*"},
        {"f??.q1", "[fF]??.[qQ]1"},
        {"*", "*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(case_free_glob(c.pattern), c.glob) << c.pattern;
    FileFilter filter{"Objects (*.qob)", {"*.qob", "*.*"}};
    EXPECT_EQ(qt_name_filter(filter), "Objects (*.qob) (*.[qQ][oO][bB] *)");
}

} // namespace
