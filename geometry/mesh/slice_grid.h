// A uniform grid over the boxes of the slice's edges or faces, so that the
// crossing steps compare each face only with the elements whose boxes can
// overlap its own. A query answers element numbers in ascending order, which
// is list order: the steps see their candidates in the order a walk over the
// whole list would, and come to the same result.
#pragma once

#include <cstddef>
#include <cstdint>

struct SliceBox {
    int32_t lo[3];
    int32_t hi[3];
};

struct SliceBoxGrid {
    int64_t origin[3];
    int64_t cell[3];
    int n[3];
    uint32_t* starts = nullptr; // per cell, into items; one more than the cells
    uint32_t* items = nullptr;
    uint32_t* oversize = nullptr; // elements spanning too many cells, checked always
    uint32_t* stamp = nullptr;    // per element: the last query that listed it
    uint32_t query = 0;
    uint32_t count = 0;
    uint32_t item_count = 0;
    uint32_t oversize_count = 0;
    std::size_t cell_count = 0;
};

// Builds the grid over count boxes; false when memory ran out (nothing held).
bool slice_grid_build(SliceBoxGrid* grid, const SliceBox* boxes, uint32_t count);

// The numbers of the elements whose cells the box touches, ascending and
// each once, into out (room for count numbers); the number written. Callers
// still compare the boxes themselves.
uint32_t slice_grid_query(SliceBoxGrid* grid, const SliceBox& box, uint32_t* out);

void slice_grid_free(SliceBoxGrid* grid);
