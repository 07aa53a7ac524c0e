/*
 * Implements the idle protocol and the pump that drives it. IdlePump's application-wide event
 * filter marks IdleState busy on each waking event and restarts the timer. Each timer tick asks
 * IdleState whether the handler may run, so the handler runs only on a tick with no waking event
 * since the previous one. The timer stops once the handler asks for no more.
 */
#include "platform/ui/idle.h"

#include "platform/ui/key_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace {

// While a nested loop runs, the pump looks in at this rate instead of
// spinning its zero-interval timer.
constexpr int nested_poll_ms = 50;

} // namespace

void IdleState::event_delivered()
{
    busy_ = true;
    count_ = 0;
    resting_ = false;
}

bool IdleState::tick()
{
    if (resting_)
        return false;
    // A tick after an event only clears the mark: event, tick (skipped), tick (handler runs with
    // count 0).
    if (busy_) {
        busy_ = false;
        return false;
    }
    return true;
}

void IdleState::handled(bool more)
{
    ++count_;
    if (!more)
        resting_ = true;
}

bool event_wakes_idle(int event_type)
{
    switch (event_type) {
    case QEvent::Timer:
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
        return false;
    default:
        return true;
    }
}

IdlePump::IdlePump(Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler))
{
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &IdlePump::tick);
}

IdlePump::~IdlePump()
{
    stop();
}

void IdlePump::start()
{
    if (started_ || !qApp)
        return;
    started_ = true;
    state_ = IdleState();
    loop_level_ = -1;
    qApp->installEventFilter(this);
    timer_.start(0);
}

void IdlePump::stop()
{
    if (!started_)
        return;
    started_ = false;
    timer_.stop();
    if (qApp)
        qApp->removeEventFilter(this);
}

bool IdlePump::eventFilter(QObject* watched, QEvent* event)
{
    // Events sent while the handler runs don't count, so the handler's own work can't keep
    // resetting the count.
    if (in_handler_ || watched == &timer_ || !event_wakes_idle(event->type()))
        return false;
    state_.event_delivered();
    // Back in its own loop after a nested one, the pump looks in at once
    // again instead of at the nested loop's slower rate.
    const bool own_loop = loop_level_ >= 0 && QThread::currentThread()->loopLevel() <= loop_level_;
    if (own_loop && timer_.interval() != 0)
        timer_.start(0);
    else if (!timer_.isActive())
        timer_.start();
    return false;
}

void IdlePump::tick()
{
    int level = QThread::currentThread()->loopLevel();
    // The first tick after start fixes which loop level is the pump's own.
    if (loop_level_ < 0)
        loop_level_ = level;
    if (level > loop_level_) {
        timer_.setInterval(nested_poll_ms);
        return;
    }
    if (timer_.interval() != 0)
        timer_.setInterval(0);
    // The handler never reenters itself, and never runs during an interrupt poll.
    if (in_handler_ || interrupt_poll_active())
        return;
    if (!state_.tick()) {
        if (state_.resting())
            timer_.stop();
        return;
    }
    in_handler_ = true;
    bool more = handler_(state_.count());
    in_handler_ = false;
    state_.handled(more);
    if (!more)
        timer_.stop();
}
