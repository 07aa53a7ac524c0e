#include "display/pane_projection.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CachePoint point(float x, float y, float z)
{
    CachePoint p{};
    Vector w{x, y, z};
    cache_point_set(&p, &w);
    return p;
}

// A 200 x 100 pane at 2 pixels per unit: the window is 100 x 50 units around
// the origin; the camera stands at y = -100 looking along +y.
class ProjectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.viewScale = 2;
        view.verticalViewScale = 2;
        view.viewDistance = 100;
        view.zoomRatio = 1;
        view.camera = identity_frame();
        view.camera.origin = Vector{0, -100, 0};
    }
    PaneProjection make(int kind, Rect client = Rect{0, 0, 200, 100})
    {
        PaneProjection p;
        p.kind = kind;
        p.view = &view;
        SetupProjection(p, client);
        return p;
    }
    PaneViewSetup view;
};

TEST_F(ProjectionTest, WindowAndPerspectiveFactors)
{
    view.centre = Vector{10, 20, 30};
    PaneProjection p = make(PANE_FRONT);
    EXPECT_EQ(p.pixelWidth, 200);
    EXPECT_EQ(p.pixelHeight, 100);
    EXPECT_FLOAT_EQ(p.windowWidth, 100);
    EXPECT_FLOAT_EQ(p.windowHeight, 50);
    EXPECT_FLOAT_EQ(p.xAcross, -40);
    EXPECT_FLOAT_EQ(p.yAcross, -30);
    EXPECT_FLOAT_EQ(p.yUp, -5);
    EXPECT_FLOAT_EQ(p.zUp, 5);
    EXPECT_EQ(p.perspX, 0);
    PaneProjection q = make(PANE_PERSPECTIVE);
    EXPECT_DOUBLE_EQ(q.perspX, 100.0 / 1 / 100 * 0.5);
    EXPECT_DOUBLE_EQ(q.perspY, 50.0 / 1 / 100 * 0.5);
}

TEST_F(ProjectionTest, OrthographicPointsAtTheWindowEdges)
{
    const struct {
        int kind;
        Vector world;
        int result; // 0 inside
        int x, y;
    } cases[] = {
        {PANE_FRONT, {-50, 7, -25}, 0, 0, 99},     // the window start maps to the last row
        {PANE_FRONT, {50, 0, 0}, OUT_RIGHT, 0, 0}, // the far edge is outside
        {PANE_FRONT, {0, 0, 25}, OUT_ABOVE, 0, 0},   {PANE_FRONT, {-50.01f, 0, 0}, OUT_LEFT, 0, 0},
        {PANE_FRONT, {0, 0, 0}, 0, 100, 49},         {PANE_FRONT, {49.99f, 0, 24.99f}, 0, 199, 0},
        {PANE_RIGHT, {99, 10, -20}, 0, 120, 89},     {PANE_TOP, {-40, 20, 99}, 0, 20, 9},
        {PANE_TOP, {0, -25.5f, 0}, OUT_BELOW, 0, 0},
    };
    for (const auto& c : cases) {
        PaneProjection p = make(c.kind);
        CachePoint rec = point(c.world.x, c.world.y, c.world.z);
        PanePoint out{-1, -1};
        int r = ProjectPoint(p, &rec, &out);
        EXPECT_EQ(r != 0, c.result != 0) << c.world.x << "," << c.world.y << "," << c.world.z;
        if (c.result)
            EXPECT_TRUE(r & c.result);
        else
            EXPECT_TRUE(out.x == c.x && out.y == c.y) << out.x << "," << out.y;
    }
}

TEST_F(ProjectionTest, NegativeZeroCountsAsInside)
{
    view.centre = Vector{50, 0, 25}; // window starts at x = 0, z = 0
    PaneProjection p = make(PANE_FRONT);
    CachePoint rec = point(-0.0f, 0, -0.0f);
    PanePoint out;
    EXPECT_EQ(ProjectPoint(p, &rec, &out), 0);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 99);
}

