// The classic C-runtime random generator, so that seeded sequences (random
// colours, particle effects, stars) come out as they always have. One
// instance per user; never shared across the process.
#pragma once

#include <cstdint>

class CrtRand {
public:
    static constexpr int kMax = 0x7fff;

    explicit CrtRand(uint32_t seed = 1) : state_(seed) {}

    void seed(uint32_t seed) { state_ = seed; }

    // Next value in 0..32767.
    int next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fff);
    }

private:
    uint32_t state_;
};
