// The Forms editor's geometry without an editor: the edit object's layout,
// the limits, the symmetry partners, the point edits and the kept shapes.
#include "core/model/forms_edit.h"
#include "core/model/forms_layout.h"
#include "core/model/forms_mesh.h"
#include "core/model/forms_shapes.h"
#include "core/model/forms_symmetry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

std::vector<int> partners(int j, int P, int symmetry)
{
    // A point has at most three section partners, so three slots suffice; the count returned says
    // how many are filled.
    int out[3];
    const int n = forms_section_partners(j, P, symmetry, out);
    return std::vector<int>(out, out + n);
}

} // namespace

TEST(FormsLayout, DefaultObjectHasFortyEightEditPointsInThreeViews)
{
    // 16 points, 8 slices, sections in the X-Y plane, one key: 4 lines of 8 former points and one
    // 16-point section, the section starting at 32.
    const FormsLayout l = forms_layout(16, 8, FORMS_SECTIONS_XY, 1);
    EXPECT_EQ(l.points, 48);
    EXPECT_EQ(l.formers, 4);
    EXPECT_EQ(l.sectionStart, 32);
    // Four former lines of 7 edges, one loop of 16, four connectors a slice.
    EXPECT_EQ(l.edges, 4 * 7 + 16 + 32);
    // 14 combines the Front, Right and Top mark bits 2, 4 and 8 seen in the point marks below.
    EXPECT_EQ(l.objectViews, 14);
    EXPECT_EQ(l.sectionMask, 8); // sections in the X-Y plane show in the Top view
    EXPECT_EQ(l.secondMask, 4);

    // Both fill functions write into caller buffers sized from the layout counts.
    std::vector<Edge> edges(l.edges);
    std::vector<uint8_t> pointMarks(l.points), edgeMarks(l.edges);
    forms_edit_edges(l, edges.data());
    forms_edit_marks(l, 0, pointMarks.data(), edgeMarks.data());
    EXPECT_EQ(pointMarks[0], 2);   // line A in Front
    EXPECT_EQ(pointMarks[16], 4);  // line C in Right
    EXPECT_EQ(pointMarks[40], 8);  // the section in Top
    // The 28 former edges and the 16 loop edges come first, so connectors start at 44 and edge 60
    // is slice 4's A-C connector.
    EXPECT_EQ(edgeMarks[60], 0);   // connectors hidden
    EXPECT_EQ(edges[0].p[0], 0);   // A0-A1
    EXPECT_EQ(edges[7].p[0], 8);   // B0-B1
    // The loop runs through section points 32 to 47 and closes back on 32.
    EXPECT_EQ(edges[43].p[0], 47); // the section loop closes
    EXPECT_EQ(edges[43].p[1], 32);
    // The connectors of slice 1 run A-C, C-B, B-D, D-A.
    const Edge& ac = edges[l.connectorStart + 4];
    EXPECT_EQ(ac.p[0], 1);
    EXPECT_EQ(ac.p[1], 17);
    const Edge& da = edges[l.connectorStart + 7];
    EXPECT_EQ(da.p[0], 25);
    EXPECT_EQ(da.p[1], 1);
    int shown[2];
    uint8_t mask = 0;
    // B1 (point 9) meets C-B (+5) and B-D (+6) of slice 1; mask 6 joins the Front and Right bits.
    ASSERT_EQ(forms_point_connectors(l, 9, shown, &mask), 2); // B1 meets C-B and B-D
    EXPECT_EQ(shown[0], l.connectorStart + 5);
    EXPECT_EQ(shown[1], l.connectorStart + 6);
    EXPECT_EQ(mask, 6);
}

