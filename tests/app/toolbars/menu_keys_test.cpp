// The keys of the menus: within one level (the menu bar, or one popup) no
// two entries take the same letter, and every entry of a menu the keyboard
// opens has a letter. A few pairs of established labels share their letter,
// and a few labels have none; they are listed here one by one, so that any
// other clash or bare label is a fault of the tables.
#include "app/viewer/viewer_commands.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/resource_tables.h"
#include "resources/menus/menu_tables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The letter an entry's text gives its key ('&' before it; "&&" is a plain
// '&'), upper case; 0 without one.
char key_letter(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

TEST(MenuKeys, KeyLetterReadsTheMarkedLetter)
{
    const std::pair<const char*, char> cases[] = {
        {"&Editor", 'E'},     {"Unpick &Last Picked", 'L'},
        {"Unhide A&ll", 'L'}, {"Plain", 0},
        {"A && B", 0},        {"A && &B", 'B'},
        {"Trailing&", 0},     {"&90 Degree", '9'},
    };
    for (const auto& [text, letter] : cases)
        EXPECT_EQ(key_letter(text), letter) << text;
}

// Every menu of the program: the menu bar of the frame without an editor
// and of each editor, which the keyboard opens (Alt and a letter), and the
// popups that only the mouse opens. The Action editor has no menu.
struct MenuRole {
    unsigned id;
    const char* name;
    bool keyboard;
};

constexpr MenuRole kMenus[] = {
    {128, "frame without an editor", true},
    {129, "Stage editor", true},
    {131, "Detail editor", true},
    {132, "Forms editor", true},
    {133, "Spline editor", true},
    {135, "pane popup", false},
    {VIEWER_MENU_ID, "picture viewer popup", false},
};

// Two entries of one level that keep the same letter: menu, level (the
// popup texts from the menu bar down, "/" between them) and the two texts.
struct SharedKey {
    unsigned menu;
    const char* level;
    const char* first;
    const char* second;
};

constexpr SharedKey kSharedKeys[] = {
    {131, "&Object", "&Paste", "S&plit"},
    {131, "&Object", "Chec&k Object", "S&kin"},
    {131, "&Mode", "Quickdraw &None", "Mag&netism"},
    {131, "&Functions", "&Face Colors", "De&form Tool"},
    {131, "&Pick", "Unpick &Last Picked", "Unhide A&ll"},
};

// Entries of the keyboard's menus whose labels have no letter.
struct BareLabel {
    unsigned menu;
    const char* level;
    const char* text;
};

constexpr BareLabel kBareLabels[] = {
    {131, "&Functions/Ma&ke", "Make Sharp Edges"},
    {131, "&Functions/Ma&ke", "Make Soft Edges"},
    {131, "&Functions/Ma&ke", "Make Subgroup"},
    {131, "&Functions/Ma&ke", "Unmake Subgroup"},
    {131, "&Functions/Ma&ke", "Mk. Big Bone Subgroup"},
    {131, "&Functions/Ma&ke", "Mk. Sm. Bones Subgroup"},
    {131, "&Pick", "Pick Sharp Edges"},
};

// Texts that an update handler puts in place of an item's own while the
// editor runs; the level must hold its keys with them too.
struct ChangedText {
    unsigned menu;
    unsigned id;
    const char* text;
};

constexpr ChangedText kChangedTexts[] = {
    {132, ID_SYMMETRY_RIGHT, "&Top View"}, // the second former view, when it is the Top view
};

// One level of a menu: its path and the texts of its entries, popups and
// commands alike (separators left out).
struct Level {
    std::string path;
    std::vector<std::string> texts;
};

// A level as the messages name it.
std::string level_name(const std::string& path)
{
    return path.empty() ? std::string("the menu bar") : "menu \"" + path + "\"";
}

void collect_levels(unsigned menu, const std::vector<MenuItem>& items, const std::string& path,
                    std::vector<Level>& levels)
{
    Level level{path, {}};
    std::vector<std::vector<std::string>> variants;
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::SEPARATOR)
            continue;
        level.texts.push_back(item.text);
        if (item.kind == MenuItem::POPUP)
            collect_levels(menu, item.items, path.empty() ? item.text : path + "/" + item.text,
                           levels);
        for (const ChangedText& changed : kChangedTexts)
            if (item.kind == MenuItem::COMMAND && changed.menu == menu && changed.id == item.id)
                variants.push_back({item.text, changed.text});
    }
    levels.push_back(level);
    // The level once more with each changed text in place of its item's.
    for (const std::vector<std::string>& variant : variants) {
        Level changed = level;
        for (std::string& text : changed.texts)
            if (text == variant[0])
                text = variant[1];
        levels.push_back(changed);
    }
}

