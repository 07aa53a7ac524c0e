// The viewer without its caption: Hide Caption from the popup menu, the
// window dragged by the picture with the mouse as the window system drives
// it (press, moves and release carrying global positions), a maximised
// viewer, and a viewer closed while it is being dragged.
#include "app/viewer/pic_frame.h"
#include "app/viewer/pic_view.h"
#include "display/offscreen_bitmap.h"
#include "tests/app/viewer/viewer_test_files.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Points shown as x,y when a check fails.
inline void PrintTo(const QPoint& p, std::ostream* out)
{
    *out << p.x() << "," << p.y();
}

namespace {

CPicFrame* open_picture(int width, int height)
{
    auto* bitmap = new COffscreenBitmap;
    fill_test_bitmap(bitmap, width, height, 24);
    auto* frame = new CPicFrame;
    frame->bitmap = bitmap;
    frame->ownsBitmap = 1;
    frame->closable = 1;
    EXPECT_EQ(frame->Create("picture", nullptr), 1);
    frame->InitialUpdate();
    return frame;
}

// Picks a command of the viewer's popup menu, as the user does.
void pick_from_popup(CPicFrame* frame, const QString& text)
{
    frame->ShowPopupMenu(frame->mapToGlobal(frame->rect().center()));
    QMenu* menu = frame->PopupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    QAction* picked = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == text)
            picked = action;
    ASSERT_NE(picked, nullptr) << text.toStdString();
    ASSERT_TRUE(picked->isEnabled()) << text.toStdString();
    menu->hide();
    picked->trigger();
    QApplication::processEvents();
}

// The mouse as the window system reports it: every event carries the
// pointer's global position, and its window position is taken from where
// the window stands at that moment.
class SystemMouse {
public:
    explicit SystemMouse(QWindow* window) : window_(window) {}