TEST(FormsLayout, OneFormerViewAndSpacerLeaveTheSecondViewOut)
{
    struct Case {
        uint16_t flags, K;
        int points, edges, connectors;
        uint16_t views;
    };
    // Flags 2 keeps one former view, lines A and B with one connector a slice; flags 4 is a
    // spacer, one line and no connectors; each extra key adds a 16-point section and 16 loop
    // edges.
    const Case cases[] = {
        {2, 1, 16 + 16, 14 + 16 + 8, 8, 6}, // sections in Right: the second view would be Top
        {2 | FORMS_SECTIONS_XY, 2, 16 + 32, 14 + 32 + 8, 8, 10},
        {4, 1, 8 + 16, 7 + 16, 0, 6},
        {0, 1, 32 + 16, 28 + 16 + 32, 32, 14},
    };
    for (const Case& c : cases) {
        const FormsLayout l = forms_layout(16, 8, c.flags, c.K);
        EXPECT_EQ(l.points, c.points) << c.flags;
        EXPECT_EQ(l.edges, c.edges) << c.flags;
        EXPECT_EQ(l.connectors, c.connectors) << c.flags;
        EXPECT_EQ(l.objectViews, c.views) << c.flags;
        // forms_layout_flags gives back the flags the layout was built from.
        EXPECT_EQ(forms_layout_flags(l), c.flags);
    }
}

TEST(FormsLayout, EveryCountIsLimitedNotOnlyPointsTimesSlices)
{
    struct Case {
        uint16_t P, S, flags, K;
        bool fits;
    };
    const Case cases[] = {
        {16, 8, 0, 1, true},
        {1000, 32, 0, 1, false},                                    // 32000 points, but 94000 edges
        {100, 110, 0, 1, false},                                    // 32800 edges
        {100, 109, 0, 1, true},                                     // 32500 edges
        {1000, 11, 0, 1, true},                                     // 31000 edges
        {1000, 12, 0, 1, false},                                    // 34000 edges
        {1000, 12, FORMS_SEALED_START | FORMS_SEALED_END, 1, true}, // 30000 edges
        {3, 2900, 0, 2900, true},                                   // the edit object: 31896 edges
        {3, 3000, 0, 3000, false}, // a mesh of 26994 edges, an edit object of 32996
    };
    // Without sealing, edges are P*S ring edges plus 2*P*(S-1), e.g. 100 x 109: 10900 + 21600 =
    // 32500; sealed, the end rings collapse: 1000 x 12 gives 10000 + 18000 + 2000 = 30000.
    for (const Case& c : cases) {
        FormsMeshCounts counts;
        const bool meshFits = forms_mesh_counts(c.P, c.S, c.flags, c.K, &counts);
        // forms_within_limits also counts the edit object: with P 3 and K = S = 2900, 4*2899 +
        // 3*2900 + 4*2900 = 31896 edges fit, but 3000 gives 32996 and is refused, though that mesh
        // alone is 26994 edges.
        const bool fits = forms_within_limits(c.P, c.S, c.flags, c.K);
        EXPECT_EQ(fits, c.fits) << c.P << " x " << c.S << " K " << c.K;
        // Fitting the limits implies that the mesh counts fit; the reverse is not required.
        if (fits) {
            EXPECT_TRUE(meshFits) << c.P << " x " << c.S;
        }
    }
    FormsMeshCounts counts;
    EXPECT_TRUE(forms_mesh_counts(3, 3000, 0, 3000, &counts)) << "the mesh alone would fit";
}

TEST(FormsLayout, KeySlicesRiseStrictlyBelowTheSliceCount)
{
    struct Case {
        std::vector<uint16_t> keys;
        int S;
        bool valid;
    };
    const Case cases[] = {
        {{0}, 8, true},     {{0, 3, 7}, 8, true}, {{7}, 8, true},     {{8}, 8, false},
        {{0, 0}, 8, false}, {{3, 2}, 8, false},   {{0, 9}, 8, false}, {{}, 8, false},
    };
    // Valid keys are a non-empty, strictly rising list below S; the first need not be slice 0, as
    // {7} shows.
    for (const Case& c : cases)
        EXPECT_EQ(forms_key_slices_valid(c.keys.data(), int(c.keys.size()), c.S), c.valid);
    const uint16_t keys[] = {0, 3, 7};
    // forms_key_of_slice gives the index of the key on a slice, or -1 when the slice holds none.
    EXPECT_EQ(forms_key_of_slice(keys, 3, 3), 1);
    EXPECT_EQ(forms_key_of_slice(keys, 3, 4), -1);
}

