/*
 * Tests the mold operations, which extrude, replicate and spin meshes in place: how new points,
 * edges and faces are numbered, which colours the side faces take, the counts each kind gives,
 * where sections land along paths and under transforms, and which settings are refused with a
 * message. Each test builds a fresh mesh, calls extrude_object or spin_object, and then reads the
 * changed object back. edges_of and faces_of flatten its tables so a whole layout is checked in
 * one comparison, and expect_point compares coordinates with a tolerance.
 */
#include "geometry/mesh/mold.h"

#include "core/kernel/memory.h"
#include "core/model/pick_modes.h"
#include "geometry/mesh/mold_path.h"
#include "geometry/mesh/mold_sections.h"
#include "tests/geometry/mesh/shaping_fixtures.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

using Edges = std::vector<std::pair<int, int>>;
using Faces = std::vector<std::array<int, 3>>;

// A 10 × 10 square in the XZ plane: sides e0-e3, diagonal e4, faces
// f0 = (e0, e1, e4) and f1 = (e2, e3, e4).
ObjectPtr make_square()
{
    // The diagonal e4 = (0, 2) is the only edge both faces share; the four sides each border one
    // face and are the open edges that walls are built on.
    return make_mesh({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}},
                     {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}}, {{0, 1, 4}, {2, 3, 4}});
}

// Lists each edge as its point pair in table order, so a whole edge table can be compared with one
// expected list and any renumbering shows at once.
Edges edges_of(const Object* o)
{
    Edges out;
    for (int e = 0; e < o->edge_count; ++e)
        out.push_back({o->edges[e].p[0], o->edges[e].p[1]});
    return out;
}

// Lists each face as its three edge indices in stored order, since the tests check the order of a
// face's edges as well as which edges it uses.
Faces faces_of(const Object* o)
{
    Faces out;
    for (int f = 0; f < o->face_count; ++f)
        out.push_back({o->faces[f].e[0], o->faces[f].e[1], o->faces[f].e[2]});
    return out;
}

// Allows 1e-3 on each axis because placed points come out of scaling, rotation and path placement
// in floats; for example, 8.660254 in the spin test is a rounded value.
void expect_point(const Vector& v, Vector want)
{
    EXPECT_NEAR(v.x, want.x, 1e-3);
    EXPECT_NEAR(v.y, want.y, 1e-3);
    EXPECT_NEAR(v.z, want.z, 1e-3);
}

// Sets only the length and the section count and leaves every other setting at its default;
// callers change method, path or mirror_ends afterwards.
ExtrudeGeneral to_length(double length, int sections)
{
    ExtrudeGeneral g;
    g.length = length;
    g.sections = sections;
    return g;
}

TEST(MoldNumbering, ExtrudingTheWholeSquareMakesAClosedBox)
{
    auto square = make_square();
    // With mode 1 and nothing picked, the whole square is extruded one section of length 10: two
    // copies of 4 points give 8, the edges number 1 + 4 + 4 + 4 + 4 + 1 = 18, and the faces number
    // 2 caps + 4 sides × 2 + 2 caps = 12.
    ASSERT_EQ(extrude_object(nullptr, square.get(), 1, 0, to_length(10, 1), {}, nullptr), 1);
    EXPECT_EQ(square->point_count, 8);
    EXPECT_EQ(edges_of(square.get()), (Edges{{0, 2}, // the kept diagonal
                                             {0, 1},
                                             {1, 2},
                                             {2, 3},
                                             {3, 0}, // copy 0 of the sides
                                             {0, 4},
                                             {1, 5},
                                             {2, 6},
                                             {3, 7}, // rails
                                             {0, 5},
                                             {1, 6},
                                             {2, 7},
                                             {3, 4}, // diagonals
                                             {4, 5},
                                             {5, 6},
                                             {6, 7},
                                             {7, 4},    // copy 1 of the sides
                                             {4, 6}})); // the far diagonal
    EXPECT_EQ(faces_of(square.get()), (Faces{{1, 2, 0},
                                             {3, 4, 0}, // the near cap
                                             {13, 5, 9},
                                             {6, 9, 1},
                                             {14, 6, 10},
                                             {7, 10, 2},
                                             {15, 7, 11},
                                             {8, 11, 3},
                                             {16, 8, 12},
                                             {5, 12, 4},
                                             {13, 14, 17},
                                             {15, 16, 17}})); // the far cap
    for (int i = 0; i < 4; ++i) {
        // Point i keeps its place in the XZ plane, and copy 4 + i is the same point lifted by the
        // length, so the extrusion runs along +Y here.
        expect_point(square->points[i], {i == 1 || i == 2 ? 10.f : 0.f, 0, i >= 2 ? 10.f : 0.f});
        expect_point(square->points[4 + i],
                     {i == 1 || i == 2 ? 10.f : 0.f, 10, i >= 2 ? 10.f : 0.f});
    }
}

