// The Stage editor in the real main window on the offscreen platform, for
// tests that use it as a user would: menu items (each menu opened on the way,
// so that its update handlers run), clicks and drags in the front pane, and
// scripted answers to the questions asked. File dialogs answer with the
// path the test names next.
#pragma once

#include "app/shell/main_frame.h"
#include "app/viewer/pic_frame.h"
#include "app/views/quad_view.h"
#include "core/files/object_file.h"
#include "core/model/actor.h"
#include "core/model/object.h"
#include "display/offscreen_bitmap.h"
#include "display/pane_projection.h"
#include "editors/common/dialogs/frame_number_dlg.h"
#include "editors/stage/action/dialogs/actor_info_dlg.h"
#include "editors/stage/action/dialogs/obj_file_info_dlg.h"
#include "editors/stage/dialogs/actor_list_dlg.h"
#include "editors/stage/dialogs/frame_count_dlg.h"
#include "editors/stage/stage_editor.h"
#include "platform/ui/command_center.h"
#include "platform/ui/controls/num_edit.h"
#include "platform/ui/file_dialog.h"
#include "render/ui/quick_render_sheet.h"
#include "tests/support/dialog_play.h"
#include "tests/support/drag_move.h"
#include "tests/support/finished_viewer.h"
#include "tests/support/menu_item.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pane_pixel.h"
#include "tests/support/program_app.h"
#include "tests/support/sphere_with_part.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_drag.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

// The mean column of the lit pixels of a 24-bit picture, or -1.
inline double lit_centre_x(const COffscreenBitmap& image)
{
    double sum = 0;
    long count = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const uint8_t* p = image.Row(y) + x * 3;
            if (p[0] + p[1] + p[2] > 60) {
                sum += x;
                ++count;
            }
        }
    return count ? sum / count : -1.0;
}

// The share of the lit pixels of a 24-bit picture.
inline double lit_share(const COffscreenBitmap& image)
{
    long lit = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const uint8_t* p = image.Row(y) + x * 3;
            lit += p[0] + p[1] + p[2] > 60;
        }
    const long all = long(image.Width()) * image.Height();
    return all ? double(lit) / all : 0.0;
}

// Chooses the entry with this text in the Actor List dialog that opens next
// and presses OK.
inline void choose_actor(const char* text)
{
    in_dialog<CActorListDlg>([text](CActorListDlg* d) {
        const auto found = d->list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text;
        d->list->setCurrentItem(found.front());
        press(d, QDialogButtonBox::Ok);
    });
}

class StageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = start_program_app(profile);
        ASSERT_FALSE(HasFailure());
        frame = app->MainFrame();
        ASSERT_NO_FATAL_FAILURE(show_main_frame(frame));
        ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_STAGE_EDITOR));
        editor = dynamic_cast<CStageEditor*>(app->CurrentEditor());
        ASSERT_NE(editor, nullptr);
        editor->fileDialog = [this](FileDialogRequest& request) {
            if (nextFile.empty())
                return false;
            set_chosen_file(request, nextFile);
            nextFile.clear();
            return true;
        };
        front = frame->QuadPane(PANE_FRONT);
        ASSERT_NE(front, nullptr);
        ASSERT_NO_FATAL_FAILURE(Settle());
    }
    void TearDown() override
    {
        if (!app)
            return;
        stop_program_app(*app, messages, ANSWER_NO);
        close_picture_viewers();
    }
    // Waits until the idle pump has redrawn the editor in full.
    void Settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !editor->fullRedrawPending; }, 10000));
    }
    // Runs a menu item as the user would; it must be there and enabled.
    void Menu(std::initializer_list<const char*> path, unsigned id)
    {
        QAction* item = menu_item(frame, path, id);
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->isEnabled()) << id;
        item->trigger();
        QTest::qWait(10);
    }
    bool MenuEnabled(std::initializer_list<const char*> path, unsigned id)
    {
        QAction* item = menu_item(frame, path, id);
        return item && item->isEnabled();
    }
    // Object/Load of nextFile: the Actor Info and Object File Info dialogs
    // it shows are confirmed as they stand.
    void LoadObject()
    {
        in_dialog<CActorInfoDlg>([](CActorInfoDlg* d) {
            in_dialog<CObjFileInfoDlg>([](CObjFileInfoDlg* o) { press(o, QDialogButtonBox::Ok); });
            press(d, QDialogButtonBox::Ok);
        });
        ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_OBJECT_LOAD));
    }
    // Project/New of `frames` frames through the Frame Count dialog.
    void NewProject(int frames)
    {
        in_dialog<CFrameCountDlg>([frames](CFrameCountDlg* d) {
            type(d->frameCountEdit, QString::number(frames));
            press(d, QDialogButtonBox::Ok);
        });
        ASSERT_NO_FATAL_FAILURE(Menu({"Pro&ject"}, ID_PROJECT_NEW));
        ASSERT_EQ(editor->frameCount, frames);
    }
    // An object file of one perfect sphere of the radius at the origin.
    std::string SphereFile(const char* name, float radius)
    {
        Object* sphere = new_named_object(name);
        sphere->type = SHAPE_SPHERE;
        sphere->size = Vector{radius, radius, radius};
        sphere->color[1] = 240;
        sphere->color[2] = 220;
        sphere->color[3] = 200;
        const std::string file = dir / (std::string(name) + ".qob");
        EXPECT_EQ(save_object_file(file.c_str(), sphere, nullptr, 0), 1);
        free_object(sphere, nullptr);
        return file;
    }
    // The pixel of a world point in the front pane.
    QPoint FrontPixel(const Vector& world) { return pane_pixel(front, world); }
    void ClickAt(const Vector& world)
    {
        QTest::mouseClick(front, Qt::LeftButton, {}, FrontPixel(world));
        QTest::qWait(10);
    }
    // A drag in the front pane with the transform tool running, ended by a
    // release at the end point.
    void DragTool(QPoint from, QPoint to) { drag_tool_in_front(editor, front, from, to); }
    // QuickRender of the current frame; the lit centre of its picture.
    double QuickRenderCentre() { return QuickRender(lit_centre_x); }
    // QuickRender of the current frame; what `measure` finds in its
    // picture, or -1 when no picture came.
    double QuickRender(const std::function<double(const COffscreenBitmap&)>& measure)
    {
        app->quickRenderValues.valid = true;
        app->quickRenderValues.general.width = 160;
        app->quickRenderValues.general.height = 120;
        app->quickRenderValues.general.modeIndex = 1; // Scanline
        in_window<CQuickRenderSheet>([](CQuickRenderSheet* sheet) { sheet->accept(); });
        app->OnQuickRender();
        EXPECT_TRUE(QTest::qWaitFor([] { return finished_viewer() != nullptr; }, 30000));
        CPicFrame* viewer = finished_viewer();
        if (!viewer || !viewer->bitmap)
            return -1.0;
        const double found = measure(*viewer->bitmap);
        delete viewer;
        return found;
    }
    void GotoFrame(int frame)
    {
        in_dialog<CFrameNumberDlg>([frame](CFrameNumberDlg* d) {
            type(d->frameEdit, QString::number(frame));
            press(d, QDialogButtonBox::Ok);
        });
        Menu({"F&rame"}, ID_FRAME_GOTO);
        ASSERT_EQ(editor->currentFrame, frame);
    }
    Actor* ActorNamed(const char* name) { return find_actor(name, &editor->actors); }

    TempDir dir;
    std::string profile = dir / "solvane.ini";
    std::string nextFile;
    MessageRecorder messages;
    std::unique_ptr<CSolvaneApp> app;
    CMainFrame* frame = nullptr;
    CStageEditor* editor = nullptr;
    CQuadView* front = nullptr;
};