TEST(FormsSymmetry, SectionPartnersForSixteenPointsByEachSymmetry)
{
    struct Case {
        int j, symmetry;
        std::vector<int> partners;
    };
    // The lists leave out the point itself and repeats: under symmetry 3, point 0's quarter image
    // and its mirror are both 8, so 8 appears once.
    const Case cases[] = {
        {3, 0, {}},          {3, 1, {13}},       {3, 2, {13}},
        {3, 3, {13, 5, 11}}, {0, 1, {}},         // on the axis: its own mirror
        {8, 2, {}},          {0, 3, {8}},        // q is the top point, its own mirror
        {4, 3, {12}},                            // q is the point itself
        {12, 3, {4}},        {9, 3, {7, 15, 1}}, // beyond P/2: q = 3P/2 - j
        {15, 1, {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(partners(c.j, 16, c.symmetry), c.partners) << c.j << " sym " << c.symmetry;
}

TEST(FormsSymmetry, FormerPartnersByMode)
{
    const FormsLayout two = forms_layout(16, 8, FORMS_SECTIONS_XY, 1);
    const FormsLayout one = forms_layout(16, 8, FORMS_SECTIONS_XY | 2, 1);
    const FormsLayout spacer = forms_layout(16, 8, FORMS_SECTIONS_XY | 4, 1);
    struct Case {
        const FormsLayout* layout;
        int point, mode;
        std::vector<int> picked, highlighted;
    };
    const Case cases[] = {
        {&two, 2, 0, {}, {10, 18, 26}}, // A2: B2 and C2, D2 only highlighted
        {&two, 2, 1, {10}, {18, 26}},   // Front View mirrors the first view
        {&two, 2, 2, {}, {10, 18, 26}}, // Right View does not
        {&two, 18, 2, {26}, {2, 10}},   // ... but it mirrors C2 with D2
        {&two, 10, 4, {2, 26, 18}, {}}, // 90 Degree: B2 with A2, then D2 and C2
        {&two, 26, 4, {18, 10, 2}, {}}, // D2 with C2, then B2 and A2
        {&one, 5, 1, {13}, {}},         {&one, 13, 0, {}, {5}},
        {&spacer, 3, 4, {}, {}},        {&two, 35, 4, {}, {}}, // a section point
    };
    for (const Case& c : cases) {
        // Picked partners move with the point, highlighted ones are only marked; a spacer point
        // and a section point get neither.
        const FormsFormerPartners p = forms_former_partners(*c.layout, c.point, c.mode);
        EXPECT_EQ(std::vector<int>(p.picked, p.picked + p.pickedCount), c.picked)
            << c.point << " mode " << c.mode;
        EXPECT_EQ(std::vector<int>(p.highlighted, p.highlighted + p.highlightedCount),
                  c.highlighted)
            << c.point << " mode " << c.mode;
    }
}

TEST(FormsSymmetry, AxisPositionsAndAddPositions)
{
    // Symmetry 1 has its axis points at 0 and P/2, symmetry 3 at every multiple of P/4, symmetry 0
    // none.
    for (int j = 0; j < 16; ++j) {
        EXPECT_FALSE(forms_on_symmetry_axis(j, 16, 0));
        EXPECT_EQ(forms_on_symmetry_axis(j, 16, 1), j == 0 || j == 8) << j;
        EXPECT_EQ(forms_on_symmetry_axis(j, 16, 3), j % 4 == 0) << j;
    }
    struct Case {
        int j, symmetry;
        std::vector<int> positions;
    };
    // Each case here is j and 15 - j, and under symmetry 3 also 7 - j and 8 + j wrapped into
    // 0..15, in rising order; for j = 8 that gives 8, 7, 15 and 0.
    const Case cases[] = {
        {5, 0, {5}},
        {3, 1, {3, 12}},
        {12, 1, {3, 12}},
        {8, 2, {7, 8}},
        {0, 1, {0, 15}},
        {2, 3, {2, 5, 10, 13}},
        {4, 3, {3, 4, 11, 12}},
        {8, 3, {0, 7, 8, 15}},
        {13, 3, {2, 5, 10, 13}},
        {10, 3, {2, 5, 10, 13}},
        {6, 3, {1, 6, 9, 14}},
    };
    for (const Case& c : cases) {
        int out[4];
        const int n = forms_add_positions(c.j, 16, c.symmetry, out);
        EXPECT_EQ(std::vector<int>(out, out + n), c.positions) << c.j << " sym " << c.symmetry;
    }
    // A count the symmetry does not suit still gives positions on the section.
    int out[4];
    // Two points cannot take symmetry 3; only the bounds of the positions are checked.
    const int n = forms_add_positions(0, 2, 3, out);
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(out[i], 0);
        EXPECT_LT(out[i], 2);
    }
}

TEST(FormsEdit, InsertFormerPointAfterTheSliceOrBeforeTheLast)
{
    const Vector line[4] = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 40}};
    Vector out[5];
    // Inserting after slice 1 puts the midpoint of 10 and 20 at index 2; at the last slice, 3, the
    // new point goes before it, halfway between 20 and 40.
    insert_former_point(line, out, 1, 4);
    const float middle[5] = {0, 10, 15, 20, 40};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(out[i].z, middle[i]) << i;
    insert_former_point(line, out, 3, 4);
    const float last[5] = {0, 10, 20, 30, 40};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(out[i].z, last[i]) << i;
}

