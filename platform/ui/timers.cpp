/*
 * Keeps one QTimer child per id in a map, so restarting an id replaces its timer, and schedules
 * deletion through the event loop.
 */
#include "platform/ui/timers.h"

#include <QTimer>

int TimerSet::set_timer(int id, int interval_ms, Handler handler)
{
    if (interval_ms < 0)
        return 0;
    // Restarting an id discards its old timer and handler.
    kill_timer(id);
    auto* timer = new QTimer(this);
    timer->setInterval(interval_ms);
    connect(timer, &QTimer::timeout, this, [id, handler = std::move(handler)] { handler(id); });
    timers_[id] = timer;
    timer->start();
    return id;
}

bool TimerSet::kill_timer(int id)
{
    auto it = timers_.find(id);
    if (it == timers_.end())
        return false;
    it->second->stop();
    // deleteLater lets a handler kill its own timer while that timer's timeout is still being
    // delivered.
    it->second->deleteLater();
    timers_.erase(it);
    return true;
}

bool TimerSet::is_running(int id) const
{
    return timers_.count(id) != 0;
}

void defer_delete(QObject* object)
{
    if (object)
        object->deleteLater();
}