// The window start is worked out from the stored float window height, so a
// point exactly there is inside. An optimised build once used the unrounded
// quotient (start 2.70417881) and put this point outside.
TEST_F(ProjectionTest, WindowStartComesFromTheStoredWindowHeight)
{
    view.centre = Vector{0, 0x1.5a0bcp+6f, 0x1.5a0bcp+6f};
    view.viewScale = 1;
    view.verticalViewScale = 2.3685288732187102;
    const float height = 0x1.4f3aacp+7f; // 167.614594
    const float start = 0x1.5a228p+1f;   // 2.70417786
    for (int kind : {PANE_TOP, PANE_FRONT}) {
        PaneProjection p = make(kind, Rect{0, 0, 100, 397});
        EXPECT_EQ(p.windowHeight, height);
        EXPECT_EQ(kind == PANE_TOP ? p.yUp : p.zUp, start);
        CachePoint rec = kind == PANE_TOP ? point(0, start, 0) : point(0, 0, start);
        PanePoint out{-1, -1};
        EXPECT_EQ(ProjectPoint(p, &rec, &out), 0) << kind;
        EXPECT_EQ(out.y, 396) << kind;
        EXPECT_EQ(OutCode(p, &rec), 0) << kind;
    }
}

// A NaN point, or a window made from a NaN scale, is never inside.
TEST_F(ProjectionTest, NaNPointsAndScalesAreOutside)
{
    const float nan = std::nanf("");
    // The axis an orthographic pane looks along is not used, so a NaN there
    // changes nothing.
    const int unused_axis[] = {-1, 1, 0, 2};
    for (int kind : {PANE_FRONT, PANE_RIGHT, PANE_TOP, PANE_PERSPECTIVE}) {
        PaneProjection p = make(kind);
        for (int axis = 0; axis < 3; ++axis) {
            if (axis == unused_axis[kind])
                continue;
            float w[3] = {0, 0, 0};
            w[axis] = nan;
            CachePoint rec = point(w[0], w[1], w[2]);
            PanePoint out{-1, -1};
            EXPECT_NE(ProjectPoint(p, &rec, &out), 0) << kind << " " << axis;
            EXPECT_EQ(out.x, -1);
            EXPECT_NE(OutCode(p, &rec), 0) << kind << " " << axis;
        }
    }
    view.viewScale = std::nan("");
    view.verticalViewScale = std::nan("");
    for (int kind : {PANE_FRONT, PANE_PERSPECTIVE}) {
        PaneProjection p = make(kind);
        CachePoint rec = point(0, 0, 0);
        PanePoint out{-1, -1};
        EXPECT_NE(ProjectPoint(p, &rec, &out), 0) << kind;
        EXPECT_EQ(out.x, -1);
    }
}

TEST_F(ProjectionTest, PerspectiveViewDataAndPixels)
{
    PaneProjection p = make(PANE_PERSPECTIVE);
    CachePoint rec = point(10, 100, 5);
    EXPECT_TRUE(cache_point_is_stale(&rec));
    PanePoint out;
    ASSERT_EQ(ProjectPoint(p, &rec, &out), 0);
    EXPECT_FALSE(cache_point_is_stale(&rec));
    EXPECT_FLOAT_EQ(rec.view_x, 10);
    EXPECT_FLOAT_EQ(rec.depth, 200);
    EXPECT_FLOAT_EQ(rec.view_z, 5);
    EXPECT_FLOAT_EQ(rec.half_width, 100);
    EXPECT_FLOAT_EQ(rec.half_height, 50);
    EXPECT_EQ(out.x, 110);
    EXPECT_EQ(out.y, 100 - 55 - 1);

    const struct {
        Vector world;
        int code;
    } outside[] = {
        {{0, -99.7f, 0}, OUT_NEAR}, {{-120, 100, 0}, OUT_LEFT}, {{120, 100, 0}, OUT_RIGHT},
        {{0, 100, -60}, OUT_BELOW}, {{0, 100, 60}, OUT_ABOVE},
    };
    for (const auto& c : outside) {
        CachePoint r = point(c.world.x, c.world.y, c.world.z);
        EXPECT_EQ(OutCode(p, &r), c.code);
        EXPECT_NE(ProjectPoint(p, &r, &out), 0);
    }
}