TEST(MoldNumbering, ExtrudingAPickedEdgeKeepsTheRestInPlace)
{
    auto square = make_square();
    square->edge_marks[0] |= OBJ_PICKED;
    // Mode 3 with only edge 0 (points 0 to 1) picked: the untouched points 2 and 3 are renumbered
    // first, as 0 and 1.
    ASSERT_EQ(extrude_object(nullptr, square.get(), 3, 0, to_length(10, 1), {}, nullptr), 1);
    EXPECT_EQ(square->point_count, 6); // kept 2, 3, then 0 and 1 in two copies
    EXPECT_EQ(edges_of(square.get()), (Edges{{3, 0},
                                             {0, 1},
                                             {1, 2},
                                             {2, 0}, // kept e1..e4
                                             {2, 3},
                                             {2, 4},
                                             {3, 5},
                                             {2, 5},    // copy 0, rails, diagonal
                                             {4, 5}})); // copy 1
    EXPECT_EQ(faces_of(square.get()), (Faces{{4, 0, 3}, {1, 2, 3}, {8, 5, 7}, {6, 7, 4}}));
    // Copy 1 of the old point 1 at (10, 0, 0) is lifted to y = 10.
    expect_point(square->points[5], {10, 10, 0});
    // The pick mark on edge 0 is cleared by the extrusion.
    EXPECT_EQ(square->edge_marks[0] & OBJ_PICKED, 0);
}

TEST(MoldNumbering, ExtrudingAPickedFaceMovesItToTheLastSection)
{
    auto square = make_square();
    square->face_marks[0] |= OBJ_PICKED;
    square->face_colors[0] = 200; // f0 colours the walls
    // Mode 2 with face 0 picked: the old point 3 is the only one outside f0 and becomes point 0,
    // and f0's three points get copies 1–3 and 4–6, making 7 points.
    ASSERT_EQ(extrude_object(nullptr, square.get(), 2, 0, to_length(10, 1), {}, nullptr), 1);
    EXPECT_EQ(square->point_count, 7);
    EXPECT_EQ(edges_of(square.get()), (Edges{{3, 0},
                                             {0, 1}, // kept e2, e3 stay
                                             {1, 2},
                                             {2, 3},
                                             {1, 3}, // copy 0 of e0, e1, e4
                                             {1, 4},
                                             {2, 5},
                                             {3, 6}, // rails
                                             {1, 5},
                                             {2, 6},
                                             {1, 6}, // diagonals
                                             {4, 5},
                                             {5, 6},
                                             {4, 6}})); // copy 1
    // f0 is rebuilt from copy 1's edges 11–13 and stays face 0, while f1 keeps its old sides and
    // uses copy 0 of the diagonal, edge 4.
    EXPECT_EQ(faces_of(square.get()), (Faces{{11, 12, 13},
                                             {0, 1, 4}, // f0 on top, f1 left below
                                             {11, 5, 8},
                                             {6, 8, 2},
                                             {12, 6, 9},
                                             {7, 9, 3},
                                             {13, 5, 10},
                                             {7, 10, 4}}));
    for (int f = 2; f < 8; ++f)
        EXPECT_EQ(square->face_colors[3 * f], 200);
    expect_point(square->points[6], {10, 10, 10});
    expect_point(square->points[0], {0, 0, 10}); // point 3 stays
}

