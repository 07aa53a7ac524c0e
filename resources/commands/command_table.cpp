/*
 * Builds the command and string tables from one row file included twice: once expanding the
 * command rows, then with COMMAND made empty so only the string rows expand. It answers lookups
 * over these tables by id or symbol. Each lookup is a linear scan that returns the first matching
 * row. symbol_id checks commands before strings, so a symbol found in both gives the command's id.
 */
#include "resources/commands/command_table.h"

#include <string>

namespace {

const CommandInfo kCommands[] = {
#define COMMAND(id, symbol, menu, prompt) {id, #symbol, menu, prompt},
#include "resources/commands/command_table.inc"
#undef COMMAND
};

// COMMAND is defined empty so that this pass keeps only the string rows.
const StringInfo kStrings[] = {
#define COMMAND(id, symbol, menu, prompt)
#define STRING(id, symbol, text) {id, #symbol, text},
#include "resources/commands/command_table.inc"
#undef COMMAND
};

} // namespace

std::span<const CommandInfo> command_table()
{
    return kCommands;
}

std::span<const StringInfo> framework_strings()
{
    return kStrings;
}

const CommandInfo* find_command(unsigned id)
{
    for (const CommandInfo& command : kCommands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

const CommandInfo* find_command_symbol(std::string_view symbol)
{
    for (const CommandInfo& command : kCommands) {
        if (symbol == command.symbol)
            return &command;
    }
    return nullptr;
}

const StringInfo* find_string_symbol(std::string_view symbol)
{
    for (const StringInfo& string : kStrings) {
        if (symbol == string.symbol)
            return &string;
    }
    return nullptr;
}

bool symbol_id(std::string_view symbol, unsigned& id)
{
    if (const CommandInfo* command = find_command_symbol(symbol)) {
        id = command->id;
        return true;
    }
    if (const StringInfo* string = find_string_symbol(symbol)) {
        id = string->id;
        return true;
    }
    return false;
}

std::string command_label(unsigned id)
{
    const CommandInfo* command = find_command(id);
    if (!command)
        return {};
    const std::string_view prompt = command->prompt;
    // Only a non-empty part after the newline counts. "Open a file\nOpen" gives "Open", while
    // "Save\n" or a prompt with no newline falls back to the menu text.
    const size_t lineBreak = prompt.find('\n');
    if (lineBreak != std::string_view::npos && lineBreak + 1 < prompt.size())
        return std::string(prompt.substr(lineBreak + 1));
    return plain_menu_text(command->menu);
}

std::string plain_menu_text(std::string_view text)
{
    std::string plain;
    // Examples: "&File\tCtrl+O" gives "File", "Save && Quit" gives "Save & Quit", and a lone
    // trailing '&' is dropped.
    for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] != '&') {
            plain += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            plain += '&';
            ++i;
        }
    }
    return plain;
}