    void press(QPoint global)
    {
        send(global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    }
    void move(QPoint global) { send(global, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove); }
    void release(QPoint global)
    {
        send(global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    }

private:
    void send(QPoint global, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type)
    {
        if (!window_)
            return;
        // Far apart in time, so that no two presses make a double click.
        static int time = 0;
        time += 1000;
        qt_handleMouseEvent(window_, window_->mapFromGlobal(global), global, buttons, button, type,
                            Qt::NoModifier, time);
    }

    QPointer<QWindow> window_;
};

// Presses the left button at a point of the picture, moves the mouse by
// `offset` in a few steps and releases it there. The moves come from the
// event loop, since the press may start a loop of its own; `whileDown`
// runs after the moves, before the release.
void drag_picture(CPicFrame* frame, QPoint at, QPoint offset,
                  const std::function<void()>& whileDown = {})
{
    auto mouse = std::make_shared<SystemMouse>(frame->windowHandle());
    const QPoint pressed = frame->view->viewport()->mapToGlobal(at);
    constexpr int kSteps = 4;
    QTimer::singleShot(0, qApp, [=] {
        for (int i = 1; i <= kSteps; ++i) {
            mouse->move(pressed + offset * i / kSteps);
            QApplication::processEvents();
        }
        if (whileDown)
            whileDown();
        mouse->release(pressed + offset);
    });
    mouse->press(pressed);
    QApplication::processEvents();
}

// A window system tells a window's new frame later than it places the
// window: after Hide Caption the frame it knew (a window manager's caption
// and border; the offscreen platform's border) stays known until the window
// is next placed, which the first drag does. The point of the picture that
// was pressed stays under the mouse through every drag, the first one
// included, and the picture ends where it stood moved by the mouse's offset.
TEST(PicFrameMove, WithTheCaptionHiddenTheWindowFollowsTheMouseOneToOne)
{
    QPointer<CPicFrame> frame = open_picture(160, 120);
    pick_from_popup(frame, "&Hide Caption");
    ASSERT_TRUE(frame->CaptionHidden());
    ASSERT_NE(frame->frameGeometry(), frame->geometry())
        << "the window system gives no window frame, so the frame's change is not seen";
    QWidget* picture = frame->view->viewport();
    const QPoint middle = picture->rect().center();

    struct Step {
        const char* what;
        QPoint at;     // where the picture is pressed
        QPoint offset; // how far the mouse goes
    };
    const Step steps[] = {
        {"the first drag", middle, QPoint(60, 30)},
        {"a second drag", middle, QPoint(60, 30)},
        {"back up and left from a corner", QPoint(3, 4), QPoint(-45, -20)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const QPoint before = frame->geometry().topLeft();
        const QPoint pressed = picture->mapToGlobal(step.at);
        bool lookedWhileDown = false;
        drag_picture(frame, step.at, step.offset, [&] {
            EXPECT_EQ(picture->mapToGlobal(step.at), pressed + step.offset)
                << "the pressed point left the mouse";
            lookedWhileDown = true;
        });
        ASSERT_FALSE(frame.isNull());
        EXPECT_TRUE(lookedWhileDown);
        EXPECT_EQ(picture->mapToGlobal(step.at), pressed + step.offset);
        EXPECT_EQ(frame->geometry().topLeft(), before + step.offset);
        // The window system's window stands there too.
        EXPECT_EQ(frame->windowHandle()->geometry().topLeft(), before + step.offset);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
    delete frame;
}

TEST(PicFrameMove, HidingTheCaptionKeepsTheWindowWhereItStoodAndThePictureItsSize)
{
    QPointer<CPicFrame> frame = open_picture(160, 120);
    const QPoint corner = frame->pos() + QPoint(37, 23);
    frame->move(corner);
    const QSize clientSize = frame->view->ClientSize();
    for (bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown again");
        pick_from_popup(frame, "&Hide Caption");
        ASSERT_EQ(frame->CaptionHidden(), hidden);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->pos(), corner);
        EXPECT_EQ(frame->windowHandle()->framePosition(), corner);
        EXPECT_EQ(frame->view->ClientSize(), clientSize);
    }
    delete frame;
}

TEST(PicFrameMove, HidingTheCaptionOfAMaximisedViewerKeepsItMaximised)
{
    QPointer<CPicFrame> frame = open_picture(160, 120);
    pick_from_popup(frame, "Ma&ximize");
    ASSERT_TRUE(frame->isMaximized());
    pick_from_popup(frame, "&Hide Caption");
    ASSERT_TRUE(frame->CaptionHidden());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_TRUE(frame->windowHandle()->windowStates() & Qt::WindowMaximized);
    const QRect area = frame->screen()->availableGeometry();
    EXPECT_EQ(frame->frameGeometry(), area);
    // A maximised window is not dragged.
    const QPoint before = frame->pos();
    drag_picture(frame, frame->view->viewport()->rect().center(), QPoint(60, 30));
    EXPECT_EQ(frame->pos(), before);
    EXPECT_TRUE(frame->isMaximized());

    pick_from_popup(frame, "&Hide Caption");
    EXPECT_FALSE(frame->CaptionHidden());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->frameGeometry(), area);
    // Restored, it goes back to its own size and can be dragged again.
    pick_from_popup(frame, "&Hide Caption");
    pick_from_popup(frame, "&Restore");
    EXPECT_FALSE(frame->isMaximized());
    const QPoint restored = frame->pos();
    drag_picture(frame, frame->view->viewport()->rect().center(), QPoint(20, 10));
    EXPECT_EQ(frame->pos(), restored + QPoint(20, 10));
    delete frame;
}

TEST(PicFrameMove, AViewerClosedWhileItIsDraggedEndsAfterTheDrag)
{
    struct Case {
        const char* what;
        std::function<void(CPicFrame*)> close;
    };
    const Case cases[] = {
        {"closed by the window system", [](CPicFrame* f) { f->windowHandle()->close(); }},
        {"closed by the program", [](CPicFrame* f) { f->close(); }},
        {"ended by its owner from the event loop",
         [](CPicFrame* f) {
             QMetaObject::invokeMethod(
                 f, [f] { f->DestroyWindow(); }, Qt::QueuedConnection);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<CPicFrame> frame = open_picture(160, 120);
        pick_from_popup(frame, "&Hide Caption");
        bool closedWhileDown = false;
        drag_picture(frame, frame->view->viewport()->rect().center(), QPoint(60, 30), [&] {
            ASSERT_FALSE(frame.isNull());
            c.close(frame);
            // The window system goes on delivering while the button is down.
            for (int pass = 0; pass < 3; ++pass)
                QApplication::processEvents();
            closedWhileDown = true;
        });
        EXPECT_TRUE(closedWhileDown);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull());
        delete frame;
    }
}

} // namespace