TEST(FormsEdit, AddingAtTheLastSliceKeepsALastKeyLast)
{
    // Spacer layout: one line of 4 points with z = 0, 10, 20, 30, followed by two 4-point key
    // sections, so the output needs 5 + 2 * 4 points.
    const FormsLayout l = forms_layout(4, 4, FORMS_SECTIONS_XY | 4, 2);
    std::vector<Vector> points(l.points, Vector{0, 0, 0});
    for (int s = 0; s < 4; ++s)
        points[s].z = float(10 * s);
    const uint16_t keys[] = {1, 3};
    std::vector<Vector> out(5 + 2 * 4);
    uint16_t outKeys[2];
    // At the last slice the new slice goes before it at 25, the old last moves to index 4, and key
    // 3 becomes 4.
    forms_insert_slice(l, points.data(), keys, 3, out.data(), outKeys);
    EXPECT_EQ(outKeys[0], 1);
    EXPECT_EQ(outKeys[1], 4);
    EXPECT_FLOAT_EQ(out[3].z, 25);
    EXPECT_FLOAT_EQ(out[4].z, 30);
    // After slice 0 the new slice sits at 5; both keys above it move up one.
    forms_insert_slice(l, points.data(), keys, 0, out.data(), outKeys);
    EXPECT_EQ(outKeys[0], 2);
    EXPECT_EQ(outKeys[1], 4);
    EXPECT_FLOAT_EQ(out[1].z, 5);
}

TEST(FormsEdit, SectionPointsAddedUnderSymmetryStayMirrored)
{
    for (int symmetry : {1, 3}) {
        // The symmetry sits in the flags from bit 3 up, as in the delete cases.
        const FormsLayout l = forms_layout(16, 2, FORMS_SECTIONS_XY | uint16_t(symmetry << 3), 2);
        std::vector<Vector> points(l.points, Vector{0, 0, 0});
        forms_default_section(points.data() + l.sectionStart, 16, 1, symmetry);
        forms_default_section(points.data() + l.sectionStart + 16, 16, 1, symmetry);
        int positions[4];
        const int n = forms_add_positions(3, 16, symmetry, positions);
        const int P2 = 16 + n;
        std::vector<Vector> out(l.sectionStart + 2 * P2);
        // Both key sections get the new points at the same positions, so each stays mirrored.
        forms_insert_section_points(l, points.data(), positions, n, out.data());
        for (int k = 0; k < 2; ++k) {
            const Vector* section = out.data() + l.sectionStart + k * P2;
            for (int j = 0; j < P2; ++j) {
                const Vector& a = section[j];
                // Under either symmetry, point j mirrors point P2 - j in u, with point 0 its own
                // mirror.
                const Vector& b = section[(P2 - j) % P2];
                EXPECT_NEAR(a.x, -b.x, 1e-4) << "sym " << symmetry << " j " << j;
                EXPECT_NEAR(a.y, b.y, 1e-4) << "sym " << symmetry << " j " << j;
            }
        }
    }
}

