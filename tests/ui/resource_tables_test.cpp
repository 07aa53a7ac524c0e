/*
 * Tests the text parser for menu, accelerator and string tables, and the lookup between
 * virtual-key names and codes. Each test parses or loads into a fresh ResourceTables, then reads
 * the result back through find_menu, find_accelerators and find_string. On failure the parser
 * returns false and fills the error string with a message that names the offending line.
 */
#include "platform/ui/keys.h"
#include "platform/ui/resource_tables.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceTables, ReadsMenusAcceleratorsAndStrings)
{
    // The input mixes comments after '#', nested popups, a separator, modifier combinations, a
    // numpad key, a quoted single-character key and escapes inside strings.
    const char* text = R"(# the default tables
menu 128
  popup "&Editor"
    item 32782 "&Detail Editor"   # first
    separator
    popup "More"
      item 33045 "View Image"
    end
    item 57665 "E&xit"
  end
  popup "About"
    item 57664 "&About Solvane..."
  end
end

accelerators 128
  Ctrl+D 32782
  Shift+Ctrl+Alt+F5 32800
  Num7 32801
  "a" 32781
end

strings
  32782 "Basic Object Editor\nDetail Editor"
  57344 "Solvane"
  1 "say \"hi\"\tthere\\"
end
)";
    ResourceTables tables;
    std::string error;
    ASSERT_TRUE(parse_resource_tables(text, tables, error)) << error;

    const MenuTable* menu = tables.find_menu(128);
    ASSERT_NE(menu, nullptr);
    // Only the two top-level popups sit in the menu; "E&xit" is the fourth child of "&Editor",
    // after the item, the separator and the inner popup.
    ASSERT_EQ(menu->items.size(), 2u);
    const MenuItem& editor = menu->items[0];
    EXPECT_EQ(editor.kind, MenuItem::POPUP);
    EXPECT_EQ(editor.text, "&Editor");
    ASSERT_EQ(editor.items.size(), 4u);
    EXPECT_EQ(editor.items[0].id, 32782u);
    EXPECT_EQ(editor.items[1].kind, MenuItem::SEPARATOR);
    EXPECT_EQ(editor.items[2].kind, MenuItem::POPUP);
    EXPECT_EQ(editor.items[2].items.at(0).id, 33045u);
    EXPECT_EQ(editor.items[3].text, "E&xit");
    EXPECT_EQ(tables.find_menu(129), nullptr);

    const AccelTable* accel = tables.find_accelerators(128);
    ASSERT_NE(accel, nullptr);
    ASSERT_EQ(accel->entries.size(), 4u);
    // A named key gets ACCEL_VIRTKEY plus one flag per modifier, and Ctrl+D stores the letter code
    // 'D'.
    EXPECT_EQ(accel->entries[0].flags, ACCEL_VIRTKEY | ACCEL_CONTROL);
    EXPECT_EQ(accel->entries[0].key, 'D');
    EXPECT_EQ(accel->entries[1].flags, ACCEL_VIRTKEY | ACCEL_SHIFT | ACCEL_CONTROL | ACCEL_ALT);
    // F keys count from VK_F1, so F5 is VK_F1 + 4; Num7 likewise is VK_NUMPAD0 + 7.
    EXPECT_EQ(accel->entries[1].key, VK_F1 + 4);
    EXPECT_EQ(accel->entries[2].key, VK_NUMPAD0 + 7);
    // A quoted character is no virtual key: it carries no flags and keeps its lower case.
    EXPECT_EQ(accel->entries[3].flags, 0);
    EXPECT_EQ(accel->entries[3].key, 'a');

    ASSERT_NE(tables.find_string(32782), nullptr);
    // prompt_long takes the text before the newline and prompt_short the text after it; "Solvane"
    // has no newline, so its short part is empty.
    EXPECT_EQ(prompt_long(*tables.find_string(32782)), "Basic Object Editor");
    EXPECT_EQ(prompt_short(*tables.find_string(32782)), "Detail Editor");
    EXPECT_EQ(prompt_long(*tables.find_string(57344)), "Solvane");
    EXPECT_EQ(prompt_short(*tables.find_string(57344)), "");
    EXPECT_EQ(*tables.find_string(1), "say \"hi\"\tthere\\");
    EXPECT_EQ(tables.find_string(2), nullptr);
}

TEST(ResourceTables, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // An id of 70000 fails like a non-number does, and an unknown modifier or a two-character
    // quoted key fails like an unknown key name.
    const Case cases[] = {
        {"menu\n", "line 1: expected menu, accelerators or strings"},
        {"menu 1\n  item 5 \"x\"\nend\n", "line 2: menu item outside a popup"},
        {"menu 1\n  popup \"x\n", "line 2: unclosed quote"},
        {"strings\n  5 \"a\\qb\"\nend\n", "line 2: unknown escape \\q"},
        {"strings\n  5 six\nend\n", "line 2: expected an id and a quoted text"},
        {"strings\n  70000 \"big\"\nend\n", "line 2: expected an id and a quoted text"},
        {"accelerators 1\n  Ctrl+Nothing 5\nend\n", "line 2: expected a key and a command id"},
        {"accelerators 1\n  Meta+A 5\nend\n", "line 2: expected a key and a command id"},
        {"accelerators 1\n  \"ab\" 5\nend\n", "line 2: expected a key and a command id"},
        {"menu 1\n  popup \"x\"\n  end\n", "line 3: missing end"},
        {"menu 1\n  popup \"x\"\n    bogus\n", "line 3: expected popup, item, separator or end"},
    };
    // Each case parses into fresh tables, so no case inherits state from another.
    for (const Case& c : cases) {
        ResourceTables tables;
        std::string error;
        EXPECT_FALSE(parse_resource_tables(c.text, tables, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ResourceTables, MissingFileIsReported)
{
    ResourceTables tables;
    std::string error;
    EXPECT_FALSE(load_resource_tables("/nonexistent/menus.txt", tables, error));
    EXPECT_EQ(error, "cannot read /nonexistent/menus.txt");
}

TEST(VirtualKeys, NamesAndCodes)
{
    struct Case {
        const char* name;
        int vk;
        const char* canonical;
    };
    // Lookup ignores case and letters map to upper-case codes; the canonical name is returned in a
    // fixed spelling, and F0, F25 and F01 all fail with 0.
    const Case cases[] = {
        {"A", 'A', "A"},
        {"z", 'Z', "Z"},
        {"7", '7', "7"},
        {"F1", VK_F1, "F1"},
        {"f12", VK_F1 + 11, "F12"},
        {"F24", VK_F24, "F24"},
        {"Left", VK_LEFT, "Left"},
        {"Up", 38, "Up"},
        {"Right", 39, "Right"},
        {"Down", 40, "Down"},
        {"Esc", 27, "Esc"},
        {"Enter", 13, "Enter"},
        {"del", VK_DELETE, "Del"},
        {"Num0", VK_NUMPAD0, "Num0"},
        {"Num+", VK_ADD, "Num+"},
        {"Spacebar", VK_SPACE, "Spacebar"},
        {"F0", 0, ""},
        {"F25", 0, ""},
        {"F01", 0, ""},
        {"Banana", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(virtual_key_from_name(c.name), c.vk) << c.name;
        // Zero marks an unknown name, so only resolved names are mapped back.
        if (c.vk) {
            EXPECT_EQ(virtual_key_name(c.vk), c.canonical) << c.name;
        }
    }
    EXPECT_EQ(virtual_key_name(255), "");
}

} // namespace
