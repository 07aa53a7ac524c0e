// Test helper for tests that drive the real main window: the program's four
// editors, an application started over a test profile, its main window
// shown, and its end.
#pragma once

#include "app/shell/main_frame.h"
#include "app/shell/solvane_app.h"
#include "app/shell/splash_wnd.h"
#include "app/viewer/pic_frame.h"
#include "editors/detail/detail_editor.h"
#include "editors/forms/forms_editor.h"
#include "editors/spline/spline_editor.h"
#include "editors/stage/stage_editor.h"
#include "resources/menus/menu_tables.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// The editors the program itself runs with.
inline EditorClasses program_editors()
{
    EditorClasses editors;
    editors.detail = &CDetailEditor::classCDetailEditor;
    editors.forms = &CFormsEditor::classCFormsEditor;
    editors.spline = &CSplineEditor::classCSplineEditor;
    editors.stage = &CStageEditor::classCStageEditor;
    return editors;
}

// Starts an application over `profile` and waits until the posted Detail
// Editor command has run. Failures are recorded on the running test.
inline std::unique_ptr<CSolvaneApp>
start_program_app(const std::string& profile, const EditorClasses& editors = program_editors())
{
    auto app = std::make_unique<CSolvaneApp>(program_tables(), editors);
    EXPECT_TRUE(app->InitInstance(profile));
    CSolvaneApp* started = app.get();
    EXPECT_TRUE(QTest::qWaitFor([started] { return started->CurrentEditor() != nullptr; }, 5000));
    // The splash window does not stay in the way of the test's input.
    if (CSplashWnd* splash = CSplashWnd::Instance())
        splash->HideSplashScreen();
    return app;
}

// Shows the main window at the size the window tests place their clicks in,
// active and exposed.
inline void show_main_frame(CMainFrame* frame)
{
    ASSERT_NE(frame, nullptr);
    frame->resize(1000, 720);
    frame->show();
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
}

// Ends the application as File/Exit does; `answer` replies to the question
// about unsaved work.
inline void stop_program_app(CSolvaneApp& app, MessageRecorder& messages, int answer = ANSWER_YES)
{
    messages.answer(answer);
    app.OnAppExit();
    app.ExitInstance();
}

// Closes the picture viewers renders left open.
inline void close_picture_viewers()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<CPicFrame*>(w))
            delete w;
}
