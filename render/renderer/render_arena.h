// Large blocks for a frame's per-face arrays (render faces, corner normals,
// the tracer's octree nodes and item arrays).
// Touching fresh memory page by page is a large part of preparing a frame of
// a million faces, so the blocks ask for huge pages where the system offers
// them (ordinary pages otherwise), and a renderer keeps its blocks from one
// frame to the next: a reset makes them free again without giving them back.
// A request is never split over two blocks; a block is at least 32 MB and
// grows with the blocks already held.
#pragma once

#include <cstddef>
#include <cstdint>

struct ArenaBlock {
    uint8_t* base = nullptr;
    size_t size = 0;
    size_t used = 0;
};

constexpr int ARENA_MAX_BLOCKS = 24;

struct RenderArena {
    ArenaBlock blocks[ARENA_MAX_BLOCKS];
    int blockCount = 0;
    int current = 0; // the block requests are taken from
    // The most bytes the arena maps in all (tests make it small).
    size_t mapLimit = SIZE_MAX;
    // Whether new blocks ask for huge pages; without them (or where the
    // system refuses) ordinary pages serve the same requests.
    bool hugePages = true;
    size_t mapped = 0;
};

// Bytes aligned to 64 from the arena, or null when no block can be had.
// The bytes are not cleared.
void* arena_alloc(RenderArena* arena, size_t bytes);
// True when the address lies in one of the arena's blocks.
bool arena_owns(const RenderArena* arena, const void* address);
// Makes every block free again; the blocks stay mapped for the next frame.
void arena_reset(RenderArena* arena);
// Gives every block back to the system.
void arena_release(RenderArena* arena);
