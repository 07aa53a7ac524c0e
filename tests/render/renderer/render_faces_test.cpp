// Faces as point triples, render faces, their hit-test form, the camera's
// screen geometry and the bounding boxes.
#include "core/model/object.h"
#include "render/output/frame_target.h"
#include "render/renderer/render_records.h"
#include "tests/render/renderer/renderer_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A face's three edges as point pairs, and the point triple ConvertFacesToPoints must leave in the
// face's e slots. That triple is NO_POINT in every slot when the edges don't close into a
// triangle.
struct FaceOrder {
    const char* what;
    uint16_t edges[3][2]; // the face's three edges, as point pairs
    uint16_t expected[3];
};

class ConvertFacesToPointsTest : public ::testing::TestWithParam<FaceOrder> {};

TEST_P(ConvertFacesToPointsTest, FirstEdgeContinuesIntoTheSecond)
{
    const FaceOrder& c = GetParam();
    // The cases treat points 0 to 3 as valid and point 9 as out of range; the object has three
    // edges and the one face that uses them.
    Object* o = new_object_geometry(4, 3, 1);
    o->type = SHAPE_PLAIN;
    for (int e = 0; e < 3; ++e) {
        o->edges[e].p[0] = c.edges[e][0];
        o->edges[e].p[1] = c.edges[e][1];
        o->faces[0].e[e] = static_cast<uint16_t>(e);
    }
    // Rewrites e in place, so afterwards the face's slots name points rather than edges.
    CRenderer::ConvertFacesToPoints(o);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(o->faces[0].e[k], c.expected[k]) << c.what << " corner " << k;
    free_object(o, nullptr);
}

// The first edge is turned so that its end is shared with the second edge. For example, (0,1) and
// (0,2) share point 0, so the first edge is read as 1→0 and the corners come out 1, 0, 2. A third
// edge that does not join the last corner back to the first, an edge from a point to itself, or a
// point out of range sets all three slots to NO_POINT.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertFacesToPointsTest,
    ::testing::Values(
        FaceOrder{"in order", {{0, 1}, {1, 2}, {2, 0}}, {0, 1, 2}},
        FaceOrder{"first edge reversed", {{1, 0}, {1, 2}, {2, 0}}, {0, 1, 2}},
        FaceOrder{"second edge shares the first point", {{0, 1}, {0, 2}, {1, 2}}, {1, 0, 2}},
        FaceOrder{"second edge reversed", {{0, 1}, {2, 1}, {0, 2}}, {0, 1, 2}},
        FaceOrder{"third edge misses", {{0, 1}, {1, 2}, {2, 3}}, {NO_POINT, NO_POINT, NO_POINT}},
        FaceOrder{"edge of one point", {{0, 0}, {0, 2}, {2, 0}}, {NO_POINT, NO_POINT, NO_POINT}},
        FaceOrder{"point out of range", {{0, 9}, {9, 2}, {2, 0}}, {NO_POINT, NO_POINT, NO_POINT}}));

