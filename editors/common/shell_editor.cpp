/*
 * Handles the shell's own commands and puts an editor up in its frame. OnCmdMsg looks the id up in
 * a small table whose rows pair a handler with an enable rule. For the update query it evaluates
 * that rule over a fresh ShellState snapshot; other codes go to the row's handler through
 * dispatch_command_row. Ids not in the table fall through to CGenericEditor. Activate runs the
 * base activation, records the kind and passes the identity's menu, title, indicators and panes to
 * activate_editor_in_frame. The identity is held by reference, so it must outlive the editor.
 */
#include "editors/common/shell_editor.h"

#include "editors/common/editor_activation.h"
#include "editors/common/editor_host.h"
#include "platform/ui/command_ids.h"

namespace {

// View/Toolbars: the Toolbars dialog over this editor's toolbars.
void run_toolbars_dialog(CShellEditor& editor)
{
    // Does nothing when the editor has no host.
    if (EditorHost* host = editor.Host())
        host->RunToolbarsDialog();
}

constexpr ShellCommand kCommands[] = {
    {ID_VIEW_TOOLBAR, run_toolbars_dialog, SHELL_TOOLBARS},
    {ID_DETAIL_EDITOR, nullptr, SHELL_OTHER_EDITOR},
    {ID_FORMS_EDITOR, nullptr, SHELL_OTHER_EDITOR},
    {ID_SPLINE_EDITOR, nullptr, SHELL_OTHER_EDITOR},
    {ID_STAGE_EDITOR, nullptr, SHELL_OTHER_EDITOR},
};

} // namespace

bool shell_rule_enabled(ShellRule rule, const ShellCommandState& s, unsigned id)
{
    switch (rule) {
    case SHELL_TOOLBARS:
        return s.toolBars != 0;
    case SHELL_OTHER_EDITOR:
        // The editor's own entry of the Editor menu is off while it is current.
        return id != s.ownCommand;
    // Neither the count sentinel nor any unlisted rule enables anything; both fall to the false
    // below.
    case SHELL_RULE_COUNT:
        break;
    }
    return false;
}

std::span<const ShellCommand> shell_command_table()
{
    return kCommands;
}

const ShellCommand* find_shell_command(unsigned id)
{
    return find_command_row(shell_command_table(), id);
}

CShellEditor::CShellEditor(const EditorIdentity& identity) : identity_(identity) {}

ShellCommandState CShellEditor::ShellState() const
{
    ShellCommandState s;
    // toolBars is 1 only when a host exists and reports toolbars, otherwise 0.
    s.toolBars = Host() && Host()->HasToolBars();
    s.ownCommand = identity_.ownCommand;
    return s;
}

bool CShellEditor::OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info)
{
    if (const ShellCommand* row = find_shell_command(id)) {
        // The enabled state is computed only when the dispatcher asks for it, each time from the
        // current host state.
        auto ui = [&] {
            CommandUiState state;
            state.enabled = shell_rule_enabled(row->rule, ShellState(), id);
            return state;
        };
        return dispatch_command_row(*this, *row, code, extra, info, ui,
                                    [&] { row->handler(*this); });
    }
    return CGenericEditor::OnCmdMsg(id, code, extra, info);
}

int CShellEditor::Activate(EditorHost& host)
{
    // The base activation runs before editorKind is set and the frame is built.
    CGenericEditor::Activate(host);
    editorKind = identity_.kind;
    const EditorActivation activation = {
        identity_.kind,           identity_.menuId,    identity_.titleId,      identity_.indicators,
        identity_.indicatorCount, identity_.textPanes, identity_.textPaneCount};
    return activate_editor_in_frame(host, *this, activation);
}
