/*
 * Tests the allocator helpers. Request sizes are rounded up to multiples of 4, and MEMF_CLEAR
 * zeroes the whole rounded block. Requests whose rounding would wrap fail with null. mem_free
 * takes the size that was requested. A failure injector makes exactly the nth allocation after it
 * is armed return null.
 */
#include "core/kernel/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

TEST(Memory, RequestsAreRoundedUpToWholeWords)
{
    // Each size rounds up to the next multiple of 4: 5 becomes 8, 9 becomes 12, and 0 stays 0.
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {7, 8},
                                                         {8, 8}, {9, 12}};
    for (auto [request, rounded] : cases)
        EXPECT_EQ(mem_block_size(request), rounded) << request;
}

TEST(Memory, ClearFlagZeroesTheWholeRoundedBlock)
{
    auto* block = static_cast<unsigned char*>(mem_alloc(5, MEMF_CLEAR));
    ASSERT_NE(block, nullptr);
    // Eight bytes are checked although only 5 were asked for, because the clear covers the rounded
    // block.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(block[i], 0) << i;
    mem_free(block, 5);
}

TEST(Memory, OtherFlagBitsAreIgnored)
{
    void* block = mem_alloc(16, 0x7fffffffu);
    ASSERT_NE(block, nullptr);
    mem_free(block, 16);
    mem_free(nullptr, 0);
}

TEST(Memory, RequestsThatWouldWrapWhenRoundedFail)
{
    // Rounding these sizes up to a multiple of 4 would pass SIZE_MAX and wrap. The null result is
    // then freed with the same size, as callers would do.
    for (std::size_t request : {SIZE_MAX, SIZE_MAX - 1, SIZE_MAX - 2}) {
        void* block = mem_alloc(request, MEMF_CLEAR);
        EXPECT_EQ(block, nullptr) << request;
        mem_free(block, request);
    }
}

TEST(Memory, ClearAndCopyHandleWordsAndTrailingBytes)
{
    unsigned char source[11];
    for (int i = 0; i < 11; ++i)
        source[i] = static_cast<unsigned char>(i + 1);
    unsigned char target[12];
    std::memset(target, 0xee, sizeof target);
    mem_copy(source, target, 11);
    EXPECT_EQ(std::memcmp(source, target, 11), 0);
    // Only 11 bytes are copied, so the twelfth keeps its 0xee fill. After a 7-byte clear, byte 7
    // still holds the copied value 8.
    EXPECT_EQ(target[11], 0xee);

    mem_clear(target, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(target[i], 0) << i;
    EXPECT_EQ(target[7], 8);
}

TEST(Memory, InjectedFailureHitsExactlyTheNthAllocation)
{
    // The countdown starts at this call. It stays pending until the third allocation fails, then
    // turns itself off, so the fourth allocation succeeds.
    mem_fail_nth(3);
    void* first = mem_alloc(8, 0);
    void* second = mem_alloc(8, 0);
    EXPECT_TRUE(mem_fail_pending());
    void* third = mem_alloc(8, 0);
    EXPECT_FALSE(mem_fail_pending());
    void* fourth = mem_alloc(8, 0);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(third, nullptr);
    EXPECT_NE(fourth, nullptr);
    mem_free(first, 8);
    mem_free(second, 8);
    mem_free(fourth, 8);
}

TEST(Memory, InjectedFailureCanBeTurnedOff)
{
    mem_fail_nth(1);
    EXPECT_TRUE(mem_fail_pending());
    mem_fail_nth(0);
    EXPECT_FALSE(mem_fail_pending());
    void* block = mem_alloc(4, 0);
    EXPECT_NE(block, nullptr);
    mem_free(block, 4);
}
