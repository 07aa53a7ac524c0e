/*
 * Tests the Forms mesh builder: the point, edge and face counts it predicts for a block, the
 * blocks it refuses, and the geometry forms_mesh_generate writes into arrays the caller has sized.
 * Block holds a forms block in vectors and hands out a FormsBlockView that points into them.
 * generate sizes the output from forms_mesh_counts and fills it with NaN and 0xffff, so any slot
 * left unwritten shows up. expect_consistent then checks the edge indices, each face's triangle
 * and every coordinate.
 */
#include "core/model/forms_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

// A forms block held in plain vectors, laid out as the Forms editor makes a
// new object: one key section, a circle of radius 100, and formers that make
// the default shape a sphere of radius 100.
struct Block {
    // The constructor loops formers over S slices and key sections over P points each, for K keys;
    // flags carries the section plane, the sealed ends and the type in FORMS_TYPE_MASK.
    uint16_t P, S, flags, K;
    float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float offset[3] = {0, 0, 0};
    std::vector<float> points;
    std::vector<uint16_t> key_slices;

    Block(uint16_t p, uint16_t s, uint16_t f, uint16_t k) : P(p), S(s), flags(f), K(k)
    {
        // Formers come first, m() of them with S points each, then K sections of P points. The
        // expected counts imply m() is 4 for type 0, 2 for type 2 and 1 for type 4: 16, 8, type 0,
        // one key gives 4*8 + 16 = 48 points.
        points.assign(3 * forms_point_count(P, S, flags, K), 0.0f);
        key_slices.assign(K, 0);
        const int xy = flags & FORMS_SECTIONS_XY;
        const int type = flags & FORMS_TYPE_MASK;
        const double pi = std::acos(-1.0);
        for (int s = 0; s < S && type != 4; ++s) {
            // Formers sample a half circle at slice midpoints. With S = 8, slice 0 sits at pi/16,
            // at depth 100 cos(pi/16) and radius 100 sin(pi/16).
            const double b = s * (pi / S) + (pi / S) / 2;
            const float depth = float(100 * std::cos(b));
            const float r = float(100 * std::sin(b));
            set_uw(s, -r, depth);
            set_uw(S + s, r, depth);
            if (type == 0) {
                set_vw(2 * S + s, -r, depth);
                set_vw(3 * S + s, r, depth);
            }
            (void)xy;
        }
        // The single spacer former steps depth evenly from 100 at slice 0 to -100 at slice S-1: s
        // = 0 gives 100, and s = S-1 gives -200 + 100 = -100.
        if (type == 4)
            for (int s = 0; s < S; ++s)
                set_uw(s, 0, float(s * 200.0 / (1 - S) + 100));
        for (int k = 0; k < K; ++k)
            for (int i = 0; i < P; ++i) {
                const double a = i * (2 * pi / P);
                // Each key section is a circle of radius 100 that starts at (u, v) = (0, -100) and
                // goes toward +u.
                set_section(k, i, float(100 * std::sin(a)), float(-100 * std::cos(a)));
            }
    }
    int m() const { return forms_formers_per_slice(flags); }
    float* point(int index) { return &points[3 * index]; }
    void set_uw(int index, float u, float w)
    {
        float* p = point(index);
        // In the XY plane u goes to x and depth to z. Otherwise u goes to -z and depth to x, which
        // puts the sections in the Y-Z plane.
        if (flags & FORMS_SECTIONS_XY) {
            p[0] = u;
            p[2] = w;
        } else {
            p[2] = -u;
            p[0] = w;
        }
    }
    void set_vw(int index, float v, float w)
    {
        float* p = point(index);
        p[1] = v;
        if (flags & FORMS_SECTIONS_XY)
            p[2] = w;
        else
            p[0] = w;
    }
    void set_section(int k, int i, float u, float v)
    {
        float* p = point(m() * S + k * P + i);
        if (flags & FORMS_SECTIONS_XY)
            p[0] = u;
        else
            p[2] = -u;
        p[1] = v;
    }
    FormsBlockView view() const
    {
        // The view points into the vectors, so the Block must outlive every use of it.
        return {P, S, flags, K, axes, offset, points.data(), key_slices.data()};
    }
};

struct Mesh {
    FormsMeshCounts counts{};
    std::vector<float> points;
    std::vector<uint16_t> edges, faces;
    bool built = false;
};

Mesh generate(const Block& block, int orient = 1)
{
    Mesh mesh;
    // A block the counts reject comes back with built false and empty arrays.
    if (!forms_mesh_counts(block.P, block.S, block.flags, block.K, &mesh.counts))
        return mesh;
    mesh.points.assign(3 * mesh.counts.points, NAN);
    mesh.edges.assign(2 * mesh.counts.edges, 0xffff);
    mesh.faces.assign(3 * mesh.counts.faces, 0xffff);
    // The work buffer holds three floats per section point.
    std::vector<float> work(3 * block.P, 0.0f);
    mesh.built = forms_mesh_generate(block.view(), orient, mesh.points.data(), mesh.edges.data(),
                                     mesh.faces.data(), work.data());
    return mesh;
}

