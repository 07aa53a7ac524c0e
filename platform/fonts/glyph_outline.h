// The outline of one glyph in the form the text outlines are built from:
// closed contours in font units, each a start point and a run of records,
// a record being a chain of straight lines or a quadratic B-spline whose
// last point lies on the curve and whose inner on-curve points are the
// midpoints of neighbouring control points. A straight closing edge back to
// the start is left implicit; a curve that closes the contour ends on the
// start point.
//
// Fonts with cubic outlines are turned into this form too: each cubic
// becomes quadratic pieces close to it within a tolerance.
#pragma once

#include <cstdint>
#include <vector>

struct GlyphPoint {
    double x = 0.0;
    double y = 0.0;
};

enum GlyphRecordKind {
    GLYPH_LINE = 1,    // each point ends a straight line
    GLYPH_QSPLINE = 2, // control points, then the end point
};

struct GlyphRecord {
    int kind = GLYPH_LINE;
    std::vector<GlyphPoint> points;
};

struct GlyphContour {
    GlyphPoint start;
    std::vector<GlyphRecord> records;
};

struct GlyphOutline {
    std::vector<GlyphContour> contours;
    // The cell increments: how far the next glyph starts from this one.
    double advance_x = 0.0;
    double advance_y = 0.0;
};

// What a point of a font's own contour is.
enum GlyphPointTag : uint8_t {
    GLYPH_ON_CURVE = 0,
    GLYPH_CONIC = 1, // control point of a quadratic
    GLYPH_CUBIC = 2, // one of the two control points of a cubic
};

// Turns one closed contour of tagged points (a font's own form) into a start
// point and records. A contour without an on-curve point starts at the
// midpoint of its last and first control points. Cubics become quadratic
// pieces within `tolerance`; a control point out of place (a cubic pair cut
// short) is taken as an on-curve point. False for fewer than two points.
bool native_contour(const GlyphPoint* points, const uint8_t* tags, int count, double tolerance,
                    GlyphContour* out);

// Appends to `out` the quadratic pieces, as (control, end) pairs, that
// follow the cubic p0 p1 p2 p3 within `tolerance` (at least one piece, at
// most 64).
void cubic_to_quadratics(const GlyphPoint& p0, const GlyphPoint& p1, const GlyphPoint& p2,
                         const GlyphPoint& p3, double tolerance, std::vector<GlyphPoint>* out);

// The code points of a UTF-8 text in order; a byte that starts no valid
// sequence (a stray continuation, an overlong form, a surrogate, a value
// past U+10FFFF, a sequence cut short) stands for U+FFFD.
std::vector<uint32_t> utf8_code_points(const char* text);
