// The toolbar buttons of the real main window: the mouse resting on a
// button shows its command's short prompt as a tool tip and the long one in
// the status bar.
#include "app/shell/main_frame.h"
#include "app/shell/solvane_app.h"
#include "app/toolbars/custom_toolbar.h"
#include "editors/detail/detail_editor.h"
#include "editors/forms/forms_editor.h"
#include "editors/spline/spline_editor.h"
#include "editors/stage/stage_editor.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/resource_tables.h"
#include "resources/commands/command_table.h"
#include "resources/menus/menu_tables.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>
#include <string>

namespace {

EditorClasses all_editors()
{
    EditorClasses editors;
    editors.detail = &CDetailEditor::classCDetailEditor;
    editors.forms = &CFormsEditor::classCFormsEditor;
    editors.spline = &CSplineEditor::classCSplineEditor;
    editors.stage = &CStageEditor::classCStageEditor;
    return editors;
}

// The button of the command on a visible toolbar of the frame, or null.
QToolButton* button_of(QWidget* frame, unsigned command)
{
    for (CCustomToolBar* toolbar : frame->findChildren<CCustomToolBar*>()) {
        if (!toolbar->isVisible())
            continue;
        const std::vector<uint16_t> buttons = toolbar->Buttons();
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i] == command)
                return qobject_cast<QToolButton*>(
                    toolbar->widgetForAction(toolbar->ButtonAction(static_cast<int>(i))));
        }
    }
    return nullptr;
}

TEST(ToolbarTooltips, HoveredButtonShowsItsShortPromptAndTheStatusBarItsLongOne)
{
    TempDir dir;
    MessageRecorder messages;
    CSolvaneApp app(program_tables(), all_editors());
    ASSERT_TRUE(app.InitInstance(dir / "solvane.ini"));
    CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    // The Detail editor comes up with its toolbars from a posted command.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button_of(frame, ID_VIEW_RECENTER) != nullptr; }));
    frame->activateWindow();

    for (unsigned command :
         {ID_VIEW_RECENTER, ID_QUICK_RENDER, ID_OBJECT_LOAD, ID_INTERACTIVE_MOVE}) {
        const CommandInfo* info = find_command(command);
        ASSERT_NE(info, nullptr);
        const std::string shortPrompt = prompt_short(info->prompt);
        const std::string longPrompt = prompt_long(info->prompt);
        QToolButton* button = button_of(frame, command);
        ASSERT_NE(button, nullptr) << info->symbol;

        // The mouse comes to rest on the button: it is entered, then asked
        // for its tool tip where the mouse is.
        const QPoint centre = button->rect().center();
        QTest::mouseMove(button, centre);
        QEnterEvent enter(centre, button->mapTo(button->window(), centre),
                          button->mapToGlobal(centre));
        QApplication::sendEvent(button, &enter);
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), longPrompt) << info->symbol;

        QHelpEvent help(QEvent::ToolTip, centre, button->mapToGlobal(centre));
        QApplication::sendEvent(button, &help);
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); })) << info->symbol;
        EXPECT_EQ(QToolTip::text().toStdString(), shortPrompt) << info->symbol;
        EXPECT_EQ(button->toolTip().toStdString(), shortPrompt);
        QToolTip::hideText();

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
    }
    app.OnAppExit();
    app.ExitInstance();
}

} // namespace
