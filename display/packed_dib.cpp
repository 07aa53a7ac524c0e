/*
 * The header half of an image buffer: one calloc'd block holding a BitmapInfoHeader with room for
 * a colour table after it, released later through the stored routine and argument. Allocate is the
 * only place a block is made; Create and CreateFrom fill it in, Detach hands the block and its
 * routine to the caller, and Free detaches before calling the routine, so the object no longer
 * points at the block while it is freed.
 */
#include "display/packed_dib.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

CPackedDib::~CPackedDib()
{
    // A view (owns cleared) keeps its header pointer; the destructor leaves that block to whoever
    // owns it.
    if (owns)
        Free();
}

int CPackedDib::Allocate(int colours)
{
    // A table holds 0 to 256 entries of 4 bytes each, after the header.
    if (colours < 0 || colours > 256)
        return 0;
    void* block = std::calloc(1, sizeof(BitmapInfoHeader) + 4 * size_t(colours));
    // The new block is made before the old header goes, so a failed calloc leaves the header held
    // before untouched.
    if (!block)
        return 0;
    // A header held before goes: freed when owned, let go when a view.
    if (owns)
        Free();
    else
        Detach(nullptr, nullptr);
    owns = 1;
    header = static_cast<BitmapInfo*>(block);
    // calloc has zeroed the rest, including width, height and colour counts; the depth stays 0
    // until Create sets it.
    header->bmiHeader.biSize = 40;
    header->bmiHeader.biPlanes = 1;
    header->bmiHeader.biBitCount = 0;
    header->bmiHeader.biCompression = BI_RGB;
    // Free later calls releaseFn(releaseArg), which is std::free on this block.
    releaseFn = std::free;
    releaseArg = block;
    return 1;
}

int CPackedDib::Create(int32_t width, int32_t height, int bitCount, int colours)
{
    if (colours == 0)
        colours = dib_color_count(bitCount);
    if (!Allocate(colours))
        return 0;
    header->bmiHeader.biWidth = width;
    header->bmiHeader.biHeight = height;
    header->bmiHeader.biBitCount = uint16_t(bitCount);
    return 1;
}

int CPackedDib::CreateFrom(const BitmapInfo* source, int copyColours)
{
    if (!source)
        return 0;
    // The table size follows from the depth alone, so the copy gets the full table for its depth.
    int colours = dib_color_count(source->bmiHeader.biBitCount);
    // The source may be this very header, which Allocate lets go: copy it
    // first.
    alignas(BitmapInfo) unsigned char saved[sizeof(BitmapInfoHeader) + 4 * 256];
    if (source == header) {
        std::memcpy(saved, source, sizeof(BitmapInfoHeader) + 4 * size_t(colours));
        source = reinterpret_cast<const BitmapInfo*>(saved);
    }
    if (!Allocate(colours))
        return 0;
    header->bmiHeader = source->bmiHeader;
    if (copyColours && colours > 0) {
        int n = colours;
        // A set biClrUsed can only shorten the copied table, never run past the allocated one;
        // e.g. 8 bits with biClrUsed 16 copies 64 bytes and leaves the other 240 entries zero.
        if (source->bmiHeader.biClrUsed != 0)
            n = int(std::min<uint32_t>(source->bmiHeader.biClrUsed, uint32_t(colours)));
        std::memcpy(dib_colors(header), dib_colors(source), 4 * size_t(n));
    }
    return 1;
}

BitmapInfo* CPackedDib::Detach(DibReleaseFn* outReleaseFn, void** outReleaseArg)
{
    // Only the pointer is cleared, nothing is freed and owns is left as it is; Allocate uses this
    // to let go of a view.
    BitmapInfo* h = header;
    if (outReleaseFn)
        *outReleaseFn = releaseFn;
    if (outReleaseArg)
        *outReleaseArg = releaseArg;
    header = nullptr;
    releaseFn = nullptr;
    releaseArg = nullptr;
    return h;
}

int CPackedDib::Free()
{
    // A detached object, or a header with no routine, reports 0 and frees nothing.
    if (!header || !releaseFn)
        return 0;
    DibReleaseFn fn = nullptr;
    void* arg = nullptr;
    Detach(&fn, &arg);
    fn(arg);
    return 1;
}

int32_t CPackedDib::Height() const
{
    if (!header)
        return 0;
    // Widened to 64 bits so INT32_MIN can be negated; its magnitude 2147483648 does not fit and
    // yields 0.
    int64_t h = header->bmiHeader.biHeight;
    h = h < 0 ? -h : h;
    return h > INT32_MAX ? 0 : int32_t(h);
}

int32_t CPackedDib::RowBytes() const
{
    return header ? dib_row_bytes(header->bmiHeader.biWidth, header->bmiHeader.biBitCount) : 0;
}
