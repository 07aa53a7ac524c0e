// The crossing table of a closed lasso outline: for each pane row the sorted
// x positions where the outline crosses it. A pane point lies inside when its
// row's crossings, taken in pairs (first and second, third and fourth, ...),
// hold a pair with first <= x <= second; an unpaired last crossing is
// ignored. No Qt: the lasso tracker builds it, the pick operations read it.
#pragma once

#include <cstdint>
#include <vector>

struct LassoPoint {
    int16_t x;
    int16_t y;
};

struct LassoTable {
    int32_t first_row = 0;
    int32_t row_count = 0;
    std::vector<std::vector<int32_t>> rows; // one ascending list per row
};

// Builds the table over rows first_row .. first_row + row_count - 1 from the
// outline (closed from the last point back to the first; every point must
// lie in those rows). 1, or 0 with the table emptied when there are fewer
// than two points, when the outline collapses to a single edge, or when
// memory runs out (*out_of_memory set).
int lasso_build_table(LassoTable* table, const std::vector<LassoPoint>& outline, int first_row,
                      int row_count, bool* out_of_memory);

// Inserts a crossing before the first one that is not smaller, so equal
// positions stay together. 0 for a row outside the table.
int lasso_add_crossing(LassoTable* table, int x, int y);

bool lasso_contains(const LassoTable& table, int x, int y);

void lasso_clear_table(LassoTable* table);
