// Playing the attribute sheet's Edit Axes in the real main window: the
// sheet goes while the transform tool runs on the entry's axes in the
// panes, the test plays the user's part there, and the sheet that comes back
// is ended with OK.
#pragma once

#include "app/shell/main_frame.h"
#include "editors/common/c3d_editor.h"
#include "platform/ui/command_ids.h"
#include "render/ui/attrib_maps_page.h"
#include "render/ui/attrib_sheet.h"
#include "tests/support/dialog_play.h"
#include "tests/support/toolbar_button.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

struct EditAxesPlay {
    C3DEditor* editor = nullptr;
    QObject* context = nullptr; // what the waiting timers belong to
    int entry = 0;              // the row of the Maps page's list
    // The user's part while the tool runs; it must end the tool.
    std::function<void()> useTool;
    // Looks at the program as the sheet comes back, before its OK.
    std::function<void(CAttribSheet*)> whenBack;
    bool toolRan = false;
    int sheets = 0; // shown, the first and the one that comes back
};

namespace edit_axes_play {

// Waits, one event round at a time, for the tool; whatever comes, the sheet
// that shows again is ended with OK.
inline void wait_for_tool(EditAxesPlay& play, int rounds)
{
    if (!play.editor->transformTool && rounds < 100) {
        QTimer::singleShot(0, play.context, [&play, rounds] { wait_for_tool(play, rounds + 1); });
        return;
    }
    if (play.editor->transformTool) {
        play.toolRan = true;
        play.useTool();
    } else {
        ADD_FAILURE() << "the transform tool did not start";
    }
    in_window<CAttribSheet>([&play](CAttribSheet* again) {
        ++play.sheets;
        EXPECT_EQ(again->GetActivePage(), again->maps());
        if (play.whenBack)
            play.whenBack(again);
        again->accept();
    });
}

} // namespace edit_axes_play

// Plays the sheet that the next call opens: the Maps page, the entry, Edit
// Axes; then the tool's part and the sheet that comes back.
inline void play_edit_axes(EditAxesPlay& play)
{
    in_window<CAttribSheet>([&play](CAttribSheet* sheet) {
        ++play.sheets;
        ASSERT_TRUE(sheet->SetActivePage(4));
        sheet->maps()->list->setCurrentRow(play.entry);
        ASSERT_TRUE(sheet->maps()->editAxes->isEnabled());
        QTimer::singleShot(0, play.context, [&play] { edit_axes_play::wait_for_tool(play, 0); });
        sheet->maps()->editAxes->click();
    });
}

// What the Interactive toolbar shows of the transform tool: Finish and
// Cancel enabled and Move checked while a Move runs; none of them once it
// has ended.
struct ToolOnToolbar {
    bool finishEnabled = false;
    bool cancelEnabled = false;
    bool moveChecked = false;
    bool operator==(const ToolOnToolbar&) const = default;
};

inline ToolOnToolbar tool_on_toolbar(QWidget* frame)
{
    ToolOnToolbar shown;
    QToolButton* finish = toolbar_button(frame, ID_INTERACTIVE_FINISH);
    QToolButton* cancel = toolbar_button(frame, ID_INTERACTIVE_CANCEL);
    QToolButton* move = toolbar_button(frame, ID_INTERACTIVE_MOVE);
    EXPECT_TRUE(finish && cancel && move) << "the Interactive toolbar is not shown";
    shown.finishEnabled = finish && finish->isEnabled();
    shown.cancelEnabled = cancel && cancel->isEnabled();
    shown.moveChecked = move && move->isChecked();
    return shown;
}

inline std::ostream& operator<<(std::ostream& out, const ToolOnToolbar& shown)
{
    return out << "Finish " << (shown.finishEnabled ? "enabled" : "disabled") << ", Cancel "
               << (shown.cancelEnabled ? "enabled" : "disabled") << ", Move "
               << (shown.moveChecked ? "checked" : "unchecked");
}

// Ends the running tool with a click on the toolbar's button of the
// command (Finish or Cancel). A tool the click leaves running is ended by
// the command itself, with a test failure, so that the sheet comes back and
// the test goes on.
inline void end_tool_by_toolbar(CMainFrame* frame, C3DEditor* editor, unsigned id)
{
    click_toolbar_button(frame, id);
    if (editor->transformTool) {
        ADD_FAILURE() << "the click did not end the tool";
        frame->Commands()->execute(id);
    }
}

// Edit Axes ended in each way a user ends it (Cancel and Finish on the
// toolbar, Esc, Enter): while the tool runs the Interactive toolbar shows it
// running, and the moment the attribute sheet comes back it shows it ended.
// `drag` moves the tool once; `openSheet` opens the attribute sheet again
// for the next way (the sheet that came back is accepted).
inline void expect_toolbar_follows_edit_axes(CMainFrame* frame, C3DEditor* editor, QWidget* pane,
                                             const std::function<void()>& drag,
                                             const std::function<void()>& openSheet)
{
    const ToolOnToolbar running{true, true, true};
    const ToolOnToolbar ended{false, false, false};
    struct End {
        const char* name;
        std::function<void()> endTool;
    };
    const End ends[] = {
        {"Cancel on the toolbar",
         [=] { end_tool_by_toolbar(frame, editor, ID_INTERACTIVE_CANCEL); }},
        {"Finish on the toolbar",
         [=] { end_tool_by_toolbar(frame, editor, ID_INTERACTIVE_FINISH); }},
        {"Esc", [=] { QTest::keyClick(pane, Qt::Key_Escape); }},
        {"Enter", [=] { QTest::keyClick(pane, Qt::Key_Return); }},
    };
    for (const End& end : ends) {
        SCOPED_TRACE(end.name);
        EditAxesPlay play;
        play.editor = editor;
        play.context = pane;
        ToolOnToolbar whileRunning, whenBack;
        play.useTool = [&] {
            drag();
            // The tool's own loop brings the toolbar up to date at idle.
            EXPECT_TRUE(QTest::qWaitFor([&] { return tool_on_toolbar(frame) == running; }, 5000));
            whileRunning = tool_on_toolbar(frame);
            end.endTool();
            EXPECT_EQ(editor->transformTool, nullptr);
        };
        play.whenBack = [&](CAttribSheet*) { whenBack = tool_on_toolbar(frame); };
        play_edit_axes(play);
        ASSERT_NO_FATAL_FAILURE(openSheet());
        EXPECT_TRUE(play.toolRan);
        EXPECT_EQ(play.sheets, 2);
        EXPECT_EQ(whileRunning, running);
        EXPECT_EQ(whenBack, ended) << "the sheet came back with the toolbar of a running tool";
    }
}
