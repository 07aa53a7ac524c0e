// The Spline editor's commands as one table: for each command its id, the
// editor's handler, the rule that enables it and its check mark.
#pragma once

#include "editors/common/command_binding.h"
#include "editors/spline/spline_command_rules.h"

#include <span>

class CSplineEditor;

using SplineHandler = void (CSplineEditor::*)();
using SplineCommand = CommandRow<SplineHandler, SplineRule, SplineCheck>;

std::span<const SplineCommand> spline_command_table();
// The row of a command id, or null.
const SplineCommand* find_spline_command(unsigned id);

// A command of the Mode menu and the pick mode it sets.
struct SplineModeCommand {
    unsigned id;
    int mode;
};
// The Mode menu's commands, in menu order.
std::span<const SplineModeCommand> spline_mode_commands();
// The pick mode a Mode menu command sets, or -1.
int spline_mode_of_command(unsigned id);

CommandUiState spline_command_ui(const SplineCommand& row, const SplineRuleState& s);