TEST(FormsEdit, DeleteRefusals)
{
    const uint16_t oneKey[] = {2};
    struct Case {
        const char* what;
        uint16_t P, S, flags;
        std::vector<uint16_t> picked;
        int refusal;
        int newP, newS;
    };
    // Two former views: section points from 32 (S = 8) or 16 (S = 4).
    const Case cases[] = {
        {"a section point", 16, 8, 0, {35}, FORMS_DELETE_OK, 15, 8},
        {"its mirror too", 16, 8, 1 << 3, {35, 45}, FORMS_DELETE_OK, 14, 8},
        {"point 0 under symmetry", 16, 8, 1 << 3, {32}, FORMS_DELETE_ON_AXIS, 16, 8},
        {"point P/2 under symmetry 2", 16, 8, 2 << 3, {40}, FORMS_DELETE_ON_AXIS, 16, 8},
        {"point P/4 under symmetry 3", 16, 8, 3 << 3, {36}, FORMS_DELETE_ON_AXIS, 16, 8},
        {"point P/4 under symmetry 1", 16, 8, 1 << 3, {36, 44}, FORMS_DELETE_OK, 14, 8},
        {"point 0 without symmetry", 16, 8, 0, {32}, FORMS_DELETE_OK, 15, 8},
        {"down to three points", 4, 4, 0, {16}, FORMS_DELETE_OK, 3, 4},
        {"below three points", 4, 4, 0, {16, 17}, FORMS_DELETE_TOO_FEW_POINTS, 2, 4},
        {"a former slice", 16, 8, 0, {5}, FORMS_DELETE_OK, 16, 7},
        {"two lines of one slice", 16, 8, 0, {5, 13, 21}, FORMS_DELETE_OK, 16, 7},
        {"a key slice", 16, 8, 0, {2}, FORMS_DELETE_KEY_SLICE, 16, 8},
        {"a key slice among others", 16, 8, 0, {5, 18}, FORMS_DELETE_KEY_SLICE, 16, 8},
        {"every slice but one", 16, 4, 0, {0, 1, 3}, FORMS_DELETE_TOO_FEW_SLICES, 16, 1},
        {"down to three sealed slices",
         16,
         4,
         FORMS_SEALED_START | FORMS_SEALED_END,
         {0},
         FORMS_DELETE_OK,
         16,
         3},
        {"down to two sealed slices",
         16,
         4,
         FORMS_SEALED_START | FORMS_SEALED_END,
         {0, 1},
         FORMS_DELETE_TOO_FEW_FOR_SEALED,
         16,
         2},
        {"nothing", 16, 8, 0, {}, FORMS_DELETE_NOTHING, 16, 8},
    };
    for (const Case& c : cases) {
        const FormsLayout l = forms_layout(c.P, c.S, c.flags, 1);
        std::vector<uint8_t> marks(l.points);
        int newP = 0, newS = 0;
        // Every case has one key on slice 2; newP is checked only when the refusal concerns points
        // or none, newS only when it concerns slices or none.
        const int refusal = forms_mark_deletion(l, oneKey, 0, c.picked.data(), int(c.picked.size()),
                                                marks.data(), &newP, &newS);
        EXPECT_EQ(refusal, c.refusal) << c.what;
        // The counts are written even for a refused delete, so the test can see the 2 points or
        // the 1 slice that caused it.
        if (refusal == FORMS_DELETE_OK || refusal == FORMS_DELETE_TOO_FEW_POINTS) {
            EXPECT_EQ(newP, c.newP) << c.what;
        }
        if (refusal == FORMS_DELETE_OK || refusal == FORMS_DELETE_TOO_FEW_SLICES) {
            EXPECT_EQ(newS, c.newS) << c.what;
        }
    }
    EXPECT_STREQ(forms_delete_message(FORMS_DELETE_ON_AXIS),
                 "You can't delete points on the symmetry axes");
    EXPECT_STREQ(forms_delete_message(FORMS_DELETE_TOO_FEW_SLICES),
                 "You must leave at least 2 slices");
    // A delete that goes ahead has no message.
    EXPECT_EQ(forms_delete_message(FORMS_DELETE_OK), nullptr);
}