TEST(MoldNumbering, ClosedSpinSharesTheAxisPoints)
{
    // A profile from the axis out and back: points 0 and 2 on local Z.
    auto profile = make_mesh({{0, 0, 0}, {10, 0, 5}, {0, 0, 10}}, {{0, 1}, {1, 2}}, {});
    // Spin with flag 1 through 360° in 3 sections: the two axis points are kept once as points 0
    // and 1, and the off-axis point gets one copy per section, which gives 5 points.
    ASSERT_EQ(spin_object(profile.get(), 1, 1, SpinParams{360, 3}, nullptr), 1);
    EXPECT_EQ(profile->point_count, 5);
    EXPECT_EQ(edges_of(profile.get()),
              (Edges{{0, 2}, {2, 1}, {2, 3}, {0, 3}, {3, 1}, {3, 4}, {0, 4}, {4, 1}, {4, 2}}));
    EXPECT_EQ(faces_of(profile.get()),
              (Faces{{0, 2, 3}, {1, 2, 4}, {3, 5, 6}, {4, 5, 7}, {6, 8, 0}, {7, 8, 1}}));
    expect_point(profile->points[0], {0, 0, 0});
    expect_point(profile->points[1], {0, 0, 10});
    // Point (10, 0, 5) turned 120° about Z: x = 10·cos 120° = −5, y = 10·sin 120° ≈ 8.660254, and
    // z stays 5.
    expect_point(profile->points[3], {-5, 8.660254f, 5});
}

TEST(MoldColours, SideFacesOfAnEdgeWithoutFacesTakeTheObjectsColours)
{
    auto line = make_mesh({{0, 0, 0}, {3, 0, 1}, {5, 0, -2}}, {{0, 1}, {1, 2}}, {});
    const uint8_t colour[3] = {200, 100, 50}, reflect[3] = {10, 20, 30}, transmit[3] = {1, 2, 3};
    for (int c = 0; c < 3; ++c) {
        // The object's colour, reflect and filter channels are written at indices 1 to 3, and the
        // side faces are expected to carry them at their own indices 0 to 2.
        line->color[1 + c] = colour[c];
        line->reflect[1 + c] = reflect[c];
        line->filter[1 + c] = transmit[c];
    }
    ASSERT_EQ(extrude_object(nullptr, line.get(), PICK_OBJECT, 0, to_length(100, 3), {}, nullptr),
              1);
    // 2 faceless edges × 3 sections × 2 triangles per quad = 12 side faces, all coloured from the
    // object.
    ASSERT_EQ(line->face_count, 12);
    for (int f = 0; f < line->face_count; ++f) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(line->face_colors[3 * f + c], colour[c]) << "face " << f;
            EXPECT_EQ(line->face_reflects[3 * f + c], reflect[c]) << "face " << f;
            EXPECT_EQ(line->face_filters[3 * f + c], transmit[c]) << "face " << f;
        }
    }
}

