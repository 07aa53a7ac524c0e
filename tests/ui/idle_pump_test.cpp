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

// Lets the event loop go round until a zero-interval timer has ticked this
// often: whatever was queued before has been delivered by then. Timer ticks
// never wake the pump, so the witness disturbs nothing.
void run_loop_rounds(int rounds)
{
    int ticks = 0;
    QTimer witness;
    QObject::connect(&witness, &QTimer::timeout, [&] { ++ticks; });
    witness.start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= rounds; }, 10000));
}

// Waits until the pump rests and stays at rest while the loop goes round a
// few times (the events of a show or a post may arrive one after another).
// A pump that never rests fails the test rather than hanging it.
bool wait_until_resting(const IdlePump& pump)
{
    for (int tries = 0; tries < 50; ++tries) {
        if (!QTest::qWaitFor([&] { return pump.state().resting(); }, 10000))
            return false;
        run_loop_rounds(20);
        if (pump.state().resting())
            return true;
    }
    return false;
}

// A widget that counts its paints.
struct PaintCounter : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
};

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
    ASSERT_TRUE(wait_until_resting(pump));
    EXPECT_EQ(counts.size(), 4u);

    // An event wakes it with the count back at 0.
    QWidget widget;
    QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counts.size() >= 8; }, 5000));
    ASSERT_TRUE(wait_until_resting(pump));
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
    ASSERT_TRUE(wait_until_resting(pump));
    EXPECT_EQ(calls, 1);

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(1);
    PaintCounter widget;
    widget.show();
    widget.update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget.paints >= 1 && ticks >= 20; }, 10000));
    // Showing a widget delivers events of its own (show, resize, ...), each of
    // which may wake idle; the pump handles them and rests again.
    ASSERT_TRUE(wait_until_resting(pump));
    ticker.stop();

    // From rest, the timer's dozens of ticks and the paints do not wake it.
    int after_show = calls;
    int paints = widget.paints;
    ticks = 0;
    widget.update();
    ticker.start(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget.paints > paints && ticks >= 40; }, 10000));
    EXPECT_EQ(calls, after_show);
    EXPECT_TRUE(pump.state().resting());
}

TEST(IdlePump, RestsWhileANestedLoopRuns)
{
    int calls_inside = 0;
    bool inside = false;
    int calls = 0;
    IdlePump pump([&](long) {
        ++calls;
        if (inside)
            ++calls_inside;
        return true;
    });
    pump.start();
    // The pump learns its own loop from its first step.
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls >= 1; }, 5000));
    QDialog dialog;
    // The dialog stays up until the pump has had several chances to look in
    // (it polls every 50 ms inside a nested loop).
    int dialog_ticks = 0;
    QTimer in_dialog;
    QObject::connect(&in_dialog, &QTimer::timeout, [&] {
        if (++dialog_ticks == 4)
            dialog.accept();
    });
    in_dialog.start(60);
    inside = true;
    dialog.exec();
    inside = false;
    EXPECT_EQ(calls_inside, 0);

    // Back in its own loop, the next event brings the steps within a few
    // rounds of the loop taken without a pause, not at the nested loop's rate.
    const int calls_after_dialog = calls;
    QWidget widget;
    QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
    EXPECT_GT(calls, calls_after_dialog);
    pump.stop();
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
    int program_steps = 0;
    IdlePump program([&](long) {
        ++program_steps;
        if (inside)
            ++program_steps_inside;
        return true;
    });
    program.start();
    // The pump learns its own loop from its first step.
    EXPECT_TRUE(QTest::qWaitFor([&] { return program_steps >= 1; }, 5000));

    QDialog dialog;
    IdlePump own([&](long count) {
        dialog_counts.push_back(count);
        if (count == 5)
            dialog.accept();
        return true;
    });
    QTimer::singleShot(0, &dialog, [&] { own.start(); });
    QTimer::singleShot(30000, &dialog, &QDialog::reject); // in case the steps never come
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
