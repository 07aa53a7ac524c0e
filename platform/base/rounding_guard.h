// Render steps and effect calls compute with the FPU rounding toward zero,
// which their results were tuned for. The guard sets that mode for its
// lifetime and gives the caller back whatever mode it had.
//
// Code whose results depend on the mode must be compiled with
// -frounding-math, or the compiler may fold constants in the default mode.
#pragma once

class RoundingGuard {
public:
    RoundingGuard();
    ~RoundingGuard();
    RoundingGuard(const RoundingGuard&) = delete;
    RoundingGuard& operator=(const RoundingGuard&) = delete;

private:
    int saved_mode_;
};