TEST(MoldRefusals, AClosedTurnOfAClosedMeshKeepsTheObject)
{
    // A tetrahedron: every edge borders two faces, so nothing is extruded
    // and a closed turn would drop the whole object.
    for (int spin : {1, 0}) {
        MessageRecorder messages;
        auto solid = make_mesh({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}},
                               {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}},
                               {{0, 1, 2}, {0, 4, 3}, {1, 5, 4}, {2, 3, 5}});
        // Both values of the spin flag are refused with the same single message, and the points,
        // edges and faces are left as they were.
        EXPECT_EQ(spin_object(solid.get(), PICK_OBJECT, spin, SpinParams{360, 12}, nullptr), 0)
            << spin;
        ASSERT_EQ(messages.count(), 1u) << spin;
        EXPECT_EQ(messages.last_text(),
                  "Nothing to extrude: the object has no open or loose edges");
        EXPECT_EQ(solid->point_count, 4);
        EXPECT_EQ(solid->edge_count, 6);
        EXPECT_EQ(solid->face_count, 4);
        expect_point(solid->points[1], {10, 0, 0});
        // A part turn keeps the solid and its far copy.
        EXPECT_EQ(spin_object(solid.get(), PICK_OBJECT, spin, SpinParams{90, 3}, nullptr), 1);
        EXPECT_GT(solid->face_count, 4);
    }
}

TEST(MoldCounts, EachKindOnTheSquareAndAPath)
{
    OwnedList objects;
    objects.add(make_straight_path("PATH", {{0, 0, 0}, {0, 100, 0}}));
    objects.add(make_straight_path("RING", {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}}, true));
    struct Case {
        const char* name;
        int replicate;
        int pick_mode;
        ExtrudeGeneral general;
        int points, edges, faces;
    };
    ExtrudeGeneral along = to_length(0, 2);
    along.method = EXTRUDE_ALONG_PATH;
    ExtrudeGeneral ring = along;
    ring.path = "RING";
    ring.sections = 3;
    // Extrude 3 sections: 4 copies × 4 points = 16; edges 16 sides + 12 rails + 12 diagonals + 2
    // cap diagonals = 42; faces 4 caps + 24 walls = 28. The closed ring has no caps and wraps
    // back, giving 12 + 12 + 12 = 36 edges and 24 faces. Replicate only copies, giving 3 × 5 edges
    // and 3 × 2 faces.
    const Case cases[] = {
        {"extrude 3", 0, 1, to_length(30, 3), 16, 42, 28},
        {"extrude along path", 0, 1, along, 12, 30, 20},
        {"extrude along closed path", 0, 1, ring, 12, 36, 24},
        {"replicate 2", 1, 1, to_length(20, 2), 12, 15, 6},
        {"replicate along closed path", 1, 1, ring, 12, 15, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto square = make_square();
        ASSERT_EQ(extrude_object(&objects.list, square.get(), c.pick_mode, c.replicate, c.general,
                                 {}, nullptr),
                  1);
        EXPECT_EQ(square->point_count, c.points);
        EXPECT_EQ(square->edge_count, c.edges);
        EXPECT_EQ(square->face_count, c.faces);
    }
    // Spin and Sweep of a three-point profile through a quarter turn.
    auto profile = make_mesh({{0, 0, 0}, {10, 0, 5}, {0, 0, 10}}, {{0, 1}, {1, 2}}, {});
    ASSERT_EQ(spin_object(profile.get(), 1, 0, SpinParams{90, 4}, nullptr), 1);
    // Flag 0 through a 90° turn in 4 sections: 5 copies × 3 points = 15; edges 5 × 2 + 4 × 3 rails
    // + 4 × 2 diagonals = 30; faces 2 × 4 × 2 = 16.
    EXPECT_EQ(profile->point_count, 15);
    EXPECT_EQ(profile->edge_count, 30);
    EXPECT_EQ(profile->face_count, 16);
    auto cone = make_mesh({{0, 0, 0}, {10, 0, 5}, {0, 0, 10}}, {{0, 1}, {1, 2}}, {});
    ASSERT_EQ(spin_object(cone.get(), 1, 1, SpinParams{90, 4}, nullptr), 1);
    // With flag 1 only the middle point is copied, 5 times because a part turn does not wrap; the
    // two axis points are kept once.
    EXPECT_EQ(cone->point_count, 2 + 5);
    EXPECT_EQ(cone->edge_count, 4 * 3 + 2);
    EXPECT_EQ(cone->face_count, 4 * 2);
}

