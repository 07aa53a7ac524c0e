// Helpers the knot commands share: their temporary arrays and the swap of
// new knot and work arrays into the object and the editor.
#pragma once

#include "core/kernel/memory.h"
#include "geometry/path/path_edit.h"

#include <cstddef>

// A zeroed temporary array from the record memory, freed with its owner
// unless released.
template <typename T> class ScratchArray {
public:
    ScratchArray() = default;
    ~ScratchArray() { mem_free(data_, sizeof(T) * count_); }
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    // false when memory is short.
    bool alloc(std::size_t count)
    {
        count_ = count;
        data_ = static_cast<T*>(mem_alloc(sizeof(T) * (count ? count : 1), MEMF_CLEAR));
        return data_ != nullptr;
    }
    T* get() const { return data_; }
    T& operator[](std::size_t i) const { return data_[i]; }
    T* release()
    {
        T* data = data_;
        data_ = nullptr;
        return data;
    }

private:
    T* data_ = nullptr;
    std::size_t count_ = 0;
};

// The work of a knot command that rebuilds the object's knots: the new
// knots, the new place of each old knot, a flag byte per new knot and the
// new work arrays.
struct KnotRebuild {
    ScratchArray<Knot> knots;
    ScratchArray<uint16_t> map;
    ScratchArray<uint8_t> marked;
    PathEditArrays fresh;
};

// Makes the work for `total` new knots from `count` old ones, asks for the
// undo memory and erases the dirty rectangles. False when memory is short
// (after the message) or the undo memory is refused; the work arrays are
// then given back.
bool begin_knot_rebuild(CPathEditContext* editor, KnotRebuild* work, int count, int total);

// Picks the segment that starts at knot s, once.
void path_pick_segment(PathEditArrays* arrays, int s);

// The edited object when a knot command may run on it: pick mode Edit Path,
// at least one picked knot and arrays built for the object's knots.
Object* path_command_object(const CPathEditContext* editor);

// Gives the object its new knot array of count knots and the editor its new
// work arrays (built for count knots), freeing the old ones; the states lose
// their shape data, the records are rebuilt (the marks kept or reset) and
// the object's derived data follow.
void path_edit_swap(CPathEditContext* editor, Object* object, Knot* knots, int count,
                    PathEditArrays* fresh, int keep_marks);
