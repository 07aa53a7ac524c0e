#include "geometry/mesh/edge_filter.h"

#include "tests/geometry/mesh/shaping_fixtures.h"

#include <gtest/gtest.h>

namespace {

// Edge e0 = (0, 1) is shared by face A in the XY plane (winding 0, 1, 2),
// face B beside it in the same plane (winding 1, 0, 3) and face C standing
// up at a right angle (winding 1, 0, 4); the other edges are borders.
ObjectPtr make_fan(bool with_up_face, bool with_flat_face)
{
    std::vector<std::array<int, 3>> faces = {{0, 1, 2}};
    if (with_flat_face)
        faces.push_back({0, 3, 4});
    if (with_up_face)
        faces.push_back({0, 5, 6});
    ObjectPtr o = make_mesh({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, -10, 0}, {0, 0, 10}},
                            {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {3, 1}, {0, 4}, {4, 1}}, {});
    // make_mesh takes initializer lists only; faces go in by hand.
    Object* raw = o.release();
    Object* sized = new_object_geometry(raw->point_count, raw->edge_count, int(faces.size()));
    for (int i = 0; i < raw->point_count; ++i)
        sized->points[i] = raw->points[i];
    for (int i = 0; i < raw->edge_count; ++i)
        sized->edges[i] = raw->edges[i];
    for (size_t f = 0; f < faces.size(); ++f)
        sized->faces[f] =
            Face{{uint16_t(faces[f][0]), uint16_t(faces[f][1]), uint16_t(faces[f][2])}};
    free_object(raw, nullptr);
    return ObjectPtr(sized);
}

EdgeFilterSettings angle(double min, double max)
{
    EdgeFilterSettings s;
    s.by_angle = 1;
    s.by_count = 0;
    s.min_angle = min;
    s.max_angle = max;
    return s;
}

TEST(EdgeFilter, WhichEdgesQualify)
{
    EdgeFilterSettings defaults;
    EdgeFilterSettings three = defaults;
    three.min_count = 3;
    EdgeFilterSettings borders = defaults;
    borders.min_count = 1;
    borders.max_count = 1;
    struct Case {
        const char* name;
        bool up, flat;
        EdgeFilterSettings settings;
        std::vector<int> edges;
    };
    const Case cases[] = {
        // Two to 999 faces, whatever the angle: the shared edge only.
        {"defaults, flat pair", false, true, defaults, {0}},
        {"defaults, folded pair", true, false, defaults, {0}},
        {"count 1 picks the borders", true, false, borders, {1, 2, 5, 6}},
        {"three faces count 3", true, true, three, {0}},
        {"three faces within 2..999", true, true, defaults, {0}},
        // Angle 30..180: the right-angle fold, not the coplanar pair.
        {"fold qualifies", true, false, angle(30, 180), {0}},
        {"coplanar does not", false, true, angle(30, 180), {}},
        {"fold beyond the maximum", true, false, angle(30, 60), {}},
        {"coplanar from 0", false, true, angle(0, 10), {0}},
        // An edge with three faces has no angle.
        {"three faces, angle", true, true, angle(0, 180), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = make_fan(c.up, c.flat);
        EXPECT_EQ(edge_filter_edges(mesh.get(), c.settings), c.edges);
    }
}

TEST(EdgeFilter, BitsPicksAndVisibility)
{
    auto mesh = make_fan(true, false);
    mesh->edge_marks[1] |= 0x80; // sharp
    mesh->edge_marks[2] |= 0x40; // quick
    mesh->edge_marks[5] &= 0xf0; // hidden
    mesh->edge_marks[6] |= OBJ_PICKED;
    EdgeFilterSettings s;
    s.by_count = 0;
    EXPECT_EQ(edge_filter_edges(mesh.get(), s), (std::vector<int>{0, 1, 2, 3, 4}));
    s.shading = 1;
    EXPECT_EQ(edge_filter_edges(mesh.get(), s), (std::vector<int>{1}));
    s.shading = 2;
    EXPECT_EQ(edge_filter_edges(mesh.get(), s), (std::vector<int>{0, 2, 3, 4}));
    s.shading = 0;
    s.quickdraw = 1;
    EXPECT_EQ(edge_filter_edges(mesh.get(), s), (std::vector<int>{2}));
    s.quickdraw = 2;
    EXPECT_EQ(edge_filter_edges(mesh.get(), s), (std::vector<int>{0, 1, 3, 4}));
    s.quickdraw = 0;
    s.action = 1; // unpick: only picked edges change
    EXPECT_EQ(edge_filter_edges(mesh.get(), s), (std::vector<int>{6}));
}

TEST(EdgeFilter, AFaceWithoutAreaGivesNoAngle)
{
    // Face B collapsed onto the line of edge 0: its normal does not exist.
    auto mesh = make_fan(false, true);
    mesh->points[3] = Vector{5, 0, 0};
    std::vector<EdgeFaceInfo> info = edge_face_info(mesh.get(), true);
    EXPECT_EQ(info[0].count, 2);
    EXPECT_FALSE(info[0].has_angle);
    EXPECT_EQ(edge_filter_edges(mesh.get(), angle(0, 180)), std::vector<int>{});
}

TEST(EdgeFilter, Bounds)
{
    double lower, upper;
    edge_filter_bounds(angle(30, 180), &lower, &upper);
    EXPECT_DOUBLE_EQ(lower, -1.0001);
    EXPECT_NEAR(upper, 0.8661254, 1e-6);
    edge_filter_bounds(angle(0, 90), &lower, &upper);
    EXPECT_NEAR(lower, -0.0001, 1e-9);
    EXPECT_DOUBLE_EQ(upper, 1.0001);
}

} // namespace
