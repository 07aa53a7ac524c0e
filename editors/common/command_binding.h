// How an editor binds its commands: one table per editor whose rows name a
// command id, the handler the editor runs, the rule that enables it and the
// rule that checks it. The rules are plain functions of a snapshot of the
// editor's state (a record of the editor's own), so tests walk the same table
// without a window; dispatch_command_row answers the command route from a
// row in the same way for every editor.
#pragma once

#include "platform/ui/command.h"
#include "platform/ui/command_ids.h"

#include <span>

// What an editor's rules give for one command now.
struct CommandUiState {
    bool enabled = true;
    int check = -1; // -1: the command carries no check mark
};

// The pick modes (bit n: mode n) in which a row's handler has its worker. A
// command is in its table before its worker is written, greyed; the editor's
// rule function reads the mask (command_built_in).
enum CommandBuilt : int {
    NOT_BUILT = 0,
    BUILT = 0x3fff, // all fourteen pick modes
};

// A row of an editor's command table. Rule and Check are the editor's own
// enums, read by its rule functions; a row that leaves out its check has
// check 0 (each editor's "no mark") and is built in every pick mode. A row
// without a handler is ruled by the editor and run by the frame or the
// application further along the route.
template <class Handler, class Rule, class Check> struct CommandRow {
    unsigned id;
    Handler handler;
    Rule rule;
    Check check{};
    int built = BUILT;
};

// The row of a command id, or null.
template <class Row> const Row* find_command_row(std::span<const Row> table, unsigned id)
{
    for (const Row& row : table)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Whether the row's worker is built for the pick mode.
template <class Row> bool command_built_in(const Row& row, int pickMode)
{
    return pickMode >= 0 && pickMode < 32 && ((row.built >> pickMode) & 1) != 0;
}

// Answers the command route for one row of the target's table. ui() gives
// the row's state now, run() runs its handler.
// - A query (info) learns that the target runs the command, when the row has
//   a handler.
// - An update enables the menu item or button, and checks it when the row
//   carries a mark.
// - A command that the rules disable does nothing, also when it comes by a
//   key (an accelerator reaches the editor without a menu update); a row
//   without a handler passes an enabled command on.
template <class Row, class Ui, class Run>
bool dispatch_command_row(CCmdTarget& target, const Row& row, int code, void* extra,
                          CmdHandlerInfo* info, Ui&& ui, Run&& run)
{
    if (info) {
        if (code == CN_COMMAND && !row.handler)
            return false;
        info->target = &target;
        return true;
    }
    if (code == CN_UPDATE_COMMAND_UI) {
        auto* cmdUi = static_cast<CCmdUI*>(extra);
        if (!cmdUi)
            return false;
        const CommandUiState state = ui();
        cmdUi->Enable(state.enabled);
        if (state.check >= 0)
            cmdUi->SetCheck(state.check);
        return true;
    }
    if (code != CN_COMMAND)
        return false;
    if (!ui().enabled)
        return true;
    if (!row.handler)
        return false;
    run();
    return true;
}

// Answers the command route for the Interactive toolbar's range while no
// transform tool runs, for editors whose own rules enable it: update(ui)
// enables and checks a button, run(id) runs a command.
template <class Update, class Run>
bool dispatch_interactive_range(CCmdTarget& target, unsigned id, int code, void* extra,
                                CmdHandlerInfo* info, Update&& update, Run&& run)
{
    if (info) {
        info->target = &target;
        return true;
    }
    if (code == CN_UPDATE_COMMAND_UI) {
        if (!extra)
            return false;
        update(*static_cast<CCmdUI*>(extra));
        return true;
    }
    if (code == CN_COMMAND)
        run(id);
    return code == CN_COMMAND;
}

// Runs a row's handler on the editor with `running` naming the row's command
// meanwhile; a run nested in another gives the outer one back.
template <class Editor, class Row>
void run_table_row(Editor& editor, const Row& row, unsigned& running)
{
    const unsigned outer = running;
    running = row.id;
    (editor.*row.handler)();
    running = outer;
}

// The command route of an editor whose Interactive toolbar's range follows
// its own rules (OnUpdateInteractive, OnInteractiveCommand) while no
// transform tool runs, and whose other commands come from its table: the
// range, then the command's row (null when the table has none) answered
// with ui() and run(), then Base's route. While the tool runs, Base hands
// the range to it.
template <class Base, class Editor, class Row, class Ui, class Run>
bool route_table_command(Editor& editor, unsigned id, int code, void* extra, CmdHandlerInfo* info,
                         const Row* row, Ui&& ui, Run&& run)
{
    if (id >= ID_INTERACTIVE_AXES_ONLY && id <= ID_INTERACTIVE_Z) {
        if (editor.transformTool)
            return editor.Base::OnCmdMsg(id, code, extra, info);
        return dispatch_interactive_range(
            editor, id, code, extra, info,
            [&editor](CCmdUI& cmdUi) { editor.OnUpdateInteractive(cmdUi); },
            [&editor](unsigned command) { editor.OnInteractiveCommand(command); });
    }
    if (row)
        return dispatch_command_row(editor, *row, code, extra, info, ui, run);
    return editor.Base::OnCmdMsg(id, code, extra, info);
}
