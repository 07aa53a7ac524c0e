#include "platform/ui/tracking.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct TrackingTest : ::testing::Test {
    QWidget pane;
    std::vector<QPoint> moves;
    int idle_steps = 0;

    void SetUp() override
    {
        pane.resize(200, 200);
        pane.show();
        pane.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    }

    // Runs a drag on the pane while script plays the user's part.
    int drag(std::function<void()> script)
    {
        QTimer::singleShot(0, &pane, std::move(script));
        TrackHandlers handlers;
        handlers.on_move = [this](QPoint p) { moves.push_back(p); };
        handlers.on_idle = [this] {
            ++idle_steps;
            return false;
        };
        return track_mouse(&pane, handlers);
    }
};

TEST_F(TrackingTest, ReleaseAccepts)
{
    int result = drag([this] {
        QTest::mouseMove(&pane, QPoint(10, 20));
        QTest::mouseMove(&pane, QPoint(30, 40));
        QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(50, 60));
    });
    EXPECT_EQ(result, TRACK_ACCEPTED);
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0], QPoint(10, 20));
    EXPECT_EQ(moves[2], QPoint(50, 60));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// A widget with an edge of its own (contents margins) hands its press to
// its handlers from inside the edge; the drag that follows reports the
// moves and the release in the same coordinates, so that a press and a
// release at one spot make no motion.
TEST_F(TrackingTest, MovesCountFromTheCornerOfTheContents)
{
    pane.setContentsMargins(2, 3, 2, 2);
    int result = drag([this] {
        QTest::mouseMove(&pane, QPoint(10, 20));
        QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(2, 3));
    });
    EXPECT_EQ(result, TRACK_ACCEPTED);
    EXPECT_EQ(moves, (std::vector<QPoint>{QPoint(8, 17), QPoint(0, 0)}));
}

TEST_F(TrackingTest, EscCancels)
{
    int result = drag([this] {
        QTest::mouseMove(&pane, QPoint(10, 20));
        QTest::keyClick(&pane, Qt::Key_Escape);
    });
    EXPECT_EQ(result, TRACK_CANCELLED);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(TrackingTest, RightButtonCancels)
{
    int result = drag([this] { QTest::mousePress(&pane, Qt::RightButton, {}, QPoint(5, 5)); });
    EXPECT_EQ(result, TRACK_CANCELLED);
}

TEST_F(TrackingTest, LostCaptureCancels)
{
    QWidget other;
    other.resize(50, 50);
    other.show();
    int result = drag([&] {
        other.grabMouse();
        QTest::mouseMove(&pane, QPoint(10, 10));
    });
    other.releaseMouse();
    EXPECT_EQ(result, TRACK_CANCELLED);
}

TEST_F(TrackingTest, IdleStepsRunWhenTheQueueIsEmpty)
{
    // The button comes up once an idle step has run (or after a long while,
    // failing the test), not after a fixed time that a busy machine may miss.
    int result = drag([this] {
        auto* poll = new QTimer(&pane);
        QObject::connect(poll, &QTimer::timeout, &pane, [this, poll, ticks = 0]() mutable {
            if (idle_steps < 1 && ++ticks < 1000)
                return;
            poll->stop();
            poll->deleteLater();
            QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(1, 1));
        });
        poll->start(5);
    });
    EXPECT_EQ(result, TRACK_ACCEPTED);
    EXPECT_GE(idle_steps, 1);
}

TEST_F(TrackingTest, SecondDragIsRefusedWhileOneRuns)
{
    int inner = -1;
    int result = drag([&] {
        inner = track_mouse(&pane, {});
        QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(1, 1));
    });
    EXPECT_EQ(inner, TRACK_CANCELLED);
    EXPECT_EQ(result, TRACK_ACCEPTED);
}

TEST_F(TrackingTest, CaptureWidgetDeletedDuringTheDragCancels)
{
    auto* view = new QWidget(&pane);
    view->resize(100, 100);
    view->show();
    QTimer::singleShot(0, &pane, [this, view] {
        delete view;
        QTest::mouseMove(&pane, QPoint(10, 10));
    });
    TrackHandlers handlers;
    handlers.on_move = [this](QPoint p) { moves.push_back(p); };
    EXPECT_EQ(track_mouse(view, handlers), TRACK_CANCELLED);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(TrackingTest, QuitInsideTheDragStillEndsTheApplication)
{
    int result = -1;
    bool loop_ended = false;
    QTimer::singleShot(0, &pane, [&] { result = drag([] { QCoreApplication::quit(); }); });
    // Ends the application loop if the quit got lost.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(3000);
    int code = QApplication::exec();
    loop_ended = true;
    guard.stop();
    EXPECT_TRUE(loop_ended);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(result, TRACK_CANCELLED);
}

} // namespace
