/*
 * Checks that RoundingGuard sets rounding toward zero for its lifetime and, on leaving scope,
 * restores whatever mode was current when it was made, for every start mode and with guards
 * nested.
 */
#include "platform/base/rounding_guard.h"

#include <cfenv>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// Rounded through the current mode at run time, out of the compiler's reach.
double round_now(double value)
{
    // volatile keeps the compiler from rounding at compile time in the default mode, so nearbyint
    // runs under the current mode.
    volatile double v = value;
    return std::nearbyint(v);
}

TEST(RoundingGuard, RoundsTowardZeroAndRestoresTheCallersMode)
{
    const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    for (int mode : modes) {
        ASSERT_EQ(std::fesetround(mode), 0);
        {
            RoundingGuard guard;
            EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
            EXPECT_EQ(round_now(2.7), 2.0);
            EXPECT_EQ(round_now(-2.7), -2.0);
            {
                // The inner guard restores toward-zero, the mode it found, not the mode that was
                // set before the outer guard.
                RoundingGuard inner;
                EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
            }
            EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
        }
        EXPECT_EQ(std::fegetround(), mode);
    }
    // Puts back the default mode for later tests and checks normal rounding again.
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(round_now(2.7), 3.0);
}

} // namespace
