// The native form of glyph contours: implicit straight closing edges,
// quadratic runs, contours that start off the curve, cubics turned into
// quadratics, and the UTF-8 code points of a text.
#include "platform/fonts/glyph_outline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Short names for the point tags, used in the test tables below.
constexpr uint8_t ON = GLYPH_ON_CURVE, CONIC = GLYPH_CONIC, CUBIC = GLYPH_CUBIC;

// Builds a contour and fails the test if conversion fails. The tolerance only matters for cubic
// segments.
GlyphContour contour_of(std::vector<GlyphPoint> points, std::vector<uint8_t> tags,
                        double tolerance = 0.1)
{
    GlyphContour contour;
    EXPECT_TRUE(
        native_contour(points.data(), tags.data(), int(points.size()), tolerance, &contour));
    return contour;
}

// The quadratic B-spline of a record from `from`: the point at t of the
// piece that holds it.
GlyphPoint quadratic(const GlyphPoint& a, const GlyphPoint& c, const GlyphPoint& b, double t)
{
    // A quadratic Bézier in Bernstein form: a and b are the ends and c is the control.
    const double u = 1 - t;
    return {u * u * a.x + 2 * u * t * c.x + t * t * b.x,
            u * u * a.y + 2 * u * t * c.y + t * t * b.y};
}

} // namespace

TEST(NativeContour, StraightClosingEdgeStaysImplicit)
{
    // Four on-curve points become the start (0,0) plus one line record holding (100,0), (100,100)
    // and (0,100).
    const GlyphContour square =
        contour_of({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {ON, ON, ON, ON});
    EXPECT_EQ(square.start.x, 0);
    EXPECT_EQ(square.start.y, 0);
    ASSERT_EQ(square.records.size(), 1u);
    EXPECT_EQ(square.records[0].kind, GLYPH_LINE);
    ASSERT_EQ(square.records[0].points.size(), 3u); // back to (0, 0) is left out
    EXPECT_EQ(square.records[0].points[2].x, 0);
    EXPECT_EQ(square.records[0].points[2].y, 100);
}

TEST(NativeContour, QuadraticRunsEndOnTheCurveAndACurveClosesExplicitly)
{
    // An on point, two conics, an on point, one conic back to the start.
    const GlyphContour c = contour_of({{0, 0}, {50, 100}, {150, 100}, {200, 0}, {100, -80}},
                                      {ON, CONIC, CONIC, ON, CONIC});
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[0].kind, GLYPH_QSPLINE);
    ASSERT_EQ(c.records[0].points.size(), 3u);
    EXPECT_EQ(c.records[0].points[2].x, 200);
    EXPECT_EQ(c.records[1].kind, GLYPH_QSPLINE);
    ASSERT_EQ(c.records[1].points.size(), 2u);
    EXPECT_EQ(c.records[1].points[1].x, 0); // ends on the start
    EXPECT_EQ(c.records[1].points[1].y, 0);
}

TEST(NativeContour, ContourWithoutOnPointStartsBetweenItsLastAndFirstControls)
{
    // With no on point, the start is the midpoint of the last control (-100,0) and the first
    // (0,100), which is (-50,50). The single record holds the four controls and then (-50,50).
    const GlyphContour c =
        contour_of({{0, 100}, {100, 0}, {0, -100}, {-100, 0}}, {CONIC, CONIC, CONIC, CONIC});
    EXPECT_DOUBLE_EQ(c.start.x, -50);
    EXPECT_DOUBLE_EQ(c.start.y, 50);
    ASSERT_EQ(c.records.size(), 1u);
    ASSERT_EQ(c.records[0].points.size(), 5u);
    EXPECT_DOUBLE_EQ(c.records[0].points[4].x, -50);
    EXPECT_DOUBLE_EQ(c.records[0].points[4].y, 50);
}

TEST(NativeContour, TooFewPointsMakeNoContour)
{
    GlyphPoint one{1, 1};
    uint8_t tag = ON;
    GlyphContour c;
    EXPECT_FALSE(native_contour(&one, &tag, 1, 0.1, &c));
    // A single point cannot form a contour; with a count of zero, null arrays are allowed.
    EXPECT_FALSE(native_contour(nullptr, nullptr, 0, 0.1, &c));
}

TEST(NativeContour, StrayCubicControlCountsAsOnCurve)
{
    // A lone cubic control with no partner is read as on-curve, giving a line through (50,50) to
    // (100,0).
    const GlyphContour c = contour_of({{0, 0}, {50, 50}, {100, 0}}, {ON, CUBIC, ON});
    ASSERT_EQ(c.records.size(), 1u);
    EXPECT_EQ(c.records[0].kind, GLYPH_LINE);
    EXPECT_EQ(c.records[0].points.size(), 2u);
}

