// Leaving the Detail editor while a tool of its own runs, in the real main
// window offscreen: the Edit Axes tool of a texture entry is running when
// the user turns to the Stage editor. The tool ends unapplied, the sheet
// does not come back, the Stage editor takes over and the program ends with
// its settings written.
#include "app/shell/main_frame.h"
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "editors/stage/stage_editor.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"
#include "render/ui/attrib_maps_page.h"
#include "render/ui/attrib_sheet.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/support/attrib_maps_play.h"
#include "tests/support/prompt_script.h"

#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class DetailLeaveEditor : public DetailWindowTest {
protected:
    PromptScript prompts;
};

bool sheet_shown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<CAttribSheet*>(w) && w->isVisible())
            return true;
    return false;
}

TEST_F(DetailLeaveEditor, TurningToTheStageEditorEndsTheEditAxesTool)
{
    // Object/New/Primitive, Sphere, OK; pick it.
    prompts.answer("0"); // Sphere
    in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Sphere Properties");
        press_ok(dialog);
    });
    Menu({"&Object", "&New"}, ID_NEW_PRIMITIVE);
    ASSERT_NE(FirstObject(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Settle());
    if (editor->picked_count == 0)
        ClickAt(FirstObject()->frame.origin);
    ASSERT_EQ(editor->picked_count, 1);

    // Attributes, Maps, Add Texture, then Edit Axes on the new entry: the
    // sheet closes and the axis tool runs in the panes. While it runs, the
    // user picks Editor/Stage Editor and answers Yes to the question.
    choose_in_attrib_file_dialogs(frame, "testmod_position.qtx");
    bool toolSeen = false;
    bool switched = false;
    QTimer whileToolRuns;
    whileToolRuns.setInterval(0);
    QObject::connect(&whileToolRuns, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() || !editor->transformTool)
            return;
        whileToolRuns.stop();
        toolSeen = true;
        messages.clear();
        messages.answer(ANSWER_YES);
        QAction* stage = menu_item(frame, {"&Editor"}, ID_STAGE_EDITOR);
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(stage->isEnabled());
        stage->trigger();
        switched = true;
    });
    in_window<CAttribSheet>([&whileToolRuns](CAttribSheet* sheet) {
        ASSERT_TRUE(sheet->SetActivePage(4));
        sheet->maps()->addTexture->click();
        ASSERT_TRUE(sheet->maps()->editAxes->isEnabled());
        whileToolRuns.start();
        sheet->maps()->editAxes->click();
    });
    QAction* attributes = menu_item(frame, {"&Functions"}, ID_ATTRIBUTES);
    ASSERT_NE(attributes, nullptr);
    attributes->trigger();
    editor = nullptr; // the Detail editor is gone

    EXPECT_TRUE(toolSeen);
    EXPECT_TRUE(switched);
    ASSERT_GE(messages.count(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "OK to quit Detail Editor ?");
    EXPECT_NE(dynamic_cast<CStageEditor*>(app->CurrentEditor()), nullptr);
    EXPECT_EQ(frame->Editor(), app->CurrentEditor());
    EXPECT_FALSE(sheet_shown());
    QTest::qWait(50); // idle passes: the left editor is deleted

    // The program ends and writes its settings.
    std::filesystem::remove(profile);
    stop_program_app(*app, messages);
    app.reset();
    std::ifstream in(profile, std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(written.find("[Preferences]"), std::string::npos) << written;
}

} // namespace
