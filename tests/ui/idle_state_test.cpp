/*
 * Checks the idle bookkeeping: tick answers whether an idle pass should run, and count reports how
 * many passes have run since the last restart. handled tells it whether the handler wants another
 * pass, and event_delivered starts the cycle over. The order tick, handled, tick matters, because
 * each handled(true) raises the count that the next tick reports. event_wakes_idle decides which
 * event types wake a resting state.
 */
#include "platform/ui/idle.h"

#include <QEvent>
#include <gtest/gtest.h>

namespace {

TEST(IdleState, CountGrowsWhileHandlerWantsMoreThenRests)
{
    IdleState idle;
    EXPECT_TRUE(idle.tick());
    EXPECT_EQ(idle.count(), 0);
    idle.handled(true);
    EXPECT_TRUE(idle.tick());
    EXPECT_EQ(idle.count(), 1);
    idle.handled(true);
    EXPECT_TRUE(idle.tick());
    EXPECT_EQ(idle.count(), 2);
    idle.handled(false);
    // handled(false) ends the run: the state rests, and every later tick answers false until an
    // event wakes it.
    EXPECT_TRUE(idle.resting());
    EXPECT_FALSE(idle.tick());
    EXPECT_FALSE(idle.tick());
}

TEST(IdleState, EventSkipsOneTickAndRestartsCount)
{
    IdleState idle;
    idle.tick();
    idle.handled(true);
    idle.tick();
    idle.handled(false);
    idle.event_delivered();
    EXPECT_FALSE(idle.resting());
    EXPECT_FALSE(idle.tick()); // the tick after an event yields to the queue
    EXPECT_TRUE(idle.tick());
    // The count restarts at 0 after the skipped tick, although it had reached 1 before the event.
    EXPECT_EQ(idle.count(), 0);

    idle.handled(true);
    idle.event_delivered(); // an event while still busy also starts over
    EXPECT_FALSE(idle.tick());
    EXPECT_TRUE(idle.tick());
    EXPECT_EQ(idle.count(), 0);
}

TEST(IdleState, EventsThatWakeIdle)
{
    struct Case {
        QEvent::Type type;
        bool wakes;
    };
    const Case cases[] = {
        {QEvent::MouseButtonPress, true}, {QEvent::KeyPress, true}, {QEvent::MetaCall, true},
        {QEvent::Timer, false},           {QEvent::Paint, false},   {QEvent::UpdateRequest, false},
        {QEvent::UpdateLater, false},
    };
    // Input and MetaCall events wake idle; timer, paint and update events do not.
    for (const Case& c : cases)
        EXPECT_EQ(event_wakes_idle(c.type), c.wakes) << c.type;
}

} // namespace
