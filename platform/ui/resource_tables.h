// Menus, accelerator tables and the string table, read from the text tables
// in resources/. One file may hold any number of tables:
//
//   menu 128                       # a menu bar: popups of items
//     popup "&Editor"
//       item ID_DETAIL_EDITOR      # the command's menu text
//       item ID_VIEW_IMAGE "&View" # a text of this menu's own
//       separator
//       popup "More"  ...  end     # popups nest
//     end
//   end
//   accelerators 128
//     Ctrl+D ID_DETAIL_EDITOR      # Shift+, Ctrl+, Alt+ then a key name
//     "a" 32781                    # a character, case as written
//   end
//   strings
//     32782 "Basic Object Editor\nDetail Editor"
//   end
//
// Ids are numbers or symbols of the command table (command_table.inc);
// menu items and accelerators name commands. Texts are double-quoted with
// the escapes \n \t \" and \\; '#' starts a comment outside quotes.
#pragma once

#include <map>
#include <string>
#include <vector>

struct MenuItem {
    enum Kind { COMMAND, SEPARATOR, POPUP };
    Kind kind = COMMAND;
    unsigned id = 0;
    std::string text;
    std::vector<MenuItem> items; // of a popup
};

struct MenuTable {
    unsigned id = 0;
    std::vector<MenuItem> items;
};

struct AccelEntry {
    int flags = 0; // AccelFlag bits
    int key = 0;   // virtual key with ACCEL_VIRTKEY, else the character
    unsigned id = 0;
};

struct AccelTable {
    unsigned id = 0;
    std::vector<AccelEntry> entries;
};

struct ResourceTables {
    std::vector<MenuTable> menus;
    std::vector<AccelTable> accelerators;
    std::map<unsigned, std::string> strings;

    const MenuTable* find_menu(unsigned id) const;
    const AccelTable* find_accelerators(unsigned id) const;
    // The string with this id, or null.
    const std::string* find_string(unsigned id) const;
};

// Adds the tables of text to tables. On a fault returns false with
// "line N: ..." in error; the tables read before the fault are kept.
bool parse_resource_tables(const std::string& text, ResourceTables& tables, std::string& error);

// Reads a table file; false with the error when it cannot be read or parsed.
bool load_resource_tables(const std::string& path, ResourceTables& tables, std::string& error);

// The two halves of a "long\nshort" command prompt: the status-bar text and
// the tool tip. A text without a line break is its own long prompt and has no
// short one.
std::string prompt_long(const std::string& text);
std::string prompt_short(const std::string& text);
