/*
 * A uniform grid over axis-aligned boxes that answers which boxes may meet a query box.
 * slice_grid_build sizes the grid from the boxes' joint bounds, counts each box into every cell it
 * spans, turns the counts into start offsets and fills one flat item array. Boxes spanning too
 * many cells go to an oversize list instead. slice_grid_query gathers the items of the cells it
 * spans plus every oversize box, reporting each index once, and slice_grid_free releases all
 * arrays.
 */
#include "geometry/mesh/slice_grid.h"

#include "core/kernel/memory.h"

#include <algorithm>
#include <cmath>

namespace {

// An element spanning more cells than this is kept in the oversize list.
constexpr int64_t MAX_CELLS_PER_ELEMENT = 64;
constexpr int MAX_CELLS_PER_AXIS = 64;

// Values outside the grid clamp to the border cells. Example: origin 0, cell 10 and value 25 give
// cell 2.
int cell_of(const SliceBoxGrid* grid, int axis, int32_t value)
{
    int64_t index = (int64_t(value) - grid->origin[axis]) / grid->cell[axis];
    return int(std::clamp<int64_t>(index, 0, grid->n[axis] - 1));
}

struct CellRange {
    int lo[3];
    int hi[3];
    int64_t cells() const
    {
        return int64_t(hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1);
    }
};

CellRange range_of(const SliceBoxGrid* grid, const SliceBox& box)
{
    CellRange range;
    for (int axis = 0; axis < 3; ++axis) {
        range.lo[axis] = cell_of(grid, axis, box.lo[axis]);
        range.hi[axis] = cell_of(grid, axis, box.hi[axis]);
    }
    return range;
}

std::size_t cell_index(const SliceBoxGrid* grid, int x, int y, int z)
{
    return (std::size_t(z) * grid->n[1] + y) * grid->n[0] + x;
}

// One extra entry keeps zero-length arrays allocated. MEMF_CLEAR matters because the counts, fill
// cursors and stamps must all start at zero.
template <typename T> T* alloc_array(std::size_t count)
{
    return static_cast<T*>(mem_alloc(sizeof(T) * (count + 1), MEMF_CLEAR));
}

} // namespace

bool slice_grid_build(SliceBoxGrid* grid, const SliceBox* boxes, uint32_t count)
{
    *grid = SliceBoxGrid{};
    grid->count = count;
    int64_t lo[3] = {0, 0, 0};
    int64_t hi[3] = {0, 0, 0};
    for (uint32_t i = 0; i < count; ++i)
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = i == 0 ? boxes[i].lo[axis] : std::min<int64_t>(lo[axis], boxes[i].lo[axis]);
            hi[axis] = i == 0 ? boxes[i].hi[axis] : std::max<int64_t>(hi[axis], boxes[i].hi[axis]);
        }
    // About one box per cell: 1000 boxes give 10 + 1 = 11 cells per axis, 0 boxes give 1, and no
    // axis gets more than 64.
    int per_axis = std::clamp(int(std::cbrt(double(count))) + 1, 1, MAX_CELLS_PER_AXIS);
    for (int axis = 0; axis < 3; ++axis) {
        grid->origin[axis] = lo[axis];
        grid->n[axis] = per_axis;
        // The +1 keeps the highest value inside the last cell: a span of 100 over 11 cells gives
        // cells of 10, and 100 / 10 is 10, the last index.
        grid->cell[axis] = (hi[axis] - lo[axis]) / per_axis + 1;
    }
    grid->cell_count = std::size_t(per_axis) * per_axis * per_axis;

    // Two passes: count the entries of each cell, then fill them.
    grid->starts = alloc_array<uint32_t>(grid->cell_count + 1);
    grid->stamp = alloc_array<uint32_t>(count);
    grid->oversize = alloc_array<uint32_t>(count);
    if (!grid->starts || !grid->stamp || !grid->oversize) {
        slice_grid_free(grid);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        CellRange r = range_of(grid, boxes[i]);
        if (r.cells() > MAX_CELLS_PER_ELEMENT) {
            grid->oversize[grid->oversize_count++] = i;
            continue;
        }
        for (int z = r.lo[2]; z <= r.hi[2]; ++z)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int x = r.lo[0]; x <= r.hi[0]; ++x)
                    grid->starts[cell_index(grid, x, y, z) + 1]++;
    }
    for (std::size_t c = 0; c < grid->cell_count; ++c)
        grid->starts[c + 1] += grid->starts[c];
    grid->item_count = grid->starts[grid->cell_count];
    grid->items = alloc_array<uint32_t>(grid->item_count);
    uint32_t* fill = alloc_array<uint32_t>(grid->cell_count);
    if (!grid->items || !fill) {
        mem_free(fill, sizeof(uint32_t) * (grid->cell_count + 1));
        slice_grid_free(grid);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        CellRange r = range_of(grid, boxes[i]);
        // This is the same test as in the counting pass, so both passes agree on which boxes enter
        // cells.
        if (r.cells() > MAX_CELLS_PER_ELEMENT)
            continue;
        for (int z = r.lo[2]; z <= r.hi[2]; ++z)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int x = r.lo[0]; x <= r.hi[0]; ++x) {
                    std::size_t c = cell_index(grid, x, y, z);
                    grid->items[grid->starts[c] + fill[c]++] = i;
                }
    }
    mem_free(fill, sizeof(uint32_t) * (grid->cell_count + 1));
    return true;
}

uint32_t slice_grid_query(SliceBoxGrid* grid, const SliceBox& box, uint32_t* out)
{
    uint32_t found = 0;
    // Each query takes a new mark, so a box lying in several cells is reported once; stamps start
    // cleared and the first mark is 1.
    uint32_t mark = ++grid->query;
    auto add = [&](uint32_t element) {
        if (grid->stamp[element] != mark) {
            grid->stamp[element] = mark;
            out[found++] = element;
        }
    };
    CellRange r = range_of(grid, box);
    for (int z = r.lo[2]; z <= r.hi[2]; ++z)
        for (int y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int x = r.lo[0]; x <= r.hi[0]; ++x) {
                std::size_t c = cell_index(grid, x, y, z);
                for (uint32_t k = grid->starts[c]; k < grid->starts[c + 1]; ++k)
                    add(grid->items[k]);
            }
    // Oversize boxes are candidates for every query; callers still test real overlap.
    for (uint32_t k = 0; k < grid->oversize_count; ++k)
        add(grid->oversize[k]);
    // Results are sorted so they come in the order of the boxes' indices.
    std::sort(out, out + found);
    return found;
}

void slice_grid_free(SliceBoxGrid* grid)
{
    mem_free(grid->starts, sizeof(uint32_t) * (grid->cell_count + 2));
    mem_free(grid->items, sizeof(uint32_t) * (grid->item_count + 1));
    mem_free(grid->oversize, sizeof(uint32_t) * (grid->count + 1));
    mem_free(grid->stamp, sizeof(uint32_t) * (grid->count + 1));
    *grid = SliceBoxGrid{};
}
