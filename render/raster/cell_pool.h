// The memory of the scan buckets' cell blocks: blocks are carved from large
// chunks, so that a frame of many triangles takes a few pieces of memory
// instead of one per block of cells. Blocks live until the pool is reset,
// which frees every chunk at once.
#pragma once

#include <cstddef>

// The first chunk holds this many bytes; each further one twice as many as
// the one before, up to the largest. Chunks stay well below the size from
// which the C runtime maps fresh memory for each request, so that memory
// freed earlier in the frame is used again.
constexpr size_t CELL_POOL_FIRST_CHUNK = 8 * 1024;
constexpr size_t CELL_POOL_LARGEST_CHUNK = 64 * 1024;

struct CellPoolChunk;

struct CellPool {
    CellPoolChunk* chunks = nullptr;
    char* cursor = nullptr; // free bytes of the newest chunk
    char* end = nullptr;
    size_t nextChunk = CELL_POOL_FIRST_CHUNK;
    int chunkCount = 0;  // chunks taken since the last reset
    long blockCount = 0; // blocks handed out since the last reset
};

// A block of the given size (16-byte aligned, contents undefined), or null
// when no chunk can be had.
void* cell_pool_take(CellPool* pool, size_t bytes);

// Frees every chunk; the pool starts again with a small one.
void cell_pool_reset(CellPool* pool);
