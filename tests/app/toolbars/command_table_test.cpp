// The command table against everything that names a command: the ids and
// symbols are unique, every command has both halves of its prompt, and every
// menu item, accelerator and toolbar button names a row of the table.
#include "app/toolbars/toolbar_tables.h"
#include "app/viewer/viewer_commands.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/resource_tables.h"
#include "resources/commands/command_table.h"
#include "resources/menus/menu_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Commands and framework strings go into one id set and one symbol set, because `insert().second`
// is false on a repeat. So a framework string that reuses a command's id or symbol fails here just
// as two clashing commands would.
TEST(CommandTable, IdsAndSymbolsAreUnique)
{
    std::set<unsigned> ids;
    std::set<std::string> symbols;
    for (const CommandInfo& command : command_table()) {
        EXPECT_TRUE(ids.insert(command.id).second) << "id " << command.id << " twice";
        EXPECT_TRUE(symbols.insert(command.symbol).second) << command.symbol << " twice";
        EXPECT_LE(command.id, 0xffffu) << command.symbol; // buttons hold 16-bit ids
    }
    // The framework strings share the string table with the prompts.
    for (const StringInfo& string : framework_strings()) {
        EXPECT_TRUE(ids.insert(string.id).second) << "string id " << string.id << " twice";
        EXPECT_TRUE(symbols.insert(string.symbol).second) << string.symbol << " twice";
    }
}

// Each prompt is split by `prompt_long` and `prompt_short`, and both halves must be non-empty. The
// short half must be a single line with no '&', and it must equal `command_label` for the id, so
// the label a command shows is exactly its prompt's short half.
TEST(CommandTable, EveryCommandHasBothHalvesOfItsPromptAndAMenuText)
{
    for (const CommandInfo& command : command_table()) {
        const std::string prompt = command.prompt;
        EXPECT_FALSE(prompt_long(prompt).empty()) << command.symbol;
        EXPECT_FALSE(prompt_short(prompt).empty()) << command.symbol;
        EXPECT_EQ(prompt_short(prompt).find('\n'), std::string::npos) << command.symbol;
        EXPECT_EQ(prompt_short(prompt).find('&'), std::string::npos) << command.symbol;
        EXPECT_FALSE(std::string(command.menu).empty()) << command.symbol;
        EXPECT_EQ(command_label(command.id), prompt_short(prompt)) << command.symbol;
    }
}

// Lookup by id and lookup by symbol must reach the same row, and the row's symbol string must
// match the constant's name.
TEST(CommandTable, SymbolsAndIdsFindTheirRows)
{
    ASSERT_NE(find_command(ID_VIEW_RECENTER), nullptr);
    EXPECT_STREQ(find_command(ID_VIEW_RECENTER)->symbol, "ID_VIEW_RECENTER");
    EXPECT_EQ(find_command_symbol("ID_PICK_LASSO"), find_command(ID_PICK_LASSO));
    unsigned id = 0;
    // `symbol_id` also resolves symbols that have no command row. `ID_INDICATOR_NUM` resolves
    // here, yet the parse test below rejects it as a menu item.
    EXPECT_TRUE(symbol_id("ID_INDICATOR_NUM", id));
    EXPECT_EQ(id, 59138u);
    EXPECT_FALSE(symbol_id("ID_NO_SUCH_COMMAND", id));
    // An id with no row gives a null row, and `command_label` gives an empty string rather than
    // failing.
    EXPECT_EQ(find_command(IDOK), nullptr);
    EXPECT_EQ(command_label(12345), "");
}

// From the cases: a single '&' is dropped and "&&" becomes one '&'. Everything from the tab onward
// is dropped, so "Zoom &In\tCtrl+I" gives "Zoom In". A lone trailing '&' vanishes, and empty text
// stays empty.
TEST(CommandTable, PlainMenuTextDropsMnemonicsAndAccelerators)
{
    const struct {
        const char* menu;
        const char* plain;
    } cases[] = {
        {"Re&center", "Recenter"},       {"&About Solvane...", "About Solvane..."},
        {"Cut && Paste", "Cut & Paste"}, {"Zoom &In\tCtrl+I", "Zoom In"},
        {"trailing&", "trailing"},       {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plain_menu_text(c.menu), c.plain) << c.menu;
}

// Walks a menu tree depth first, recursing into popups and counting only COMMAND items, so
// separators add nothing. `count` is shared by reference across every call and menu, and `menu` is
// used only to label failures.
void expect_items_in_table(const std::vector<MenuItem>& items, unsigned menu, int& count)
{
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::POPUP) {
            expect_items_in_table(item.items, menu, count);
        } else if (item.kind == MenuItem::COMMAND) {
            EXPECT_NE(find_command(item.id), nullptr) << "menu " << menu << ": " << item.id;
            EXPECT_FALSE(item.text.empty()) << "menu " << menu << ": " << item.id;
            ++count;
        }
    }
}

