// The Forms editor's commands as one table: for each command its id, the
// editor's handler, the rule that enables it and its check mark
// (forms_command_rules.h). The view, pick-method, grid, QuickRender and the
// other shared commands come from the editor base.
#pragma once

#include "editors/common/command_binding.h"
#include "editors/forms/forms_command_rules.h"

#include <span>

class CFormsEditor;

using FormsHandler = void (CFormsEditor::*)();
using FormsCommand = CommandRow<FormsHandler, FormsRule, FormsCheck>;

std::span<const FormsCommand> forms_command_table();
// The row of a command id, or null.
const FormsCommand* find_forms_command(unsigned id);
// The row's state now, as the command route takes it.
CommandUiState forms_command_ui(const FormsCommand& row, const FormsRuleState& s);
