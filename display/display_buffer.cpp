/*
 * Implements the 8-bit pane buffer on top of an offscreen bitmap. It covers creation with a
 * 256-entry colour table, setters that write into the shared or own draw state, rectangle fills
 * done four pixels per word, bit-plane edits, and a kept copy of chosen bit planes. The fills and
 * bit-plane edits record their area through MarkDirty before checking whether anything will be
 * written. Create and Free mark the buffer created or freed, so a consumer polling GetDirtyRect
 * sees every such change. One compile-time grey table backs both the default colours and the
 * default palette.
 */
#include "display/display_buffer.h"

#include "display/pixel_op.h"

#include <cassert>
#include <cstring>

namespace {

struct GreyTables {
    RgbQuad colors[256];
    LogPalette palette;
};

constexpr GreyTables build_grey_tables()
{
    GreyTables t{};
    for (int i = 0; i < 256; ++i) {
        uint8_t v = uint8_t(i);
        t.colors[i] = RgbQuad{v, v, v, 0};
        t.palette.palPalEntry[i] = PaletteEntry{v, v, v, 0};
    }
    return t;
}

constexpr GreyTables kGrey = build_grey_tables();

} // namespace

const RgbQuad* grey_color_table()
{
    return kGrey.colors;
}

const LogPalette& grey_palette()
{
    return kGrey.palette;
}

// A new buffer shows through the grey palette until another palette is assigned.
CDisplayBuffer::CDisplayBuffer() : palette(&kGrey.palette) {}

int CDisplayBuffer::Create(int w, int h, const RgbQuad* colors, int clear)
{
    Free();
    // Width and height are stored as uint16_t, so sizes outside 1..65535 are rejected; the
    // negative height makes the bitmap top-down, so row y starts at pixels + y * Stride().
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF || !dib.Create(w, -h, 8, 256)) {
        width = height = 0;
        return 0;
    }
    dib.header->bmiHeader.biClrUsed = 256;
    dib.header->bmiHeader.biClrImportant = 256;
    // Always copies all 256 entries of 4 bytes, so a caller's table must hold 256 colours.
    std::memcpy(dib_colors(dib.header), colors ? colors : kGrey.colors, 4 * 256);
    if (!CreateStore(1)) {
        width = height = 0;
        return 0;
    }
    pixels = bits;
    width = uint16_t(w);
    height = uint16_t(h);
    // Restarting drops any area left over from the previous buffer, and CREATED replaces a pending
    // FREED.
    MarkDirty(nullptr, DIRTY_RESTARTED | DIRTY_CREATED);
    if (clear)
        std::memset(pixels, 0, size_t(Stride()) * height);
    return 1;
}

int CDisplayBuffer::Free()
{
    MarkDirty(nullptr, DIRTY_FREED);
    // Dropping the kept copy means a buffer recreated at the same size cannot restore bits from
    // the old pixels.
    keptBits_ = 0;
    Release();
    pixels = nullptr;
    return 1;
}

int CDisplayBuffer::SetColors(int first, int count, const RgbQuad* colors)
{
    return COffscreenBitmap::SetColors(first, count, colors);
}

int CDisplayBuffer::Blit(int sourceX, int sourceY, int w, int h, CDisplayDevice& dest, int destX,
                         int destY) const
{
    if (!pixels)
        return 0;
    // The base class takes the destination first and the source point last, so the arguments are
    // reordered here.
    return COffscreenBitmap::Blit(dest, destX, destY, w, h, sourceX, sourceY);
}

uint8_t CDisplayBuffer::SetColor(uint8_t value)
{
    uint8_t old = State().color;
    State().color = value;
    return old;
}

uint8_t CDisplayBuffer::SetWriteMask(uint8_t value)
{
    uint8_t old = State().writeMask;
    State().writeMask = value;
    return old;
}

uint8_t CDisplayBuffer::SetRasterMode(uint8_t value)
{
    uint8_t old = State().rasterMode;
    State().rasterMode = value;
    return old;
}

uint16_t CDisplayBuffer::SetLinePattern(uint16_t value)
{
    uint16_t old = State().linePattern;
    State().linePattern = value;
    return old;
}

void CDisplayBuffer::MoveTo(int x, int y)
{
    curX = x;
    curY = y;
    // Only this buffer's own state is touched, never the state owner's, so panes sharing a state
    // keep separate current points and pattern phases.
    state.lineFlags |= 1;
    state.patternPhase = 0;
}