TEST(CommandTable, EveryMenuItemAndAcceleratorIsACommand)
{
    const ResourceTables& tables = program_tables();
    ASSERT_EQ(tables.menus.size(), 6u); // the frame's, four editors', the pane menu
    int items = 0;
    for (const MenuTable& menu : tables.menus)
        expect_items_in_table(menu.items, menu.id, items);
    // The picture viewer's menu is not among the program tables, so it is checked on its own under
    // `VIEWER_MENU_ID` and adds to the same item count.
    expect_items_in_table(picture_viewer_menu().items, VIEWER_MENU_ID, items);
    // A lower bound, so tables that parse but come out nearly empty still fail.
    EXPECT_GT(items, 400);
    int keys = 0;
    for (const AccelTable& table : tables.accelerators) {
        for (const AccelEntry& entry : table.entries) {
            EXPECT_NE(find_command(entry.id), nullptr) << "accelerators " << table.id;
            ++keys;
        }
    }
    // The exact key total, 60, summed over the accelerator tables. Adding or removing a key in any
    // table means changing this sum.
    EXPECT_EQ(keys, 9 + 16 + 11 + 10 + 14);
    // Every command's prompt is in the string table.
    for (const CommandInfo& command : command_table()) {
        // The prompt found in the string table must match the command table's prompt character for
        // character, so the two sources cannot drift apart.
        const std::string* prompt = tables.find_string(command.id);
        ASSERT_NE(prompt, nullptr) << command.symbol;
        EXPECT_EQ(*prompt, command.prompt);
    }
    ASSERT_NE(tables.find_string(ID_INDICATOR_PICK), nullptr);
    EXPECT_EQ(*tables.find_string(ID_INDICATOR_PICK), "Pick Object : 000000");
}

// Separators are skipped, and every other button id in the image order, the offered lists and the
// default bars must be a command. The loop runs over every editor kind from `EDITOR_DETAIL` to
// `EDITOR_STAGE` inclusive, and each of the three predefined bars is checked for each kind.
TEST(CommandTable, EveryToolbarButtonIsACommand)
{
    auto expect_commands = [](std::span<const uint16_t> buttons, const char* what) {
        for (uint16_t button : buttons) {
            if (button != SEPARATOR) {
                EXPECT_NE(find_command(button), nullptr) << what << ": " << button;
            }
        }
    };
    expect_commands(image_order(), "image order");
    EXPECT_EQ(image_order().size(), size_t(kToolbarImageCount));
    for (int kind = EDITOR_DETAIL; kind <= EDITOR_STAGE; ++kind) {
        expect_commands(available_buttons(kind), "available");
        for (int bar : {ID_TOOLBAR_EDITOR, ID_TOOLBAR_COMMON, ID_TOOLBAR_INTERACTIVE})
            expect_commands(default_buttons(kind, bar), "default bar");
        // Every button offered has a picture.
        for (uint16_t button : available_buttons(kind))
            EXPECT_GE(image_index(button), 0) << button;
    }
}

// The menus name their commands by symbol; an item without a text shows
// the command's menu text, and an unknown symbol is a fault of its line.
TEST(CommandTable, MenuTextsNameCommandsBySymbol)
{
    // The inline text shows three item forms. An item naming only a symbol takes the command's
    // menu text, so `ID_VIEW_RECENTER` becomes "Re&center". A quoted text replaces that text. A
    // bare number is accepted when it names a command: here 32987 is read as `ID_VIEW_ZOOM_OUT`.
    ResourceTables tables;
    std::string error;
    ASSERT_TRUE(parse_resource_tables("menu 7\n"
                                      "  popup \"&View\"\n"
                                      "    item ID_VIEW_RECENTER\n"
                                      "    item ID_VIEW_ZOOM_IN \"&Bigger\"\n"
                                      "    item 32987 \"Zoom O&ut\"\n"
                                      "  end\n"
                                      "end\n"
                                      "accelerators 7\n"
                                      "  Ctrl+I ID_VIEW_ZOOM_IN\n"
                                      "end\n"
                                      "strings\n"
                                      "  ID_INDICATOR_NUM \"CAPS\"\n"
                                      "end\n",
                                      tables, error))
        << error;
    // `find_menu(7)` returns menu 7, whose first item is the "&View" popup; the three items
    // checked below are its children.
    const std::vector<MenuItem>& items = tables.find_menu(7)->items.front().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, unsigned(ID_VIEW_RECENTER));
    EXPECT_EQ(items[0].text, "Re&center");
    EXPECT_EQ(items[1].id, unsigned(ID_VIEW_ZOOM_IN));
    EXPECT_EQ(items[1].text, "&Bigger");
    EXPECT_EQ(items[2].id, unsigned(ID_VIEW_ZOOM_OUT));
    EXPECT_EQ(tables.find_accelerators(7)->entries.front().id, unsigned(ID_VIEW_ZOOM_IN));
    // Unlike menu items and accelerators, the strings section accepts `ID_INDICATOR_NUM`, a symbol
    // with no command row.
    EXPECT_EQ(*tables.find_string(ID_INDICATOR_NUM), "CAPS");

    // Each fault stops the parse at its 1-based line, so the inputs need no closing `end`. The
    // message depends on where the bad token is. An unknown symbol after `item` or a key gives
    // "unknown command". A bare number with no text gives the keyword error. An unknown symbol in
    // `strings` gives the id-and-text error instead.
    const struct {
        const char* text;
        const char* error;
    } faults[] = {
        {"menu 1\n  popup \"x\"\n    item ID_NOTHING\n", "line 3: unknown command ID_NOTHING"},
        {"menu 1\n  popup \"x\"\n    item ID_INDICATOR_NUM\n",
         "line 3: unknown command ID_INDICATOR_NUM"},
        {"menu 1\n  popup \"x\"\n    item 5\n", "line 3: expected popup, item, separator or end"},
        {"accelerators 1\n  Ctrl+A ID_NOTHING\nend\n", "line 2: unknown command ID_NOTHING"},
        {"strings\n  ID_NOTHING \"x\"\nend\n", "line 2: expected an id and a quoted text"},
    };
    for (const auto& c : faults) {
        // A fresh `ResourceTables` for each case keeps one case's partial parse out of the next.
        ResourceTables broken;
        EXPECT_FALSE(parse_resource_tables(c.text, broken, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
