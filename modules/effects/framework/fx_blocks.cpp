/*
 * Keeps up to 24 blocks taken from the host for one step and, in the destructor, gives back every
 * block still held, newest first; keep removes a block from the set so its new owner holds it.
 */
#include "modules/effects/framework/fx_blocks.h"

#include "modules/effects/framework/fx_entry.h"

FxBlocks::~FxBlocks()
{
    for (int i = count_; i-- > 0;)
        fx_free(services_, held_[i].block, held_[i].size);
}

void* FxBlocks::take(int count, int size)
{
    const long bytes = long(count > 0 ? count : 1) * long(size);
    void* block = count_ < CAPACITY && bytes <= 0x7fffffffL
                      ? fx_alloc(services_, uint32_t(bytes), true)
                      : nullptr;
    if (!block) {
        failed_ = true;
        return nullptr;
    }
    held_[count_++] = {block, uint32_t(bytes)};
    return block;
}

void FxBlocks::keep(const void* block)
{
    for (int i = 0; i < count_; ++i)
        if (held_[i].block == block) {
            held_[i] = held_[--count_];
            return;
        }
}
