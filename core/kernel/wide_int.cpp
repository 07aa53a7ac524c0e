/*
 * Implements 64- and 96-bit integers held as 32-bit words (signed high word, unsigned lower words)
 * by moving them into native 64-bit values or word arrays and back. Addition and subtraction wrap
 * modulo the width; the mixed-width multiply and divide work on magnitudes, apply the sign at the
 * end, and the divide saturates instead of overflowing.
 */
#include "core/kernel/wide_int.h"

namespace {

constexpr int32_t kSaturated = 0x7fffffff;

uint64_t to_bits(const Int64* a)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(a->high)) << 32) | a->low;
}

void from_bits(Int64* dst, uint64_t bits)
{
    dst->high = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
    dst->low = static_cast<uint32_t>(bits);
}

uint32_t magnitude32(int32_t value)
{
    return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

// The words of a 96-bit value, low first, for carrying through them.
struct Words {
    uint32_t w[3];
};

Words to_words(const Int96* a)
{
    return Words{{a->low, a->middle, static_cast<uint32_t>(a->high)}};
}

void from_words(Int96* dst, const Words& words)
{
    dst->low = words.w[0];
    dst->middle = words.w[1];
    dst->high = static_cast<int32_t>(words.w[2]);
}

Words add_words(const Words& a, const Words& b)
{
    Words sum;
    uint64_t carry = 0;
    for (int i = 0; i < 3; ++i) {
        uint64_t s = static_cast<uint64_t>(a.w[i]) + b.w[i] + carry;
        sum.w[i] = static_cast<uint32_t>(s);
        // The carry out of the top word is dropped, so sums wrap modulo 2^96.
        carry = s >> 32;
    }
    return sum;
}

Words negate_words(const Words& a)
{
    Words inverted{{~a.w[0], ~a.w[1], ~a.w[2]}};
    // Two's complement negation: invert every bit and add one, so 1 becomes all words 0xffffffff.
    return add_words(inverted, Words{{1, 0, 0}});
}

} // namespace

void int64_mul32x32(Int64* dst, int32_t a, int32_t b)
{
    from_bits(dst, static_cast<uint64_t>(static_cast<int64_t>(a) * b));
}

int32_t int64_add(Int64* dst, const Int64* a, const Int64* b)
{
    from_bits(dst, to_bits(a) + to_bits(b));
    // The returned high word is negative exactly when the 64-bit result is.
    return dst->high;
}

int32_t int64_sub(Int64* dst, const Int64* a, const Int64* b)
{
    from_bits(dst, to_bits(a) - to_bits(b));
    return dst->high;
}

void int64_neg(Int64* dst, const Int64* a)
{
    from_bits(dst, 0 - to_bits(a));
}

void int64_copy(Int64* dst, const Int64* a)
{
    *dst = *a;
}

void int64_mul32(Int96* dst, const Int64* a, int32_t m)
{
    bool negative = (a->high < 0) != (m < 0);
    uint64_t value = to_bits(a);
    // Magnitude by unsigned negation; the most negative value stays 2^63, which is its correct
    // magnitude.
    if (a->high < 0)
        value = 0 - value;
    uint64_t factor = magnitude32(m);

    // Magnitudes multiply word by word; the product of at most 2^63 by 2^31
    // fits in 95 bits.
    uint64_t low = (value & 0xffffffffu) * factor;
    // The upper 32 bits of value times factor, plus the carry from the low product, stay below
    // 2^63, so high holds bits 32 to 95.
    uint64_t high = (value >> 32) * factor + (low >> 32);
    Words product{{static_cast<uint32_t>(low), static_cast<uint32_t>(high),
                   static_cast<uint32_t>(high >> 32)}};
    from_words(dst, negative ? negate_words(product) : product);
}

int32_t int64_div32(const Int64* a, int32_t d)
{
    bool negative_dividend = a->high < 0;
    // Division by zero gives the saturated value with the dividend's sign; a zero dividend counts
    // as positive.
    if (d == 0)
        return negative_dividend ? -kSaturated : kSaturated;
    bool negative = negative_dividend != (d < 0);
    uint64_t value = to_bits(a);
    if (negative_dividend)
        value = 0 - value;
    uint32_t divisor = magnitude32(d);
    int32_t saturated = negative ? -kSaturated : kSaturated;

    // A high word at least as large as the divisor means a quotient of 32 bits
    // or more; a quotient of exactly 32 bits cannot be held as a signed value
    // either, so both saturate.
    if ((value >> 32) >= divisor)
        return saturated;
    uint64_t quotient = value / divisor;
    // Quotients above 0x7fffffff saturate too, so a true result of -2^31 comes out as -0x7fffffff.
    if (quotient > static_cast<uint64_t>(kSaturated))
        return saturated;
    int32_t result = static_cast<int32_t>(quotient);
    // The magnitude was divided, so the result rounds toward zero: -7 / 2 gives -3.
    return negative ? -result : result;
}

void int96_add(Int96* dst, const Int96* a, const Int96* b)
{
    from_words(dst, add_words(to_words(a), to_words(b)));
}

void int96_sub(Int96* dst, const Int96* a, const Int96* b)
{
    from_words(dst, add_words(to_words(a), negate_words(to_words(b))));
}

void int96_neg(Int96* dst, const Int96* a)
{
    from_words(dst, negate_words(to_words(a)));
}