TEST(FormsEdit, DeletingSlicesMovesTheKeysDown)
{
    // Spacer layout of 6 slices and two 3-point keys: spacer points 0 to 5, sections at 6 to 8 and
    // 9 to 11.
    const FormsLayout l = forms_layout(3, 6, 4, 2);
    std::vector<Vector> points(l.points);
    for (int i = 0; i < l.points; ++i)
        points[i] = Vector{float(i), 0, 0};
    const uint16_t keys[] = {2, 5};
    const uint16_t picked[] = {0, 3};
    std::vector<uint8_t> marks(l.points);
    int newP, newS;
    ASSERT_EQ(forms_mark_deletion(l, keys, 0, picked, 2, marks.data(), &newP, &newS),
              FORMS_DELETE_OK);
    ASSERT_EQ(newS, 4);
    std::vector<Vector> out(4 + 2 * 3);
    uint16_t outKeys[2];
    // Dropping slices 0 and 3 leaves slices 1, 2, 4 and 5, so key 2 becomes 1 and key 5 becomes 3;
    // the sections are copied unchanged.
    forms_delete_marked(l, points.data(), keys, marks.data(), out.data(), outKeys);
    EXPECT_EQ(outKeys[0], 1);
    EXPECT_EQ(outKeys[1], 3);
    const float kept[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(out[i].x, kept[i]) << i;
}

TEST(FormsEdit, MakeKeyHalfwayBlendsItsNeighbours)
{
    // A spacer object (type 4 blends linearly), keys at slices 0 and 4: a
    // square of half width 1 and one of 3.
    const FormsLayout l = forms_layout(4, 5, FORMS_SECTIONS_XY | 4, 2);
    std::vector<Vector> points(l.points, Vector{0, 0, 0});
    const float square[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        points[5 + i] = Vector{square[i][0], square[i][1], 7};
        points[9 + i] = Vector{3 * square[i][0], 3 * square[i][1], 9};
    }
    const uint16_t keys[] = {0, 4};
    std::vector<Vector> out(5 + 3 * 4);
    uint16_t outKeys[3];
    // The return is the new key's index; halfway between half widths 1 and 3 the linear blend
    // gives 2.
    EXPECT_EQ(forms_make_key(l, points.data(), keys, 2, out.data(), outKeys), 1);
    EXPECT_EQ(outKeys[0], 0);
    EXPECT_EQ(outKeys[1], 2);
    EXPECT_EQ(outKeys[2], 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(out[9 + i].x, 2 * square[i][0]) << i;
        EXPECT_FLOAT_EQ(out[9 + i].y, 2 * square[i][1]) << i;
        EXPECT_FLOAT_EQ(out[9 + i].z, 7) << "the depth is the first neighbour's";
        // The old second key moves from 9 to 13, behind the new section.
        EXPECT_FLOAT_EQ(out[13 + i].x, 3 * square[i][0]) << i;
    }
    // Types 0 and 2 scale both to their mean size first: halfway the mean.
    const FormsLayout two = forms_layout(4, 5, FORMS_SECTIONS_XY, 2);
    std::vector<Vector> formed(two.points, Vector{0, 0, 0});
    for (int i = 0; i < 8; ++i)
        formed[20 + i] = points[5 + i];
    std::vector<Vector> out2(20 + 3 * 4);
    ASSERT_EQ(forms_make_key(two, formed.data(), keys, 2, out2.data(), outKeys), 1);
    EXPECT_FLOAT_EQ(out2[24 + 1].x, 2);

    // Before the first key a copy of it, after the last one of the last.
    const uint16_t later[] = {1, 3};
    // Before the first key the new key copies it and becomes index 0, its point 1 keeping x = 1;
    // after the last it copies that one at index 2.
    ASSERT_EQ(forms_make_key(l, points.data(), later, 0, out.data(), outKeys), 0);
    EXPECT_FLOAT_EQ(out[5 + 1].x, 1);
    ASSERT_EQ(forms_make_key(l, points.data(), later, 4, out.data(), outKeys), 2);
    EXPECT_FLOAT_EQ(out[13 + 1].x, 3);

    // Unmaking key 0 leaves key 4, whose section moves to the first section's place.
    forms_unmake_key(l, points.data(), keys, 0, out.data(), outKeys);
    EXPECT_EQ(outKeys[0], 4);
    EXPECT_FLOAT_EQ(out[5 + 1].x, 3);
}

TEST(FormsShapes, DefaultShapesMakeTheMeshASphere)
{
    for (uint16_t flags : {uint16_t(FORMS_SECTIONS_XY), uint16_t(0), uint16_t(2)}) {
        const FormsLayout l = forms_layout(16, 8, flags, 1);
        // Filling every point with 9s first makes any point the default shapes leave unset throw
        // the radius off.
        std::vector<Vector> points(l.points, Vector{9, 9, 9});
        forms_default_formers(points.data(), l);
        forms_default_section(points.data() + l.sectionStart, 16, l.sectionsXY, 0);
        const uint16_t keys[] = {0};
        FormsMeshCounts counts;
        ASSERT_TRUE(forms_mesh_counts(16, 8, flags, 1, &counts));
        // The buffers hold 3 floats a point and 3 indices a face, 2 a edge, with a work section of
        // 3 floats per section point.
        std::vector<float> mesh(3 * counts.points);
        std::vector<uint16_t> edges(2 * counts.edges), faces(3 * counts.faces);
        std::vector<float> work(3 * 16);
        const float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, offset[3] = {0, 0, 0};
        const FormsBlockView view{16, 8, flags, 1, axes, offset, &points[0].x, keys};
        ASSERT_TRUE(
            forms_mesh_generate(view, 0, mesh.data(), edges.data(), faces.data(), work.data()));
        for (uint32_t i = 0; i < counts.points; ++i) {
            const float* p = &mesh[3 * i];
            EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 100.0, 1e-3)
                << "flags " << flags << " point " << i;
        }
    }
    // A spacer's default line runs x from 100 down to -100 over its slices, passing 0 at the
    // middle slice.
    const FormsLayout spacer = forms_layout(8, 5, 4, 1);
    std::vector<Vector> line(5);
    forms_default_formers(line.data(), spacer);
    EXPECT_FLOAT_EQ(line[0].x, 100);
    EXPECT_FLOAT_EQ(line[2].x, 0);
    EXPECT_FLOAT_EQ(line[4].x, -100);
}

