// The real main window on the offscreen platform: Object/Load of the Detail
// editor reads an object file and the four panes show the object; a damaged
// file loads nothing. With SOLVANE_SCREENSHOT set, a picture of the window
// with the loaded object is saved there.
#include "app/shell/main_frame.h"
#include "app/shell/solvane_app.h"
#include "app/shell/splash_wnd.h"
#include "app/views/quad_view.h"
#include "core/files/object_file.h"
#include "editors/detail/detail_editor.h"
#include "editors/forms/forms_editor.h"
#include "editors/spline/spline_editor.h"
#include "editors/stage/stage_editor.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"
#include "resources/menus/menu_tables.h"
#include "tests/editors/common/drawing_test_support.h"
#include "tests/support/message_recorder.h"
#include "tests/support/program_app.h"
#include "tests/support/temp_dir.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class DetailWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Object* cube = make_test_cube(60);
        ASSERT_NE(cube, nullptr);
        ASSERT_EQ(save_object_file(objectPath.c_str(), cube, nullptr, 0), 1);
        free_object(cube, nullptr);
        app = start_program_app(profile);
        ASSERT_FALSE(HasFailure());
        frame = app->MainFrame();
        frame->resize(1000, 720);
        editor = dynamic_cast<CDetailEditor*>(app->CurrentEditor());
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override
    {
        if (app)
            stop_program_app(*app, messages);
    }
    // Object/Load as the menu runs it, the dialog answering with path.
    void Load(const std::string& path)
    {
        editor->fileDialog = [path](FileDialogRequest& request) {
            EXPECT_EQ(request.default_ext, "qob");
            set_chosen_file(request, path);
            return true;
        };
        frame->Commands()->execute(ID_OBJECT_LOAD);
        QTest::qWait(50);
    }
    int EdgePixels(int kind)
    {
        CQuadView* pane = frame->QuadPane(kind);
        return pane ? count_pixels(pane->canvas(), PLANE_EDGES) : -1;
    }

    TempDir dir;
    std::string profile = dir / "solvane.ini";
    std::string objectPath = dir / "cube.qob";
    MessageRecorder messages;
    std::unique_ptr<CSolvaneApp> app;
    CMainFrame* frame = nullptr;
    CDetailEditor* editor = nullptr;
};

TEST_F(DetailWindow, ALoadedObjectShowsInTheFourPanes)
{
    QTest::qWait(50);
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(EdgePixels(kind), 0) << kind;
    Load(objectPath);
    ASSERT_FALSE(list_is_empty(&editor->objectList));
    EXPECT_STREQ(node_object(editor->objectList.head)->name, "CUBE");
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_GT(EdgePixels(kind), 20) << kind;
    // The panes show the editor's colours: edge pixels in the edge colour.
    CQuadView* front = frame->QuadPane(PANE_FRONT);
    const CDisplayBuffer& b = front->canvas().buffer;
    RgbQuad table[256];
    ASSERT_EQ(b.GetColors(0, 256, table), 256);
    EXPECT_EQ(table[0x01], rgb_quad(0, 0, 153));
    EXPECT_EQ(table[0x00], rgb_quad(102, 102, 102));
    // A second load adds a second object with a name of its own.
    Load(objectPath);
    ASSERT_NE(editor->objectList.head->next->next, nullptr);
    EXPECT_STRNE(node_object(editor->objectList.head->next)->name, "CUBE");
    if (const char* shot = std::getenv("SOLVANE_SCREENSHOT")) {
        frame->setGeometry(30, 30, 1000, 720);
        QTest::qWait(300);
        editor->OnIdle(0);
        QTest::qWait(100);
        EXPECT_TRUE(frame->grab().save(QString::fromLocal8Bit(shot)));
    }
}

TEST_F(DetailWindow, ADamagedFileLoadsNothing)
{
    std::string bad = dir / "bad.qob";
    {
        std::ofstream out(bad, std::ios::binary);
        out << "FORM\x00\x00\x00\x10TDDDjunk";
    }
    size_t before = messages.count();
    Load(bad);
    EXPECT_TRUE(list_is_empty(&editor->objectList));
    EXPECT_GT(messages.count(), before);
    // A cancelled dialog does nothing.
    editor->fileDialog = [](FileDialogRequest&) { return false; };
    frame->Commands()->execute(ID_OBJECT_LOAD);
    EXPECT_TRUE(list_is_empty(&editor->objectList));
}

} // namespace
