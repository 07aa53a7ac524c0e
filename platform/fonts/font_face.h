// One face of a font file, opened through FreeType: its metrics and the
// outlines of its glyphs, unscaled (in the font's own units). Each face has
// its own FreeType library, so faces share nothing.
#pragma once

#include "platform/fonts/glyph_outline.h"

#include <cstdint>
#include <memory>
#include <string>

struct FontMetrics {
    int units_per_em = 0;
    int ascent = 0;      // above the baseline
    int descent = 0;     // below the baseline, as a positive distance
    int cell_height = 0; // ascent + descent
};

class CFontFace {
public:
    CFontFace();
    ~CFontFace();
    CFontFace(const CFontFace&) = delete;
    CFontFace& operator=(const CFontFace&) = delete;

    // Opens face `index` of the file. False when FreeType cannot read it, or
    // when the face has no scalable outlines or no usable cell height.
    bool Open(const std::string& file, int index);
    bool IsOpen() const;

    const FontMetrics& Metrics() const { return metrics_; }

    // The outline of the glyph for a code point, with its cell increments.
    // A code point the font has no glyph for gives the font's missing-glyph
    // outline; a space it lacks gives no contour and the missing glyph's
    // advance. False when the glyph cannot be loaded.
    bool Glyph(uint32_t codePoint, GlyphOutline* out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FontMetrics metrics_;
};
