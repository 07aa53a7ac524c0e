/*
 * Reads the monotonic clock in milliseconds, keeps the low 32 bits, and hands out one shared
 * stateless system clock.
 */
#include "platform/base/tick_clock.h"

#include <time.h>

uint32_t tick_count()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

const TickClock& system_tick_clock()
{
    static const SystemTickClock clock;
    return clock;
}