TEST(PrepareFaceEdgesTest, RightTriangle)
{
    // A at the origin, B 3 along x, C 4 along y: n = |AB| = 3, m = |AC| = 4.
    Object* o = make_mesh({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, {{0, 1, 2}});
    CRenderer::ConvertFacesToPoints(o);
    CTestRenderer renderer;
    int count = 0;
    ASSERT_EQ(renderer.PrepareFaces(o, &count, 0, nullptr), 1);
    ASSERT_EQ(count, 1);
    RenderFace& face = object_render_faces(o)[0];
    EXPECT_EQ(face.kind, RFACE_TRIANGLE);
    // The normal is already unit +z before PrepareFaceEdges: the face lies in the z = 0 plane, and
    // A→B→C turns counter-clockwise about +z.
    EXPECT_EQ(face.normal.z, 1.0f);
    // Turns p[1] and p[2] from corners into the edge vectors U and V checked below, and fills n, m
    // and k; p[0] and the normal come through unchanged.
    renderer.PrepareFaceEdges(o, 0);
    EXPECT_EQ(face.p[0].x, 0.0f);
    EXPECT_FLOAT_EQ(face.p[1].x, 1.0f); // U: across AC toward B
    EXPECT_FLOAT_EQ(face.p[1].y, 0.0f);
    EXPECT_FLOAT_EQ(face.p[2].x, 0.0f); // V: across AB toward C
    EXPECT_FLOAT_EQ(face.p[2].y, 1.0f);
    EXPECT_FLOAT_EQ(face.normal.z, 1.0f);
    EXPECT_FLOAT_EQ(face.n, 3.0f);
    EXPECT_FLOAT_EQ(face.m, 4.0f);
    // For these lengths, -0.75 equals -n / m = -3 / 4.
    EXPECT_FLOAT_EQ(face.k, -0.75f); // n < m
    free_object(o, nullptr);
}

class HookRenderer : public CTestRenderer {
public:
    void FaceHook(RenderFace* face, float centroid[3]) override
    {
        // A marker value, so the test can check that what the hook writes stays in the object's
        // render faces.
        face->color = 0x11223300;
        centroids.push_back({centroid[0], centroid[1], centroid[2]});
    }
    std::vector<std::array<float, 3>> centroids;
};

TEST(PrepareFaceEdgesTest, HookSeesEveryTriangleWithItsCentroid)
{
    // Triangle 0 has corners (0,0,0), (3,0,0) and (0,3,3), so its centroid is (1,1,1); the x and z
    // parts are checked below.
    Object* o = make_mesh({{0, 0, 0}, {3, 0, 0}, {0, 3, 3}, {3, 3, 3}}, {{0, 1, 2}, {1, 3, 2}});
    CRenderer::ConvertFacesToPoints(o);
    HookRenderer renderer;
    int count = 0;
    ASSERT_EQ(renderer.PrepareFaces(o, &count, 0, nullptr), 1);
    renderer.PrepareFaceEdges(o, 1);
    // One call per triangle, in face order, so entry 0 is the first triangle.
    ASSERT_EQ(renderer.centroids.size(), 2u);
    EXPECT_FLOAT_EQ(renderer.centroids[0][0], 1.0f);
    EXPECT_FLOAT_EQ(renderer.centroids[0][2], 1.0f);
    EXPECT_EQ(object_render_faces(o)[1].color, 0x11223300u);
    free_object(o, nullptr);
}

TEST(PrepareFacesTest, SecondCallWithAnotherCountReportsCorruption)
{
    Object* o = make_cube();
    CRenderer::ConvertFacesToPoints(o);
    CTestRenderer renderer;
    renderer.messageWindow = test_window();
    int count = 0;
    BoundsPair box;
    ASSERT_EQ(renderer.PrepareFaces(o, &count, 0, &box), 1);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(box.inner.min[0], -1.0f);
    EXPECT_EQ(box.outer.max[2], 1.0f);
    // After the first call this count is 12, and it is restored to 12 before free_object. A value
    // that disagrees with the object's faces makes the second PrepareFaces report corruption once
    // and return 0.
    o->face_record_a_count = 5;
    ScriptedMessages messages;
    EXPECT_EQ(renderer.PrepareFaces(o, &count, 0, nullptr), 0);
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.seen[0].text, "Object data has been corrupted.");
    o->face_record_a_count = 12;
    free_object(o, nullptr);
}

