// Blocks an object effect takes from the host for one step: work maps and
// the new arrays it builds before it swaps them in. Whatever the step did
// not keep goes back to the host when the set ends, so a step that fails
// half-way leaves nothing behind.
#pragma once

#include "modules/api/fx_module.h"

#include <cstdint>

class FxBlocks {
public:
    explicit FxBlocks(const FxServices* services) : services_(services) {}
    ~FxBlocks();
    FxBlocks(const FxBlocks&) = delete;
    FxBlocks& operator=(const FxBlocks&) = delete;

    // A zero-filled array of count entries (at least one), or null; a null
    // answer also marks the set failed.
    template <typename T> T* array(int count)
    {
        return static_cast<T*>(take(count, int(sizeof(T))));
    }
    bool failed() const { return failed_; }

    // The block stays with its new owner when the set ends.
    void keep(const void* block);

private:
    void* take(int count, int size);

    static constexpr int CAPACITY = 24;
    struct Held {
        void* block;
        uint32_t size;
    };
    const FxServices* services_;
    Held held_[CAPACITY] = {};
    int count_ = 0;
    bool failed_ = false;
};