TEST_F(ProjectionTest, APaneWithoutPixelsShowsNothing)
{
    // A pane of no size (or before its first layout) has no pixel to give:
    // a line through its centre would otherwise come out above the pane.
    for (int kind : {PANE_FRONT, PANE_RIGHT, PANE_TOP, PANE_PERSPECTIVE}) {
        PaneProjection p = make(kind, Rect{0, 0, 0, 0});
        CachePoint l0 = point(-10, 50, -10), l1 = point(10, 50, 10), c = point(0, 50, 0);
        PanePoint a{}, b{};
        EXPECT_NE(ClipLine(p, &l0, &l1, &a, &b), 0) << kind;
        EXPECT_NE(ProjectPoint(p, &c, &a), 0) << kind;
    }
}

TEST_F(ProjectionTest, OrthographicClipLine)
{
    PaneProjection p = make(PANE_FRONT);
    PanePoint a, b;
    CachePoint l0 = point(-60, 0, -10), l1 = point(-70, 0, 10);
    EXPECT_EQ(ClipLine(p, &l0, &l1, &a, &b), OUT_LEFT);
    CachePoint u0 = point(-10, 0, 30), u1 = point(10, 0, 40);
    EXPECT_EQ(ClipLine(p, &u0, &u1, &a, &b), OUT_ABOVE);
    // Across the whole pane: clipped to the edges, held inside the pixels.
    CachePoint h0 = point(-80, 0, 0), h1 = point(80, 0, 0);
    ASSERT_EQ(ClipLine(p, &h0, &h1, &a, &b), 0);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(b.x, 199);
    EXPECT_EQ(a.y, 49);
    // A diagonal out through a corner region.
    CachePoint d0 = point(0, 0, 0), d1 = point(50, 0, 50);
    ASSERT_EQ(ClipLine(p, &d0, &d1, &a, &b), 0);
    EXPECT_EQ(b.x, 150);
    EXPECT_EQ(b.y, 0);
}

TEST_F(ProjectionTest, PerspectiveClipLineAtTheNearPlane)
{
    PaneProjection p = make(PANE_PERSPECTIVE);
    PanePoint a, b;
    CachePoint n0 = point(0, -99.8f, 0), n1 = point(5, -99.9f, 0);
    EXPECT_EQ(ClipLine(p, &n0, &n1, &a, &b), OUT_NEAR);
    // From behind the camera to a point in front: cut at depth 0.5.
    CachePoint c0 = point(0, -110, 0), c1 = point(0, 100, 0);
    ASSERT_EQ(ClipLine(p, &c0, &c1, &a, &b), 0);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(b.x, 100);
    // Both ends outside the same side plane.
    CachePoint s0 = point(-300, 100, 0), s1 = point(-400, 200, 0);
    EXPECT_EQ(ClipLine(p, &s0, &s1, &a, &b), OUT_LEFT);
    // A line across the view clips to both side planes.
    CachePoint w0 = point(-300, 100, 0), w1 = point(300, 100, 0);
    ASSERT_EQ(ClipLine(p, &w0, &w1, &a, &b), 0);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(b.x, 199);
    EXPECT_EQ(a.y, 49);
}

TEST_F(ProjectionTest, ScreenToWorldAndProjectPointRoundTrip)
{
    for (int kind : {PANE_PERSPECTIVE, PANE_FRONT, PANE_RIGHT, PANE_TOP}) {
        PaneProjection p = make(kind, Rect{0, 0, 200, 100});
        for (int y = 0; y < 100; y += 7)
            for (int x = 0; x < 200; x += 13) {
                CachePoint rec = point(0, 0, 0);
                Vector w;
                float wx = ScreenToWorld(p, &w, &rec, x, y, 1);
                EXPECT_EQ(wx, w.x);
                // Aim at the pixel's centre so rounding cannot move it.
                CachePoint centre = point(0, 0, 0);
                ScreenToWorld(p, &w, &centre, x, y, 1);
                Vector w2;
                CachePoint next = point(0, 0, 0);
                ScreenToWorld(p, &w2, &next, x + 1, y - 1, 1);
                CachePoint mid = point((w.x + w2.x) / 2, (w.y + w2.y) / 2, (w.z + w2.z) / 2);
                PanePoint out;
                ASSERT_EQ(ProjectPoint(p, &mid, &out), 0) << kind << " " << x << "," << y;
                EXPECT_EQ(out.x, x) << kind;
                EXPECT_EQ(out.y, y) << kind;
            }
    }
}

