// The Detail editor in the real main window on the offscreen platform, for
// tests that use it as a user would: menu items (each menu opened on the way,
// so that its update handlers run), clicks in the front pane, and scripted
// answers to the questions asked.
#pragma once

#include "app/shell/main_frame.h"
#include "app/views/quad_view.h"
#include "display/pane_projection.h"
#include "editors/detail/detail_editor.h"
#include "platform/ui/command_center.h"
#include "tests/support/dialog_play.h"
#include "tests/support/menu_item.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pane_pixel.h"
#include "tests/support/program_app.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

inline void press_ok(QWidget* dialog)
{
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

class DetailWindowTest : public ::testing::Test {
protected:
    // Starts the program over a fresh profile; a test that needs files
    // writes them in its own SetUp before calling this one.
    void SetUp() override
    {
        app = start_program_app(profile);
        ASSERT_FALSE(HasFailure());
        frame = app->MainFrame();
        ASSERT_NO_FATAL_FAILURE(show_main_frame(frame));
        QTest::qWait(50);
        editor = dynamic_cast<CDetailEditor*>(app->CurrentEditor());
        ASSERT_NE(editor, nullptr);
        front = frame->QuadPane(PANE_FRONT);
        ASSERT_NE(front, nullptr);
        ASSERT_NO_FATAL_FAILURE(Settle());
    }
    // Waits until the idle pump has redrawn the editor in full: its panes'
    // caches and pictures are current, so clicks hit what the test placed.
    void Settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !editor->fullRedrawPending; }, 10000));
    }
    void Run(unsigned id)
    {
        frame->Commands()->execute(id);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // A command run straight from its id brings no event with it; the
    // user's next one wakes the idle pump, which then redraws.
    void WakeAndSettle()
    {
        QCoreApplication::postEvent(frame, new QEvent(QEvent::User));
        QTest::qWait(20);
        ASSERT_NO_FATAL_FAILURE(Settle());
    }
    void TearDown() override
    {
        if (app)
            stop_program_app(*app, messages);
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
    // A click in the front pane on the pixel of a world point.
    void ClickAt(const Vector& world)
    {
        CachePoint rec{};
        rec.world = world;
        PanePoint pixel;
        ASSERT_EQ(ProjectPoint(front->canvas().proj, &rec, &pixel), 0);
        QTest::mouseClick(front, Qt::LeftButton, {}, QPoint(pixel.x, pixel.y));
        QTest::qWait(10);
    }
    // The pixel of a world point in the front pane.
    QPoint FrontPixel(const Vector& world) { return pane_pixel(front, world); }
    // Loads the object file and picks its object by a click on `at` in the
    // front pane.
    void LoadAndPick(const std::string& path, const Vector& at)
    {
        ASSERT_EQ(editor->LoadObjectFile(path), 1);
        QTest::qWait(50);
        ASSERT_NO_FATAL_FAILURE(Settle());
        ClickAt(at);
        ASSERT_EQ(editor->picked_count, 1);
    }
    // The same with a click on the loaded object's origin.
    void LoadAndPick(const std::string& path)
    {
        ASSERT_EQ(editor->LoadObjectFile(path), 1);
        QTest::qWait(50);
        ASSERT_NO_FATAL_FAILURE(Settle());
        ASSERT_NE(FirstObject(), nullptr);
        ClickAt(FirstObject()->frame.origin);
        ASSERT_EQ(editor->picked_count, 1);
    }
    // The first object of the editor's list, or null.
    Object* FirstObject() const
    {
        return list_is_empty(&editor->objectList) ? nullptr : node_object(editor->objectList.head);
    }

    TempDir dir;
    std::string profile = dir / "solvane.ini";
    MessageRecorder messages;
    std::unique_ptr<CSolvaneApp> app;
    CMainFrame* frame = nullptr;
    CDetailEditor* editor = nullptr;
    CQuadView* front = nullptr;
};
