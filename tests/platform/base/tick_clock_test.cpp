#include "platform/base/tick_clock.h"

#include <gtest/gtest.h>

TEST(TickClock, SystemClockMovesForwardOnly)
{
    const TickClock& clock = system_tick_clock();
    uint32_t first = clock.ticks();
    uint32_t second = clock.ticks();
    // Seconds rather than milliseconds would still pass a plain >= test, so
    // check that the elapsed span is small but the counter is the real one.
    EXPECT_LT(ticks_between(first, second), 1000u);
    EXPECT_LT(ticks_between(tick_count(), clock.ticks()), 1000u);
}

TEST(TickClock, ElapsedTimeSurvivesTheWrap)
{
    ManualTickClock clock(0xfffffff0u);
    uint32_t start = clock.ticks();
    clock.advance(0x20);
    EXPECT_EQ(clock.ticks(), 0x10u);
    EXPECT_EQ(ticks_between(start, clock.ticks()), 0x20u);
    clock.set(5);
    EXPECT_EQ(clock.ticks(), 5u);
}