TEST(CubicToQuadratics, PiecesFollowTheCubicWithinTheTolerance)
{
    const GlyphPoint p[4] = {{0, 0}, {0, 300}, {700, 300}, {700, -200}};
    for (double tolerance : {10.0, 1.0, 0.1}) {
        std::vector<GlyphPoint> pairs;
        // The output is pairs of (control, end), one pair per quadratic piece, so its size is even
        // and the last pair ends on the cubic's end point.
        cubic_to_quadratics(p[0], p[1], p[2], p[3], tolerance, &pairs);
        ASSERT_GE(pairs.size(), 2u);
        ASSERT_EQ(pairs.size() % 2, 0u);
        const int pieces = int(pairs.size() / 2);
        EXPECT_DOUBLE_EQ(pairs.back().x, 700);
        EXPECT_DOUBLE_EQ(pairs.back().y, -200);
        // Each piece covers an equal share of the cubic's parameter.
        GlyphPoint from = p[0];
        for (int i = 0; i < pieces; ++i) {
            // 0.125 is exact in binary, so s reaches 1.0 exactly and each piece is sampled at nine
            // points, its ends included.
            for (double s = 0; s <= 1.0; s += 0.125) {
                const GlyphPoint q = quadratic(from, pairs[2 * i], pairs[2 * i + 1], s);
                // Piece i covers the cubic's parameter from i/pieces to (i+1)/pieces, so the
                // quadratic at s is compared with the cubic at (i+s)/pieces.
                const double t = (i + s) / pieces, u = 1 - t;
                const double x = u * u * u * p[0].x + 3 * u * u * t * p[1].x +
                                 3 * u * t * t * p[2].x + t * t * t * p[3].x;
                const double y = u * u * u * p[0].y + 3 * u * u * t * p[1].y +
                                 3 * u * t * t * p[2].y + t * t * t * p[3].y;
                EXPECT_LE(std::hypot(q.x - x, q.y - y), tolerance) << tolerance << " " << t;
            }
            // Each piece starts where the one before it ended.
            from = pairs[2 * i + 1];
        }
    }
}

TEST(NativeContour, CubicsBecomeQuadraticRecords)
{
    // The cubic from (0,0) to (100,0) becomes at least two quadratic records, each holding one
    // control and one end. The line to (50,-20) follows, and the closing edge back to (0,0) stays
    // implicit.
    const GlyphContour c = contour_of({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {50, -20}},
                                      {ON, CUBIC, CUBIC, ON, ON}, 0.01);
    ASSERT_GE(c.records.size(), 3u);
    for (std::size_t i = 0; i + 1 < c.records.size(); ++i) {
        EXPECT_EQ(c.records[i].kind, GLYPH_QSPLINE);
        EXPECT_EQ(c.records[i].points.size(), 2u);
    }
    EXPECT_EQ(c.records.back().kind, GLYPH_LINE);
    EXPECT_EQ(c.records.back().points.size(), 1u); // to (50, -20); the close stays implicit
}

TEST(Utf8CodePoints, DecodesAndReplacesBadSequences)
{
    struct Case {
        const char* text;
        std::vector<uint32_t> codes;
    };
    // Each byte of a bad sequence becomes one U+FFFD: two for the overlong pair, three for the
    // encoded surrogate, two for the cut-off sequence and four for the sequence above U+10FFFF.
    const Case cases[] = {
        {"", {}},
        {"Ag", {'A', 'g'}},
        {"\xc3\xa9", {0xe9}},
        {"\xe2\x82\xac", {0x20ac}},
        {"\xf0\x9f\x98\x80", {0x1f600}},
        {"\x80"
         "A",
         {0xfffd, 'A'}},                                        // stray continuation
        {"\xc0\xaf", {0xfffd, 0xfffd}},                         // overlong
        {"\xed\xa0\x80", {0xfffd, 0xfffd, 0xfffd}},             // surrogate
        {"\xe2\x82", {0xfffd, 0xfffd}},                         // cut short
        {"\xf4\x90\x80\x80", {0xfffd, 0xfffd, 0xfffd, 0xfffd}}, // past U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8_code_points(c.text), c.codes) << c.text;
    // A null text gives no code points.
    EXPECT_TRUE(utf8_code_points(nullptr).empty());
}
