// The command table as data: each command's id, symbol, menu text and
// "long\nshort" prompt, and the framework strings, for the readers of the
// menu tables, the string table, the toolbars and the tests.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct CommandInfo {
    unsigned id;
    const char* symbol;
    const char* menu;   // with its '&' mnemonic
    const char* prompt; // "status-bar text\ntool tip"
};

struct StringInfo {
    unsigned id;
    const char* symbol;
    const char* text;
};

std::span<const CommandInfo> command_table();
std::span<const StringInfo> framework_strings();

// The row of a command id or of a symbol (a command's or a string's), or
// null.
const CommandInfo* find_command(unsigned id);
const CommandInfo* find_command_symbol(std::string_view symbol);
const StringInfo* find_string_symbol(std::string_view symbol);

// The id a symbol names, command or string; false when none does.
bool symbol_id(std::string_view symbol, unsigned& id);

// The name a command goes by on its own, as in the toolbar customisation:
// the tool tip half of its prompt, else its menu text as a plain label;
// empty for an id that is no command.
std::string command_label(unsigned id);

// A menu text as a plain label: mnemonic marks removed ("&&" stays one '&')
// and an accelerator after a tab dropped.
std::string plain_menu_text(std::string_view text);