TEST(FormsShapes, SymmetryTwoStartsOnTheHorizontalAxis)
{
    Vector normal[8], turned[8];
    forms_default_section(normal, 8, 1, 1);
    forms_default_section(turned, 8, 1, 2);
    // Symmetry 1 starts the section at (0, -100), on the vertical axis; symmetry 2 starts it at
    // (100, 0).
    EXPECT_NEAR(normal[0].x, 0, 1e-5);
    EXPECT_NEAR(normal[0].y, -100, 1e-5);
    EXPECT_NEAR(turned[0].x, 100, 1e-5);
    EXPECT_NEAR(turned[0].y, 0, 1e-5);
    // Entering symmetry 2 turns the normal section into the turned one.
    forms_quarter_turn(normal, 8, 1, 1);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(normal[i].x, turned[i].x, 1e-4) << i;
        EXPECT_NEAR(normal[i].y, turned[i].y, 1e-4) << i;
    }
}

TEST(FormsShapes, KeptPartsTurnAndComeBack)
{
    for (int xy : {0, 1}) {
        // Lines of 4 points: line D starts at 12, so point 13 is D1.
        const FormsLayout l = forms_layout(8, 4, uint16_t(xy), 1);
        std::vector<Vector> points(l.points);
        forms_default_formers(points.data(), l);
        forms_default_section(points.data() + l.sectionStart, 8, xy, 0);
        const std::vector<Vector> original = points;
        // Entering symmetry 2 moves line D's shape to A: v = +r becomes u = -r.
        forms_exchange_former_views(points.data(), 4, xy, 1);
        EXPECT_NEAR(forms_section_u(points[1], xy), -original[3 * 4 + 1].y, 1e-4);
        // Exchanging the views back and turning the section a quarter out after a quarter in
        // restores every point.
        forms_exchange_former_views(points.data(), 4, xy, 0);
        forms_quarter_turn(points.data() + l.sectionStart, 8, xy, 1);
        forms_quarter_turn(points.data() + l.sectionStart, 8, xy, 0);
        for (int i = 0; i < l.points; ++i) {
            EXPECT_NEAR(points[i].x, original[i].x, 1e-4) << xy << " " << i;
            EXPECT_NEAR(points[i].y, original[i].y, 1e-4) << xy << " " << i;
            EXPECT_NEAR(points[i].z, original[i].z, 1e-4) << xy << " " << i;
        }
        // A change of plane keeps the section coordinates and the depth.
        std::vector<Vector> moved = original;
        // Turning to the other plane keeps each point's section coordinate u and its y unchanged.
        forms_turn_to_plane(moved.data(), l.points, !xy);
        for (int i = 0; i < l.points; ++i) {
            EXPECT_NEAR(forms_section_u(moved[i], !xy), forms_section_u(original[i], xy), 1e-4)
                << i;
            EXPECT_FLOAT_EQ(moved[i].y, original[i].y) << i;
        }
    }
}
