/*
 * Tests the Profile settings store, kept in sections of key=value lines. The tests cover round
 * trips of text, integers and doubles through to_text, parse and a saved file; case-blind names
 * that keep their first spelling; deleting sections; strict integer and single-precision double
 * parsing that ignores the process locale; skipping damaged lines and refusing writes that would
 * damage the file; and leaving the disk alone when a save fails, when an open fails or when
 * nothing changed. The last fixture builds the default file path from XDG_CONFIG_HOME and HOME.
 */
#include "platform/base/profile.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

namespace {

std::string read_text(const std::string& path)
{
    // Binary mode keeps the "\r\n" line ends exactly as written, which the find() checks on the
    // saved text depend on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sorted so comparisons do not depend on directory order; the tests use it to show a save leaves
// no temporary or extra file next to the target. directory_iterator throws if the path is missing.
std::vector<std::string> list_dir(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Profile, ValuesSurviveTextAndFileRoundTrips)
{
    TempDir dir;
    // None of these folders exist yet; after save, list_dir at 136 finds solvane.ini in
    // config/solvane, so save creates the folders.
    const std::string path = dir / "config/solvane/solvane.ini";
    Profile profile;
    ASSERT_TRUE(profile.open(path)); // a missing file is an empty profile
    EXPECT_TRUE(profile.sections().empty());

    struct Value {
        const char* section;
        const char* key;
        std::string text;
    };
    // Each text has to come back unchanged: blanks inside and around it, an empty value, quotes,
    // the INI characters '=', ';', '[', ']' and '#', and UTF-8 bytes. Hand-written lines are
    // trimmed when parsed (see DamagedLinesAreSkipped), so "Padded" only survives if the writer
    // protects its blanks in a way the reader undoes.
    const Value strings[] = {
        {"Stage", "LastProject", "/home/user/My Projects/walk.qst"},
        {"Stage", "Empty", ""},
        {"Directories", "Object", "/"},
        {"Odd", "Padded", "  two blanks each side  "},
        {"Odd", "Quoted", "\"in quotes\""},
        {"Odd", "Inner", "a=b;c [d] #e"},
        {"Odd", "Unicode", "Größe \xe2\x82\xac"},
    };
    for (const Value& v : strings)
        ASSERT_TRUE(profile.write_string(v.section, v.key, v.text)) << v.key;
    // Zero, both signs and both int32 limits; the loop at 124 relies on the array holding six
    // values, stored as keys N0 to N5.
    const int ints[] = {0, 1, -1, 16777215, INT32_MIN, INT32_MAX};
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(profile.write_int("Numbers", "N" + std::to_string(i), ints[i]));
    ASSERT_TRUE(profile_write_double(profile, "Numbers", "Zoom", 1.5));
    // Each write sets the modified flag, and a successful save clears it.
    EXPECT_TRUE(profile.is_modified());
    ASSERT_TRUE(profile.save());
    EXPECT_FALSE(profile.is_modified());

    const std::string text = read_text(path);
    // Keys are saved in the order they were first written, each line ends in "\r\n", and an empty
    // value is a bare "Empty=".
    EXPECT_NE(text.find("[Stage]\r\nLastProject=/home/user/My Projects/walk.qst\r\nEmpty=\r\n"),
              std::string::npos)
        << text;
    // Doubles are written with six decimals, so 1.5 becomes "1.500000".
    EXPECT_NE(text.find("Zoom=1.500000\r\n"), std::string::npos) << text;
    EXPECT_EQ(list_dir(dir / "config/solvane"), std::vector<std::string>{"solvane.ini"});

    // Both the in-memory serializer (to_text then parse) and the file on disk (open) must give
    // back the same values.
    Profile from_text;
    from_text.parse(profile.to_text());
    Profile from_file;
    ASSERT_TRUE(from_file.open(path));
    for (const Profile* reread : {&from_text, &from_file}) {
        for (const Value& v : strings) {
            EXPECT_TRUE(reread->key_exists(v.section, v.key)) << v.key;
            // The default "default" must never appear. This includes "Empty", which shows that a
            // stored empty value counts as present.
            EXPECT_EQ(reread->get_string(v.section, v.key, "default"), v.text) << v.key;
        }
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(reread->get_int("Numbers", "N" + std::to_string(i), 7), ints[i]) << i;
        EXPECT_EQ(profile_get_double(*reread, "Numbers", "Zoom", 0.0), 1.5);
        // Sections are listed in the order they were first written, not sorted.
        EXPECT_EQ(reread->sections(),
                  (std::vector<std::string>{"Stage", "Directories", "Odd", "Numbers"}));
        EXPECT_EQ(reread->keys("Stage"), (std::vector<std::string>{"LastProject", "Empty"}));
    }
}

TEST(Profile, NamesCompareWithoutCase)
{
    Profile profile;
    ASSERT_TRUE(profile.write_int("Editors", "PerspMode", 3));
    EXPECT_EQ(profile.get_int("EDITORS", "perspmode", 0), 3);
    EXPECT_TRUE(profile.key_exists("editors", "PERSPMODE"));
    // A second spelling updates the value but does not rename the section or the key.
    ASSERT_TRUE(profile.write_int("eDiToRs", "PERSPMODE", 4));
    EXPECT_EQ(profile.get_int("Editors", "PerspMode", 0), 4);
    // The first spelling stays.
    EXPECT_EQ(profile.sections(), std::vector<std::string>{"Editors"});
    EXPECT_EQ(profile.keys("editors"), std::vector<std::string>{"PerspMode"});

    // parse replaces the earlier contents, so "Editors" disappears. Two headers that differ only
    // in case merge into one section named with its first spelling.
    profile.parse("[colors]\nedges0=5\n[COLORS]\nGrid=6\n");
    EXPECT_EQ(profile.sections(), std::vector<std::string>{"colors"});
    EXPECT_EQ(profile.get_int("Colors", "Edges0", 0), 5);
    EXPECT_EQ(profile.get_int("Colors", "GRID", 0), 6);
}

TEST(Profile, DeletingASectionRemovesAllItsKeys)
{
    Profile profile;
    profile.parse("[Directories]\nObject=/a\nImage=/b\n[Stage]\nCameraView=2\n");
    // Deletion matches the name without case and returns true only when the section existed; the
    // second delete at 183 returns false.
    EXPECT_TRUE(profile.delete_section("DIRECTORIES"));
    EXPECT_FALSE(profile.key_exists("Directories", "Object"));
    EXPECT_EQ(profile.get_string("Directories", "Image", "none"), "none");
    EXPECT_TRUE(profile.keys("Directories").empty());
    EXPECT_EQ(profile.get_int("Stage", "CameraView", 0), 2);
    EXPECT_FALSE(profile.delete_section("Directories"));

    // Written again, the section comes back with only the new keys.
    ASSERT_TRUE(profile.write_string("Directories", "AVI", "/c"));
    EXPECT_EQ(profile.keys("Directories"), std::vector<std::string>{"AVI"});
    // The section written again goes after Stage. Sections are separated by one blank line, and no
    // blank line follows the last one.
    EXPECT_EQ(profile.to_text(), "[Stage]\r\nCameraView=2\r\n\r\n[Directories]\r\nAVI=/c\r\n");
}

TEST(Profile, IntegersAreDecimalOrTheDefault)
{
    struct Case {
        const char* text;
        int expected;
    };
    // Accepted: a single optional sign and decimal digits within the int32 range. Rejected, giving
    // the default 99: overflow such as 2147483648, trailing text, hex, fractions, a blank after
    // the sign, a doubled sign and an empty value.
    const Case cases[] = {
        {"12", 12},
        {" -5 ", -5},
        {"+7", 7},
        {"-0", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", 99},
        {"99999999999", 99},
        {"abc", 99},
        {"", 99},
        {"12abc", 99},
        {"0x10", 99},
        {"1.5", 99},
        {"- 1", 99},
        {"++1", 99},
    };
    for (const Case& c : cases) {
        Profile profile;
        // A fresh profile for each case, so no value from an earlier case can be read.
        profile.parse(std::string("[S]\nK=") + c.text + "\n");
        EXPECT_EQ(profile.get_int("S", "K", 99), c.expected) << '"' << c.text << '"';
    }
    Profile empty;
    EXPECT_EQ(empty.get_int("S", "Missing", -3), -3);
}

TEST(Profile, DoublesReadWithSinglePrecision)
{
    struct Case {
        const char* text;
        double expected;
    };
    // Unlike integers, a leading number followed by junk is accepted ("  2.25xyz" gives 2.25). The
    // value is read through float, so "0.1" equals the float 0.1 widened to double, not the double
    // 0.1. NaN, infinities and values beyond float range, such as 1e50, give the default.
    const Case cases[] = {
        {"1.5", 1.5},
        {"1.500000", 1.5},
        {"  2.25xyz", 2.25},
        {"-3", -3.0},
        {"+4.5", 4.5},
        {"0", 0.0},
        {"800.000000", 800.0},
        {"0.1", static_cast<double>(0.1f)},
        {"1e3", 1000.0},
        {"abc", 42.0},
        {"", 42.0},
        {"-", 42.0},
        {"+-1", 42.0},
        {"nan", 42.0},
        {"inf", 42.0},
        {"-infinity", 42.0},
        {"1e50", 42.0}, // beyond single precision
    };
    for (const Case& c : cases) {
        Profile profile;
        profile.parse(std::string("[S]\nD=") + c.text + "\n");
        EXPECT_EQ(profile_get_double(profile, "S", "D", 42.0), c.expected) << '"' << c.text << '"';
    }
    Profile empty;
    EXPECT_EQ(profile_get_double(empty, "S", "Missing", 8.5), 8.5);

    // Fixed notation with six decimals, never an exponent: 1234567.0 gives "1234567.000000" and
    // 1/3 is cut to "0.333333".
    EXPECT_EQ(format_profile_double(1.5), "1.500000");
    EXPECT_EQ(format_profile_double(-0.25), "-0.250000");
    EXPECT_EQ(format_profile_double(1000.0), "1000.000000");
    EXPECT_EQ(format_profile_double(1234567.0), "1234567.000000");
    EXPECT_EQ(format_profile_double(1.0 / 3.0), "0.333333");
}

// A locale that writes "1,5" must not change what the profile reads or writes.
TEST(Profile, NumbersIgnoreTheProcessLocale)
{
    // Copied into a string because the pointer setlocale returns may be overwritten by the
    // setlocale calls that follow.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The same locales under several spellings, since installed locale names differ from system to
    // system.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                           "nl_NL.UTF-8", "de_DE",      "fr_FR"};
    const char* chosen = nullptr;
    for (const char* name : names)
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    // scripts/install-deps generates de_DE.UTF-8, so a missing locale is a
    // machine set up by hand, not a reason to leave the check out.
    ASSERT_NE(chosen, nullptr) << "no locale with a decimal comma is installed";
    char probe[16];
    // Checks that the chosen locale really prints "1,5"; only then does the test below show
    // anything.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    if (std::string(probe) != "1,5") {
        // Restored before FAIL, because FAIL leaves the test body and the comma locale would
        // otherwise stay in force for later tests.
        std::setlocale(LC_ALL, previous.c_str());
        FAIL() << chosen << " does not use a decimal comma";
    }

    // Every Profile call runs while the comma locale is active; the results are kept in locals and
    // checked after the locale is restored.
    Profile profile;
    profile_write_double(profile, "Editors", "Zoom", 2.5);
    profile.write_int("Colors", "Grid", 10066329);
    profile.write_int("Preferences", "GroundPoints", -1200);
    const std::string text = profile.to_text();
    // parse discards the contents written above, which is why their text was captured first at
    // 289.
    profile.parse("[Editors]\nViewDist=812.5\n[Colors]\nGrid=1234567\n");
    const double view_dist = profile_get_double(profile, "Editors", "ViewDist", 0.0);
    const int grid = profile.get_int("Colors", "Grid", 0);
    std::setlocale(LC_ALL, previous.c_str());

    EXPECT_NE(text.find("Zoom=2.500000\r\n"), std::string::npos) << text;
    // Integers are written with no digit grouping in this locale too.
    EXPECT_NE(text.find("Grid=10066329\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("GroundPoints=-1200\r\n"), std::string::npos) << text;
    EXPECT_EQ(view_dist, 812.5);
    EXPECT_EQ(grid, 1234567);
}

TEST(Profile, DamagedLinesAreSkipped)
{
    // Expected outcome for each line: the key before any section is dropped; the blanks around
    // "Spaced" and "value" are trimmed; lines with no '=' or no key, comments, the line holding a
    // NUL and the binary line are skipped; "dup" keeps the first value and the spelling "Dup";
    // "[Unclosed" and "[]" are not headers, so the keys under them are dropped as well; "[
    // Trimmed ] trailing" gives "Trimmed", ignoring the text after ']'; LF-only lines and a last
    // line with no newline are both read.
    static const char raw[] = ("Orphan=before any section\r\n"
                               "[Good]\r\n"
                               "  Spaced  =  value  \r\n"
                               "no equals sign here\r\n"
                               "=no key\r\n"
                               "; a comment\r\n"
                               "# another\r\n"
                               "Bin\0ary=1\r\n"
                               "\xff\xfe\x01\r\n"
                               "Dup=first\r\n"
                               "dup=second\r\n"
                               "[Unclosed\r\n"
                               "Lost=1\r\n"
                               "[]\r\n"
                               "AlsoLost=1\r\n"
                               "[  Trimmed ] trailing\n"
                               "LfOnly=yes\n"
                               "Last=no newline at the end");
    // Subtracting one drops only the closing NUL, so the NUL inside "Bin\0ary" stays. Building the
    // string from the char pointer alone would stop there.
    const std::string text(raw, sizeof raw - 1); // with its NUL byte
    Profile profile;
    profile.parse(text);
    EXPECT_EQ(profile.sections(), (std::vector<std::string>{"Good", "Trimmed"}));
    EXPECT_EQ(profile.keys("Good"), (std::vector<std::string>{"Spaced", "Dup"}));
    EXPECT_EQ(profile.get_string("Good", "Spaced"), "value");
    EXPECT_EQ(profile.get_string("Good", "DUP"), "first");
    EXPECT_FALSE(profile.key_exists("Good", "Orphan"));
    EXPECT_FALSE(profile.key_exists("Unclosed", "Lost"));
    EXPECT_EQ(profile.keys("Trimmed"), (std::vector<std::string>{"LfOnly", "Last"}));
    EXPECT_EQ(profile.get_string("Trimmed", "Last"), "no newline at the end");
}

TEST(Profile, WritesThatWouldBreakTheFileAreRefused)
{
    Profile profile;
    ASSERT_TRUE(profile.write_string("S", "K", "kept"));
    struct Case {
        std::string section, key, value;
    };
    // Refused: a section that is empty, holds ']' or a line break, or starts with a blank; a key
    // that is empty, holds '=', starts with '[' or ';', or ends with a blank; a value holding CR,
    // LF or NUL.
    const Case cases[] = {
        {"", "K", "v"},     {"S]", "K", "v"},
        {" S", "K", "v"},   {"S\n", "K", "v"},
        {"S", "", "v"},     {"S", "K=", "v"},
        {"S", "[K", "v"},   {"S", ";K", "v"},
        {"S", "K ", "v"},   {"S", "K", "line\nbreak"},
        {"S", "K", "cr\r"}, {"S", "K", std::string("n\0l", 3)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(profile.write_string(c.section, c.key, c.value))
            << '"' << c.section << "\" \"" << c.key << '"';
    // Refused writes leave the existing value in place and add no section.
    EXPECT_EQ(profile.get_string("S", "K"), "kept");
    EXPECT_EQ(profile.sections(), std::vector<std::string>{"S"});
}

TEST(Profile, AFailedSaveLeavesTheOldFile)
{
    TempDir dir;
    MessageRecorder recorder;
    // A folder where the file should be: the rename cannot replace it.
    dir.write_file("blocked/solvane.ini/keep.txt", "old");
    Profile profile;
    ASSERT_TRUE(profile.write_int("S", "K", 1));
    // save_to writes to the path it is given. On failure it reports exactly one message naming
    // that path, and list_dir at 369 shows it left no temporary file beside the folder.
    EXPECT_FALSE(profile.save_to(dir / "blocked/solvane.ini"));
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_NE(recorder.last_text().find("blocked/solvane.ini"), std::string::npos);
    EXPECT_EQ(read_text(dir / "blocked/solvane.ini/keep.txt"), "old");
    EXPECT_EQ(list_dir(dir / "blocked"), std::vector<std::string>{"solvane.ini"});
}

TEST(Profile, AnUnreadableFileIsNeverOverwritten)
{
    TempDir dir;
    MessageRecorder recorder;
    const std::string path = dir.make_dir("solvane.ini");
    Profile profile;
    // Opening a directory fails and reports once. Because path() stays empty, the later save has
    // no file to write.
    EXPECT_FALSE(profile.open(path));
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_TRUE(profile.path().empty());
    ASSERT_TRUE(profile.write_int("S", "K", 1));
    // With no file bound, save returns true, adds no message and leaves the directory untouched.
    EXPECT_TRUE(profile.save()); // nothing bound: stays in memory
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(Profile, UnchangedProfilesAreNotRewritten)
{
    TempDir dir;
    const std::string path = dir.write_file("solvane.ini", "[S]\nK=1\n; note\n");
    Profile profile;
    ASSERT_TRUE(profile.open(path));
    EXPECT_FALSE(profile.is_modified());
    // With no changes, save writes nothing, so the LF line ends and the comment stay byte for
    // byte; a rewrite would produce "\r\n" line ends.
    EXPECT_TRUE(profile.save());
    EXPECT_EQ(read_text(path), "[S]\nK=1\n; note\n");
}

class DefaultPath : public ::testing::Test {
protected:
    // The tests below change the process environment, so both variables are saved first and put
    // back in TearDown; otherwise the changes would reach later tests.
    void SetUp() override
    {
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // nullopt records that the variable was unset, which is not the same as set to an
            // empty value.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override
    {
        const char* names[] = {"XDG_CONFIG_HOME", "HOME"};
        for (int i = 0; i < 2; ++i) {
            // saved_ holds the two variables in the order SetUp read them, which matches the names
            // array here.
            if (saved_[i])
                setenv(names[i], saved_[i]->c_str(), 1);
            else
                unsetenv(names[i]);
        }
    }
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DefaultPath, FollowsTheConfigFolderConvention)
{
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_CONFIG_HOME", "/var/config", 1);
    // An absolute XDG_CONFIG_HOME is used as it is. A relative one is ignored, as the XDG Base
    // Directory rules require, and the path falls back to HOME/.config.
    EXPECT_EQ(profile_default_path(), "/var/config/solvane/solvane.ini");
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(profile_default_path(), "/home/someone/.config/solvane/solvane.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(profile_default_path(), "/home/someone/.config/solvane/solvane.ini");
}

} // namespace
