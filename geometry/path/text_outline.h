// Text as spline outlines: each character of a UTF-8 text becomes a spline
// object "CHAR" whose closed knot chains are the contours of its glyph, in
// the X-Z plane (the front view), the font's cell 100 units high, the text
// centred on the origin and laid out left to right by the glyphs' cell
// increments. The characters are children of an axis object "AXIS"; a text
// of one outlined character gives that one "CHAR" object alone.
#pragma once

#include "core/kernel/list.h"
#include "core/kernel/vector.h"
#include "platform/fonts/font_face.h"

#include <vector>

// One piece of a glyph contour as a cubic: start, two controls, end.
struct TextSegment {
    Vector points[4];
    uint16_t flags;
};

// Segment flags.
constexpr uint16_t TEXT_FIRST_OF_CHARACTER = 0x100;
constexpr uint16_t TEXT_FIRST_OF_CONTOUR = 0x80;
constexpr uint16_t TEXT_CLOSES_CONTOUR = 0x0c;

// The segments of one glyph at `scale` units per font unit, with its
// origin at (x, z): lines with controls at their thirds, each quadratic
// piece in its exact cubic form. Empty when the glyph has no contour.
std::vector<TextSegment> glyph_segments(const GlyphOutline& glyph, double scale);

// Builds the outlines of the text in the face and appends the axis object
// (or the single character object) to `out`. 1 when built; 0 with nothing
// appended after "Not enough memory", "Too many spline segments for
// object", or when the text gives no outline at all ("The text has no
// outlines in this font"). Characters whose glyph cannot be read are left
// out.
int build_text_outlines(List* out, const char* text, CFontFace& face);
