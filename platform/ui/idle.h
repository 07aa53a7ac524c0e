// Idle time: when no event waits, the idle handler runs with a count that
// grows by one each call while it asks for more; once it asks for no more,
// it rests until the next event arrives, which starts the count at 0 again.
// IdleState is the protocol alone; IdlePump drives it with a zero-interval
// timer that skips a tick whenever another event was delivered since the
// last one (so idle work yields to waiting events).
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QEvent;

class IdleState {
public:
    // Another event was delivered: skip the next tick, count from 0 again
    // and wake up if resting.
    void event_delivered();
    // A timer tick: true when the handler should run now with count().
    bool tick();
    // The handler ran and answered whether it wants more idle time.
    void handled(bool more);

    long count() const { return count_; }
    bool resting() const { return resting_; }

private:
    long count_ = 0;
    bool busy_ = false;
    bool resting_ = false;
};

// Whether an event of this type wakes idle time. Paints, update requests
// and timer ticks do not: idle work causes them itself.
bool event_wakes_idle(int event_type);

class IdlePump : public QObject {
    Q_OBJECT
public:
    // handler (count) returns true while it wants more idle time.
    using Handler = std::function<bool(long count)>;

    explicit IdlePump(Handler handler, QObject* parent = nullptr);
    ~IdlePump() override;

    // The pump runs in the event loop in which its first tick arrives, and
    // rests while a nested loop (a modal dialog, a mouse drag) runs.
    void start();
    void stop();
    bool running() const { return started_; }
    const IdleState& state() const { return state_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();

    Handler handler_;
    IdleState state_;
    QTimer timer_;
    bool started_ = false;
    bool in_handler_ = false;
    int loop_level_ = -1;
};
