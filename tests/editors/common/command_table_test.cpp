// How a row of an editor's command table answers the command route: queries,
// updates with and without a check mark, commands its rules disable, rows
// without a handler; and the shell editor's own table.
#include "editors/common/command_binding.h"
#include "editors/common/shell_editor.h"
#include "platform/ui/command_ids.h"

#include <gtest/gtest.h>

namespace {

// One rule value is enough here: the dispatch cases supply their enabled and check results through
// the state callback, not through this rule.
enum TestRule : int { TEST_RULE };
// TEST_NO_CHECK is the zero value, which is what a row that names no check holds (see kRows[0]).
enum TestCheck : int { TEST_NO_CHECK, TEST_CHECKED };
// Derived from CCmdTarget so that it can be handed to dispatch_command_row; runs counts how many
// times count_run was called on it.
struct Target : CCmdTarget {
    int runs = 0;
};
using TestRow = CommandRow<void (*)(Target&), TestRule, TestCheck>;

void count_run(Target& t)
{
    ++t.runs;
}

// Row 0 has a handler, row 1 has none, and row 2 names a check and the mode mask 0x4. Bit 2 is
// set, so row 2 is built in only in mode 2.
constexpr TestRow kRows[] = {
    {1, count_run, TEST_RULE},
    {2, nullptr, TEST_RULE},
    {3, count_run, TEST_RULE, TEST_CHECKED, 0x4},
};

TEST(CommandTable, RowsAreFoundByIdAndBuiltInEveryModeUnlessNamed)
{
    EXPECT_EQ(find_command_row<TestRow>(kRows, 2), &kRows[1]);
    EXPECT_EQ(find_command_row<TestRow>(kRows, 9), nullptr);
    EXPECT_EQ(kRows[0].check, TEST_NO_CHECK);
    // A row with no mask is built in for every mode from 0 to 13. Row 2's mask 0x4 equals 1 << 2,
    // so its result is true only when mode == 2.
    for (int mode = 0; mode < 14; ++mode) {
        EXPECT_TRUE(command_built_in(kRows[0], mode)) << mode;
        EXPECT_EQ(command_built_in(kRows[2], mode), mode == 2) << mode;
    }
    // Modes -1 and 32 are not built in, even for a row that names no mask.
    EXPECT_FALSE(command_built_in(kRows[0], -1));
    EXPECT_FALSE(command_built_in(kRows[0], 32));
}

TEST(CommandTable, DispatchAnswersTheRoute)
{
    // One route through dispatch: the row and notification code, whether handler info is asked
    // for, what the state callback reports, and what must follow.
    struct Case {
        const char* what;
        int row;
        int code;
        bool query; // info given
        bool enabled;
        int check;
        bool taken;
        int runs;
        // -1 means the CCmdUI's enable was never set; otherwise it is the 0 or 1 that was set.
        // checkSeen works the same way for the check mark.
        int enabledSeen; // -1: no update
        int checkSeen;   // -1: no mark set
    };
    // A disabled command is taken without running. A row without a handler passes the command on
    // unless the command is disabled. A query is taken with info.target set whenever a handler
    // exists, without running it. An update is taken even for a row without a handler. A check of
    // -1 leaves the mark untouched. An unknown code such as 7 is not taken.
    const Case cases[] = {
        {"command runs", 0, CN_COMMAND, false, true, -1, true, 1, -1, -1},
        {"disabled command does nothing", 0, CN_COMMAND, false, false, -1, true, 0, -1, -1},
        {"no handler passes it on", 1, CN_COMMAND, false, true, -1, false, 0, -1, -1},
        {"no handler, disabled: taken", 1, CN_COMMAND, false, false, -1, true, 0, -1, -1},
        {"query finds the handler", 0, CN_COMMAND, true, false, -1, true, 0, -1, -1},
        {"query without handler", 1, CN_COMMAND, true, true, -1, false, 0, -1, -1},
        {"query of the update", 1, CN_UPDATE_COMMAND_UI, true, true, -1, true, 0, -1, -1},
        {"update enables", 0, CN_UPDATE_COMMAND_UI, false, true, -1, true, 0, 1, -1},
        {"update greys", 1, CN_UPDATE_COMMAND_UI, false, false, -1, true, 0, 0, -1},
        {"update checks", 2, CN_UPDATE_COMMAND_UI, false, true, 1, true, 0, 1, 1},
        {"update clears the mark", 2, CN_UPDATE_COMMAND_UI, false, false, 0, true, 0, 0, 0},
        {"other codes", 0, 7, false, true, -1, false, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Target target;
        CCmdUI ui(kRows[c.row].id);
        CmdHandlerInfo info;
        // The CCmdUI is passed only for updates and the info only for queries. The first lambda
        // gives the rule outcome, and the second runs the row's handler.
        const bool taken = dispatch_command_row(
            target, kRows[c.row], c.code, c.code == CN_UPDATE_COMMAND_UI ? &ui : nullptr,
            c.query ? &info : nullptr,
            [&] {
                CommandUiState state;
                state.enabled = c.enabled;
                state.check = c.check;
                return state;
            },
            [&] { kRows[c.row].handler(target); });
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(target.runs, c.runs);
        // info.target is filled in only by a query that was taken; every other case leaves it
        // null.
        EXPECT_EQ(info.target, c.query && c.taken ? &target : nullptr);
        EXPECT_EQ(ui.enable_changed ? int(ui.enabled) : -1, c.enabledSeen);
        EXPECT_EQ(ui.check_changed ? ui.check : -1, c.checkSeen);
    }
    // An update without its CCmdUI is no update.
    Target target;
    // Without its CCmdUI, an update is not taken.
    EXPECT_FALSE(dispatch_command_row(
        target, kRows[0], CN_UPDATE_COMMAND_UI, nullptr, nullptr, [] { return CommandUiState{}; },
        [] {}));
}

TEST(ShellCommands, RulesAndTable)
{
    // Tool bars are shown, and the current editor's own command is the Forms editor.
    ShellCommandState withBars;
    withBars.toolBars = 1;
    withBars.ownCommand = ID_FORMS_EDITOR;
    ShellCommandState noBars = withBars;
    noBars.toolBars = 0;
    struct Case {
        unsigned id;
        ShellCommandState s;
        bool enabled;
    };
    // View/Toolbars follows toolBars. The command equal to ownCommand is disabled, and the other
    // editor commands are enabled whether or not the bars are shown.
    const Case cases[] = {
        {ID_VIEW_TOOLBAR, withBars, true},  {ID_VIEW_TOOLBAR, noBars, false},
        {ID_FORMS_EDITOR, withBars, false}, {ID_DETAIL_EDITOR, noBars, true},
        {ID_SPLINE_EDITOR, withBars, true}, {ID_STAGE_EDITOR, withBars, true},
    };
    for (const Case& c : cases) {
        const ShellCommand* row = find_shell_command(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(shell_rule_enabled(row->rule, c.s, c.id), c.enabled) << c.id;
    }
    // Only View/Toolbars runs in the editor; the application switches editors.
    for (const ShellCommand& row : shell_command_table())
        EXPECT_EQ(row.handler != nullptr, row.id == ID_VIEW_TOOLBAR) << row.id;
    // Undo has no row in the shell table, so the lookup gives null.
    EXPECT_EQ(find_shell_command(ID_EDIT_UNDO), nullptr);
}

} // namespace
