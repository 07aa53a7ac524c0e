/*
 * Checks CrtRand against fixed output sequences for three seeds. It also checks that a
 * default-constructed generator starts the seed-1 sequence and that seed(1) restarts it.
 */
#include "core/kernel/crt_rand.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CrtRand, FirstValuesMatchTheClassicGenerator)
{
    struct Case {
        uint32_t seed;
        std::vector<int> first;
    };
    const Case cases[] = {
        {0, {38, 7719, 21238, 2437, 8855, 11797}},
        {1, {41, 18467, 6334, 26500, 19169, 15724}},
        {45, {185, 32645, 5926, 3942, 14259, 24660}},
    };
    for (const Case& c : cases) {
        CrtRand rng(c.seed);
        for (int expected : c.first)
            EXPECT_EQ(rng.next(), expected) << "seed " << c.seed;
    }
}

TEST(CrtRand, UnseededStartsAsSeedOneAndReseedRestarts)
{
    CrtRand a;
    CrtRand b(1);
    int first = a.next();
    EXPECT_EQ(first, b.next());
    a.next();
    a.seed(1);
    EXPECT_EQ(a.next(), first);
}
