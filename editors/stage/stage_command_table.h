// The Stage editor's commands as one table: for each command its id, the
// editor's handler, the rule that enables it and its check mark.
#pragma once

#include "editors/common/command_binding.h"
#include "editors/stage/stage_command_rules.h"

#include <span>

class CStageEditor;

using StageHandler = void (CStageEditor::*)();
using StageCommand = CommandRow<StageHandler, StageRule, StageCheck>;

std::span<const StageCommand> stage_command_table();
// The row of a command id, or null.
const StageCommand* find_stage_command(unsigned id);

// Both rules of a row, as the command route takes them.
CommandUiState stage_command_ui(const StageCommand& row, const StageRuleState& s);
