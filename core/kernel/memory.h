// Memory blocks: every record of the data model is a plain block obtained
// here. Allocation never throws; a failed request returns null and the caller
// reports it and undoes what it had built.
#pragma once

#include <cstddef>
#include <cstdint>

// Flag of mem_alloc: clear the block to zero. All other bits are ignored.
constexpr uint32_t MEMF_CLEAR = 0x80000000u;

// Returns a block of at least size bytes (rounded up to a multiple of 4), or
// null. With MEMF_CLEAR in flags the block is zero-filled, otherwise its
// content is undefined.
void* mem_alloc(std::size_t size, uint32_t flags);

// Releases a block; null is ignored. The size is the one the caller believes
// the block has; it is informational only.
void mem_free(void* block, std::size_t size);

// Zeroes size bytes of block.
void mem_clear(void* block, std::size_t size);

// Copies size bytes from source to destination (source first). The two
// ranges must not overlap.
void mem_copy(const void* source, void* destination, std::size_t size);

// The size mem_alloc really provides for a request: (size + 3) & ~3.
constexpr std::size_t mem_block_size(std::size_t size)
{
    return (size + 3) & ~static_cast<std::size_t>(3);
}

// Fault injection for tests of every routine that allocates: with n >= 1 the
// nth allocation from now (on this thread) fails as if memory were exhausted,
// and the allocations after it succeed again; n <= 0 turns it off. The hook is
// per thread so that one test's injected failure cannot reach other work.
void mem_fail_nth(int n);

// True while an injected failure is still waiting to happen, that is, fewer
// than n allocations were made since mem_fail_nth(n). A test that runs a
// routine with failures injected at 1, 2, 3, ... is done once the routine
// finishes with the failure still pending.
bool mem_fail_pending();
