/*
 * Tests the translation between Qt keys and virtual key codes, key message flags, accelerator key
 * sequences and mouse key flags. It also tests check_interrupt, the poll that long work calls to
 * see whether the user pressed a key or a button. The poll takes those presses out of the queue
 * without dispatching them, but it leaves posted commands, timers and a dialog opened in the
 * meantime working. It then covers input prefilters, which see input before widgets do, and the
 * shift and control state queries.
 */
#include "platform/ui/command_center.h"
#include "platform/ui/key_input.h"
#include "platform/ui/resource_tables.h"
#include "tests/ui/modal_helper.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(KeyInput, VirtualKeysFromQt)
{
    struct Case {
        int qt_key;
        Qt::KeyboardModifiers modifiers;
        int vk;
    };
    // The keypad modifier chooses the code: Key_5 gives '5' plain but VK_NUMPAD0 + 5 with
    // KeypadModifier, and Key_Plus gives VK_ADD only on the keypad, 0 otherwise. Function keys run
    // in order, so F1 is 112 and F24 is 112 + 23 = 135. A key with no virtual key, such as
    // Key_Eacute, gives 0.
    const Case cases[] = {
        {Qt::Key_Left, {}, 37},
        {Qt::Key_Up, {}, 38},
        {Qt::Key_Right, {}, 39},
        {Qt::Key_Down, {}, 40},
        {Qt::Key_Escape, {}, 27},
        {Qt::Key_Return, {}, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_A, {}, 'A'},
        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_5, {}, '5'},
        {Qt::Key_5, Qt::KeypadModifier, VK_NUMPAD0 + 5},
        {Qt::Key_F1, {}, 112},
        {Qt::Key_F24, {}, 135},
        {Qt::Key_Space, {}, 32},
        {Qt::Key_Delete, {}, 46},
        {Qt::Key_Plus, Qt::KeypadModifier, VK_ADD},
        {Qt::Key_Shift, {}, VK_SHIFT},
        {Qt::Key_Control, {}, VK_CONTROL},
        {Qt::Key_Plus, {}, 0},
        {Qt::Key_Eacute, {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(virtual_key_from_qt(c.qt_key, c.modifiers), c.vk) << c.qt_key;

    // Back again for every key that has a virtual key, keypad included.
    for (int vk = 1; vk < 256; ++vk) {
        Qt::KeyboardModifiers keypad;
        // qt_key_from_virtual_key also fills in the keypad modifier, so that numpad codes come
        // back to the same value. A result of 0 means the code has no Qt key, and it is skipped.
        int key = qt_key_from_virtual_key(vk, &keypad);
        if (key) {
            EXPECT_EQ(virtual_key_from_qt(key, keypad), vk) << vk;
        }
    }
}

TEST(KeyInput, KeyMessageFlags)
{
    // A first press with no modifiers gives a repeat count of 1 and no flags.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, "m");
    KeyMessage message = key_message(first);
    EXPECT_EQ(message.vk, 'M');
    EXPECT_EQ(message.repeat, 1);
    EXPECT_EQ(message.flags, 0);

    // The auto-repeat argument (true) sets KF_REPEAT, and Alt adds KF_ALTDOWN.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_M, Qt::AltModifier, "m", true);
    EXPECT_EQ(key_message(repeat).flags, KF_REPEAT | KF_ALTDOWN);

    QKeyEvent up(QEvent::KeyRelease, Qt::Key_M, Qt::NoModifier, "m");
    // A release carries KF_UP together with KF_REPEAT, although the event was not created as an
    // auto-repeat.
    EXPECT_EQ(key_message(up).flags, KF_UP | KF_REPEAT);
}

TEST(KeyInput, AcceleratorSequences)
{
    struct Case {
        AccelEntry entry;
        QKeySequence keys;
    };
    // VK_F1 + 4 is F5. An entry without ACCEL_VIRTKEY is read as a character, so 'x' gives the
    // sequence "x". Code 255 has no key and yields an empty sequence.
    const Case cases[] = {
        {{ACCEL_VIRTKEY | ACCEL_CONTROL, 'D', 1}, QKeySequence(Qt::CTRL | Qt::Key_D)},
        {{ACCEL_VIRTKEY | ACCEL_SHIFT | ACCEL_CONTROL | ACCEL_ALT, VK_F1 + 4, 1},
         QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_F5)},
        {{ACCEL_VIRTKEY, VK_DELETE, 1}, QKeySequence(Qt::Key_Delete)},
        {{ACCEL_VIRTKEY, VK_NUMPAD0 + 1, 1}, QKeySequence(Qt::KeypadModifier | Qt::Key_1)},
        {{0, 'x', 1}, QKeySequence("x")},
        {{ACCEL_VIRTKEY, 255, 1}, QKeySequence()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accelerator_sequence(c.entry), c.keys) << c.entry.key;
}

TEST(KeyInput, MouseFlags)
{
    EXPECT_EQ(mouse_key_flags(Qt::LeftButton, Qt::ShiftModifier), MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(mouse_key_flags(Qt::RightButton | Qt::MiddleButton, Qt::ControlModifier),
              MK_RBUTTON | MK_MBUTTON | MK_CONTROL);
    EXPECT_EQ(mouse_key_flags({}, {}), 0);
}

// Counts the key and mouse presses that actually reach the widget, so a test can tell whether an
// event was dispatched or only taken by the poll.
class CountingWidget : public QWidget {
public:
    int keys = 0;
    int clicks = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

TEST(KeyInput, InterruptPollTakesPressesWithoutDispatchingThem)
{
    CountingWidget widget;
    widget.show();

    EXPECT_EQ(check_interrupt(), 0);

    QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, {}, "a"));
    // The poll reports the posted press with 1. The processEvents that follows does not deliver
    // it, because keys stays 0, so the poll removed the event from the queue.
    EXPECT_EQ(check_interrupt(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.keys, 0);

    // A held key's repeats do not interrupt, and are not dispatched either.
    QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, {}, "a", true));
    EXPECT_EQ(check_interrupt(), 0);
    EXPECT_EQ(widget.keys, 0);

    QCoreApplication::postEvent(&widget,
                                new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                                                QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {}));
    // A mouse button press interrupts like a key, and it is likewise not dispatched.
    EXPECT_EQ(check_interrupt(), 1);
    EXPECT_EQ(widget.clicks, 0);
}

