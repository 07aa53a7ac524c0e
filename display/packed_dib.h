// A bitmap header with its colour table, the description half of every image
// buffer of the program (pictures, brushes, backdrops, render frames, pane
// buffers).
#pragma once

#include "display/dib_header.h"

#include <cstdint>

using DibReleaseFn = void (*)(void*);

class CPackedDib {
public:
    CPackedDib() = default;
    virtual ~CPackedDib();
    CPackedDib(const CPackedDib&) = delete;
    CPackedDib& operator=(const CPackedDib&) = delete;

    // A zeroed header with room for this many colours; 1, or 0 when the
    // memory is not there. A header held before is freed (or let go when it
    // is a view).
    int Allocate(int colours);

    // A header of this size and depth (top-down rows for a negative height);
    // colours 0 means the full table of a depth below 16 bits.
    int Create(int32_t width, int32_t height, int bitCount, int colours = 0);

    // A copy of another header, with its colour table when asked.
    int CreateFrom(const BitmapInfo* source, int copyColours);

    // Hands the header and its release routine to the caller.
    BitmapInfo* Detach(DibReleaseFn* outReleaseFn, void** outReleaseArg);

    // Frees the header; 1 when there was one to free.
    int Free();

    int32_t Width() const { return header ? header->bmiHeader.biWidth : 0; }
    int32_t Height() const;
    int32_t RowBytes() const;
    int64_t ImageSize() const { return int64_t(Height()) * RowBytes(); }
    int BitCount() const { return header ? header->bmiHeader.biBitCount : 0; }
    bool IsTopDown() const { return header && header->bmiHeader.biHeight < 0; }

    BitmapInfo* header = nullptr;
    int32_t owns = 1;
    DibReleaseFn releaseFn = nullptr;
    void* releaseArg = nullptr;
};
