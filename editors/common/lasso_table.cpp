#include "editors/common/lasso_table.h"

#include <algorithm>
#include <new>

namespace {

struct LassoEdge {
    int x1, y1, x2, y2;
};

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Whether a absorbs its successor b: a horizontal edge followed by one that
// ends on the same row, or a vertical one by one that ends on the same column.
bool absorbs(const LassoEdge& a, const LassoEdge& b)
{
    return (a.y1 == a.y2 && b.y2 == a.y1) || (a.x1 == a.x2 && b.x2 == a.x1);
}

// Joins runs of horizontal and vertical edges into single edges.
void merge_runs(std::vector<LassoEdge>& edges)
{
    std::vector<LassoEdge> merged;
    merged.reserve(edges.size());
    for (const LassoEdge& e : edges) {
        if (!merged.empty() && absorbs(merged.back(), e)) {
            merged.back().x2 = e.x2;
            merged.back().y2 = e.y2;
        } else {
            merged.push_back(e);
        }
    }
    while (merged.size() > 1 && absorbs(merged.back(), merged.front())) {
        merged.back().x2 = merged.front().x2;
        merged.back().y2 = merged.front().y2;
        merged.erase(merged.begin());
    }
    edges.swap(merged);
}

// The crossings of one edge: one per row from its start row toward its end
// row, the end row excluded, stepping x by whole pixels with an error term.
void add_edge_crossings(LassoTable* table, const LassoEdge& e)
{
    const int dy = e.y2 - e.y1;
    if (dy == 0)
        return;
    const int dx = e.x2 - e.x1;
    const int ady = dy < 0 ? -dy : dy;
    const int adx = dx < 0 ? -dx : dx;
    const int q = dx / ady;
    const int r = adx % ady;
    const int ystep = sign(dy), xstep = sign(dx);
    int x = e.x1, y = e.y1, error = 0;
    for (int k = 0; k < ady; ++k) {
        lasso_add_crossing(table, x, y);
        y += ystep;
        x += q;
        error += r;
        if (error >= ady) {
            x += xstep;
            error -= ady;
        }
    }
}

} // namespace

void lasso_clear_table(LassoTable* table)
{
    table->rows.clear();
    table->rows.shrink_to_fit();
    table->row_count = 0;
}

int lasso_add_crossing(LassoTable* table, int x, int y)
{
    const int row = y - table->first_row;
    if (row < 0 || row >= table->row_count)
        return 0;
    std::vector<int32_t>& list = table->rows[static_cast<size_t>(row)];
    list.insert(std::lower_bound(list.begin(), list.end(), x), x);
    return 1;
}

int lasso_build_table(LassoTable* table, const std::vector<LassoPoint>& outline, int first_row,
                      int row_count, bool* out_of_memory)
{
    lasso_clear_table(table);
    if (outline.size() < 2 || row_count <= 0)
        return 0;
    try {
        table->first_row = first_row;
        table->row_count = row_count;
        table->rows.resize(static_cast<size_t>(row_count));
        std::vector<LassoEdge> edges;
        edges.reserve(outline.size());
        for (size_t i = 0; i < outline.size(); ++i) {
            const LassoPoint& a = outline[i];
            const LassoPoint& b = outline[(i + 1) % outline.size()];
            edges.push_back({a.x, a.y, b.x, b.y});
        }
        merge_runs(edges);
        if (edges.size() < 2) {
            lasso_clear_table(table);
            return 0;
        }
        const size_t n = edges.size();
        for (size_t i = 0; i < n; ++i) {
            const LassoEdge& e = edges[i];
            add_edge_crossings(table, e);
            // Where the outline turns back vertically the row gets a second
            // crossing, so that every row holds pairs.
            const LassoEdge& prev = edges[(i + n - 1) % n];
            const LassoEdge& next = edges[(i + 1) % n];
            const bool flat = e.y1 == e.y2;
            const int d = flat ? prev.y2 - prev.y1 : e.y2 - e.y1;
            const int nd = next.y2 - next.y1;
            if ((nd < 0 && d > 0) || (nd > 0 && d < 0)) {
                if (flat)
                    lasso_add_crossing(table, e.x1, e.y1);
                else
                    lasso_add_crossing(table, e.x2, e.y2);
            }
        }
    } catch (const std::bad_alloc&) {
        lasso_clear_table(table);
        if (out_of_memory)
            *out_of_memory = true;
        return 0;
    }
    return 1;
}

bool lasso_contains(const LassoTable& table, int x, int y)
{
    const int row = y - table.first_row;
    if (row < 0 || row >= table.row_count || static_cast<size_t>(row) >= table.rows.size())
        return false;
    const std::vector<int32_t>& list = table.rows[static_cast<size_t>(row)];
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        if (list[i] <= x && x <= list[i + 1])
            return true;
    return false;
}
