/*
 * Saves the rounding mode, sets round-toward-zero, and restores the saved mode on destruction.
 */
#include "platform/base/rounding_guard.h"

#include <cfenv>

RoundingGuard::RoundingGuard() : saved_mode_(std::fegetround())
{
    std::fesetround(FE_TOWARDZERO);
}

RoundingGuard::~RoundingGuard()
{
    std::fesetround(saved_mode_);
}
