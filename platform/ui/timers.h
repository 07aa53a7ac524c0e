// Numbered timers of a window, and deferred deletion: a window that must go
// away from inside one of its own handlers is deleted once the handler has
// returned to the event loop.
#pragma once

#include <QObject>
#include <functional>
#include <map>

class QTimer;

class TimerSet : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int id)>;

    explicit TimerSet(QObject* parent = nullptr) : QObject(parent) {}

    // Starts (or restarts) timer id with the interval; handler runs at each
    // expiry until kill_timer. Returns id, or 0 for a negative interval.
    int set_timer(int id, int interval_ms, Handler handler);
    // Stops timer id; false when it was not running.
    bool kill_timer(int id);
    bool is_running(int id) const;

private:
    std::map<int, QTimer*> timers_;
};

// Deletes the object once control is back in the event loop.
void defer_delete(QObject* object);