TEST_F(ProjectionTest, ScreenToWorldDepthFlag)
{
    view.centre = Vector{1, 2, 3};
    PaneProjection front = make(PANE_FRONT);
    CachePoint rec = point(9, 9, 9);
    Vector w;
    ScreenToWorld(front, &w, &rec, 100, 49, 1);
    EXPECT_FLOAT_EQ(w.y, 2);
    ScreenToWorld(front, &w, &rec, 100, 49, 0);
    EXPECT_FLOAT_EQ(w.y, 2); // kept from the record
    PaneProjection persp = make(PANE_PERSPECTIVE);
    CachePoint r2 = point(0, 0, 0);
    ScreenToWorld(persp, &w, &r2, 100, 49, 1);
    EXPECT_FLOAT_EQ(r2.depth, 100);
    EXPECT_NEAR(w.y, 0, 1e-4);
    PaneProjection empty = make(PANE_PERSPECTIVE, Rect{0, 0, 0, 0});
    CachePoint r3 = point(0, 0, 0);
    ScreenToWorld(empty, &w, &r3, 5, 5, 1);
    EXPECT_EQ(r3.view_x, 0);
    EXPECT_EQ(r3.view_z, 0);
}

TEST_F(ProjectionTest, DepthScale)
{
    PaneProjection p = make(PANE_PERSPECTIVE);
    double scale;
    float factor;
    ComputeDepthScale(p, 10, 30, &scale, &factor);
    EXPECT_DOUBLE_EQ(scale, 10.0 / 20 * 1073741824.0);
    EXPECT_FLOAT_EQ(factor, float(p.perspX / 200 * 30 * scale * 2));
}

class FaceClipTest : public ProjectionTest {
protected:
    int clip(CachePoint a, CachePoint b, CachePoint c, int16_t f0 = 0, int16_t f1 = 0,
             int16_t f2 = 0)
    {
        flags[0] = f0;
        flags[1] = f1;
        flags[2] = f2;
        return pclipface(p, &a, &b, &c, out, &area, flags);
    }
    void SetUp() override
    {
        ProjectionTest::SetUp();
        p = make(PANE_PERSPECTIVE);
    }
    PaneProjection p;
    FaceVertex out[PCLIP_MAX_VERTICES];
    int16_t flags[PCLIP_MAX_VERTICES];
    double area = 0;
};

TEST_F(FaceClipTest, InsideFacesLeaveWithOneOrientationFromTheTop)
{
    CachePoint top = point(0, 100, 40), left = point(-50, 100, -40), right = point(50, 100, -40);
    ASSERT_EQ(clip(top, left, right, 1, 2, 4), 3);
    EXPECT_LT(area, 0);
    EXPECT_EQ(out[0].y, std::min({out[0].y, out[1].y, out[2].y}));
    EXPECT_LT(out[1].x, out[2].x); // forward goes down the left side
    EXPECT_EQ(flags[0], 1);
    double first = area;
    // The other winding comes out the same way, edge flags moved along.
    ASSERT_EQ(clip(top, right, left, 1, 2, 4), 3);
    EXPECT_DOUBLE_EQ(area, first);
    EXPECT_LT(out[1].x, out[2].x);
    EXPECT_EQ(flags[0], 4); // the edge from top to left was given as left -> top
    EXPECT_EQ(flags[1], 2);
    EXPECT_EQ(flags[2], 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(out[i].depth, 200);
}

TEST_F(FaceClipTest, InvisibleFaces)
{
    EXPECT_EQ(clip(point(-300, 100, 0), point(-400, 100, 10), point(-350, 200, -10)), 0);
    EXPECT_EQ(clip(point(0, -100, 0), point(1, -100.2f, 0), point(0, -100.1f, 1)), 0);
}

TEST_F(FaceClipTest, ClippedFacesStayInsideThePane)
{
    MessageRecorder messages;
    // Much larger than the view, crossing the near plane.
    CachePoint a = point(-1000, -150, -1000), b = point(1000, 400, -1000), c = point(0, 400, 1000);
    int n = clip(a, b, c, 1, 1, 1);
    ASSERT_GE(n, 3);
    ASSERT_LE(n, PCLIP_MAX_VERTICES);
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(out[i].x, 0);
        EXPECT_LT(out[i].x, 200);
        EXPECT_GE(out[i].y, 0);
        EXPECT_LT(out[i].y, 100);
        EXPECT_GE(out[i].depth, 0.5f);
    }
    EXPECT_LT(area, 0);
    EXPECT_EQ(messages.count(), 0u);
    // One corner behind the camera: the near plane adds a vertex.
    n = clip(point(0, -110, 0), point(-10, 100, -10), point(10, 100, -10), 0, 0, 0);
    ASSERT_EQ(n, 4);
    int planeEdges = 0;
    for (int i = 0; i < n; ++i)
        planeEdges += flags[i] == 1;
    EXPECT_EQ(planeEdges, 1); // the new edge along the near plane
}

