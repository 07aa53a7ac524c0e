/*
 * Hands out blocks by moving a cursor through the newest chunk. When the rest of that chunk is too
 * small, a new chunk from mem_alloc is linked at the head of the chunk list, and the old chunk's
 * unused tail is left behind. Reset walks that list and frees each chunk with the size recorded in
 * its header.
 */
#include "render/raster/cell_pool.h"

#include "core/kernel/memory.h"

#include <algorithm>

struct CellPoolChunk {
    CellPoolChunk* next;
    size_t bytes; // of the whole chunk, this header included
};

namespace {

constexpr size_t ALIGN = 16;
constexpr size_t HEADER = (sizeof(CellPoolChunk) + ALIGN - 1) & ~(ALIGN - 1);

size_t aligned(size_t bytes)
{
    return (bytes + ALIGN - 1) & ~(ALIGN - 1);
}

} // namespace

void* cell_pool_take(CellPool* pool, size_t bytes)
{
    bytes = aligned(bytes);
    if (static_cast<size_t>(pool->end - pool->cursor) < bytes) {
        // A request larger than the growing chunk size gets a chunk of exactly HEADER plus its
        // aligned size.
        const size_t size = std::max(pool->nextChunk, HEADER + bytes);
        auto* chunk = static_cast<CellPoolChunk*>(mem_alloc(size, 0));
        if (!chunk)
            return nullptr;
        chunk->next = pool->chunks;
        chunk->bytes = size;
        pool->chunks = chunk;
        pool->cursor = reinterpret_cast<char*>(chunk) + HEADER;
        pool->end = reinterpret_cast<char*>(chunk) + size;
        // Successive chunk sizes run 8, 16, 32, 64, 64 KiB and so on.
        pool->nextChunk = std::min(2 * pool->nextChunk, CELL_POOL_LARGEST_CHUNK);
        ++pool->chunkCount;
    }
    void* block = pool->cursor;
    pool->cursor += bytes;
    ++pool->blockCount;
    return block;
}

void cell_pool_reset(CellPool* pool)
{
    while (CellPoolChunk* chunk = pool->chunks) {
        pool->chunks = chunk->next;
        mem_free(chunk, chunk->bytes);
    }
    *pool = CellPool{};
}
