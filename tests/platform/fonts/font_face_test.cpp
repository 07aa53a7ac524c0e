// Fonts of the system through fontconfig and FreeType: DejaVu Sans (which
// the program's dependencies install) is listed with its styles, opens, and
// gives glyph outlines whose on-curve points are FreeType's own.
#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const FontStyle* dejavu_book(const std::vector<FontFamily>& families)
{
    const FontFamily* family = find_font_family(families, "DejaVu Sans");
    if (!family)
        return nullptr;
    for (const FontStyle& style : family->styles)
        if (style.name == "Book")
            return &style;
    return nullptr;
}

// FreeType's own on-curve points of each contour of a glyph, unscaled.
std::vector<std::vector<GlyphPoint>> freetype_on_points(const FontStyle& style, uint32_t code)
{
    std::vector<std::vector<GlyphPoint>> contours;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return contours;
    if (FT_New_Face(library, style.file.c_str(), style.index, &face) == 0 &&
        FT_Load_Char(face, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
        const FT_Outline& o = face->glyph->outline;
        int first = 0;
        for (int c = 0; c < o.n_contours; ++c) {
            std::vector<GlyphPoint> on;
            for (int i = first; i <= o.contours[c]; ++i)
                if (FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON)
                    on.push_back({double(o.points[i].x), double(o.points[i].y)});
            contours.push_back(on);
            first = o.contours[c] + 1;
        }
    }
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return contours;
}

// Our on-curve points of a contour: the start, the ends of every line and
// the last point of every quadratic run.
std::vector<GlyphPoint> native_on_points(const GlyphContour& contour)
{
    std::vector<GlyphPoint> on{contour.start};
    for (const GlyphRecord& record : contour.records) {
        if (record.kind == GLYPH_LINE)
            on.insert(on.end(), record.points.begin(), record.points.end());
        else
            on.push_back(record.points.back());
    }
    // A curve that closes the contour ends on the start again.
    if (on.size() > 1 && on.back().x == on.front().x && on.back().y == on.front().y)
        on.pop_back();
    return on;
}

bool same_points_cyclic(std::vector<GlyphPoint> a, const std::vector<GlyphPoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t shift = 0; shift < a.size(); ++shift) {
        bool same = true;
        for (std::size_t i = 0; i < a.size() && same; ++i)
            same = a[(i + shift) % a.size()].x == b[i].x && a[(i + shift) % a.size()].y == b[i].y;
        if (same)
            return true;
    }
    return a.empty();
}

class DejaVuSans : public ::testing::Test {
protected:
    void SetUp() override
    {
        families = list_outline_fonts();
        style = dejavu_book(families);
        ASSERT_NE(style, nullptr) << "DejaVu Sans Book is not installed";
        ASSERT_TRUE(face.Open(style->file, style->index));
    }
    std::vector<FontFamily> families;
    const FontStyle* style = nullptr;
    CFontFace face;
};

} // namespace

TEST_F(DejaVuSans, FamiliesAreSortedWithTheirStylesOnce)
{
    for (std::size_t i = 1; i < families.size(); ++i)
        EXPECT_LE(strcasecmp(families[i - 1].name.c_str(), families[i].name.c_str()), 0);
    for (const FontFamily& family : families) {
        ASSERT_FALSE(family.styles.empty()) << family.name;
        for (std::size_t i = 0; i < family.styles.size(); ++i)
            for (std::size_t j = i + 1; j < family.styles.size(); ++j)
                EXPECT_NE(family.styles[i].name, family.styles[j].name) << family.name;
    }
    // The regular face comes first.
    EXPECT_EQ(find_font_family(families, "DejaVu Sans")->styles.front().name, "Book");
    EXPECT_EQ(find_font_family(families, "No Such Family Anywhere"), nullptr);
}

TEST_F(DejaVuSans, MetricsComeFromTheFace)
{
    const FontMetrics& m = face.Metrics();
    EXPECT_EQ(m.units_per_em, 2048);
    EXPECT_GT(m.ascent, 0);
    EXPECT_GT(m.descent, 0);
    EXPECT_EQ(m.cell_height, m.ascent + m.descent);
}