TEST(MoldPlacement, SectionsAlongAPathAndTransformations)
{
    OwnedList objects;
    objects.add(make_straight_path("PATH", {{0, 0, 0}, {0, 100, 0}}));
    ExtrudeGeneral along = to_length(0, 2);
    along.method = EXTRUDE_ALONG_PATH;
    auto square = make_square();
    ASSERT_EQ(extrude_object(&objects.list, square.get(), 1, 0, along, {}, nullptr), 1);
    // On the straight path to y = 100 in 2 sections, copy 1 sits halfway at y = 50 and copy 2 at
    // the end.
    expect_point(square->points[4 + 1], {10, 50, 0}); // copy 1 of point 1
    expect_point(square->points[8 + 2], {10, 100, 10});

    // Scaled twice in X and turned a quarter about Y at the last section.
    ExtrudeTransforms tf;
    tf.x_scaling = 2;
    auto scaled = make_square();
    ASSERT_EQ(extrude_object(nullptr, scaled.get(), 1, 0, to_length(10, 1), tf, nullptr), 1);
    // X scaling 2 at the last section doubles copy 1 of point 1 from x = 10 to x = 20.
    expect_point(scaled->points[4 + 1], {20, 10, 0});
    tf = ExtrudeTransforms{};
    tf.y_rotation = 90;
    tf.x_translation = 5;
    auto turned = make_square();
    ASSERT_EQ(extrude_object(nullptr, turned.get(), 1, 0, to_length(10, 1), tf, nullptr), 1);
    // Turning (10, 0, 0) by 90° about Y gives (0, 0, −10); adding the X translation 5 and the
    // length 10 in Y gives (5, 10, −10).
    expect_point(turned->points[4 + 1], {5, 10, -10});
}

TEST(MoldPlacement, MirrorEndsTurnsTheFarCapOver)
{
    // A fan round an inner point raised to y = 3: the inner point is doubled.
    auto make_bowl = [] {
        return make_mesh({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {5, 3, 5}},
                         {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}},
                         {{0, 5, 4}, {1, 6, 5}, {2, 7, 6}, {3, 4, 7}});
    };
    for (int mirror : {0, 1}) {
        SCOPED_TRACE(mirror);
        auto bowl = make_bowl();
        ExtrudeGeneral g = to_length(10, 1);
        g.mirror_ends = mirror;
        ASSERT_EQ(extrude_object(nullptr, bowl.get(), 1, 0, g, {}, nullptr), 1);
        // Point 0 is the inner point, then the 4 rim points in two copies, and point 9 is the
        // inner point's far copy.
        ASSERT_EQ(bowl->point_count, 1 + 8 + 1);
        expect_point(bowl->points[0], {5, 3, 5});
        // Without mirroring, the far cap keeps the bowl's shape, so 3 + 10 = 13; mirrored, its
        // offset is reversed, so 10 − 3 = 7.
        expect_point(bowl->points[9], {5, mirror ? 7.f : 13.f, 5});
    }
}

