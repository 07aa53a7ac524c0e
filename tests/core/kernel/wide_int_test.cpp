/*
 * Tests for the multi-word integers: Int64 has a signed high word and an unsigned low word, and
 * Int96 has a signed high word and unsigned middle and low words. Results are checked against the
 * compiler's 128-bit integers. The helpers pack and unpack those words, and random64 and random32
 * build wide random values from a seeded CrtRand, so each run checks the same cases.
 */
#include "core/kernel/crt_rand.h"
#include "core/kernel/wide_int.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Reference values in the compiler's own 128-bit integers.
using Wide = __int128;

Int64 make64(int64_t value)
{
    // Going through uint64_t makes the shift and split well defined for negative values.
    auto bits = static_cast<uint64_t>(value);
    return Int64{static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)),
                 static_cast<uint32_t>(bits)};
}

int64_t value64(const Int64& a)
{
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(a.high)) << 32) |
                                a.low);
}

Wide value96(const Int96& a)
{
    Wide high = static_cast<Wide>(a.high);
    // The signed high word scales by 2^64, so a negative high word gives a negative total.
    return high * (static_cast<Wide>(1) << 64) + (static_cast<Wide>(a.middle) << 32) + a.low;
}

Int96 make96(Wide value)
{
    auto bits = static_cast<unsigned __int128>(value);
    return Int96{static_cast<int32_t>(static_cast<uint32_t>(bits >> 64)),
                 static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits)};
}

int64_t random64(CrtRand& rand)
{
    uint64_t bits = 0;
    for (int i = 0; i < 5; ++i)
        bits = (bits << 15) | static_cast<uint64_t>(rand.next());
    return static_cast<int64_t>(bits << 1 ^ static_cast<uint64_t>(rand.next()));
}

int32_t random32(CrtRand& rand)
{
    return static_cast<int32_t>(static_cast<uint32_t>(random64(rand)));
}

} // namespace

TEST(WideInt, MultiplyThirtyTwoByThirtyTwo)
{
    Int64 product;
    int64_mul32x32(&product, -1, 1);
    // -1 * 1 = -1: the high word is -1 and the low word is all ones.
    EXPECT_EQ(product.high, -1);
    EXPECT_EQ(product.low, 0xffffffffu);

    const int32_t values[] = {0, 1, -1, 7, -300000, INT32_MAX, INT32_MIN};
    for (int32_t a : values) {
        for (int32_t b : values) {
            int64_mul32x32(&product, a, b);
            EXPECT_EQ(value64(product), static_cast<int64_t>(a) * b) << a << " * " << b;
        }
    }
}

TEST(WideInt, AddAndSubtractCarryBetweenWordsAndReturnTheHighWord)
{
    Int64 a{0, 0xffffffffu};
    Int64 one{0, 1};
    Int64 sum;
    // 0xffffffff + 1 carries: the low word becomes 0 and the returned high word is 1.
    EXPECT_EQ(int64_add(&sum, &a, &one), 1);
    EXPECT_EQ(sum.low, 0u);
    Int64 difference;
    EXPECT_EQ(int64_sub(&difference, &sum, &one), 0);
    EXPECT_EQ(difference.low, 0xffffffffu);
    Int64 zero{0, 0};
    // 0 - 1 borrows through to a high word of -1.
    EXPECT_EQ(int64_sub(&difference, &zero, &one), -1);
    EXPECT_EQ(difference.low, 0xffffffffu);

    Int64 negated;
    int64_neg(&negated, &one);
    EXPECT_EQ(value64(negated), -1);
    Int64 copy;
    int64_copy(&copy, &a);
    EXPECT_EQ(value64(copy), value64(a));
}

TEST(WideInt, MultiplyBy32GivesTheExactProduct)
{
    const int64_t values[] = {0, 1, -1, INT64_MAX, INT64_MIN + 1, 0x123456789abcdefLL,
                              -0x7fffffffffffLL};
    const int32_t factors[] = {0, 1, -1, INT32_MAX, INT32_MIN, 12345, -99};
    for (int64_t v : values) {
        for (int32_t m : factors) {
            Int64 a = make64(v);
            Int96 product;
            int64_mul32(&product, &a, m);
            EXPECT_TRUE(value96(product) == static_cast<Wide>(v) * m) << v << " * " << m;
        }
    }
    CrtRand rand(7);
    for (int i = 0; i < 1000; ++i) {
        int64_t v = random64(rand);
        int32_t m = random32(rand);
        Int64 a = make64(v);
        Int96 product;
        int64_mul32(&product, &a, m);
        EXPECT_TRUE(value96(product) == static_cast<Wide>(v) * m) << v << " * " << m;
    }
}

