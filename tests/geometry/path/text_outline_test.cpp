// Text outlines: the segments of a glyph's records, and whole texts in
// DejaVu Sans (installed with the program's dependencies) compared with the
// contours FreeType reports.
#include "geometry/path/knot.h"
#include "geometry/path/spline_faces.h"
#include "geometry/path/text_outline.h"
#include "platform/fonts/font_catalog.h"
#include "tests/geometry/path/extrude_test_support.h"
#include "tests/support/message_recorder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// The closed knot chains of an object, each as its knots in link order.
std::vector<std::vector<int>> closed_chains(const Object* object)
{
    std::vector<std::vector<int>> chains;
    // seen marks every knot already placed on a walk, so each knot is walked once and knots of
    // open or merged chains are not walked again from a later start.
    std::vector<bool> seen(object->knot_count, false);
    for (int first = 0; first < object->knot_count; ++first) {
        if (seen[first])
            continue;
        std::vector<int> chain;
        int k = first;
        // The walk follows knot_next until it meets a negative index (an open end) or a knot
        // already seen; for example 0→1→2→0 stops back at 0 with chain {0,1,2}.
        while (k >= 0 && !seen[k]) {
            seen[k] = true;
            chain.push_back(k);
            k = knot_next(&object->knots[k], object->knot_count);
        }
        // Only a walk that comes back to its own first knot is closed; one that ends at -1 or runs
        // into an earlier chain is dropped, though its knots stay marked.
        if (k == first)
            chains.push_back(chain);
    }
    return chains;
}

// Reference data read straight from FreeType in unscaled font units: only the on-curve points of
// each contour, plus the horizontal advance.
struct FreeTypeGlyph {
    std::vector<std::vector<std::pair<double, double>>> onPoints; // per contour
    double advance = 0;
};

// SetUp opens the first DejaVu Sans style as the face that build_text_outlines uses, and starts
// the empty list that TearDown frees; messages records what the code reports during each test.
class DejaVuText : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto families = list_outline_fonts();
        const FontFamily* family = find_font_family(families, "DejaVu Sans");
        ASSERT_NE(family, nullptr) << "DejaVu Sans is not installed";
        style = family->styles.front();
        ASSERT_TRUE(face.Open(style.file, style.index));
        list_new(&objects);
    }
    void TearDown() override { free_object_list(&objects, nullptr); }

    // A separate FreeType face on the same file and index gives independent expected values;
    // NO_SCALE and NO_HINTING keep points in exact design units, and EXPECT is used because ASSERT
    // cannot appear in a function that returns a value.
    FreeTypeGlyph Reference(uint32_t code)
    {
        FreeTypeGlyph glyph;
        FT_Library library = nullptr;
        FT_Face ft = nullptr;
        EXPECT_EQ(FT_Init_FreeType(&library), 0);
        EXPECT_EQ(FT_New_Face(library, style.file.c_str(), style.index, &ft), 0);
        EXPECT_EQ(FT_Load_Char(ft, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
        const FT_Outline& o = ft->glyph->outline;
        int first = 0;
        // contours[c] is the index of the last point of contour c, so the next contour starts just
        // after it.
        for (int c = 0; c < o.n_contours; ++c) {
            glyph.onPoints.emplace_back();
            for (int i = first; i <= o.contours[c]; ++i)
                if (FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON)
                    glyph.onPoints.back().push_back({double(o.points[i].x), double(o.points[i].y)});
            first = o.contours[c] + 1;
        }
        glyph.advance = double(ft->glyph->advance.x);
        FT_Done_Face(ft);
        FT_Done_FreeType(library);
        return glyph;
    }

    // Expects every on-curve point of the reference, placed at the glyph
    // origin (x0, z0), among the knots of one closed chain per contour.
    void ExpectContours(const Object* character, const FreeTypeGlyph& glyph, double x0, double z0)
    {
        // scale makes the font's cell height 100 model units; with a cell height of 2000 it is
        // 0.05, so a point at x = 1000 lands 50 units right of x0.
        const double scale = 100.0 / face.Metrics().cell_height;
        const auto chains = closed_chains(character);
        // One closed chain is expected for each FreeType contour.
        ASSERT_EQ(chains.size(), glyph.onPoints.size());
        // If the chain sizes add up to the knot count, no knot lies on an open or dangling chain.
        EXPECT_EQ(character->knot_count, [&] {
            int n = 0;
            for (const auto& chain : chains)
                n += int(chain.size());
            return n;
        }()) << "every knot on a closed chain";
        for (std::size_t c = 0; c < glyph.onPoints.size(); ++c) {
            // The chain of this contour holds all its on-curve points.
            bool found = false;
            // A contour counts as found if any chain holds all its on-curve points; extra knots
            // and their order are not checked.
            for (const auto& chain : chains) {
                int hits = 0;
                for (const auto& [x, y] : glyph.onPoints[c])
                    for (int k : chain) {
                        const Vector& p = character->knots[k].frame.origin;
                        // Font y maps to model z; the outline lies in the y = 0 plane, which is
                        // checked below.
                        if (std::fabs(p.x - (x0 + x * scale)) < 1e-3 &&
                            std::fabs(p.z - (z0 + y * scale)) < 1e-3) {
                            ++hits;
                            // The break counts each reference point at most once per chain.
                            break;
                        }
                    }
                found = found || hits == int(glyph.onPoints[c].size());
            }
            EXPECT_TRUE(found) << "contour " << c;
        }
        for (int k = 0; k < character->knot_count; ++k) {
            const Knot& knot = character->knots[k];
            // Every knot must carry both the spline and linked flags, have unit X and Z axes and a
            // positive segment length.
            EXPECT_EQ(knot.flags & (KNOT_SPLINE | KNOT_LINKED), KNOT_SPLINE | KNOT_LINKED);
            EXPECT_EQ(knot.frame.origin.y, 0.0f);
            EXPECT_NEAR(vlength(&knot.frame.axes.Z), 1.0, 1e-5) << k;
            EXPECT_NEAR(vlength(&knot.frame.axes.X), 1.0, 1e-5) << k;
            EXPECT_GT(knot.lengths[KNOT_SEGMENT], 0.0f) << k;
        }
    }

    MessageRecorder messages;
    FontStyle style;
    CFontFace face;
    List objects;
};

} // namespace

