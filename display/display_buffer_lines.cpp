// Patterned lines and 1-bit masks of the pane buffer.
#include "display/display_buffer.h"
#include "display/pixel_op.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdlib>

namespace {

// One Bresenham line of major + 1 pixels; the pattern bit of the first pixel
// is 1 << phase of the doubled pattern, shifting left for each further pixel.
template <bool Solid, bool Opaque>
void run_line(uint8_t* p, int major, int minor, ptrdiff_t majorStep, ptrdiff_t minorStep,
              bool drawFirst, uint32_t pattern, int phase, const PixelOp& op)
{
    // Fast path for a solid line along a row or column: with no minor step the error term is never
    // needed.
    if constexpr (Solid) {
        // A straight solid line, as the grid draws hundreds of: every pixel
        // takes the same operation, one step apart.
        if (minor == 0) {
            // When drawFirst is false the start pixel is skipped, so the line covers major pixels
            // instead of major + 1.
            for (int i = drawFirst ? 0 : 1; i <= major; ++i) {
                uint8_t* q = p + i * majorStep;
                *q = uint8_t((*q & op.andOn) ^ op.xorOn);
            }
            return;
        }
    }
    // The 16-bit pattern is doubled into 32 bits, so rotating the test bit keeps a 16-pixel
    // period. With phase 3, pixel 0 tests bit 3; after 13 steps the bit is 16, which holds pattern
    // bit 0 again.
    uint32_t bit = 1u << phase;
    auto put = [&](uint8_t* q) {
        // Pixels with a clear pattern bit take the background operation only in the Opaque
        // instantiation; otherwise they are left untouched.
        if (Solid || (pattern & bit))
            *q = uint8_t((*q & op.andOn) ^ op.xorOn);
        else if (Opaque)
            *q = uint8_t((*q & op.andOff) ^ op.xorOff);
    };
    if (drawFirst)
        put(p);
    // The error starts at minus the rounded-up half of major. With major 5 and minor 2 it goes -3,
    // -1, +1 (minor step, then -4), -2, 0 (minor step, then -5), -3, so the two minor steps land
    // on pixels 2 and 4.
    int err = major / 2 - major;
    for (int i = 0; i < major; ++i) {
        p += majorStep;
        err += minor;
        if (err >= 0) {
            err -= major;
            p += minorStep;
        }
        // The bit is rotated before put, so pixel i tests pattern bit phase + i.
        if constexpr (!Solid)
            bit = std::rotl(bit, 1);
        put(p);
    }
}

} // namespace

void CDisplayBuffer::LineTo(int x, int y)
{
    // Right and bottom are exclusive, so both endpoints lie inside the dirty box.
    Rect box{std::min(curX, x), std::min(curY, y), std::max(curX, x) + 1, std::max(curY, y) + 1};
    MarkDirty(&box, DIRTY_AREA);

    const DrawState& s = State();
    int dx = std::abs(x - curX);
    int dy = std::abs(y - curY);
    // A diagonal with dy == dx is stepped as x-major.
    bool xMajor = dy <= dx;
    int major = xMajor ? dx : dy;
    int minor = xMajor ? dy : dx;

    int mode = s.rasterMode & 7;
    uint16_t pattern = s.linePattern;
    PixelOp op = pixel_op(mode, s.color, s.backColor, s.writeMask);
    bool solid = pattern == LINE_SOLID;
    // An opaque line with an empty pattern has only background pixels, so the background operation
    // becomes the "on" operation and the solid path draws it.
    if (mode == RASTER_COPY_OPAQUE && pattern == 0) {
        // Every pixel is a background pixel: a solid line in b.
        op.andOn = op.andOff;
        op.xorOn = op.xorOff;
        op.drawOn = op.drawOff;
        op.drawOff = false;
        solid = true;
    } else if (mode == RASTER_COPY_OPAQUE && solid) {
        op.drawOff = false;
    } else if (pattern == 0) {
        op.drawOn = op.drawOff = false;
    }

    if (pixels && (op.drawOn || op.drawOff)) {
        // Both endpoints must already lie inside the buffer; no clipping is done here.
        assert(Inside(curX, curY) && Inside(x, y));
        ptrdiff_t stride = Stride();
        ptrdiff_t xStep = x >= curX ? 1 : -1;
        ptrdiff_t yStep = y >= curY ? stride : -stride;
        uint8_t* p = pixels + ptrdiff_t(curY) * stride + curX;
        ptrdiff_t majorStep = xMajor ? xStep : yStep;
        ptrdiff_t minorStep = xMajor ? yStep : xStep;
        // Bit 0 of lineFlags draws the start pixel; it is cleared at the end, so a joint shared
        // with the previous segment is drawn only once.
        bool first = state.lineFlags & 1;
        uint32_t doubled = uint32_t(pattern) | uint32_t(pattern) << 16;
        int phase = state.patternPhase & 15;
        if (solid)
            run_line<true, false>(p, major, minor, majorStep, minorStep, first, doubled, phase, op);
        else if (op.drawOff)
            run_line<false, true>(p, major, minor, majorStep, minorStep, first, doubled, phase, op);
        else
            run_line<false, false>(p, major, minor, majorStep, minorStep, first, doubled, phase,
                                   op);
    }

    // The phase advances even when nothing was drawn, keeping the dash running across connected
    // segments: phase 14 plus major 5 gives 3.
    state.patternPhase = uint8_t((state.patternPhase + major) % 16);
    curX = x;
    curY = y;
    state.lineFlags &= uint8_t(~1);
}

void CDisplayBuffer::DrawMask(int x, int y, const uint8_t* sourceBits, int sourceRowBytes,
                              int sourceBitColumn, int sourceRow, int w, int h)
{
    Rect box{x, y, x + w + 1, y + h + 1};
    MarkDirty(&box, DIRTY_AREA);
    const DrawState& s = State();
    PixelOp op = pixel_op(s.rasterMode & 7, s.color, s.backColor, s.writeMask);
    if (!pixels || !sourceBits || w <= 0 || h <= 0 || !(op.drawOn || op.drawOff))
        return;
    assert(Inside(x, y) && Inside(x + w - 1, y + h - 1));
    // With RASTER_INVERT_SOURCE every source byte is flipped, so clear mask bits take the "on"
    // operation.
    uint8_t invert = (s.rasterMode & RASTER_INVERT_SOURCE) ? 0xFF : 0;
    ptrdiff_t stride = Stride();
    for (int r = 0; r < h; ++r) {
        const uint8_t* src = sourceBits + ptrdiff_t(sourceRow + r) * sourceRowBytes;
        uint8_t* p = pixels + ptrdiff_t(y + r) * stride + x;
        for (int i = 0; i < w; ++i) {
            int bitIndex = sourceBitColumn + i;
            // Source bits are read MSB first from bit column sourceBitColumn + i: index 10 reads
            // byte 1 with mask 0x20.
            bool on = ((src[bitIndex >> 3] ^ invert) & (0x80 >> (bitIndex & 7))) != 0;
            if (on)
                p[i] = uint8_t((p[i] & op.andOn) ^ op.xorOn);
            else if (op.drawOff)
                p[i] = uint8_t((p[i] & op.andOff) ^ op.xorOff);
        }
    }
}
