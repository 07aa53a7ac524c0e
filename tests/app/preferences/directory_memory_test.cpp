/*
 * Checks how the folder of each file chosen in a file dialog is stored for its directory kind, and
 * how set_dialog_initial_dir returns it next time. The folder is the text before the last slash. A
 * root path keeps "/". A bare name or an empty string leaves the old value. The fourth argument
 * decides whether anything is stored at all. The folders are written to and read from the
 * profile's Directories section under a fixed key for each kind.
 */
#include "app/preferences/directory_memory.h"

#include "platform/base/profile.h"

#include <gtest/gtest.h>

TEST(DirectoryMemory, RemembersTheFolderOfTheChosenFile)
{
    struct Case {
        const char* chosen;
        const char* remembered; // after the dialog; "(old)" when unchanged
    };
    // Only the final slash is cut off: "/srv//shared//a.qob" keeps its inner double slashes, while
    // "/a.qob" and "//a.qob" both keep the root "/". Every case returns 1, including those that
    // store nothing.
    const Case cases[] = {
        {"/home/user/models/cars/a.qob", "/home/user/models/cars"},
        {"/a.qob", "/"},
        {"//a.qob", "/"},
        {"/srv//shared//a.qob", "/srv//shared"},
        {"relative/b.qst", "relative"},
        {"bare-name.qob", "(old)"},
        {"", "(old)"},
    };
    for (const Case& c : cases) {
        Preferences prefs;
        prefs.directories[DIR_OBJECT] = "(old)";
        EXPECT_EQ(remember_dialog_dir(prefs, DIR_OBJECT, c.chosen), 1);
        EXPECT_EQ(prefs.directories[DIR_OBJECT], c.remembered) << c.chosen;
    }

    Preferences prefs;
    // With 0 or 99 as the fourth argument nothing is stored; with 10 the folder is stored.
    remember_dialog_dir(prefs, DIR_IMAGE, "/pictures/x.bmp", 0);
    EXPECT_EQ(prefs.directories[DIR_IMAGE], "");
    remember_dialog_dir(prefs, DIR_IMAGE, "/pictures/x.bmp", 99);
    EXPECT_EQ(prefs.directories[DIR_IMAGE], "");
    remember_dialog_dir(prefs, DIR_IMAGE, "/pictures/x.bmp", 10);
    EXPECT_EQ(prefs.directories[DIR_IMAGE], "/pictures");
}

TEST(DirectoryMemory, EachKindKeepsItsOwnFolder)
{
    const char* keys[] = {"Object",  "Staging", "Spline", "Forms", "Attribute",
                          "Texture", "FX",      "AVI",    "Image"};
    Preferences prefs;
    for (int kind = 0; kind < DIRECTORY_KINDS; ++kind) {
        std::string initial = "untouched";
        // When nothing is stored for a kind, the call returns 0 and leaves the caller's string
        // unchanged.
        EXPECT_EQ(set_dialog_initial_dir(prefs, DirectoryKind(kind), &initial), 0);
        EXPECT_EQ(initial, "untouched");
        EXPECT_STREQ(directory_key(DirectoryKind(kind)), keys[kind]);
    }
    for (int kind = 0; kind < DIRECTORY_KINDS; ++kind)
        remember_dialog_dir(prefs, DirectoryKind(kind),
                            std::string("/files/") + keys[kind] + "/name.ext");
    for (int kind = 0; kind < DIRECTORY_KINDS; ++kind) {
        std::string initial;
        // Each kind returns its own folder, so storing one kind never overwrites another.
        EXPECT_EQ(set_dialog_initial_dir(prefs, DirectoryKind(kind), &initial), 1);
        EXPECT_EQ(initial, std::string("/files/") + keys[kind]);
    }

    // Kept in the profile under the same keys; the root folder too.
    remember_dialog_dir(prefs, DIR_FX, "/sunglare.qfx");
    Profile profile;
    save_preferences(prefs, profile);
    EXPECT_EQ(profile.get_string("Directories", "FX"), "/");
    EXPECT_EQ(profile.get_string("Directories", "Attribute"), "/files/Attribute");
    Preferences reloaded;
    load_preferences(reloaded, profile);
    EXPECT_EQ(reloaded.directories, prefs.directories);
}