TEST_F(DejaVuText, AgGivesTheContoursFreeTypeReports)
{
    // Two characters give one AXIS group that is not itself a path, with one CHAR path child per
    // glyph in text order.
    ASSERT_EQ(build_text_outlines(&objects, "Ag", face), 1);
    ASSERT_EQ(list_count(&objects), 1);
    const Object* axis = node_object(objects.head);
    EXPECT_STREQ(axis->name, "AXIS");
    EXPECT_FALSE(axis->type & TYPE_PATH);
    ASSERT_EQ(list_count(&axis->children), 2);
    const Object* a = node_object(axis->children.head);
    const Object* g = node_object(a->node.next);
    EXPECT_STREQ(a->name, "CHAR");
    EXPECT_STREQ(g->name, "CHAR");
    EXPECT_TRUE(a->type & TYPE_PATH);
    EXPECT_EQ(a->parent, axis);

    const FreeTypeGlyph refA = Reference('A'), refG = Reference('g');
    const FontMetrics& m = face.Metrics();
    const double scale = 100.0 / m.cell_height;
    // The text is centred horizontally on its total advance, so A starts at -total/2 and g starts
    // A's advance further on.
    const double total = (refA.advance + refG.advance) * scale;
    // With ascent 1600, descent -400 and cell height 2000, z0 = (-400 - 1600) / 2 × 0.05 = -50.
    const double z0 = (m.descent - m.ascent) / 2.0 * scale;
    ExpectContours(a, refA, -total / 2, z0);
    ExpectContours(g, refG, -total / 2 + refA.advance * scale, z0);
    // The origin sits in the middle of the character's box.
    EXPECT_GT(a->size.x, 0.0f);
    EXPECT_LT(a->frame.origin.x, g->frame.origin.x);
}

TEST_F(DejaVuText, OneCharacterIsOneObjectWithAllItsContours)
{
    // A single character is not wrapped in an AXIS group; O has an outer and an inner contour.
    ASSERT_EQ(build_text_outlines(&objects, "O", face), 1);
    ASSERT_EQ(list_count(&objects), 1);
    const Object* o = node_object(objects.head);
    EXPECT_STREQ(o->name, "CHAR");
    EXPECT_TRUE(o->type & TYPE_PATH);
    EXPECT_TRUE(list_is_empty(&o->children));
    EXPECT_EQ(closed_chains(o).size(), 2u); // outer and inner
    // The letter is centred: its box straddles the origin.
    EXPECT_NEAR(o->frame.origin.x, 0.0, 10.0);
}

TEST_F(DejaVuText, SpacesAloneBuildNothingAndSaySo)
{
    // Text of spaces only returns 0, adds nothing and reports a message.
    EXPECT_EQ(build_text_outlines(&objects, "   ", face), 0);
    EXPECT_TRUE(list_is_empty(&objects));
    EXPECT_EQ(messages.last_text(), "The text has no outlines in this font");
}