TEST_F(DejaVuSans, GlyphContoursHoldFreeTypesOnCurvePoints)
{
    for (uint32_t code : {uint32_t('A'), uint32_t('g'), uint32_t('O'), uint32_t('8')}) {
        GlyphOutline glyph;
        ASSERT_TRUE(face.Glyph(code, &glyph));
        const auto expected = freetype_on_points(*style, code);
        ASSERT_EQ(glyph.contours.size(), expected.size()) << char(code);
        for (std::size_t c = 0; c < expected.size(); ++c)
            EXPECT_TRUE(same_points_cyclic(native_on_points(glyph.contours[c]), expected[c]))
                << char(code) << " contour " << c;
        EXPECT_GT(glyph.advance_x, 0);
        EXPECT_EQ(glyph.advance_y, 0);
    }
}

TEST_F(DejaVuSans, SpaceHasAnAdvanceAndNoContour)
{
    GlyphOutline space;
    ASSERT_TRUE(face.Glyph(' ', &space));
    EXPECT_TRUE(space.contours.empty());
    EXPECT_GT(space.advance_x, 0);
}

TEST_F(DejaVuSans, MissingCharacterGivesTheMissingGlyph)
{
    GlyphOutline missing, notdef;
    ASSERT_TRUE(face.Glyph(0xe000, &missing)); // private use: not in the font
    EXPECT_FALSE(missing.contours.empty());
    EXPECT_GT(missing.advance_x, 0);
    // A missing space stays blank but moves on.
    GlyphOutline ideographicSpace;
    ASSERT_TRUE(face.Glyph(0x3000, &ideographicSpace));
    EXPECT_TRUE(ideographicSpace.contours.empty());
    EXPECT_GT(ideographicSpace.advance_x, 0);
}

TEST(FontFace, UnreadableFileDoesNotOpen)
{
    CFontFace face;
    EXPECT_FALSE(face.Open("/nonexistent/font.ttf", 0));
    EXPECT_FALSE(face.IsOpen());
    GlyphOutline glyph;
    EXPECT_FALSE(face.Glyph('A', &glyph));
    EXPECT_FALSE(face.Open(__FILE__, 0)); // not a font
}

// The font the font fuzzer starts from (made by fuzz/fonts/make_font_seeds.py):
// a missing glyph, 'A' and 'g' with holes, the last with contours that start
// off the curve.
TEST(FontFace, TinyFontGivesItsContoursAndTheMissingGlyph)
{
    const char* data = std::getenv("SOLVANE_TEST_DATA");
    ASSERT_NE(data, nullptr);
    CFontFace face;
    ASSERT_TRUE(face.Open(std::string(data) + "/fonts/tiny.ttf", 0));
    EXPECT_EQ(face.Metrics().units_per_em, 1000);
    EXPECT_EQ(face.Metrics().ascent, 800);
    EXPECT_EQ(face.Metrics().descent, 200);
    struct Case {
        uint32_t code;
        std::size_t contours;
        double advance;
    };
    for (const Case& c :
         {Case{'A', 2, 650}, Case{'g', 2, 560}, Case{' ', 0, 300}, Case{'Z', 2, 600}}) {
        GlyphOutline glyph;
        ASSERT_TRUE(face.Glyph(c.code, &glyph)) << c.code;
        EXPECT_EQ(glyph.contours.size(), c.contours) << c.code;
        EXPECT_EQ(glyph.advance_x, c.advance) << c.code;
    }
    // 'g' starts on its first on-curve point and closes with a curve.
    GlyphOutline g;
    ASSERT_TRUE(face.Glyph('g', &g));
    EXPECT_EQ(g.contours[0].start.x, 520);
    EXPECT_EQ(g.contours[0].start.y, 250);
    EXPECT_EQ(g.contours[0].records.back().kind, GLYPH_QSPLINE);
    EXPECT_EQ(g.contours[0].records.back().points.back().x, 520);
}
