// The view, perspective, pick-method, highlight and backdrop commands of the
// 3D editors as one table: for each command its id, the handler the editor
// runs, the rule that enables it and its check mark (view_command_rules.h).
// QuickRender, Play AVI, Preferences and the MULTI and pick-mode indicators
// are ruled here and run or drawn elsewhere: their rows have no handler.
#pragma once

#include "editors/common/command_binding.h"
#include "editors/common/view_command_rules.h"

#include <span>

class C3DEditor;

using ViewHandler = void (*)(C3DEditor& editor);
using ViewCommand = CommandRow<ViewHandler, ViewRule, ViewCheck>;

std::span<const ViewCommand> view_command_table();
// The row of a command id, or null.
const ViewCommand* find_view_command(unsigned id);

// The state of a command of the table; false for any other id (its update
// belongs elsewhere).
bool view_command_ui(unsigned id, const ViewCommandState& s, CommandUiState* out);