const MenuTable* find_menu(unsigned id)
{
    return id == VIEWER_MENU_ID ? &picture_viewer_menu() : program_tables().find_menu(id);
}

std::vector<Level> levels_of(unsigned id)
{
    std::vector<Level> levels;
    const MenuTable* menu = find_menu(id);
    if (menu)
        collect_levels(id, menu->items, "", levels);
    return levels;
}

bool shares_by_right(unsigned menu, const std::string& level, const std::string& a,
                     const std::string& b)
{
    for (const SharedKey& shared : kSharedKeys)
        if (shared.menu == menu && level == shared.level &&
            ((a == shared.first && b == shared.second) ||
             (a == shared.second && b == shared.first)))
            return true;
    return false;
}

bool bare_by_right(unsigned menu, const std::string& level, const std::string& text)
{
    for (const BareLabel& bare : kBareLabels)
        if (bare.menu == menu && level == bare.level && text == bare.text)
            return true;
    return false;
}

TEST(MenuKeys, EveryMenuOfTheProgramIsWalked)
{
    std::set<unsigned> listed;
    for (const MenuRole& role : kMenus) {
        listed.insert(role.id);
        EXPECT_NE(find_menu(role.id), nullptr) << role.name;
        EXPECT_GT(levels_of(role.id).size(), 1u) << role.name;
    }
    for (const MenuTable& menu : program_tables().menus)
        EXPECT_TRUE(listed.count(menu.id)) << "menu " << menu.id << " is not walked";
}

TEST(MenuKeys, NoTwoEntriesOfALevelShareALetter)
{
    std::set<std::string> met; // the listed pairs found, as "menu level first"
    for (const MenuRole& role : kMenus) {
        for (const Level& level : levels_of(role.id)) {
            std::map<char, std::string> taken;
            for (const std::string& text : level.texts) {
                const char letter = key_letter(text);
                if (!letter)
                    continue;
                auto [it, fresh] = taken.emplace(letter, text);
                if (fresh)
                    continue;
                if (shares_by_right(role.id, level.path, it->second, text)) {
                    met.insert(std::to_string(role.id) + " " + level.path + " " + it->second);
                    continue;
                }
                ADD_FAILURE() << role.name << ", " << level_name(level.path) << ": \"" << it->second
                              << "\" and \"" << text << "\" both take " << letter;
            }
        }
    }
    // Each listed pair is still in the tables as listed.
    for (const SharedKey& shared : kSharedKeys)
        EXPECT_TRUE(
            met.count(std::to_string(shared.menu) + " " + shared.level + " " + shared.first))
            << shared.first << " / " << shared.second;
}

TEST(MenuKeys, EveryEntryOfTheKeyboardsMenusHasALetter)
{
    int bare = 0;
    for (const MenuRole& role : kMenus) {
        if (!role.keyboard)
            continue;
        for (const Level& level : levels_of(role.id)) {
            for (const std::string& text : level.texts) {
                if (key_letter(text))
                    continue;
                if (bare_by_right(role.id, level.path, text)) {
                    ++bare;
                    continue;
                }
                ADD_FAILURE() << role.name << ", " << level_name(level.path) << ": \"" << text
                              << "\" has no letter";
            }
        }
    }
    EXPECT_EQ(bare, int(std::size(kBareLabels)));
}

} // namespace
