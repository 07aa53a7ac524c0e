/*
 * Tests lattice deformation tools: objects whose names carry section counts and whose points form
 * an evenly spaced grid over their box. check_deform_tool validates the name and point count and
 * fills the counts, which apply_deform_tool and deform_with_tool then need, together with two
 * scratch buffers from alloc_deform_tool_scratch. Moving a lattice corner must pull points inside
 * the box by their weights, leave points outside alone, and never move the tool itself.
 */
#include "geometry/mesh/deform_tool.h"

#include "tests/geometry/mesh/shaping_fixtures.h"

#include <gtest/gtest.h>

namespace {

// A tool of n × n × n sections spanning [0, 110] on each axis of its own
// frame, whose origin is at (-55, -55, -55), points evenly spaced.
ObjectPtr make_tool(int n, const char* name)
{
    // n sections per axis need n + 1 points per axis, so (n + 1)³ points in all.
    const int side = n + 1;
    Object* tool = new_object_geometry(side * side * side, 0, 0);
    set_name(tool, name);
    tool->frame.origin = Vector{-55, -55, -55};
    tool->size = Vector{110, 110, 110};
    // Points are stored with x fastest, then y, then z, at index x + side·(j + side·k); for n = 1
    // the corner (1, 1, 1) is 1 + 2·(1 + 2·1) = 7.
    int i = 0;
    for (int k = 0; k < side; ++k)
        for (int j = 0; j < side; ++j)
            for (int x = 0; x < side; ++x)
                tool->points[i++] = Vector{float(x * 110.0 / n - 55), float(j * 110.0 / n - 55),
                                           float(k * 110.0 / n - 55)};
    return ObjectPtr(tool);
}

// Owns the two buffers from alloc_deform_tool_scratch for one tool and frees them with that tool
// when it goes out of scope.
struct Scratch {
    Vector* a = nullptr;
    Vector* b = nullptr;
    const Object* tool;
    explicit Scratch(const Object* t) : tool(t) { alloc_deform_tool_scratch(t, &a, &b); }
    ~Scratch() { free_deform_tool_scratch(tool, a, b); }
};

TEST(DeformTool, NameAndPointCountChecks)
{
    struct Case {
        const char* name;
        int sections; // the tool's real lattice
        int result;
    };
    // Names must begin with DTOOL_ and carry three positive counts; zero, two or non-numeric
    // counts fail on the name, and 2_1_1 asks for 3·2·2 = 12 points where the lattice has 8.
    const Case cases[] = {
        {"DTOOL_1_1_1", 1, DTOOL_OK},           {"DTOOL_3_3_3", 3, DTOOL_OK},
        {"LATTICE", 1, DTOOL_NOT_A_TOOL},       {"DTOOL_0_1_1", 1, DTOOL_BAD_COUNTS},
        {"DTOOL_1_1", 1, DTOOL_BAD_COUNTS},     {"DTOOL_x", 1, DTOOL_BAD_COUNTS},
        {"DTOOL_2_1_1", 1, DTOOL_WRONG_POINTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tool = make_tool(c.sections, c.name);
        int counts[3] = {0, 0, 0};
        EXPECT_EQ(check_deform_tool(tool.get(), counts), c.result);
        if (c.result == DTOOL_OK) {
            EXPECT_EQ(counts[0], c.sections);
        }
    }
    // The count error has an empty message, while the point mismatch has one.
    EXPECT_EQ(deform_tool_message(DTOOL_NOT_A_TOOL), "Not a Deformation Tool");
    EXPECT_EQ(deform_tool_message(DTOOL_BAD_COUNTS), "");
    EXPECT_NE(deform_tool_message(DTOOL_WRONG_POINTS), "");
}

TEST(DeformTool, AnUnmovedToolLeavesPointsInPlace)
{
    auto tool = make_tool(3, "DTOOL_3_3_3");
    auto object = make_points({{0, 0, 0}, {10, -20, 30}, {54, 54, -54}, {200, 0, 0}});
    std::vector<Vector> before(object->points, object->points + 4);
    int counts[3];
    ASSERT_EQ(check_deform_tool(tool.get(), counts), DTOOL_OK);
    Scratch scratch(tool.get());
    // A regular, unmoved lattice maps every point to itself to 1e-3, both inside the box and at
    // (200, 0, 0) outside it.
    apply_deform_tool(object.get(), counts, tool.get(), scratch.a, scratch.b, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(object->points[i].x, before[i].x, 1e-3);
        EXPECT_NEAR(object->points[i].y, before[i].y, 1e-3);
        EXPECT_NEAR(object->points[i].z, before[i].z, 1e-3);
    }
}

TEST(DeformTool, AMovedCornerPullsThePointsInsideByTheirWeights)
{
    auto tool = make_tool(1, "DTOOL_1_1_1");
    tool->points[7].x += 80; // the corner at (1, 1, 1)
    // The centre weighs each corner 1/8; the corner itself moves fully; a
    // point outside the box stays.
    auto object = make_points({{0, 0, 0}, {55, 55, 55}, {60, 0, 0}});
    object->point_marks[2] |= OBJ_PICKED;
    int counts[3];
    ASSERT_EQ(check_deform_tool(tool.get(), counts), DTOOL_OK);
    Scratch scratch(tool.get());
    apply_deform_tool(object.get(), counts, tool.get(), scratch.a, scratch.b, 0);
    // The centre moves by 80/8 = 10 and the corner point moves by the full 80 to 135.
    EXPECT_NEAR(object->points[0].x, 10, 1e-4);
    EXPECT_NEAR(object->points[1].x, 135, 1e-4);
    EXPECT_FLOAT_EQ(object->points[2].x, 60);

    // Only picked points move in pick mode Points; the tool itself never.
    auto whole = make_points({{0, 0, 0}});
    auto partly = make_points({{0, 0, 0}, {0, 0, 0}});
    partly->point_marks[1] |= OBJ_PICKED;
    // Saved so that listing the tool among the picks can be shown not to move its own corner.
    const float corner = tool->points[7].x;
    {
        PickList picks{whole.get(), tool.get()};
        // The count returned is 1: the tool is picked but not counted or moved.
        EXPECT_EQ(
            deform_with_tool(&picks.list, 1, tool.get(), counts, scratch.a, scratch.b, nullptr), 1);
    }
    EXPECT_NEAR(whole->points[0].x, 10, 1e-4);
    EXPECT_EQ(tool->points[7].x, corner);
    {
        PickList picks{partly.get()};
        // In mode 4 only the picked second point moves.
        deform_with_tool(&picks.list, 4, tool.get(), counts, scratch.a, scratch.b, nullptr);
    }
    EXPECT_EQ(partly->points[0].x, 0.0f);
    EXPECT_NEAR(partly->points[1].x, 10, 1e-4);
}

} // namespace
