// The ray tracer's own random generator: seed x 1103515325 + 12345 modulo
// 2^32, result (seed >> 16) & 0x7fff. Its multiplier differs from the C
// runtime's, so sequences drawn from it never match CrtRand's.
#pragma once

#include <cstdint>

class TraceRand {
public:
    explicit TraceRand(uint32_t seed = 0) : state_(seed) {}
    void seed(uint32_t seed) { state_ = seed; }
    int next()
    {
        state_ = state_ * 1103515325u + 12345u;
        return static_cast<int>((state_ >> 16) & 0x7fff);
    }

private:
    uint32_t state_;
};
