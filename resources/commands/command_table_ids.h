// The command and string ids of the program, made from the command table:
// one enumerator per row, named by the row's symbol.
#pragma once

enum CommandId : unsigned {
#define COMMAND(id, symbol, menu, prompt) symbol = id,
#define STRING(id, symbol, text) symbol = id,
#include "resources/commands/command_table.inc"
#undef COMMAND
};
