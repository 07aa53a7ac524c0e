#include "platform/ui/cursors.h"
#include "platform/ui/timers.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Lets the event loop run until a witness timer of the given interval has
// ticked this often: a timer of the same interval that still ran would have
// fired by then as well. Waits for the ticks, not for a fixed time.
void run_witness_ticks(int interval_ms, int ticks)
{
    int seen = 0;
    QTimer witness;
    QObject::connect(&witness, &QTimer::timeout, [&] { ++seen; });
    witness.start(interval_ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen >= ticks; }, 10000));
}

TEST(Timers, NumberedTimersRunUntilKilled)
{
    TimerSet timers;
    std::vector<int> fired;
    EXPECT_EQ(timers.set_timer(7, 5, [&](int id) { fired.push_back(id); }), 7);
    EXPECT_EQ(timers.set_timer(8, -1, [&](int id) { fired.push_back(id); }), 0);
    EXPECT_TRUE(timers.is_running(7));
    EXPECT_FALSE(timers.is_running(8));
    // Waits for the ticks rather than a fixed time: a busy machine may be slow.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired.size() >= 2; }, 5000));
    ASSERT_GE(fired.size(), 2u);
    EXPECT_EQ(fired[0], 7);
    EXPECT_TRUE(timers.kill_timer(7));
    EXPECT_FALSE(timers.kill_timer(7));
    std::size_t count = fired.size();
    run_witness_ticks(5, 6);
    EXPECT_EQ(fired.size(), count);
}

TEST(Timers, ATimerMayKillItselfFromItsHandler)
{
    TimerSet timers;
    int fired = 0;
    timers.set_timer(1, 0, [&](int id) {
        ++fired;
        timers.kill_timer(id);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 1; }, 5000));
    run_witness_ticks(0, 20);
    EXPECT_EQ(fired, 1);
}

TEST(Timers, DeferredDeletionWaitsForTheEventLoop)
{
    QPointer<QObject> object = new QObject;
    defer_delete(object);
    EXPECT_FALSE(object.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(object.isNull());
    defer_delete(nullptr);
}

TEST(Cursors, WaitCursorLastsAsLongAsItsGuard)
{
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        CWaitCursor wait;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QApplication::setOverrideCursor(Qt::ArrowCursor); // a message box came and went
        QApplication::restoreOverrideCursor();
        wait.Restore();
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(pane_cursor().shape(), Qt::BitmapCursor);
}

} // namespace
