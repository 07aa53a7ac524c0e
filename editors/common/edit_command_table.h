// The Undo, clipboard, delete, grouping and Transformation commands of the
// 3D editors as one table: for each command its id, the handler the editor
// runs and the rule that enables it (clipboard_rules.h). None carries a
// check mark.
#pragma once

#include "editors/common/clipboard_rules.h"
#include "editors/common/command_binding.h"

#include <span>

class C3DEditor;

// No check marks; the handlers are told the command they run.
enum EditCheck : int { EDIT_NO_CHECK };
using EditHandler = void (*)(C3DEditor& editor, unsigned id);
using EditCommand = CommandRow<EditHandler, EditRule, EditCheck>;

std::span<const EditCommand> edit_command_table();
// The row of a command id, or null.
const EditCommand* find_edit_command(unsigned id);

// Whether the command id is enabled by its row; true for ids the table does
// not hold.
bool edit_command_enabled(unsigned id, const EditCommandState& s);
