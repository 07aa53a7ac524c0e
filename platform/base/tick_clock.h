// The tick count: a monotonic millisecond counter of 32 bits that wraps after
// about 49 days, as timing code has always expected. Differences are taken
// with unsigned arithmetic, so they stay right across the wrap.
//
// Code that measures time takes a TickClock so that tests can hand it a
// ManualTickClock and move time by hand.
#pragma once

#include <cstdint>

// Milliseconds of the system's monotonic clock, truncated to 32 bits.
uint32_t tick_count();

// Milliseconds from `start` to `now`, correct across one wrap of the counter.
inline uint32_t ticks_between(uint32_t start, uint32_t now)
{
    return now - start;
}

class TickClock {
public:
    virtual ~TickClock() = default;
    virtual uint32_t ticks() const = 0;
};

// The clock of the running program: reads tick_count().
class SystemTickClock : public TickClock {
public:
    uint32_t ticks() const override { return tick_count(); }
};

// A clock for tests: stands still until it is set or advanced.
class ManualTickClock : public TickClock {
public:
    explicit ManualTickClock(uint32_t start = 0) : now_(start) {}
    uint32_t ticks() const override { return now_; }
    void set(uint32_t now) { now_ = now; }
    void advance(uint32_t milliseconds) { now_ += milliseconds; }

private:
    uint32_t now_;
};

// The clock the program uses when nobody injects another one. It has no
// state, so sharing it across the process is safe.
const TickClock& system_tick_clock();