void CDisplayBuffer::FillRect(const Rect& rect)
{
    // The area is recorded even when nothing is drawn below.
    MarkDirty(&rect, DIRTY_AREA);
    const DrawState& s = State();
    if (!pixels || s.writeMask == 0 || rect_is_empty(rect))
        return;
    assert(rect.left >= 0 && rect.top >= 0 && rect.right <= width && rect.bottom <= height);
    // Bit 3 of the mode is masked off because it only concerns 1-bit images.
    PixelOp op = pixel_op(s.rasterMode & 7, s.color, s.backColor, s.writeMask);
    if (!op.drawOn)
        return;
    uint32_t a = replicate(op.andOn);
    uint32_t x = replicate(op.xorOn);
    // Four pixels per 32-bit word, pixel k in bits 8k..8k+7.
    int firstWord = rect.left / 4;
    // Example: left 5, right 14 gives words 1 to 3; leftMask keeps pixels 5 to 7, rightMask (right
    // & 3 = 2, shift 16) keeps pixels 12 and 13, and the one middle word covers 8 to 11.
    int lastWord = (rect.right + 3) / 4 - 1;
    uint32_t leftMask = 0xFFFFFFFFu << (8 * (rect.left & 3));
    uint32_t rightMask =
        (rect.right & 3) ? 0xFFFFFFFFu >> (8 * (4 - (rect.right & 3))) : 0xFFFFFFFFu;
    // When both edges share a word, both masks apply; for example, left 5 and right 7 give
    // 0x00FFFF00, which is pixels 5 and 6.
    if (firstWord == lastWord)
        leftMask &= rightMask;
    int stride = Stride();
    for (int y = rect.top; y < rect.bottom; ++y) {
        uint8_t* row = pixels + size_t(y) * stride;
        apply_word(row + 4 * firstWord, a, x, leftMask);
        if (firstWord == lastWord)
            continue;
        int middle = lastWord - firstWord - 1;
        uint8_t* p = row + 4 * (firstWord + 1);
        if (a == 0) {
            // A plain store: every byte takes the same value.
            std::memset(p, op.xorOn, size_t(middle) * 4);
        } else {
            for (int i = 0; i < middle; ++i, p += 4)
                apply_word(p, a, x, 0xFFFFFFFFu);
        }
        apply_word(row + 4 * lastWord, a, x, rightMask);
    }
}

void CDisplayBuffer::ChangeWhere(uint8_t bitsToChange, uint8_t testBits, const Rect* rect, bool set)
{
    Rect r = rect ? *rect : Rect{0, 0, width, height};
    MarkDirty(&r, DIRTY_AREA);
    if (!pixels || rect_is_empty(r))
        return;
    assert(r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height);
    int stride = Stride();
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t* p = pixels + size_t(y) * stride;
        for (int i = r.left; i < r.right; ++i) {
            // A pixel changes only if it has any test bit; for example, test 0x80, change 0x01 and
            // set turn 0x82 into 0x83 and leave 0x02 alone.
            if (p[i] & testBits)
                p[i] = set ? uint8_t(p[i] | bitsToChange) : uint8_t(p[i] & ~bitsToChange);
        }
    }
}

void CDisplayBuffer::SetBitsWhere(uint8_t bitsToSet, uint8_t testBits, const Rect* rect)
{
    ChangeWhere(bitsToSet, testBits, rect, true);
}

void CDisplayBuffer::ClearBitsWhere(uint8_t bitsToClear, uint8_t testBits, const Rect* rect)
{
    ChangeWhere(bitsToClear, testBits, rect, false);
}

void CDisplayBuffer::KeepBits(uint8_t bits)
{
    // Cleared first so that, with no pixels, no stale copy stays usable; keeping bits 0 also
    // leaves no copy.
    keptBits_ = 0;
    if (!pixels)
        return;
    const size_t size = size_t(Stride()) * height;
    kept_.resize(size);
    for (size_t i = 0; i < size; ++i)
        kept_[i] = uint8_t(pixels[i] & bits);
    keptBits_ = bits;
}

void CDisplayBuffer::RestoreKeptBits(uint8_t bits, const Rect* rect)
{
    // A copy of other bits, or one taken at another buffer size, cannot be used, so those bits are
    // cleared over the rectangle instead.
    if (keptBits_ != bits || kept_.size() != size_t(Stride()) * height) {
        ChangeWhere(bits, bits, rect, false);
        return;
    }
    Rect r = rect ? *rect : Rect{0, 0, width, height};
    MarkDirty(&r, DIRTY_AREA);
    if (!pixels || rect_is_empty(r))
        return;
    assert(r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height);
    const int stride = Stride();
    const uint8_t others = uint8_t(~bits);
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t* p = pixels + size_t(y) * stride;
        const uint8_t* k = kept_.data() + size_t(y) * stride;
        for (int i = r.left; i < r.right; ++i)
            p[i] = uint8_t((p[i] & others) | k[i]);
    }
}

uint32_t CDisplayBuffer::MarkDirty(const Rect* rect, uint32_t flags)
{
    // A restart replaces the accumulated flags instead of merging them, and an area is only taken
    // when a rectangle comes with it.
    if (flags & DIRTY_RESTARTED) {
        dirtyFlags = flags;
        if ((flags & DIRTY_AREA) && rect)
            dirtyRect = *rect;
    } else {
        if ((flags & DIRTY_AREA) && rect) {
            // After a restart, AREA is clear, so the first new area replaces the stale rectangle
            // instead of being unioned with it.
            if (dirtyFlags & DIRTY_AREA)
                dirtyRect = rect_union(dirtyRect, *rect);
            else
                dirtyRect = *rect;
        }
        dirtyFlags |= flags;
    }
    // CREATED and FREED exclude each other, and the latest one wins.
    if (flags & DIRTY_FREED)
        dirtyFlags &= ~uint32_t(DIRTY_CREATED);
    else if (flags & DIRTY_CREATED)
        dirtyFlags &= ~uint32_t(DIRTY_FREED);
    return dirtyFlags;
}

uint32_t CDisplayBuffer::GetDirtyRect(Rect* out, int restart)
{
    uint32_t before = dirtyFlags;
    // The rectangle is copied even when AREA is not set, so callers must check the returned flags.
    if (out)
        *out = dirtyRect;
    if (restart) {
        dirtyFlags |= DIRTY_RESTARTED;
        // The next MarkDirty starts a fresh area, while the other flags stay until the next
        // restart.
        dirtyFlags &= ~uint32_t(DIRTY_AREA);
    }
    return before;
}
