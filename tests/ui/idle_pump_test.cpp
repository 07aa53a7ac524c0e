#include "platform/ui/idle.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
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
    // Waits for the steps rather than a fixed time: a busy machine may be slow.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counts.size() >= 4; }, 5000));
    EXPECT_EQ(counts, (std::vector<long>{0, 1, 2, 3}));

    // Resting: nothing more without an event.
    QTest::qWait(30);
    EXPECT_EQ(counts.size(), 4u);

    // An event wakes it with the count back at 0.
    QWidget widget;
    QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counts.size() >= 8; }, 5000));
    QTest::qWait(20);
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls >= 1; }, 5000));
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

namespace {

// A modal dialog that needs idle steps runs a pump of its own: it works in
// the dialog's loop while the program's pump rests.
TEST(IdlePump, ADialogsOwnPumpRunsInsideTheDialog)
{
    int program_steps_inside = 0;
    std::vector<long> dialog_counts;
    bool inside = false;
    IdlePump program([&](long) {
        if (inside)
            ++program_steps_inside;
        return true;
    });
    program.start();
    QTest::qWait(10);

    QDialog dialog;
    IdlePump own([&](long count) {
        dialog_counts.push_back(count);
        if (count == 5)
            dialog.accept();
        return true;
    });
    QTimer::singleShot(0, &dialog, [&] { own.start(); });
    QTimer::singleShot(2000, &dialog, &QDialog::reject); // in case the steps never come
    inside = true;
    int result = dialog.exec();
    inside = false;
    own.stop();
    program.stop();
    EXPECT_EQ(result, QDialog::Accepted);
    // The events of showing the dialog may start the count over; then it
    // grows step by step up to the one that closes the dialog.
    auto five = std::find(dialog_counts.begin(), dialog_counts.end(), 5);
    ASSERT_NE(five, dialog_counts.end());
    ASSERT_GE(five - dialog_counts.begin(), 5);
    EXPECT_EQ(std::vector<long>(five - 5, five + 1), (std::vector<long>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(program_steps_inside, 0);
}

} // namespace
