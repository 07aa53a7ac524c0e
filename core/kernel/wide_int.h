// Exact 64- and 96-bit signed integer arithmetic on 32-bit words, for the
// geometry code that decides intersections without rounding. Values are two's
// complement, high word first.
#pragma once

#include <cstdint>

struct Int64 {
    int32_t high;
    uint32_t low;
};

struct Int96 {
    int32_t high;
    uint32_t middle;
    uint32_t low;
};

// dst = a·b, exact.
void int64_mul32x32(Int64* dst, int32_t a, int32_t b);

// dst = a + b and dst = a - b; both return the high word of the result.
int32_t int64_add(Int64* dst, const Int64* a, const Int64* b);
int32_t int64_sub(Int64* dst, const Int64* a, const Int64* b);

void int64_neg(Int64* dst, const Int64* a);
void int64_copy(Int64* dst, const Int64* a);

// dst = a·m, the exact 96-bit product.
void int64_mul32(Int96* dst, const Int64* a, int32_t m);

// Quotient a / d truncated toward zero. A quotient that does not fit in 31
// bits, and division by zero, saturate to 0x7fffffff or -0x7fffffff by the
// sign of the quotient (of the dividend for a zero divisor); the most
// negative 32-bit value is never returned.
int32_t int64_div32(const Int64* a, int32_t d);

void int96_add(Int96* dst, const Int96* a, const Int96* b);
void int96_sub(Int96* dst, const Int96* a, const Int96* b);
void int96_neg(Int96* dst, const Int96* a);
