#include "geometry/mesh/conform.h"

#include "tests/geometry/mesh/shaping_fixtures.h"

#include <gtest/gtest.h>

namespace {

const AxisFrame kIdentity = identity_frame();

void expect_near(const Vector& v, const Vector& want)
{
    EXPECT_NEAR(v.x, want.x, 1e-3);
    EXPECT_NEAR(v.y, want.y, 1e-3);
    EXPECT_NEAR(v.z, want.z, 1e-3);
}

TEST(Conform, SphereMapsThePlaneOntoTheSphere)
{
    struct Case {
        Vector before, after;
    };
    // R = 50, r = 160: the Y axis stays; r from it reaches the equator.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},      {{0, 10, 0}, {0, 10, 0}},
        {{160, 0, 0}, {50, 50, 0}},  {{0, 0, 80}, {0, 14.644661f, 35.355339f}},
        {{160, 10, 0}, {40, 50, 0}},
    };
    for (const Case& c : cases) {
        Vector p = c.before;
        conform_point_to_sphere(&p, 50, 160, kIdentity);
        expect_near(p, c.after);
    }
}

TEST(Conform, CylinderWrapsLocalX)
{
    struct Case {
        Vector before, after;
    };
    // R = 50, W = 160: x = W reaches the far side, z never changes.
    const Case cases[] = {
        {{0, 0, 5}, {0, 0, 5}},     {{160, 0, 7}, {0, 100, 7}},  {{80, 0, 0}, {50, 50, 0}},
        {{80, 10, 0}, {40, 50, 0}}, {{-80, 0, 0}, {-50, 50, 0}},
    };
    for (const Case& c : cases) {
        Vector p = c.before;
        conform_point_to_cylinder(&p, 50, 160, kIdentity);
        expect_near(p, c.after);
    }
}

TEST(Conform, NoObjectRadiusOrWidthMovesNothing)
{
    Vector p{30, 4, 5};
    conform_point_to_sphere(&p, 50, 0, kIdentity);
    conform_point_to_cylinder(&p, 50, 0, kIdentity);
    EXPECT_EQ(p.x, 30.0f);
    EXPECT_EQ(p.y, 4.0f);
    EXPECT_EQ(p.z, 5.0f);
}

TEST(Conform, PathLaysLocalYAlongAStraightPath)
{
    OwnedList objects;
    Object* path = objects.add(make_straight_path("PATH", {{0, 0, 0}, {100, 0, 0}}));
    // The path's knots point along world Y; make them follow world X.
    for (int i = 0; i < 2; ++i)
        path->knots[i].frame.axes = Axes{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    Object* object = objects.add(make_points({{5, 0, 1}, {5, 25, 2}, {-5, 50, 3}}).release());
    PickList picks{object};
    ConformParams params = conform_defaults(CONFORM_PATH);
    ASSERT_EQ(conform_objects(&objects.list, &picks.list, 4, params, nullptr), 1);
    // Points mode with nothing picked moves nothing.
    expect_near(object->points[1], {5, 25, 2});
    ASSERT_EQ(conform_objects(&objects.list, &picks.list, 1, params, nullptr), 1);
    // y 0..50 spans the path; x goes across it (the knot's X is world -Y).
    expect_near(object->points[0], {0, -5, 1});
    expect_near(object->points[1], {50, -5, 2});
    expect_near(object->points[2], {100, 5, 3});
}

TEST(Conform, PathEdgeCases)
{
    OwnedList objects;
    Object* path = objects.add(make_straight_path("PATH", {{0, 0, 0}, {0, 100, 0}}));
    Object* single = objects.add(make_straight_path("ONE", {{7, 8, 9}}));
    Object* flat = objects.add(make_points({{1, 20, 0}, {2, 20, 0}}).release());
    PickList picks{flat};
    ConformParams params = conform_defaults(CONFORM_PATH);
    // All at one height: every point lands at the start of the path.
    ASSERT_EQ(conform_objects(&objects.list, &picks.list, 1, params, nullptr), 1);
    expect_near(flat->points[0], {1, 0, 0});
    expect_near(flat->points[1], {2, 0, 0});
    // One knot: length 0, every point at that knot.
    params.path = "ONE";
    ASSERT_EQ(conform_objects(&objects.list, &picks.list, 1, params, nullptr), 1);
    expect_near(flat->points[0], {8, 8, 9});
    (void)path;
    (void)single;
    // A segment of no length gives its start knot's frame, not a NaN.
    Object* zero = objects.add(make_straight_path("ZERO", {{0, 0, 0}, {0, 0, 0}, {0, 50, 0}}));
    AxisFrame at = path_knot_frame_at(zero, 0.0);
    expect_near(at.origin, {0, 0, 0});
    at = path_knot_frame_at(zero, 25.0);
    expect_near(at.origin, {0, 25, 0});
}

TEST(Conform, PathRefusalsSayWhyAndMoveNothing)
{
    OwnedList objects;
    objects.add(make_straight_path("LOOP", {{0, 0, 0}, {0, 100, 0}}, true));
    set_name(objects.add(make_points({{0, 0, 0}}).release()), "PLAIN");
    Object* object = objects.add(make_points({{5, 3, 0}}).release());
    PickList picks{object};
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {{"NONE", "Can't find path object"},
                          {"PLAIN", "Wrong type of path object"},
                          {"LOOP", "Closed paths are not supported"}};
    for (const Case& c : cases) {
        MessageLog log;
        ConformParams params = conform_defaults(CONFORM_PATH);
        params.path = c.path;
        EXPECT_EQ(conform_objects(&objects.list, &picks.list, 1, params, nullptr), 0);
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(log.texts[0], c.message);
        expect_near(object->points[0], {5, 3, 0});
    }
}

TEST(Conform, AxesAndSizesFollowOutsidePointsMode)
{
    // The object's origin at x = 80 on a cylinder of W = 160 goes to the top
    // of the quarter turn; its Y axis then points outward along X.
    auto object = make_points({{80, 0, 0}});
    object->frame.origin = Vector{80, 0, 0};
    object->size = Vector{10, 10, 10};
    auto reference = make_points({});
    PickList picks{reference.get(), object.get()};
    ConformParams params = conform_defaults(CONFORM_CYLINDER);
    ASSERT_EQ(conform_objects(nullptr, &picks.list, 1, params, nullptr), 1);
    expect_near(object->frame.origin, {50, 50, 0});
    // The X tip bends a little with the cylinder, so Y is -X to within the
    // bend of one eighth of a unit.
    EXPECT_NEAR(object->frame.axes.Y.x, -1, 1e-5);
    EXPECT_NEAR(object->frame.axes.Y.y, 0, 2e-3);
    expect_near(object->frame.axes.Z, {0, 0, 1});
    EXPECT_NEAR(vdot(&object->frame.axes.X, &object->frame.axes.Y), 0, 1e-5);
    // The Y tip moves toward the cylinder's axis by 1/8: the size keeps.
    EXPECT_NEAR(object->size.y, 10, 1e-3);
    EXPECT_NEAR(object->size.z, 10, 1e-3);
}

} // namespace