TEST_F(FaceClipTest, FacesLeavingThroughASideAreCutWhereTheyCrossIt)
{
    // Each face leaves the pane through its right edge only: its edges out
    // cross the right side below the top, and cross the top plane only
    // beyond the right side. The clipped face must end on the right edge at
    // the pixel rows given, and must not reach the top-right corner.
    const struct {
        const char* what;
        Vector a, b, c;
        int topY;             // the topmost row of the clipped face
        int rightY0, rightY1; // rows where it meets the right edge
    } cases[] = {
        // Along I1 -> U the view z is a fifth of x in pane units: the edge
        // meets the right side at z' = 0.4 (row 29); I2 -> U at z' = 2/7
        // (row 35).
        {"corner up and right", {0, 100, 0}, {-50, 100, -20}, {300, 100, 60}, 29, 29, 35},
        // A behind the camera: the near cut lands right of and above the
        // view, on sides no corner's out code names. Along C -> A x' is
        // 2.25 z', so the edge meets the right side at z' = 4/9 (row 27);
        // B -> A stays at z' = 0 (row 49).
        {"corner behind the camera", {0, -110, 0}, {45, 0, 0}, {45, 0, 10}, 27, 27, 49},
    };
    for (const auto& t : cases) {
        int n = clip(point(t.a.x, t.a.y, t.a.z), point(t.b.x, t.b.y, t.b.z),
                     point(t.c.x, t.c.y, t.c.z));
        ASSERT_GE(n, 3) << t.what;
        int top = 100;
        bool meets0 = false, meets1 = false;
        for (int i = 0; i < n; ++i) {
            top = std::min(top, int(out[i].y));
            meets0 |= out[i].x == 199 && std::abs(out[i].y - t.rightY0) <= 1;
            meets1 |= out[i].x == 199 && std::abs(out[i].y - t.rightY1) <= 1;
        }
        EXPECT_NEAR(top, t.topY, 1) << t.what;
        EXPECT_TRUE(meets0) << t.what;
        EXPECT_TRUE(meets1) << t.what;
    }
}

// A corner whose stored half extent has gone to zero (the view changed, or
// it underflowed) gives an infinite pixel offset: it is held at the far edge
// instead of becoming an integer it has no value as.
TEST_F(FaceClipTest, InfiniteOffsetsAreHeldAtThePaneEdge)
{
    auto viewed = [](float x, float depth, float z, float hw, float hh) {
        CachePoint p{};
        p.view_x = x;
        p.depth = depth;
        p.view_z = z;
        p.half_width = hw;
        p.half_height = hh;
        return p;
    };
    // perspX and perspY are 0.5 and 0.25: at depth 100 the view is 50 x 25.
    CachePoint right = viewed(10, 100, 0, 0, 25);
    CachePoint top = viewed(-10, 100, 10, 50, 0);
    CachePoint low = viewed(-10, 100, -10, 50, 25);
    int n = clip(right, top, low);
    ASSERT_EQ(n, 3);
    bool at_right = false, at_top = false;
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(out[i].x, 0);
        EXPECT_LT(out[i].x, 200);
        EXPECT_GE(out[i].y, 0);
        EXPECT_LT(out[i].y, 100);
        at_right = at_right || out[i].x == 199;
        at_top = at_top || out[i].y == 0;
    }
    EXPECT_TRUE(at_right);
    EXPECT_TRUE(at_top);
}

TEST_F(FaceClipTest, FaceSeenEdgeOnLeavesTopAndBottom)
{
    // All three corners in the plane x = 0 through the camera.
    int n = clip(point(0, 100, 30), point(0, 150, -20), point(0, 300, 0));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(area, 0);
    EXPECT_LT(out[0].y, out[1].y);
}

} // namespace
