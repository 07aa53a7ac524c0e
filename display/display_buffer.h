// The 8-bit surface behind a pane. A pixel byte is a set of bit planes, not a
// colour: drawing combines planes through a raster mode and a write mask, a
// colour table turns the bytes into colours when the buffer is shown, and a
// dirty rectangle records what must be copied to the screen.
//
// The primitives do not clip: callers clip first (the pane does), and debug
// builds assert that every write lies inside the buffer.
#pragma once

#include "display/display_layer.h"
#include "display/offscreen_bitmap.h"
#include "display/rect_ops.h"

#include <cstdint>
#include <vector>

// Raster modes: the effect on each written pixel p with write mask m, colour
// c and background colour b. Bit 3 of the mode is ignored by fills and lines
// and inverts the source bits of 1-bit images.
enum RasterMode : uint8_t {
    RASTER_INVERT = 0,      // p ^= m
    RASTER_SET = 1,         // p |= c & m
    RASTER_CLEAR = 2,       // p &= ~(c & m)
    RASTER_NONE = 3,        // nothing written
    RASTER_COPY = 4,        // p = (p & ~m) | (c & m)
    RASTER_COPY_OPAQUE = 5, // as copy; pattern or source bits 0 get b
    RASTER_INVERT_SOURCE = 8,
};

// Line patterns the editors use.
constexpr uint16_t LINE_SOLID = 0xFFFF;
constexpr uint16_t LINE_DASHED = 0xF0F0;
constexpr uint16_t LINE_DOTTED = 0xFAFA;

// Flags of the dirty-rectangle protocol.
enum DirtyFlags : uint32_t {
    DIRTY_RESTARTED = 1, // accumulation restarted
    DIRTY_AREA = 2,      // dirtyRect holds an area
    DIRTY_CREATED = 4,   // buffer created
    DIRTY_FREED = 8,     // buffer freed
};

// The drawing state: eight bytes shared through stateOwner.
struct DrawState {
    uint8_t color = 0;
    uint8_t backColor = 0xFF;
    uint8_t writeMask = 0xFF;
    uint8_t lineFlags = 0; // bit 0: draw the first pixel of the next line
    uint16_t linePattern = LINE_SOLID;
    uint8_t patternPhase = 0;
    uint8_t rasterMode = RASTER_COPY;
};

class CDisplayBuffer : public COffscreenBitmap {
public:
    CDisplayBuffer();
    ~CDisplayBuffer() override = default;

    // An 8-bit top-down buffer with these 256 colours (the grey table when
    // null), zeroed when asked. 1, or 0 and an empty buffer.
    int Create(int width, int height, const RgbQuad* colors, int clear);
    int Free();

    bool HasBits() const { return pixels != nullptr; }
    int Width() const { return pixels ? width : 0; }
    int Height() const { return pixels ? height : 0; }
    int Stride() const { return (int(width) + 3) & ~3; }

    int SetColors(int first, int count, const RgbQuad* colors);
    int Blit(int sourceX, int sourceY, int w, int h, CDisplayDevice& dest, int destX,
             int destY) const;

    // State setters return the previous value.
    uint8_t SetColor(uint8_t value);
    uint8_t SetWriteMask(uint8_t value);
    uint8_t SetRasterMode(uint8_t value);
    uint16_t SetLinePattern(uint16_t value);

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void FillRect(const Rect& rect);
    // One pixel per bit of a 1-bit source, most significant bit first.
    void DrawMask(int x, int y, const uint8_t* sourceBits, int sourceRowBytes, int sourceBitColumn,
                  int sourceRow, int w, int h);
    // A scaled, dithered copy of an 8- or 24-bit image into cube indices
    // 1..216; a negative destination size mirrors that axis. Returns 1, or 0
    // for a source it cannot read.
    int DrawImageDithered(int destX, int destY, int destWidth, int destHeight, int sourceX,
                          int sourceY, int sourceWidth, int sourceHeight, const uint8_t* sourceBits,
                          const BitmapInfo* sourceInfo, const Rect* clip);
    void SetBitsWhere(uint8_t bitsToSet, uint8_t testBits, const Rect* rect);
    void ClearBitsWhere(uint8_t bitsToClear, uint8_t testBits, const Rect* rect);
    // Keeps a copy of the given bits of every pixel as they are now (the
    // storage is reused from copy to copy), and puts those bits back from the
    // copy over a rectangle; where no copy of this size and these bits was
    // kept since the pixels were made, the bits are cleared there instead.
    void KeepBits(uint8_t bits);
    void RestoreKeptBits(uint8_t bits, const Rect* rect);
    void ForgetKeptBits() { keptBits_ = 0; }

    uint32_t MarkDirty(const Rect* rect, uint32_t flags);
    uint32_t GetDirtyRect(Rect* out, int restart);

    // The drawing state in force: the state owner's, or this buffer's own.
    DrawState& State() { return stateOwner ? stateOwner->state : state; }
    const DrawState& State() const { return stateOwner ? stateOwner->state : state; }

    uint8_t* pixels = nullptr;
    CDisplayBuffer* stateOwner = nullptr;
    int32_t curX = 0;
    int32_t curY = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    Rect dirtyRect;
    uint32_t dirtyFlags = 0;
    // This buffer's own state; the current point's line flag and the pattern
    // phase are always taken from here.
    DrawState state;
    const LogPalette* palette = nullptr;

private:
    void ChangeWhere(uint8_t bits, uint8_t testBits, const Rect* rect, bool set);
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    std::vector<uint8_t> kept_; // KeepBits' copy, Stride() x height bytes
    uint8_t keptBits_ = 0;      // the bits it holds; 0 when there is none
};

// The shared grey colour table, entry i = (i, i, i), and its palette.
const RgbQuad* grey_color_table();
const LogPalette& grey_palette();
