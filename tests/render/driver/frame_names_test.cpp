/*
 * Tests two helpers for frame file names. frame_file_name puts a frame number of at least four
 * digits into the 0000 field just before the file name's last dot, and refuses any pattern without
 * that field. complete_frame_file_name turns a typed name into such a pattern, or returns a
 * message string, where null means the name was accepted.
 */
#include "render/driver/frame_names.h"

#include <gtest/gtest.h>

// Frame 10000 shows the field widening: five digits take the place of the four zeros, so
// pic0000.tga becomes pic10000.tga. The dot in dir.d is in the directory, not the name, and so is
// not the extension's dot.
TEST(FrameFileName, FrameNumberTakesAtLeastFourDigitsAndAsManyAsItNeeds)
{
    struct Case {
        const char* pattern;
        int frame;
        const char* name;
    } cases[] = {
        {"pic0000.tga", 1, "pic0001.tga"},      {"pic0000.tga", 1000, "pic1000.tga"},
        {"pic0000.tga", 10000, "pic10000.tga"}, {"dir.d/shot0000.png", 42, "dir.d/shot0042.png"},
        {"a.b0000.tga", 7, "a.b0007.tga"},      {"0000.bmp", 3, "0003.bmp"},
    };
    for (const Case& c : cases) {
        std::string name;
        ASSERT_TRUE(frame_file_name(c.pattern, c.frame, &name)) << c.pattern;
        EXPECT_EQ(name, c.name) << c.pattern << " " << c.frame;
    }
}

TEST(FrameFileName, NameWithoutRoomForTheFieldIsRefusedAndNothingWritten)
{
    // None of these has four zeros just before a dot in the file name itself; dir.d/abc has its
    // only dot in the directory.
    for (const char* pattern : {"render", "abc.tga", ".tga", "dir.d/abc", "dir/ab.tga", ""}) {
        std::string name = "untouched";
        EXPECT_FALSE(frame_file_name(pattern, 1, &name)) << pattern;
        EXPECT_EQ(name, "untouched");
    }
}

// Existing digits are padded to four (pic12 gives pic0012) or kept when longer. A name without
// digits gets 0000 inserted before its last dot.
TEST(FrameFileName, TypedNamesAreCompletedToAFourDigitField)
{
    struct Case {
        std::string typed;
        const char* message;
        const char* completed;
    } cases[] = {
        {"render.tga", nullptr, "render0000.tga"},
        {"pic12.tga", nullptr, "pic0012.tga"},
        {"pic123456.tga", nullptr, "pic123456.tga"},
        {"a.b.tga", nullptr, "a.b0000.tga"},
        {"render", "Bad filename specified", ""},
        {".tga", "Bad filename specified", ""},
        {"", "Please specify a filename", ""},
        {std::string(256, 'x') + ".tga", "Filename is too long", ""},
        {std::string(252, 'x') + ".tga", "Filename is too long", ""}, // 256 + 4 zeros > 259
        {std::string(251, 'x') + ".tga", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        std::string completed;
        const char* message = complete_frame_file_name(c.typed, &completed);
        if (c.message) {
            ASSERT_NE(message, nullptr) << c.typed;
            EXPECT_STREQ(message, c.message);
        } else {
            EXPECT_EQ(message, nullptr) << c.typed;
            if (c.completed) {
                EXPECT_EQ(completed, c.completed);
            }
            // An accepted name must still fit 259 characters once completed: the 251-character
            // stem gives 251 + 4 zeros + 4 for .tga = 259.
            EXPECT_LE(completed.size(), 259u);
        }
    }
}