// Every face's three edges must close a triangle of three distinct points.
void expect_consistent(const Mesh& mesh)
{
    for (uint32_t e = 0; e < mesh.counts.edges; ++e) {
        ASSERT_LT(mesh.edges[2 * e], mesh.counts.points);
        ASSERT_LT(mesh.edges[2 * e + 1], mesh.counts.points);
    }
    for (uint32_t f = 0; f < mesh.counts.faces; ++f) {
        // In a closed triangle each point is an end of exactly two of its edges: edges (1,2),
        // (2,5) and (5,1) give the ends {1,1,2,2,5,5}.
        std::multiset<int> ends;
        for (int k = 0; k < 3; ++k) {
            const int e = mesh.faces[3 * f + k];
            ASSERT_LT(e, int(mesh.counts.edges)) << "face " << f;
            ends.insert(mesh.edges[2 * e]);
            ends.insert(mesh.edges[2 * e + 1]);
        }
        const std::set<int> distinct(ends.begin(), ends.end());
        ASSERT_EQ(distinct.size(), 3u) << "face " << f;
        for (int p : distinct)
            EXPECT_EQ(ends.count(p), 2u) << "face " << f;
    }
    for (float value : mesh.points)
        ASSERT_FALSE(std::isnan(value));
}

} // namespace

TEST(FormsMesh, CountsForTheDefaultAndSealedObjects)
{
    struct Case {
        uint16_t P, S, flags, K;
        uint32_t points, edges, faces;
    };
    // The default 16 by 8 block has 8 rings of 16 points, so 128 points. Edges are 8*16 around the
    // rings plus 7*16*2 across the bands, 352 in all, and faces are 7*16*2 = 224. Sealing an end
    // swaps its ring for one point: 128 - 32 + 2 = 98.
    const Case cases[] = {
        {16, 8, FORMS_SECTIONS_XY, 1, 128, 352, 224},
        {16, 8, FORMS_SECTIONS_XY | FORMS_SEALED_START | FORMS_SEALED_END, 1, 98, 288, 192},
        {16, 8, FORMS_SEALED_START, 1, 113, 320, 208},
        {4, 2, 0, 1, 8, 16, 8},
    };
    for (const Case& c : cases) {
        FormsMeshCounts counts;
        ASSERT_TRUE(forms_mesh_counts(c.P, c.S, c.flags, c.K, &counts));
        EXPECT_EQ(counts.points, c.points);
        EXPECT_EQ(counts.edges, c.edges);
        EXPECT_EQ(counts.faces, c.faces);
    }
    EXPECT_EQ(forms_point_count(16, 8, 0, 1), 48u); // the default edit object
    EXPECT_EQ(forms_point_count(16, 8, 2, 1), 32u);
    EXPECT_EQ(forms_point_count(16, 8, 4, 2), 40u);
}

TEST(FormsMesh, BlocksThatGiveNoMesh)
{
    struct Case {
        uint16_t P, S, flags, K;
    };
    const Case cases[] = {
        {0, 8, 0, 1},
        {16, 0, 0, 1},
        {16, 8, 0, 0},
        {16, 8, 6, 1},                                     // forms type above 4
        {16, 2, FORMS_SEALED_START | FORMS_SEALED_END, 1}, // no ring left
        {16, 1, FORMS_SEALED_START, 1},
        {1000, 100, 0, 1}, // beyond 32767 elements
    };
    for (const Case& c : cases) {
        FormsMeshCounts counts;
        EXPECT_FALSE(forms_mesh_counts(c.P, c.S, c.flags, c.K, &counts)) << c.P << "/" << c.S;
    }
}

TEST(FormsMesh, DefaultObjectIsASphereInBothSectionPlanes)
{
    for (uint16_t flags : {uint16_t(FORMS_SECTIONS_XY), uint16_t(0)}) {
        const Block block(16, 8, flags, 1);
        const Mesh mesh = generate(block);
        ASSERT_TRUE(mesh.built);
        expect_consistent(mesh);
        for (uint32_t i = 0; i < mesh.counts.points; ++i) {
            const float* p = &mesh.points[3 * i];
            EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 100.0, 1e-3) << i;
        }
        // Slice 0 lies at the depth of its formers.
        const double depth = 100 * std::cos(std::acos(-1.0) / 16);
        // With the XY flag depth lands in z (points[2]); without it depth lands in x (points[0]).
        EXPECT_NEAR(flags ? mesh.points[2] : mesh.points[0], depth, 1e-3);
    }
}

TEST(FormsMesh, SealedEndsAreSinglePointsOnTheAxis)
{
    const Block block(16, 8, FORMS_SECTIONS_XY | FORMS_SEALED_START | FORMS_SEALED_END, 1);
    const Mesh mesh = generate(block);
    ASSERT_TRUE(mesh.built);
    expect_consistent(mesh);
    const double pi = std::acos(-1.0);
    const float* first = &mesh.points[0];
    // Point 97 is the last of 98, the sealed end at slice 7's depth of 7pi/8 + pi/16.
    const float* last = &mesh.points[3 * 97];
    EXPECT_NEAR(first[0], 0, 1e-4);
    EXPECT_NEAR(first[1], 0, 1e-4);
    EXPECT_NEAR(first[2], 100 * std::cos(pi / 16), 1e-3);
    EXPECT_NEAR(last[2], 100 * std::cos(7 * pi / 8 + pi / 16), 1e-3);
}

