#include "core/kernel/memory.h"

#include <cstdlib>
#include <cstring>

namespace {

// Countdown of the fault-injection hook: 0 = off, otherwise the number of
// allocations left until the one that fails.
thread_local int fail_countdown = 0;

bool injected_failure()
{
    if (fail_countdown <= 0)
        return false;
    return --fail_countdown == 0;
}

} // namespace

void* mem_alloc(std::size_t size, uint32_t flags)
{
    if (injected_failure())
        return nullptr;
    std::size_t rounded = mem_block_size(size);
    // A request within 3 bytes of the address space would wrap to a tiny
    // block when rounded up; no such block can exist.
    if (rounded < size)
        return nullptr;
    // A zero-byte request still yields a distinct block, as records of no
    // data are valid blocks.
    void* block = std::malloc(rounded ? rounded : 4);
    if (!block)
        return nullptr;
    if (flags & MEMF_CLEAR)
        std::memset(block, 0, rounded);
    return block;
}

void mem_free(void* block, std::size_t /*size*/)
{
    std::free(block);
}

void mem_clear(void* block, std::size_t size)
{
    if (size)
        std::memset(block, 0, size);
}

void mem_copy(const void* source, void* destination, std::size_t size)
{
    if (size)
        std::memcpy(destination, source, size);
}

void mem_fail_nth(int n)
{
    fail_countdown = n > 0 ? n : 0;
}

bool mem_fail_pending()
{
    return fail_countdown > 0;
}
