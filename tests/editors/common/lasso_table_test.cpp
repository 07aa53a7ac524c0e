// The crossing table of a closed lasso outline.
#include "editors/common/lasso_table.h"

#include <gtest/gtest.h>

namespace {

LassoTable build(const std::vector<LassoPoint>& outline, int first_row, int rows)
{
    LassoTable table;
    bool oom = false;
    EXPECT_EQ(lasso_build_table(&table, outline, first_row, rows, &oom), 1);
    EXPECT_FALSE(oom);
    return table;
}

// A triangle with its apex up at (10, 0): the apex row gets a second
// crossing, the flat bottom row a span, every row an even count.
TEST(LassoTable, TriangleCrossings)
{
    const LassoTable t = build({{10, 0}, {20, 10}, {0, 10}}, 0, 12);
    struct Row {
        int y;
        std::vector<int32_t> crossings;
    };
    const Row rows[] = {
        {0, {10, 10}}, {1, {9, 11}}, {5, {5, 15}}, {9, {1, 19}}, {10, {0, 20}}, {11, {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(t.rows[r.y], r.crossings) << "row " << r.y;
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(t.rows[y].size() % 2, 0u) << "row " << y;
    EXPECT_TRUE(lasso_contains(t, 10, 0));
    EXPECT_TRUE(lasso_contains(t, 5, 5));
    EXPECT_TRUE(lasso_contains(t, 15, 5));
    EXPECT_FALSE(lasso_contains(t, 4, 5));
    EXPECT_FALSE(lasso_contains(t, 16, 5));
    EXPECT_FALSE(lasso_contains(t, 10, 11));
    EXPECT_FALSE(lasso_contains(t, 10, -1)) << "outside the table";
}

// A U opening upward: the notch between the arms is outside, and so is
// the floor of the notch, which the outline runs along.
TEST(LassoTable, ConcaveShapeInsideAndOutside)
{
    const LassoTable t =
        build({{0, 0}, {10, 0}, {10, 20}, {20, 20}, {20, 0}, {30, 0}, {30, 30}, {0, 30}}, 0, 40);
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {5, 10, true},  {15, 10, false}, {25, 10, true},  {15, 25, true},
        {15, 21, true}, {15, 19, false}, {15, 20, false}, {0, 5, true},
        {30, 5, true},  {31, 5, false},  {-1, 5, false},  {5, 0, true},
        {25, 0, true},  {15, 0, false},  {15, 30, true},  {15, 31, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lasso_contains(t, c.x, c.y), c.inside) << c.x << "," << c.y;
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ(t.rows[y].size() % 2, 0u) << "row " << y;
}

TEST(LassoTable, DegenerateOutlinesGiveNoTable)
{
    LassoTable t;
    EXPECT_EQ(lasso_build_table(&t, {{3, 3}}, 0, 10, nullptr), 0);
    // A straight stroke collapses into a single edge.
    EXPECT_EQ(lasso_build_table(&t, {{0, 5}, {4, 5}, {9, 5}}, 0, 10, nullptr), 0);
    EXPECT_EQ(t.row_count, 0);
    // A slanted stroke there and back still pairs its crossings.
    EXPECT_EQ(lasso_build_table(&t, {{0, 0}, {4, 4}}, 0, 10, nullptr), 1);
    for (const auto& row : t.rows)
        EXPECT_EQ(row.size() % 2, 0u);
}

} // namespace