TEST(WideInt, DivideTruncatesTowardZeroAndSaturates)
{
    struct Case {
        int64_t a;
        int32_t d;
        int32_t quotient;
    };
    const int32_t kMax = 0x7fffffff;
    // Quotients truncate toward zero and saturate to ±0x7fffffff. A zero divisor gives that bound
    // with the dividend's sign, and 0 counts as positive. For example, (3 << 32) + 17 divided by
    // INT32_MIN is about -6.000000008, which truncates to -6.
    const Case cases[] = {
        {10, 3, 3},
        {-10, 3, -3},
        {10, -3, -3},
        {-10, -3, 3},
        {0, 5, 0},
        {-2, 5, 0},
        {5LL << 32, 5, kMax},           // high word equal to the divisor
        {-(5LL << 32), 5, -kMax},
        {123, 0, kMax},                 // zero divisor: sign of the dividend
        {0, 0, kMax},
        {-123, 0, -kMax},
        {0x7fffffffLL, 1, kMax},        // largest quotient that fits
        {-0x7fffffffLL, 1, -kMax},
        {0x80000000LL, 1, kMax},        // quotients in [2^31, 2^32) saturate
        {-0x80000000LL, 1, -kMax},
        {0x80000000LL, -1, -kMax},
        {0xffffffffLL, 1, kMax},
        {0xfffffffeLL, 2, kMax},
        {(1LL << 33) - 2, 2, kMax},
        {0xfffffffeLL, -2, -kMax},
        {INT64_MIN, INT32_MIN, kMax},
        {(3LL << 32) + 17, INT32_MIN, -6},
    };
    for (const Case& c : cases) {
        Int64 a = make64(c.a);
        EXPECT_EQ(int64_div32(&a, c.d), c.quotient) << c.a << " / " << c.d;
    }
}

TEST(WideInt, DivideNeverReturnsTheMostNegativeValue)
{
    CrtRand rand(3);
    for (int i = 0; i < 2000; ++i) {
        // Right-shifting a signed value keeps its sign, so the random shifts spread magnitudes
        // widely while mixing signs.
        int64_t v = random64(rand) >> (rand.next() % 40);
        int32_t d = random32(rand) >> (rand.next() % 31);
        Int64 a = make64(v);
        int32_t q = int64_div32(&a, d);
        EXPECT_NE(q, INT32_MIN);
        if (d != 0) {
            Wide exact = static_cast<Wide>(v) / d;
            // Quotients outside ±0x7fffffff must come back as that bound. All others must be
            // exact.
            if (exact > 0x7fffffff || exact < -0x7fffffff)
                EXPECT_EQ(q, exact > 0 ? 0x7fffffff : -0x7fffffff) << v << " / " << d;
            else
                EXPECT_TRUE(static_cast<Wide>(q) == exact) << v << " / " << d;
        }
    }
}

TEST(WideInt, NinetySixBitCarriesAndBorrowsCrossBothWordBoundaries)
{
    // Adding 1 to 2^64 - 1 must carry through both the low and middle words.
    Int96 a{0, 0xffffffffu, 0xffffffffu};
    Int96 one{0, 0, 1};
    Int96 sum;
    int96_add(&sum, &a, &one);
    EXPECT_EQ(sum.high, 1);
    EXPECT_EQ(sum.middle, 0u);
    EXPECT_EQ(sum.low, 0u);

    Int96 back;
    int96_sub(&back, &sum, &one);
    EXPECT_EQ(back.high, 0);
    EXPECT_EQ(back.middle, 0xffffffffu);
    EXPECT_EQ(back.low, 0xffffffffu);

    Int96 negated;
    int96_neg(&negated, &one);
    EXPECT_EQ(negated.high, -1);
    EXPECT_EQ(negated.middle, 0xffffffffu);
    EXPECT_EQ(negated.low, 0xffffffffu);

    CrtRand rand(11);
    for (int i = 0; i < 500; ++i) {
        // A 64-bit by 32-bit product fits in 96 bits, so the reference values fit Int96.
        Wide x = static_cast<Wide>(random64(rand)) * random32(rand);
        Wide y = static_cast<Wide>(random64(rand)) * random32(rand);
        Int96 wx = make96(x);
        Int96 wy = make96(y);
        Int96 result;
        int96_add(&result, &wx, &wy);
        EXPECT_TRUE(value96(result) == x + y);
        int96_sub(&result, &wx, &wy);
        EXPECT_TRUE(value96(result) == x - y);
        int96_neg(&result, &wx);
        EXPECT_TRUE(value96(result) == -x);
    }
}
