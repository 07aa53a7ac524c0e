// Applique: displacement by a brush's level for each wrap method (mid grey
// leaves the points, white pushes by half the brush's Y size, black the
// other way, Inverse Video flips), points on the brush centre or axis, and
// the brush axes fitted around an object's bounds.
#include "geometry/mesh/applique.h"

#include "tests/geometry/mesh/mesh_builders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

FrameSize brush_axes(Vector origin, float sizeY)
{
    FrameSize f{};
    f.frame.origin = origin;
    f.frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    f.size = Vector{32, sizeY, 32};
    return f;
}

AppliqueSampler uniform(float level)
{
    return [level](const Vector&, float* out) {
        *out = level;
        return true;
    };
}

void expect_point(const Vector& p, Vector want)
{
    EXPECT_NEAR(p.x, want.x, 1e-5);
    EXPECT_NEAR(p.y, want.y, 1e-5);
    EXPECT_NEAR(p.z, want.z, 1e-5);
}

} // namespace

TEST(Applique, LevelsPushAlongTheWrapDirection)
{
    // The brush at the origin with Y size 4: white moves a point by 2.
    struct Case {
        int wrap;
        float level;
        bool inverse;
        Vector start;
        Vector want;
    } cases[] = {
        {APPLIQUE_SPHERE_Z, 0.5f, false, {3, 4, 0}, {3, 4, 0}},
        {APPLIQUE_SPHERE_Z, 1.0f, false, {3, 4, 0}, {3 + 1.2f, 4 + 1.6f, 0}},
        {APPLIQUE_SPHERE_Z, 0.0f, false, {3, 4, 0}, {3 - 1.2f, 4 - 1.6f, 0}},
        {APPLIQUE_SPHERE_Z, 1.0f, true, {3, 4, 0}, {3 - 1.2f, 4 - 1.6f, 0}},
        {APPLIQUE_FLAT, 1.0f, false, {5, 1, 7}, {5, -1, 7}}, // against the brush Y axis
        {APPLIQUE_FLAT, 0.0f, true, {5, 1, 7}, {5, -1, 7}},
        {APPLIQUE_CYLINDER_X, 1.0f, false, {9, 0, 5}, {9, 0, 7}}, // away from X
        {APPLIQUE_CYLINDER_Z, 1.0f, false, {0, 5, 9}, {0, 7, 9}}, // away from Z
        {APPLIQUE_CYLINDER_Z, 0.75f, false, {3, 4, 2}, {3.6f, 4.8f, 2}},
    };
    for (const Case& c : cases) {
        ObjectPtr o = make_mesh({c.start}, {}, {});
        applique_deform_points(o.get(), brush_axes({0, 0, 0}, 4), c.wrap, c.inverse,
                               uniform(c.level));
        SCOPED_TRACE(testing::Message() << "wrap " << c.wrap << " level " << c.level);
        expect_point(o->points[0], c.want);
    }
}

TEST(Applique, PointsOffTheBrushOrOnItsCentreOrAxisStay)
{
    ObjectPtr o = make_mesh({{0, 0, 0}, {4, 0, 0}, {0, 0, 6}}, {}, {});
    applique_deform_points(o.get(), brush_axes({0, 0, 0}, 4), APPLIQUE_SPHERE_Z, false,
                           uniform(1.0f));
    expect_point(o->points[0], {0, 0, 0}); // the centre
    expect_point(o->points[1], {6, 0, 0});
    expect_point(o->points[2], {0, 0, 8});
    // A cylinder around Z: the point on its axis stays.
    applique_deform_points(o.get(), brush_axes({0, 0, 0}, 4), APPLIQUE_CYLINDER_Z, false,
                           uniform(1.0f));
    expect_point(o->points[1], {8, 0, 0});
    expect_point(o->points[2], {0, 0, 8});
    EXPECT_FALSE(std::isnan(o->points[2].x));
    // A sampler that finds nothing moves nothing.
    applique_deform_points(o.get(), brush_axes({0, 0, 0}, 4), APPLIQUE_SPHERE_Z, false,
                           [](const Vector&, float*) { return false; });
    expect_point(o->points[1], {8, 0, 0});
}