TEST_F(DejaVuText, SpaceMovesTheNextCharacterOn)
{
    ASSERT_EQ(build_text_outlines(&objects, "I I", face), 1);
    const Object* axis = node_object(objects.head);
    ASSERT_EQ(list_count(&axis->children), 2);
    const Object* first = node_object(axis->children.head);
    const Object* second = node_object(first->node.next);
    GlyphOutline space, letter;
    ASSERT_TRUE(face.Glyph(' ', &space));
    ASSERT_TRUE(face.Glyph('I', &letter));
    const double scale = 100.0 / face.Metrics().cell_height;
    EXPECT_NEAR(second->frame.origin.x - first->frame.origin.x,
                (space.advance_x + letter.advance_x) * scale, 1e-3);
}

TEST_F(DejaVuText, MissingCharacterTakesTheMissingGlyph)
{
    // These UTF-8 bytes encode U+E000; the test expects the font's missing glyph to be used,
    // giving one object with closed contours.
    ASSERT_EQ(build_text_outlines(&objects, "\xee\x80\x80", face), 1); // U+E000
    const Object* o = node_object(objects.head);
    EXPECT_GT(o->knot_count, 0);
    EXPECT_FALSE(closed_chains(o).empty());
}

TEST(GlyphSegments, QuadraticRunsAndLinesBecomeCubics)
{
    GlyphOutline glyph;
    GlyphContour contour;
    contour.start = {0, 0};
    // With start (0,0) and scale 2, the controls (0,60) and (60,60) imply an on-curve midpoint
    // (30,60), so the run splits into two cubics ending at (30,60) and (60,0).
    contour.records.push_back({GLYPH_QSPLINE, {{0, 30}, {30, 30}, {30, 0}}});
    // The line ends at (30,-20); its controls at thirds from (60,0) are x = 50 and x = 40, and the
    // closing edge to the start gets no segment of its own.
    contour.records.push_back({GLYPH_LINE, {{15, -10}}}); // the way back stays implicit
    glyph.contours.push_back(contour);
    const std::vector<TextSegment> s = glyph_segments(glyph, 2.0);
    ASSERT_EQ(s.size(), 3u);
    // First quadratic piece: from the start to the midpoint of the controls.
    EXPECT_FLOAT_EQ(s[0].points[3].x, 30.0f);
    EXPECT_FLOAT_EQ(s[0].points[3].z, 60.0f);
    EXPECT_FLOAT_EQ(s[0].points[1].z, 40.0f); // 1/3 start + 2/3 control
    EXPECT_FLOAT_EQ(s[1].points[3].x, 60.0f);
    EXPECT_FLOAT_EQ(s[1].points[3].z, 0.0f);
    // The line's controls at its thirds.
    EXPECT_FLOAT_EQ(s[2].points[1].x, 50.0f);
    EXPECT_FLOAT_EQ(s[2].points[2].x, 40.0f);
    EXPECT_EQ(s[0].flags, TEXT_FIRST_OF_CHARACTER | TEXT_FIRST_OF_CONTOUR);
    EXPECT_EQ(s[1].flags, 0);
    EXPECT_EQ(s[2].flags, TEXT_CLOSES_CONTOUR);
    // An empty glyph yields no segments.
    EXPECT_TRUE(glyph_segments(GlyphOutline{}, 1.0).empty());
}

TEST_F(DejaVuText, LettersExtrudeWithABevelIntoClosedSolids)
{
    // Each character of "Ag8%" is extruded with a round front bevel and a flat back bevel, and
    // every resulting mesh must be closed with no message reported.
    ASSERT_EQ(build_text_outlines(&objects, "Ag8%", face), 1);
    const Object* axis = node_object(objects.head);
    BevelExtrudeParams params;
    params.frontBevel = BEVEL_ROUND;
    params.backBevel = BEVEL_FLAT;
    params.bevelWidth = params.bevelDepth = params.extraWidth = 1.0;
    for (Node* n = axis->children.head; n->next; n = n->next) {
        Object* character = node_object(n);
        Object* mesh = nullptr;
        ASSERT_EQ(make_spline_faces(character, spline_build_from(params), &mesh),
                  SPLINE_FACES_BUILT)
            << messages.last_text();
        expect_closed_mesh(mesh);
        // The mesh made by make_spline_faces is freed by the test once it is checked.
        free_object(mesh, nullptr);
    }
    EXPECT_EQ(messages.count(), 0u);
}
