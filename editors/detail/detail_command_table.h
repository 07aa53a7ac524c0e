// The Detail editor's commands as one table: for each command its id, the
// editor's handler, the rule that enables it, its check mark, and in which
// pick modes its worker is built. A command whose worker is not built yet is
// in the table, greyed. Wiring a new handler is one row: name the handler
// and mark it BUILT.
#pragma once

#include "editors/common/command_binding.h"
#include "editors/detail/detail_command_rules.h"

#include <span>

class CDetailEditor;

using DetailHandler = void (CDetailEditor::*)();

// The pick modes (bit n: mode n) of workers built for some modes only.
enum DetailBuilt : int {
    // Delete: objects and path knots (Groups, Object, Edit Path).
    BUILT_OBJECTS_AND_KNOTS = 0x803,
    // Join and Merge: of picked objects (Groups, Object) and of picked
    // points (Points).
    BUILT_OBJECTS_AND_POINTS = 0x013,
    // Randomize Face Clrs: objects and picked faces (Groups, Object, Faces).
    BUILT_OBJECTS_AND_FACES = 0x007,
};

// The handler is null while not built.
using DetailCommand = CommandRow<DetailHandler, DetailRule, DetailCheck>;

std::span<const DetailCommand> detail_command_table();
// The row of a command id, or null.
const DetailCommand* find_detail_command(unsigned id);

// The pick mode a Mode menu command sets, or -1.
int detail_mode_of_command(unsigned id);
// The Mode menu command of a pick mode (0-11), or 0.
unsigned detail_command_of_mode(int mode);

// A row is enabled when it is built for the pick mode and its rule holds.
bool detail_command_enabled(const DetailCommand& row, const DetailRuleState& s);
int detail_command_checked(const DetailCommand& row, const DetailRuleState& s);
// Both, as the command route takes them (no check for rows without a mark).
CommandUiState detail_command_ui(const DetailCommand& row, const DetailRuleState& s);
