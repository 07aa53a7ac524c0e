// Test helper for tests that drive the real main window: the program's four
// editors and an application started over a test profile.
#pragma once

#include "app/shell/solvane_app.h"
#include "app/shell/splash_wnd.h"
#include "editors/detail/detail_editor.h"
#include "editors/forms/forms_editor.h"
#include "editors/spline/spline_editor.h"
#include "editors/stage/stage_editor.h"
#include "resources/menus/menu_tables.h"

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