TEST(MoldRefusals, SayWhyAndLeaveTheObject)
{
    OwnedList objects;
    objects.add(make_straight_path("RING", {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}}, true));
    ExtrudeGeneral ring = to_length(0, 4);
    ring.method = EXTRUDE_ALONG_PATH;
    ring.path = "RING";
    ExtrudeGeneral missing = ring;
    missing.path = "NOWHERE";
    ExtrudeGeneral tight = ring;
    tight.sections = 2;
    struct Case {
        const char* name;
        int pick_mode;
        ExtrudeGeneral general;
        const char* message;
    };
    const Case cases[] = {
        {"no sections", 1, to_length(100, 0), "Illegal Parameters"},
        {"sections without length", 1, to_length(0, 3), "Illegal Parameters"},
        {"closed path in Faces", 2, ring, "Closed path not allowed in Edge or Face mode"},
        {"no such path", 1, missing, "Can't find path object"},
        {"closed path of two sections", 1, tight, "Illegal Parameters"},
        {"too many copies", 1, to_length(100, 10000), "Too many points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log in each case, so the size check counts only that case's messages.
        MessageLog log;
        auto square = make_square();
        EXPECT_EQ(
            extrude_object(&objects.list, square.get(), c.pick_mode, 0, c.general, {}, nullptr), 0);
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(log.texts[0], c.message);
        // Each refusal leaves the square's 4 points and 5 edges unchanged.
        EXPECT_EQ(square->point_count, 4);
        EXPECT_EQ(square->edge_count, 5);
    }
    MessageLog log;
    auto square = make_square();
    // A closed 360° turn in 2 sections, no sections, no angle and a negative section count are
    // each refused with "Illegal Parameters".
    EXPECT_EQ(spin_object(square.get(), 1, 1, SpinParams{360, 2}, nullptr), 0);
    EXPECT_EQ(spin_object(square.get(), 1, 1, SpinParams{90, 0}, nullptr), 0);
    EXPECT_EQ(spin_object(square.get(), 1, 1, SpinParams{0, 4}, nullptr), 0);
    EXPECT_EQ(spin_object(square.get(), 1, 1, SpinParams{90, -1}, nullptr), 0);
    EXPECT_EQ(log.texts, std::vector<std::string>(4, "Illegal Parameters"));
    // Nothing to repeat: no sections and no length, or Spin of two points.
    EXPECT_EQ(extrude_object(nullptr, square.get(), 1, 0, to_length(0, 0), {}, nullptr), 1);
    auto two = make_mesh({{0, 0, 0}, {0, 0, 10}}, {{0, 1}}, {});
    EXPECT_EQ(spin_object(two.get(), 1, 1, SpinParams{90, 4}, nullptr), 1);
    EXPECT_EQ(square->point_count, 4);
    EXPECT_EQ(two->point_count, 2);

    // Out of memory for the new arrays: told once, nothing changed.
    MessageLog memory;
    // Makes the first allocation fail, then sets the failure back to 0 so the checks that follow
    // are not affected.
    mem_fail_nth(1);
    EXPECT_EQ(extrude_object(nullptr, square.get(), 1, 0, to_length(10, 1), {}, nullptr), 0);
    mem_fail_nth(0);
    EXPECT_EQ(memory.texts, std::vector<std::string>{"Not enough memory"});
    EXPECT_EQ(square->point_count, 4);
}

TEST(MoldPath, AlignSectionAxes)
{
    const Axes base = identity_axes();
    struct Case {
        const char* name;
        Vector direction;
        int alignment;
        Axes want;
    };
    const Case cases[] = {
        {"none", {1, 0, 0}, MOLD_ALIGN_NONE, base},
        {"Y to X", {1, 0, 0}, MOLD_ALIGN_Y, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {"Y kept", {0, 1, 0}, MOLD_ALIGN_Y, base},
        {"Y reversed", {0, -1, 0}, MOLD_ALIGN_Y, {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}},
        {"up a slope, X level",
         {0, 0.6f, 0.8f},
         MOLD_ALIGN_Y_X_HORIZONTAL,
         {{1, 0, 0}, {0, 0.6f, 0.8f}, {0, -0.8f, 0.6f}}},
        {"down a slope, turned over",
         {0, 0.6f, -0.8f},
         MOLD_ALIGN_Y_X_HORIZONTAL,
         {{-1, 0, 0}, {0, 0.6f, -0.8f}, {0, -0.8f, -0.6f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Axes out;
        // In these cases Z comes out as X × Y: on the upward slope, (1, 0, 0) × (0, 0.6, 0.8) =
        // (0, −0.8, 0.6), and on the downward slope X is turned to (−1, 0, 0) to give (0, −0.8,
        // −0.6).
        align_section_axes(base, &out, c.direction, c.alignment);
        expect_point(out.X, c.want.X);
        expect_point(out.Y, c.want.Y);
        expect_point(out.Z, c.want.Z);
    }
}

} // namespace
