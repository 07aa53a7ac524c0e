#include "render/renderer/render_arena.h"

#include <sys/mman.h>

namespace {

constexpr size_t HUGE_PAGE = size_t{2} << 20;
constexpr size_t MIN_BLOCK = size_t{32} << 20;
constexpr size_t ALIGN = 64;

size_t round_up(size_t n, size_t to)
{
    return (n + to - 1) / to * to;
}

// A block of at least `size` bytes (a multiple of the huge page) starting on
// a huge-page boundary, so that the system can back all of it with huge
// pages; null when the system has no such room.
uint8_t* map_block(size_t size, bool hugePages)
{
    const size_t span = size + HUGE_PAGE;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    auto* start = static_cast<uint8_t*>(raw);
    auto* base =
        reinterpret_cast<uint8_t*>(round_up(reinterpret_cast<uintptr_t>(start), HUGE_PAGE));
    const size_t head = static_cast<size_t>(base - start);
    if (head)
        munmap(start, head);
    const size_t tail = span - head - size;
    if (tail)
        munmap(base + size, tail);
    // Without huge pages on offer the advice fails and ordinary pages serve.
    if (hugePages)
        madvise(base, size, MADV_HUGEPAGE);
    return base;
}

void* take(ArenaBlock* block, size_t bytes)
{
    const size_t at = round_up(block->used, ALIGN);
    if (at > block->size || block->size - at < bytes)
        return nullptr;
    block->used = at + bytes;
    return block->base + at;
}

} // namespace

void* arena_alloc(RenderArena* arena, size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    if (bytes > SIZE_MAX - 2 * HUGE_PAGE)
        return nullptr;
    for (int i = arena->current; i < arena->blockCount; ++i) {
        if (void* p = take(&arena->blocks[i], bytes)) {
            arena->current = i;
            return p;
        }
    }
    if (arena->blockCount == ARENA_MAX_BLOCKS)
        return nullptr;
    const int grow = arena->blockCount < 4 ? arena->blockCount : 4;
    size_t size = round_up(bytes, HUGE_PAGE);
    if (size < (MIN_BLOCK << grow))
        size = MIN_BLOCK << grow;
    if (size > arena->mapLimit - arena->mapped) {
        // A smaller block that still holds the request, within the limit.
        size = round_up(bytes, HUGE_PAGE);
        if (arena->mapped > arena->mapLimit || size > arena->mapLimit - arena->mapped)
            return nullptr;
    }
    uint8_t* base = map_block(size, arena->hugePages);
    if (!base)
        return nullptr;
    arena->mapped += size;
    ArenaBlock& block = arena->blocks[arena->blockCount++];
    block = ArenaBlock{base, size, 0};
    void* p = take(&block, bytes);
    if (p)
        arena->current = arena->blockCount - 1;
    return p;
}

bool arena_owns(const RenderArena* arena, const void* address)
{
    const auto* p = static_cast<const uint8_t*>(address);
    for (int i = 0; i < arena->blockCount; ++i) {
        const ArenaBlock& b = arena->blocks[i];
        if (p >= b.base && p < b.base + b.size)
            return true;
    }
    return false;
}

void arena_reset(RenderArena* arena)
{
    for (int i = 0; i < arena->blockCount; ++i)
        arena->blocks[i].used = 0;
    arena->current = 0;
}

void arena_release(RenderArena* arena)
{
    for (int i = 0; i < arena->blockCount; ++i)
        munmap(arena->blocks[i].base, arena->blocks[i].size);
    const size_t limit = arena->mapLimit;
    const bool hugePages = arena->hugePages;
    *arena = RenderArena{};
    arena->mapLimit = limit;
    arena->hugePages = hugePages;
}
