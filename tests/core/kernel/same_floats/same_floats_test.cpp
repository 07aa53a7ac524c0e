#include "tests/core/kernel/same_floats/float_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using Table = void (*)(std::vector<uint32_t>*);

// Both builds must give every result with the same bits; the first
// difference is named by its place in the table.
void expect_same_bits(Table unoptimised, Table optimised)
{
    std::vector<uint32_t> a, b;
    unoptimised(&a);
    optimised(&b);
    ASSERT_GT(a.size(), 10000u);
    ASSERT_EQ(a.size(), b.size());
    std::size_t differences = 0, first = a.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            differences++;
            first = std::min(first, i);
        }
    }
    EXPECT_EQ(differences, 0u) << "first at word " << first << ": " << std::hex << a[first]
                               << " at -O0, " << b[first] << " at -O2";
}

} // namespace

TEST(SameFloatsInEveryBuild, FrameRoutines)
{
    expect_same_bits(built_o0::frame_table, built_o2::frame_table);
}

TEST(SameFloatsInEveryBuild, PaneProjection)
{
    expect_same_bits(built_o0::pane_table, built_o2::pane_table);
}
