/*
 * Runs a modal mouse drag. track_mouse grabs the mouse for the capture widget, passes every
 * application event through a Tracker's filter, and spins a local event loop until a left-button
 * release accepts or something cancels. Mouse events are consumed and turned into handler calls in
 * the capture widget's content coordinates. Escape, a refused right press, loss of the grab,
 * deactivation or hiding of the window, and an application quit all cancel. An optional idle
 * handler runs from a zero-interval timer that incoming events restart, and running_tracker allows
 * one loop at a time.
 */
#include "platform/ui/tracking.h"

#include "platform/ui/idle.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class Tracker : public QObject {
public:
    Tracker(QWidget* capture, const TrackHandlers& handlers)
        : capture_(capture), handlers_(handlers)
    {
        idle_timer_.setInterval(0);
        connect(&idle_timer_, &QTimer::timeout, this, [this] { idle_tick(); });
    }

    int run()
    {
        capture_->grabMouse();
        qApp->installEventFilter(this);
        if (handlers_.on_idle)
            idle_timer_.start();
        // When finish already ran before this point, the loop is not entered and that result is
        // returned.
        int code = result_ >= 0 ? result_ : loop_.exec();
        idle_timer_.stop();
        qApp->removeEventFilter(this);
        // Releases the grab only if it still belongs to the capture widget, which QPointer nulls
        // if it was deleted.
        if (capture_ && QWidget::mouseGrabber() == capture_)
            capture_->releaseMouse();
        // A Quit swallowed during the drag is posted again, so the application still quits after
        // the loop returns.
        if (quit_seen_)
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        return code == TRACK_ACCEPTED ? TRACK_ACCEPTED : TRACK_CANCELLED;
    }

    void finish(int result)
    {
        // The first result wins; later calls are ignored.
        if (result_ >= 0)
            return;
        result_ = result;
        loop_.exit(result);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The idle timer's own timeouts do not count as activity, or they would keep restarting
        // idle work.
        if (watched == &idle_timer_)
            return false;
        if (event_wakes_idle(event->type())) {
            idle_.event_delivered();
            if (handlers_.on_idle && !idle_timer_.isActive())
                idle_timer_.start();
        }
        if (event->type() == QEvent::Quit) {
            quit_seen_ = true;
            finish(TRACK_CANCELLED);
            return true;
        }
        // A lost grab or a deleted capture widget cancels, and the event still reaches its target.
        if (!capture_ || QWidget::mouseGrabber() != capture_) {
            finish(TRACK_CANCELLED);
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseMove:
            move(static_cast<QMouseEvent*>(event));
            // Moves are consumed, so no other widget reacts during the drag.
            return true;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // The release point is sent as a last move before the drag is accepted.
                move(mouse);
                finish(TRACK_ACCEPTED);
            } else if (mouse->button() == Qt::RightButton && handlers_.on_right_up) {
                handlers_.on_right_up(local(mouse));
            }
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A right press cancels unless on_right_down exists and returns true. Every other
            // press is consumed too.
            if (mouse->button() == Qt::RightButton &&
                (!handlers_.on_right_down || !handlers_.on_right_down(local(mouse))))
                finish(TRACK_CANCELLED);
            return true;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                finish(TRACK_CANCELLED);
                return true;
            }
            // Other keys are consumed only when swallow_keys is set, and shortcuts below follow
            // the same setting.
            return handlers_.swallow_keys;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return handlers_.swallow_keys;
        case QEvent::WindowDeactivate:
            // capture_ is non-null here, because the grab check above already returned otherwise.
            if (watched == capture_->window())
                finish(TRACK_CANCELLED);
            return false;
        case QEvent::Hide:
            if (watched == capture_ || watched == capture_->window())
                finish(TRACK_CANCELLED);
            return false;
        default:
            return false;
        }
    }

private:
    // From the top left of the capture widget's contents, inside the
    // margins it keeps for its own edges: the coordinates its own mouse
    // handlers give the press that started the drag.
    QPoint local(QMouseEvent* mouse) const
    {
        // Example: with contentsRect's top left at (2, 2), a pointer at widget pixel (10, 5) gives
        // (8, 3).
        return capture_->mapFromGlobal(mouse->globalPosition()).toPoint() -
               capture_->contentsRect().topLeft();
    }

    void move(QMouseEvent* mouse)
    {
        if (handlers_.on_move)
            handlers_.on_move(local(mouse));
    }

    void idle_tick()
    {
        if (!capture_ || QWidget::mouseGrabber() != capture_) {
            finish(TRACK_CANCELLED);
            return;
        }
        // Not yet time for idle work. Once idle state is resting, the timer stops until an event
        // restarts it.
        if (!idle_.tick()) {
            if (idle_.resting())
                idle_timer_.stop();
            return;
        }
        // The handler returns true while it has more to do; false stops the timer until the next
        // event.
        bool more = handlers_.on_idle();
        idle_.handled(more);
        if (!more)
            idle_timer_.stop();
    }

    QPointer<QWidget> capture_;
    TrackHandlers handlers_;
    QEventLoop loop_;
    QTimer idle_timer_;
    IdleState idle_;
    int result_ = -1;
    bool quit_seen_ = false;
};

// One per process by nature: the mouse has one capture, so only one
// tracking loop can run; a second request while it runs is refused.
Tracker* running_tracker = nullptr;

} // namespace

int track_mouse(QWidget* capture, const TrackHandlers& handlers)
{
    // A null widget, a loop already running or no application object cancels at once, without
    // calling any handler.
    if (!capture || running_tracker || !qApp)
        return TRACK_CANCELLED;
    Tracker tracker(capture, handlers);
    // The tracker lives on this stack frame; the pointer lets cancel_mouse_tracking reach it and
    // is cleared before returning.
    running_tracker = &tracker;
    int result = tracker.run();
    running_tracker = nullptr;
    return result;
}

QWidget* capture_widget()
{
    // Returns whichever widget holds the grab, whether or not a tracking loop runs.
    return QWidget::mouseGrabber();
}

void cancel_mouse_tracking()
{
    // Does nothing when no tracking loop runs.
    if (running_tracker)
        running_tracker->finish(TRACK_CANCELLED);
}