TEST(Applique, AxesFitTheBoundsForEachWrap)
{
    AppliqueBounds b;
    b.min = Vector{-10, -2, 0};
    b.max = Vector{10, 6, 40};
    b.margin = Vector{0.02f, 0.008f, 0.04f};
    struct Case {
        int wrap;
        Vector origin;
        Vector size;
    } cases[] = {
        {APPLIQUE_FLAT, {-10.02f, -2.008f, -0.04f}, {20.04f, 4, 40.08f}},
        {APPLIQUE_CYLINDER_X, {-10.02f, 2, 20}, {20.04f, 12, 32}},
        {APPLIQUE_CYLINDER_Z, {0, 2, -0.04f}, {32, 7, 40.08f}},
        {APPLIQUE_SPHERE_Z, {0, 2, 20}, {32, 68.0f / 6, 32}},
    };
    for (const Case& c : cases) {
        const FrameSize f = fit_applique_axes(c.wrap, b);
        SCOPED_TRACE(c.wrap);
        expect_point(f.frame.origin, c.origin);
        EXPECT_NEAR(f.size.x, c.size.x, 1e-4);
        EXPECT_NEAR(f.size.y, c.size.y, 1e-4);
        EXPECT_NEAR(f.size.z, c.size.z, 1e-4);
        EXPECT_EQ(f.frame.axes.Y.y, 1.0f);
    }
    // A flat object has no Y extent: the size Y becomes 1.
    b.min.y = b.max.y = 0;
    EXPECT_EQ(fit_applique_axes(APPLIQUE_FLAT, b).size.y, 1.0f);
}

TEST(Applique, BoundsOfPointsSpheresAndEmptyObjects)
{
    ObjectPtr o = make_mesh({{11, 0, 0}, {14, 2, -1}}, {}, {});
    o->frame.origin = Vector{10, 0, 0};
    o->frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    o->type = SHAPE_PLAIN;
    AppliqueBounds b = applique_bounds(o.get());
    expect_point(b.min, {1, 0, -1});
    expect_point(b.max, {4, 2, 0});
    expect_point(b.margin, {0.003f, 0.002f, 0.001f});

    ObjectPtr empty = make_mesh({}, {}, {});
    empty->type = SHAPE_PLAIN;
    empty->size = Vector{5, 6, 0};
    b = applique_bounds(empty.get());
    expect_point(b.min, {-5, -6, 0});
    expect_point(b.margin, {0.01f, 0.012f, 0.1f});

    ObjectPtr sphere = make_mesh({}, {}, {});
    sphere->type = SHAPE_SPHERE;
    sphere->size = Vector{3, 9, 9};
    b = applique_bounds(sphere.get());
    expect_point(b.max, {3, 3, 3});
}

TEST(Applique, AFlatFitOfEveryWrapGetsSizeYOne)
{
    // A single point: no extent on any axis, so every fit has size Y 0.
    AppliqueBounds b;
    b.min = b.max = Vector{4, 5, 6};
    for (int wrap = 0; wrap < 4; ++wrap) {
        const FrameSize f = fit_applique_axes(wrap, b);
        EXPECT_EQ(f.size.y, 1.0f) << wrap;
    }
    // Just above the limit the fitted size stays.
    b.max = Vector{4, 5.004f, 6};
    EXPECT_NEAR(fit_applique_axes(APPLIQUE_FLAT, b).size.y, 0.002f, 1e-5);
    // Only the named sizes change; the others keep 32.
    EXPECT_EQ(fit_applique_axes(APPLIQUE_CYLINDER_X, b).size.z, 32.0f);
    EXPECT_EQ(fit_applique_axes(APPLIQUE_CYLINDER_Z, b).size.x, 32.0f);
    EXPECT_EQ(fit_applique_axes(APPLIQUE_SPHERE_Z, b).size.x, 32.0f);
}