TEST(KeyInput, InterruptPollKeepsPostedCommandsForLater)
{
    int ran = 0;
    class Target : public CCmdTarget {
    public:
        explicit Target(int& ran)
        {
            on_command(7, [&ran] { ++ran; });
        }
    } target(ran);
    CommandCenter center([&] {
        CommandRoute route;
        route.application = &target;
        return route;
    });
    // The poll answers 0 for a posted command and leaves it queued; the command runs only at the
    // next processEvents.
    center.post_command(7);
    EXPECT_EQ(check_interrupt(), 0);
    EXPECT_EQ(ran, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
}

TEST(KeyInput, InterruptPollClosesWindowsAfterTheWork)
{
    // A timer of the program (the splash window's) closes a window while
    // long work polls: the window closes, once the work is done.
    CountingWidget widget;
    widget.show();
    QTimer::singleShot(0, &widget, [&] { widget.close(); });
    // The zero-delay timer fires during the poll, but the window is still visible when the poll
    // returns. qWaitFor then processes events for up to 5 s until the window has closed.
    EXPECT_EQ(check_interrupt(), 0);
    EXPECT_TRUE(widget.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !widget.isVisible(); }, 5000));
}

TEST(KeyInput, ADialogOpenedDuringThePollGetsItsInput)
{
    // A timer shows a message while long work polls: the box must still
    // take its keys, or nobody could close it.
    CountingWidget widget;
    widget.show();
    int result = -1;
    QTimer::singleShot(0, &widget, [&] {
        QDialog dialog;
        // Passing nullptr and false acts on any modal without waiting for it to become active. If
        // Escape does not close the dialog, done(99) ends it, and result then fails the Rejected
        // check instead of the test hanging.
        when_modal(
            [](QWidget* modal) {
                QTest::keyClick(modal, Qt::Key_Escape);
                if (modal->isVisible())
                    static_cast<QDialog*>(modal)->done(99); // the key got lost
            },
            nullptr, false);
        result = dialog.exec();
    });
    // Were the dialog's input swallowed, the poll would never return: end
    // the test then instead of hanging.
    std::atomic<bool> returned{false};
    // Checks the flag every 50 ms for up to 200 rounds, about 10 s. _Exit ends the process at
    // once, without unwinding, because the main thread is stuck inside the poll and the test could
    // not report otherwise.
    std::thread watchdog([&returned] {
        for (int i = 0; i < 200 && !returned; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!returned) {
            std::fputs("the dialog opened during the poll never got its input\n", stderr);
            std::_Exit(1);
        }
    });
    int interrupted = check_interrupt();
    returned = true;
    watchdog.join();
    // The dialog's keys went to the dialog and were not counted as an interrupt, so the poll
    // answers 0.
    EXPECT_EQ(interrupted, 0);
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST(KeyInput, PrefilterSeesInputFirstAndMayConsumeIt)
{
    CountingWidget widget;
    widget.show();
    int seen = 0;
    // Returning true consumes a key press before the widget sees it; every other event returns
    // false and passes on.
    int handle = add_input_prefilter([&](QObject*, QEvent* event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        ++seen;
        return true;
    });
    QTest::keyClick(&widget, Qt::Key_B);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(widget.keys, 0);
    // After the handle is removed, the next press reaches the widget, and the filter's count stays
    // at 1.
    remove_input_prefilter(handle);
    QTest::keyClick(&widget, Qt::Key_B);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(widget.keys, 1);
}

TEST(KeyInput, ShiftAndCtrlState)
{
    CountingWidget widget;
    widget.show();
    QTest::keyPress(&widget, Qt::Key_Shift, Qt::ShiftModifier);
    // Each query answers 1 or 0 according to the modifier key pressed through QTest. The shift key
    // is released before the control key is pressed, so only one of the two reads 1 at a time.
    EXPECT_EQ(is_shift_down(), 1);
    EXPECT_EQ(is_ctrl_down(), 0);
    QTest::keyRelease(&widget, Qt::Key_Shift, Qt::NoModifier);
    QTest::keyPress(&widget, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(is_shift_down(), 0);
    EXPECT_EQ(is_ctrl_down(), 1);
    QTest::keyRelease(&widget, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(is_ctrl_down(), 0);
}

} // namespace