TEST(FormsMesh, OneFormerViewWithCoincidingFormersCollapses)
{
    // Type 2 with S = 4 has two formers, so B starts at index 4.
    Block block(8, 4, FORMS_SECTIONS_XY | 2, 1);
    block.set_uw(2, 5, 40);     // A[2]
    block.set_uw(4 + 2, 5, 40); // B[2]
    const Mesh mesh = generate(block);
    ASSERT_TRUE(mesh.built);
    expect_consistent(mesh);
    for (int i = 0; i < 8; ++i) {
        // Slice 2's ring starts at point 2*8. With both formers at u = 5, the whole ring shrinks
        // to (5, 0, 40).
        const float* p = &mesh.points[3 * (2 * 8 + i)];
        EXPECT_NEAR(p[0], 5, 1e-4);
        EXPECT_NEAR(p[1], 0, 1e-4);
        EXPECT_NEAR(p[2], 40, 1e-3);
    }
}

TEST(FormsMesh, SpacerObjectMovesSectionsUnscaled)
{
    // One former of 5 points comes first, so the section starts at index 5.
    const Block block(6, 5, 4, 1); // sections in the Y-Z plane, one spacer line
    const Mesh mesh = generate(block);
    ASSERT_TRUE(mesh.built);
    expect_consistent(mesh);
    for (int s = 0; s < 5; ++s)
        for (int i = 0; i < 6; ++i) {
            // Mesh ring s is the key section moved to the spacer's depth along x, with y and z
            // kept as they are.
            const float* p = &mesh.points[3 * (s * 6 + i)];
            const float* q = &block.points[3 * (5 + i)];
            EXPECT_NEAR(p[0], s * 200.0 / (1 - 5) + 100, 1e-4);
            EXPECT_FLOAT_EQ(p[1], q[1]);
            EXPECT_FLOAT_EQ(p[2], q[2]);
        }
}

TEST(FormsMesh, KeySectionsBlendAlongTheSlices)
{
    // Spacer object, two keys: a small square at slice 0 and a large one at slice 4.
    Block block(4, 5, FORMS_SECTIONS_XY | 4, 2);
    // Key 0 sits at slice 0 and key 1 at slice 4.
    block.key_slices = {0, 4};
    const float small[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        block.set_section(0, i, small[i][0], small[i][1]);
        block.set_section(1, i, 3 * small[i][0], 3 * small[i][1]);
    }
    const Mesh mesh = generate(block);
    ASSERT_TRUE(mesh.built);
    // Type 4 blends linearly: slice 2 is halfway, slice 4 is the second key.
    EXPECT_NEAR(mesh.points[3 * (0 * 4 + 1)], 1.0, 1e-5);
    EXPECT_NEAR(mesh.points[3 * (2 * 4 + 1)], 2.0, 1e-5);
    EXPECT_NEAR(mesh.points[3 * (4 * 4 + 1)], 3.0, 1e-5);

    SectionBox box;
    std::vector<float> out(12, 0.0f);
    // The key sections follow the single former's 5 points: key 0 starts at index 5 and key 1 at 5
    // + 4 = 9.
    const SectionBox a = section_bounds(block.point(5), 4, 1);
    const SectionBox b = section_bounds(block.point(9), 4, 1);
    EXPECT_EQ(a.u_min, -1);
    EXPECT_EQ(b.v_max, 3);
    // Types 0 and 2 scale both keys to their mean size before blending.
    interpolate_section(out.data(), block.point(5), block.point(9), &box, a, b, 1, 0, 4, 4, 1, 0);
    // The mean of half-widths 1 and 3 is 2, so the blended box spans -2 to 2.
    EXPECT_NEAR(box.u_max, 2.0, 1e-5);
    EXPECT_NEAR(box.v_min, -2.0, 1e-5);
}

TEST(FormsMesh, OrientationIsAppliedOnlyWhenAsked)
{
    Block block(16, 8, FORMS_SECTIONS_XY, 1);
    block.offset[0] = 1000;
    const Mesh plain = generate(block, 0);
    const Mesh moved = generate(block, 1);
    ASSERT_TRUE(plain.built && moved.built);
    // With orient 1 the offset is applied (the axes are the identity here), shifting x by 1000;
    // orient 0 leaves block coordinates.
    EXPECT_FLOAT_EQ(moved.points[0], plain.points[0] + 1000);
    EXPECT_FLOAT_EQ(moved.points[1], plain.points[1]);
}

TEST(FormsMesh, DegenerateSectionsGiveNoNaN)
{
    Block block(4, 3, FORMS_SECTIONS_XY, 2);
    block.key_slices = {2, 1}; // out of order
    for (float& value : block.points)
        value = 0; // every box has zero width and height
    const Mesh mesh = generate(block);
    ASSERT_TRUE(mesh.built);
    // Only consistency and the absence of NaN are required here, not any particular shape.
    expect_consistent(mesh);
}
