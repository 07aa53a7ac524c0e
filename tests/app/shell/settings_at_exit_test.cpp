// The settings at exit: a settings file that cannot be written says so,
// names the file and leaves what stands at its place untouched.
#include "app/shell/solvane_app.h"
#include "app/shell/splash_wnd.h"
#include "editors/common/generic_editor.h"
#include "editors/detail/detail_editor.h"
#include "editors/forms/forms_editor.h"
#include "editors/spline/spline_editor.h"
#include "editors/stage/stage_editor.h"
#include "platform/base/profile.h"
#include "resources/menus/menu_tables.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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

std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool has_message(const MessageRecorder& recorder, const std::string& part)
{
    const auto& all = recorder.messages();
    return std::any_of(all.begin(), all.end(),
                       [&](const MessageRequest& m) { return m.text.find(part) != std::string::npos; });
}

TEST(SettingsAtExit, AFileThatCannotBeWrittenIsReported)
{
    TempDir dir;
    MessageRecorder messages;
    const std::string profile = dir / "config/solvane.ini";
    {
        CSolvaneApp app(program_tables(), all_editors());
        ASSERT_TRUE(app.InitInstance(profile));
        ASSERT_TRUE(QTest::qWaitFor([&app] { return app.CurrentEditor() != nullptr; }, 5000));
        if (CSplashWnd* splash = CSplashWnd::Instance())
            splash->HideSplashScreen();
        app.prefs.sphere_points = 13; // a change to write
        // The settings folder turns into a file while the program runs
        // (a full or lost disk gives the same): the file cannot be written.
        std::filesystem::remove_all(dir / "config");
        dir.write_file("config", "not a folder");
        messages.clear();
        messages.answer(ANSWER_YES);
        app.OnAppExit();
        app.ExitInstance();
    }
    EXPECT_TRUE(has_message(messages, "Can't write the settings file " + profile))
        << (messages.count() ? messages.last_text() : std::string("no message"));
    EXPECT_EQ(read_text(dir / "config"), "not a folder");
}

} // namespace
