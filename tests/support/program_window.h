// The real main window on the offscreen platform with whichever editor the
// test switches to, used as a user would: menu items (each menu opened on
// the way, so that its update handlers run), toolbar buttons, keys, clicks
// and drags in the panes; and the check that every pane shows what a full
// redraw (View/Redraw) shows.
#pragma once

#include "app/shell/main_frame.h"
#include "app/views/quad_view.h"
#include "display/pane_projection.h"
#include "editors/common/c3d_editor.h"
#include "platform/ui/command_ids.h"
#include "tests/support/drag_move.h"
#include "tests/support/menu_item.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pane_pictures.h"
#include "tests/support/pane_pixel.h"
#include "tests/support/program_app.h"
#include "tests/support/temp_dir.h"
#include "tests/support/toolbar_button.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// A press at the first point of the pane, moves through the others and the
// release at the last; `whileDown` acts before the release. The moves and
// the release come from the event loop, so that they also reach a handler
// that tracks the mouse in a loop of its own after the press; each step is
// drawn before the next move comes.
inline void press_along(QWidget* pane, const std::vector<QPoint>& path,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                        const std::function<void()>& whileDown = {})
{
    QTimer::singleShot(0, pane, [=] {
        for (size_t i = 1; i < path.size(); ++i) {
            drag_move(pane, path[i]);
            for (int pass = 0; pass < 3; ++pass)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        if (whileDown)
            whileDown();
        QTest::mouseRelease(pane, Qt::LeftButton, modifiers, path.back());
    });
    QTest::mousePress(pane, Qt::LeftButton, modifiers, path.front());
}

// Whether an operation of a table of operations is one that Undo takes back.
enum class Undoable { no, yes };

// The program started over a fresh profile, its main window shown. Its
// members are public, so that the steps of a table of operations (functions
// given the fixture) reach them.
class ProgramWindowTest : public ::testing::Test {
public:
    void SetUp() override
    {
        app = start_program_app(profile);
        ASSERT_FALSE(HasFailure());
        frame = app->MainFrame();
        ASSERT_NO_FATAL_FAILURE(show_main_frame(frame));
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    void TearDown() override
    {
        if (app)
            stop_program_app(*app, messages);
    }

    C3DEditor* Editor() const { return dynamic_cast<C3DEditor*>(app->CurrentEditor()); }

    // Switches to the editor through its item of the Editor menu.
    template <class E> E* SwitchTo(unsigned id)
    {
        Menu({"Editor"}, id);
        E* editor = dynamic_cast<E*>(app->CurrentEditor());
        EXPECT_NE(editor, nullptr) << id;
        if (editor)
            WakeAndSettle();
        return editor;
    }

    // Whether the editor still has idle work that changes what the panes
    // show: the full redraw after a change of view, the scene drawn anew
    // after picks, the solid view's steps.
    virtual bool Busy(C3DEditor* editor) const
    {
        return editor->fullRedrawPending || editor->sceneRedrawPending || editor->solidView.On();
    }
    // Waits until the idle pump has done what it had to draw. The events
    // are taken without a pause between them, as the program's own loop
    // takes them, so that the idle steps follow each other at once.
    void Settle()
    {
        QDeadlineTimer deadline(20000);
        for (;;) {
            C3DEditor* e = Editor();
            if (e && !Busy(e))
                return;
            ASSERT_FALSE(deadline.hasExpired()) << "the idle work does not end";
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // A command run without an event of the user's brings no idle step with
    // it; the user's next event wakes the idle pump, which then draws.
    void WakeAndSettle()
    {
        QCoreApplication::postEvent(frame, new QEvent(QEvent::User));
        // The event, then the idle pump's steps (it skips the tick after an
        // event).
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        ASSERT_NO_FATAL_FAILURE(Settle());
    }

    // Runs a menu item as the user would; it must be there and enabled.
    void Menu(std::initializer_list<const char*> path, unsigned id)
    {
        QAction* item = menu_item(frame, path, id);
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->isEnabled()) << id;
        item->trigger();
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    bool MenuEnabled(std::initializer_list<const char*> path, unsigned id)
    {
        QAction* item = menu_item(frame, path, id);
        return item && item->isEnabled();
    }
    // Clicks the button of a command on one of the shown toolbars.
    void ToolbarButton(unsigned id)
    {
        ASSERT_NO_FATAL_FAILURE(press_toolbar_button(frame, id));
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // A key pressed and released over a pane (accelerators included).
    void Key(int kind, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QApplication::setActiveWindow(frame);
        QTest::keyClick(Pane(kind), key, modifiers);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }

    CQuadView* Pane(int kind) const { return frame->QuadPane(kind); }
    // The pixel of a world point in the pane of that kind.
    QPoint PanePixel(int kind, const Vector& world) { return pane_pixel(Pane(kind), world); }
    // A click at a pixel of a pane, the mouse moved there first. The
    // release comes from the event loop, so that it also ends a drag that
    // the press starts in a loop of its own.
    void Click(int kind, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseMove(Pane(kind), at);
        Drag(kind, {at}, modifiers);
    }
    // A press at the first point, moves through the others and the release
    // at the last, for handlers that track the mouse in a loop of their
    // own; `whileDown` looks before the release.
    void Drag(int kind, const std::vector<QPoint>& path,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const std::function<void()>& whileDown = {})
    {
        ASSERT_FALSE(path.empty());
        press_along(Pane(kind), path, modifiers, whileDown);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // A straight drag in a few steps.
    void DragLine(int kind, QPoint from, QPoint to,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        std::vector<QPoint> path;
        for (int i = 0; i <= 4; ++i)
            path.push_back(from + (to - from) * i / 4);
        Drag(kind, path, modifiers);
    }
    // A closed lasso around a rectangle of the pane.
    void Lasso(int kind, QRect around, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Drag(kind,
             {around.topLeft(), around.topRight(), around.bottomRight(), around.bottomLeft(),
              around.topLeft()},
             modifiers);
    }

    // Every pane must show now what View/Redraw makes it show; a pane that
    // differs is saved for a person to look at.
    void ExpectAsRedrawn(const std::string& after)
    {
        ASSERT_NO_FATAL_FAILURE(expect_panes_as_redrawn(frame, after, [this] { WakeAndSettle(); }));
    }

    // The same after the operation and, when the operation is one that Undo
    // takes back, after Undo, which must then be offered, and after a second
    // Undo, which takes the operation back again. An operation that Undo
    // does not take back (a pick, a mode switch, a change of view) leaves
    // Undo as it is: it may still offer to take back an earlier operation.
    void ExpectAsRedrawnWithUndo(const std::string& after, Undoable undo,
                                 const std::vector<double>* before = nullptr)
    {
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(after));
        if (undo == Undoable::no)
            return;
        ASSERT_TRUE(MenuEnabled({"Editor"}, ID_EDIT_UNDO))
            << "Undo is greyed after " << after << ", which it should take back";
        ASSERT_NO_FATAL_FAILURE(Menu({"Editor"}, ID_EDIT_UNDO));
        if (before && !before->empty())
            EXPECT_EQ(ModelState(), *before)
                << "Undo after " << after << " does not give back the model as it was";
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(after + ", Undo"));
        ASSERT_NO_FATAL_FAILURE(Menu({"Editor"}, ID_EDIT_UNDO));
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(after + ", Undo again"));
    }
    // What an undone operation must give back of the editor's model (the
    // places of its objects, points and knots); empty when the fixture
    // tells none.
    virtual std::vector<double> ModelState() { return {}; }
    // Runs one operation of a table and the comparisons. An undoable one
    // runs without an earlier undo copy (DiscardUndo), so that the Undo that
    // follows can only take back that operation: it must give back the
    // model as it was before.
    void RunOperation(const std::string& name, Undoable undo, const std::function<void()>& run)
    {
        SCOPED_TRACE(name);
        if (undo == Undoable::yes)
            if (C3DEditor* editor = Editor())
                editor->DiscardUndo();
        const std::vector<double> before = ModelState();
        ASSERT_NO_FATAL_FAILURE(run());
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawnWithUndo(name, undo, &before));
    }

    TempDir dir;
    std::string profile = dir / "solvane.ini";
    MessageRecorder messages;
    std::unique_ptr<CSolvaneApp> app;
    CMainFrame* frame = nullptr;
};
