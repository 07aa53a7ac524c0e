// What the four editors share as the frame sees them: an identity row (kind,
// menu and accelerators, title, own Editor-menu command, status indicators,
// text panes), the activation in the host's frame with the editor's
// toolbars, and the commands of their own table: View/Toolbars and the
// Editor menu.
#pragma once

#include "editors/common/command_binding.h"
#include "editors/common/generic_editor.h"

#include <cstddef>
#include <new>
#include <span>

struct EditorIdentity {
    int kind;            // 1 Detail, 2 Spline, 3 Forms, 4 Stage
    unsigned menuId;     // menu and accelerator table
    unsigned titleId;    // title string
    unsigned ownCommand; // the editor's own entry of the Editor menu
    const unsigned* indicators;
    int indicatorCount;
    const unsigned* textPanes;
    int textPaneCount;
};

// An identity over the editor's own lists of indicators and text panes.
template <std::size_t Indicators, std::size_t TextPanes>
constexpr EditorIdentity
editor_identity(int kind, unsigned menuId, unsigned titleId, unsigned ownCommand,
                const unsigned (&indicators)[Indicators], const unsigned (&textPanes)[TextPanes])
{
    return EditorIdentity{kind,       menuId,          titleId,   ownCommand,
                          indicators, int(Indicators), textPanes, int(TextPanes)};
}

// The dynamic creation of an editor class: null when it cannot be made.
template <class Editor> CGenericEditor* create_editor()
{
    return new (std::nothrow) Editor;
}

// What the shell's rules read of the editor.
struct ShellCommandState {
    int toolBars = 0;        // the editor is in a frame that has toolbars of its kind
    unsigned ownCommand = 0; // the editor's own entry of the Editor menu
};

enum ShellRule : int {
    SHELL_TOOLBARS,     // toolbars to show in the Toolbars dialog
    SHELL_OTHER_EDITOR, // not the current editor's own entry
    SHELL_RULE_COUNT
};

enum ShellCheck : int { SHELL_NO_CHECK };

class CShellEditor;
using ShellHandler = void (*)(CShellEditor& editor);
// The Editor menu's entries have no handler: the application switches.
using ShellCommand = CommandRow<ShellHandler, ShellRule, ShellCheck>;

bool shell_rule_enabled(ShellRule rule, const ShellCommandState& s, unsigned id);
std::span<const ShellCommand> shell_command_table();
// The row of a command id, or null.
const ShellCommand* find_shell_command(unsigned id);

class CShellEditor : public CGenericEditor {
public:
    explicit CShellEditor(const EditorIdentity& identity);

    // The shell's command table.
    bool OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info) override;
    // What the shell's rules read now.
    ShellCommandState ShellState() const;

    // Puts the editor up in the host's frame: menu, title, toolbars of its
    // kind (the bars of the editor being left come down first), indicators
    // and panes.
    int Activate(EditorHost& host) override;

    // 1 Detail, 2 Spline, 3 Forms, 4 Stage; set by the activation.
    int editorKind = 0;

private:
    const EditorIdentity& identity_;
};
