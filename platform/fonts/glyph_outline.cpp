/*
 * Turns a font's tagged contour points into the start-and-records outline form, and splits UTF-8
 * text into code points. native_contour walks a closed loop from an on-curve start back to that
 * start. Conic controls gather until an on-curve point closes one quadratic record, a whole cubic
 * pair goes through cubic_to_quadratics, and any other point ends a line. RecordWriter groups
 * those pieces and then drops a straight closing edge.
 */
#include "platform/fonts/glyph_outline.h"

#include <algorithm>
#include <cmath>

namespace {

GlyphPoint midpoint(const GlyphPoint& a, const GlyphPoint& b)
{
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

// A point of the cubic p0..p3 and its derivative at t.
GlyphPoint cubic_at(const GlyphPoint* p, double t)
{
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3.0 * u * u * t, c = 3.0 * u * t * t, d = t * t * t;
    return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x,
            a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

GlyphPoint cubic_slope(const GlyphPoint* p, double t)
{
    const double u = 1.0 - t;
    const double a = 3.0 * u * u, b = 6.0 * u * t, c = 3.0 * t * t;
    return {a * (p[1].x - p[0].x) + b * (p[2].x - p[1].x) + c * (p[3].x - p[2].x),
            a * (p[1].y - p[0].y) + b * (p[2].y - p[1].y) + c * (p[3].y - p[2].y)};
}

// Builds the records of a contour from its pieces: lines gather into one
// record, each run of conic control points with its end makes one
// quadratic record, each piece of a cubic one record of its own.
class RecordWriter {
public:
    explicit RecordWriter(GlyphContour* out) : out_(out) {}

    void Line(const GlyphPoint& to)
    {
        // Consecutive lines share one record; a line that follows a spline opens a new one.
        if (!lastWasLine_)
            out_->records.push_back({GLYPH_LINE, {}});
        out_->records.back().points.push_back(to);
        lastWasLine_ = true;
    }
    void Spline(std::vector<GlyphPoint> points)
    {
        out_->records.push_back({GLYPH_QSPLINE, std::move(points)});
        lastWasLine_ = false;
    }
    // The closing edge back to the start stays implicit when it is straight.
    void DropClosingLine()
    {
        // This acts only after a final line, whose end point is the start: removing it leaves the
        // closing edge implicit, and a record left empty is removed too.
        if (!lastWasLine_ || out_->records.empty())
            return;
        GlyphRecord& last = out_->records.back();
        last.points.pop_back();
        if (last.points.empty())
            out_->records.pop_back();
    }

private:
    GlyphContour* out_;
    bool lastWasLine_ = false;
};

} // namespace

void cubic_to_quadratics(const GlyphPoint& p0, const GlyphPoint& p1, const GlyphPoint& p2,
                         const GlyphPoint& p3, double tolerance, std::vector<GlyphPoint>* out)
{
    const GlyphPoint p[4] = {p0, p1, p2, p3};
    // The quadratic through a cubic piece's ends and its mean control point
    // strays at most sqrt(3)/36 of the piece's third difference, which
    // shrinks with the cube of the number of pieces.
    const double dx = p3.x - 3.0 * p2.x + 3.0 * p1.x - p0.x;
    const double dy = p3.y - 3.0 * p2.y + 3.0 * p1.y - p0.y;
    const double error = std::sqrt(3.0) / 36.0 * std::hypot(dx, dy);
    int pieces = 1;
    // The piece count is the cube root of the error's overshoot, rounded up: 27 times the
    // tolerance gives 3 pieces, and 28 times gives 4.
    if (tolerance > 0.0 && error > tolerance)
        pieces = static_cast<int>(std::ceil(std::cbrt(error / tolerance)));
    // A zero or negative tolerance keeps one piece; 64 caps the work.
    pieces = std::clamp(pieces, 1, 64);
    for (int i = 0; i < pieces; ++i) {
        const double a = static_cast<double>(i) / pieces;
        const double b = static_cast<double>(i + 1) / pieces;
        const double third = (b - a) / 3.0;
        // The last piece ends exactly on p3, so rounding leaves no gap.
        const GlyphPoint q0 = cubic_at(p, a), q3 = i + 1 == pieces ? p3 : cubic_at(p, b);
        const GlyphPoint s0 = cubic_slope(p, a), s3 = cubic_slope(p, b);
        // These are the control points of the sub-cubic from a to b, built from its end points and
        // its slopes times a third of its span.
        const GlyphPoint q1{q0.x + third * s0.x, q0.y + third * s0.y};
        const GlyphPoint q2{q3.x - third * s3.x, q3.y - third * s3.y};
        // The quadratic control is the mean of (3q1 - q0)/2 and (3q2 - q3)/2, one guess from each
        // end's tangent.
        out->push_back(
            {(3.0 * (q1.x + q2.x) - q0.x - q3.x) / 4.0, (3.0 * (q1.y + q2.y) - q0.y - q3.y) / 4.0});
        out->push_back(q3);
    }
}

bool native_contour(const GlyphPoint* points, const uint8_t* tags, int count, double tolerance,
                    GlyphContour* out)
{
    *out = GlyphContour{};
    if (count < 2)
        return false;
    // The walk: from an on-curve start round to it again.
    std::vector<GlyphPoint> walk;
    std::vector<uint8_t> kinds;
    int first = -1;
    for (int i = 0; i < count && first < 0; ++i)
        if (tags[i] == GLYPH_ON_CURVE)
            first = i;
    if (first >= 0) {
        for (int k = 0; k <= count; ++k) {
            walk.push_back(points[(first + k) % count]);
            // The walk repeats the start as a final on-curve point, so a closing curve ends there.
            kinds.push_back(k == count ? uint8_t(GLYPH_ON_CURVE) : tags[(first + k) % count]);
        }
    } else {
        const GlyphPoint start = midpoint(points[count - 1], points[0]);
        walk.push_back(start);
        kinds.push_back(GLYPH_ON_CURVE);
        for (int k = 0; k < count; ++k) {
            walk.push_back(points[k]);
            kinds.push_back(tags[k]);
        }
        walk.push_back(start);
        kinds.push_back(GLYPH_ON_CURVE);
    }
    out->start = walk[0];
    RecordWriter records(out);
    GlyphPoint current = walk[0];
    std::vector<GlyphPoint> conics;
    const int last = static_cast<int>(walk.size()) - 1;
    for (int i = 1; i <= last; ++i) {
        // The final point is forced on-curve, so an open conic run ends there.
        const uint8_t kind = i == last ? uint8_t(GLYPH_ON_CURVE) : kinds[i];
        if (kind == GLYPH_CONIC) {
            conics.push_back(walk[i]);
            continue;
        }
        // A cubic counts only as a whole pair ending on an on-curve point with no conic run
        // pending; otherwise it falls through and is treated as on-curve.
        if (kind == GLYPH_CUBIC && conics.empty() && i + 2 <= last && kinds[i + 1] == GLYPH_CUBIC &&
            (i + 2 == last || kinds[i + 2] == GLYPH_ON_CURVE)) {
            std::vector<GlyphPoint> pairs;
            cubic_to_quadratics(current, walk[i], walk[i + 1], walk[i + 2], tolerance, &pairs);
            for (std::size_t q = 0; q + 1 < pairs.size(); q += 2)
                records.Spline({pairs[q], pairs[q + 1]});
            current = walk[i + 2];
            i += 2;
            continue;
        }
        if (!conics.empty()) {
            conics.push_back(walk[i]);
            // The n conic controls plus this end make one record, whose inner on-curve points are
            // implied midpoints.
            records.Spline(std::move(conics));
            conics.clear();
        } else {
            records.Line(walk[i]);
        }
        current = walk[i];
    }
    records.DropClosingLine();
    return true;
}

std::vector<uint32_t> utf8_code_points(const char* text)
{
    std::vector<uint32_t> codes;
    const auto* s = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*s) {
        const unsigned lead = *s;
        int extra = 0;
        uint32_t code = 0, lowest = 0;
        if (lead < 0x80) {
            codes.push_back(lead);
            ++s;
            continue;
        }
        // UTF-8 leads 110xxxxx, 1110xxxx and 11110xxx start two-, three- and four-byte sequences;
        // any other lead leaves extra at 0, which makes it invalid.
        if ((lead & 0xe0) == 0xc0)
            extra = 1, code = lead & 0x1f, lowest = 0x80;
        else if ((lead & 0xf0) == 0xe0)
            extra = 2, code = lead & 0x0f, lowest = 0x800;
        else if ((lead & 0xf8) == 0xf0)
            extra = 3, code = lead & 0x07, lowest = 0x10000;
        int used = 1;
        bool valid = extra > 0;
        for (; valid && used <= extra; ++used) {
            // Each further byte must be 10xxxxxx; the terminating zero fails this test, so a short
            // sequence stops there.
            if ((s[used] & 0xc0) != 0x80) {
                valid = false;
                break;
            }
            // For example, C3 A9: 0x03 shifted left by 6 and or'ed with 0x29 gives U+00E9.
            code = (code << 6) | (s[used] & 0x3f);
        }
        // lowest rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
        if (valid && (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)))
            valid = false;
        codes.push_back(valid ? code : 0xfffd);
        // An invalid sequence consumes only its lead byte, and decoding resumes at the next byte.
        s += valid ? extra + 1 : 1;
    }
    return codes;
}