TEST(PrepareFacesTest, SphereAndGroundCountOnePrimitive)
{
    // Size acts as the reach from the origin along each axis here: 10 - 2 = 8 and 10 + 2 = 12 are
    // the expected inner bounds in x.
    Object* sphere = new_object();
    sphere->type = SHAPE_SPHERE;
    sphere->frame.origin = Vector{10, 0, 0};
    sphere->size = Vector{2, 2, 2};
    Object* ground = new_object();
    ground->type = SHAPE_GROUND;
    CTestRenderer renderer;
    BoundsPair box;
    int count = 0;
    EXPECT_EQ(renderer.PrepareFaces(sphere, &count, 0, &box), 1);
    // The ground adds a primitive but leaves the inner x bounds at the sphere's 8 to 12.
    EXPECT_EQ(renderer.PrepareFaces(ground, &count, 0, &box), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(box.inner.min[0], 8.0f);
    EXPECT_EQ(box.inner.max[0], 12.0f);
    free_object(sphere, nullptr);
    free_object(ground, nullptr);
}

TEST(BoundsPairTest, InnerPointsGrowBothOuterOnlyTheOuter)
{
    BoundsPair box;
    EXPECT_TRUE(box.inner.empty);
    // add_outer grows only the outer box. add_inner grows both boxes, which is why the outer box
    // then spans -1 to 5 while the inner box is the single point -1.
    box.add_outer(Vector{5, 5, 5});
    EXPECT_TRUE(box.inner.empty);
    EXPECT_EQ(box.outer.min[0], 5.0f);
    box.add_inner(Vector{-1, 2, 3});
    EXPECT_FALSE(box.inner.empty);
    EXPECT_EQ(box.inner.min[0], -1.0f);
    EXPECT_EQ(box.inner.max[0], -1.0f);
    EXPECT_EQ(box.outer.min[0], -1.0f);
    EXPECT_EQ(box.outer.max[0], 5.0f);
    box.reset();
    EXPECT_TRUE(box.outer.empty);
}

// The ray of a pixel: from the camera through the pixel's point on the screen.
Vector pixel_point(const CRenderer& r, int x, int y)
{
    // Pixel (x, y) lies at screenOrigin + x * pixelStepX + y * pixelStepY, with (0,0) at the top
    // left of the view.
    return Vector{r.screenOrigin.x + x * r.pixelStepX.x + y * r.pixelStepY.x,
                  r.screenOrigin.y + x * r.pixelStepX.y + y * r.pixelStepY.y,
                  r.screenOrigin.z + x * r.pixelStepX.z + y * r.pixelStepY.z};
}

// 40 units over 8 pixels gives a step of 5. Pixel (0,0) is the origin plus 20 along +Y to the
// plane, 20 left and 15 up: (-19, 22, 18). Pixel (7,5) is 35 to the right and 25 down from it.
TEST(SetupCameraTest, CornerPixelsOfAKnownCamera)
{
    // Camera at (1, 2, 3) looking along +Y, view 40 wide, image plane at 20,
    // 8 x 6 pixels with square pixels: the view is 30 high.
    CFrameTarget target;
    target.camera.origin = Vector{1, 2, 3};
    target.camera.axes = identity_axes();
    target.cameraSize = Vector{40, 20, 0};
    target.width = 8;
    target.height = 6;
    CTestRenderer renderer;
    // With 1 the wire distance takes the image plane's 20; the next test passes 0 and gets 0.
    renderer.SetupCamera(&target, 1);
    Vector first = pixel_point(renderer, 0, 0);
    EXPECT_FLOAT_EQ(first.x, 1 - 20.0f);
    EXPECT_FLOAT_EQ(first.y, 2 + 20.0f);
    EXPECT_FLOAT_EQ(first.z, 3 + 15.0f);
    Vector last = pixel_point(renderer, 7, 5);
    EXPECT_FLOAT_EQ(last.x, 1 - 20.0f + 7 * 5.0f);
    EXPECT_FLOAT_EQ(last.y, 22.0f);
    EXPECT_FLOAT_EQ(last.z, 18.0f - 5 * 5.0f);
    EXPECT_DOUBLE_EQ(renderer.wireViewWidth, 40.0);
    EXPECT_DOUBLE_EQ(renderer.wireViewHeight, 30.0);
    EXPECT_DOUBLE_EQ(renderer.wireDistance, 20.0);
}

// Columns step 10 / 10 = 1 along camera X, which is world -Y, and rows step 2 down because of the
// aspect. Half the width, 5, to the left gives world y = +5; half the height, 10 × 2 / 2 = 10, up
// gives z = 10. The plane at 5 along camera Y gives world x = 5.
TEST(SetupCameraTest, TurnedCameraAndWidePixels)
{
    // The camera turned to look along +X (its Y axis), X axis along -Y;
    // pixels twice as tall as wide double the view height.
    CFrameTarget target;
    target.camera.origin = Vector{0, 0, 0};
    target.camera.axes.X = Vector{0, -1, 0};
    target.camera.axes.Y = Vector{1, 0, 0};
    target.camera.axes.Z = Vector{0, 0, 1};
    target.cameraSize = Vector{10, 5, 0};
    target.width = 10;
    target.height = 10;
    target.aspectX = 1.0f;
    target.aspectY = 2.0f;
    CTestRenderer renderer;
    renderer.SetupCamera(&target, 0);
    Vector first = pixel_point(renderer, 0, 0);
    EXPECT_FLOAT_EQ(first.x, 5.0f);
    EXPECT_FLOAT_EQ(first.y, 5.0f);
    EXPECT_FLOAT_EQ(first.z, 10.0f);
    Vector last = pixel_point(renderer, 9, 9);
    EXPECT_FLOAT_EQ(last.y, 5.0f - 9.0f);
    EXPECT_FLOAT_EQ(last.z, 10.0f - 18.0f);
    EXPECT_EQ(renderer.wireDistance, 0.0);
}

} // namespace
