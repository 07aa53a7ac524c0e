#include "platform/ui/idle.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(IdlePump, CallsWithGrowingCountUntilNoMoreThenWaitsForAnEvent)
{
    std::vector<long> counts;
    IdlePump pump([&](long count) {
        counts.push_back(count);
        return count < 3;
    });
    pump.start();
    QTest::qWait(50);
    EXPECT_EQ(counts, (std::vector<long>{0, 1, 2, 3}));

    // Resting: nothing more without an event.
    QTest::qWait(30);
    EXPECT_EQ(counts.size(), 4u);

    // An event wakes it with the count back at 0.
    QWidget widget;
    QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
    QTest::qWait(50);
    ASSERT_EQ(counts.size(), 8u);
    EXPECT_EQ(counts[4], 0);
    EXPECT_EQ(counts[7], 3);
    pump.stop();
}

TEST(IdlePump, PaintsAndTimersDoNotWakeIt)
{
    int calls = 0;
    IdlePump pump([&](long) {
        ++calls;
        return false;
    });
    pump.start();
    QTest::qWait(20);
    EXPECT_EQ(calls, 1);
    QTimer ticker;
    ticker.start(1);
    QWidget widget;
    widget.show();
    widget.update();
    QTest::qWait(40);
    ticker.stop();
    // Showing a widget delivers events of its own (show, resize, ...), each of
    // which may wake idle; the timer's dozens of ticks and the paints do not.
    int after_show = calls;
    widget.update();
    ticker.start(1);
    QTest::qWait(40);
    EXPECT_EQ(calls, after_show);
}

TEST(IdlePump, RestsWhileANestedLoopRuns)
{
    int calls_inside = 0;
    bool inside = false;
    IdlePump pump([&](long) {
        if (inside)
            ++calls_inside;
        return true;
    });
    pump.start();
    QTest::qWait(10);
    QDialog dialog;
    QTimer::singleShot(100, &dialog, &QDialog::accept);
    inside = true;
    dialog.exec();
    inside = false;
    pump.stop();
    EXPECT_EQ(calls_inside, 0);
}

} // namespace
