// Smoothed corner normals: sharp edges, closed meshes, edges with three
// faces, and faces with bad references.
#include "render/renderer/phong.h"

#include "core/model/object.h"
#include "render/renderer/render_records.h"
#include "tests/render/renderer/renderer_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Owns a test object and switches its phong property on, so that setup_phongs builds corner
// normals for it. The destructor frees the object.
struct Mesh {
    Object* object;
    explicit Mesh(Object* o) : object(o) { o->properties[PROPERTY_PHONG] = 1; }
    ~Mesh() { free_object(object, nullptr); }
};

// Runs the renderer's order: normals on edge faces, then point triples,
// render faces and agreeing corner normals.
void prepare(Object* object, void* window = nullptr)
{
    // setup_phongs must return 1 even when a face is bad; the bad-face cases rely on this.
    ASSERT_EQ(setup_phongs(object, window), 1);
    CRenderer::ConvertFacesToPoints(object);
    CTestRenderer renderer;
    int count = 0;
    ASSERT_EQ(renderer.PrepareFaces(object, &count, 0, nullptr), 1);
    orient_corner_normals(object);
}

void expect_near(const Vector& a, const Vector& b, double tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST(SetupPhongsTest, CubeWithSharpEdgesIsFlatShaded)
{
    Mesh cube(make_cube());
    // Marking each edge with 0x80 makes it sharp, so no corner blends with a neighbouring face,
    // and each corner normal must equal its own face normal.
    for (int e = 0; e < cube.object->edge_count; ++e)
        cube.object->edge_marks[e] |= 0x80;
    prepare(cube.object);
    const CornerNormals* normals = object_corner_normals(cube.object);
    const RenderFace* faces = object_render_faces(cube.object);
    ASSERT_NE(normals, nullptr);
    for (int f = 0; f < cube.object->face_count; ++f)
        for (const Vector& n : normals[f].n)
            expect_near(n, faces[f].normal, 1e-6, "corner normal of a sharp cube");
}

TEST(SetupPhongsTest, ClosedSphereSharesOneRadialNormalPerPoint)
{
    Mesh sphere(make_sphere(16, 7));
    prepare(sphere.object);
    Object* o = sphere.object;
    const CornerNormals* normals = object_corner_normals(o);
    std::vector<std::vector<Vector>> perPoint(o->point_count);
    for (int f = 0; f < o->face_count; ++f)
        for (int k = 0; k < 3; ++k)
            perPoint[o->faces[f].e[k]].push_back(normals[f].n[k]);
    for (int p = 0; p < o->point_count; ++p) {
        ASSERT_FALSE(perPoint[p].empty());
        Vector radial = o->points[p];
        // Each corner faces the way its own face winds; faces of either
        // winding share one line through the point.
        for (const Vector& n : perPoint[p]) {
            // Absolute dot products let a corner normal point either way along one line. Using the
            // point's position as the radial direction assumes the sphere is centred at the
            // origin.
            EXPECT_NEAR(std::fabs(vdot(&n, &perPoint[p][0])), 1.0, 1e-5) << "point " << p;
            EXPECT_GT(std::fabs(vdot(&n, &radial)), 0.98) << "point " << p;
        }
    }
}

TEST(SetupPhongsTest, EdgeWithThreeFacesSeparatesThem)
{
    // Three fins on the edge 0-1, each also smooth with a neighbour of its own.
    Mesh fins(make_mesh({{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -1, 0.2f}, {0.5f, 0, 1}},
                        {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}}));
    // The three faces meet only at edge 0-1, and each must keep its flat face normal rather than a
    // blend.
    prepare(fins.object);
    const CornerNormals* normals = object_corner_normals(fins.object);
    const RenderFace* faces = object_render_faces(fins.object);
    for (int f = 0; f < 3; ++f)
        for (const Vector& n : normals[f].n)
            expect_near(n, faces[f].normal, 1e-6, "a fin keeps its own normal");
}

TEST(SetupPhongsTest, TwoFacesAcrossASmoothEdgeShareTheirNormals)
{
    Mesh hinge(
        make_mesh({{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -1, 1}}, {{0, 1, 2}, {1, 0, 3}}));
    prepare(hinge.object);
    const CornerNormals* normals = object_corner_normals(hinge.object);
    // Point 0 is corner 0 of face 0 and corner 1 of face 1.
    expect_near(normals[0].n[0], normals[1].n[1], 1e-6, "shared across the smooth edge");
    // A zero vector would fail here, so the shared normal must be a real direction.
    EXPECT_GT(std::fabs(normals[0].n[0].z), 0.1);
}

TEST(SetupPhongsTest, PhongOffOrNoFacesMakesNoNormals)
{
    Mesh cube(make_cube());
    cube.object->properties[PROPERTY_PHONG] = 0;
    // With phong off, setup_phongs returns 1 and builds no corner normals; a null object also
    // returns 1.
    EXPECT_EQ(setup_phongs(cube.object, nullptr), 1);
    EXPECT_EQ(object_corner_normals(cube.object), nullptr);
    EXPECT_EQ(setup_phongs(nullptr, nullptr), 1);
}

struct BadFace {
    const char* what;
    void (*spoil)(Object* o);
    const char* message;
};

class SetupPhongsBadFaceTest : public ::testing::TestWithParam<BadFace> {};

TEST_P(SetupPhongsBadFaceTest, ReportsTheFaceAndLeavesItOut)
{
    const BadFace& bad = GetParam();
    Mesh cube(make_cube());
    bad.spoil(cube.object);
    ScriptedMessages messages;
    // The window is passed so the bad face's error reaches the captured messages, and the first
    // message must be that face's error, text for text.
    prepare(cube.object, test_window());
    ASSERT_GE(messages.seen.size(), 1u) << bad.what;
    EXPECT_EQ(messages.seen[0].text, bad.message);
    const RenderFace* faces = object_render_faces(cube.object);
    // Face 0 is left out as RFACE_NONE, while at least nine other render faces stay triangles.
    EXPECT_EQ(faces[0].kind, RFACE_NONE) << bad.what;
    int drawn = 0;
    for (int f = 0; f < object_render_face_count(cube.object); ++f)
        drawn += faces[f].kind == RFACE_TRIANGLE;
    EXPECT_GE(drawn, 9) << "the rest of the object still renders";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupPhongsBadFaceTest,
    ::testing::Values(BadFace{"edge number out of range", [](Object* o) { o->faces[0].e[1] = 999; },
                              "object error: Bad edge number"},
                      BadFace{"same edge twice",
                              [](Object* o) { o->faces[0].e[1] = o->faces[0].e[0]; },
                              "object error: Face uses same edge twice"},
                      BadFace{"point number out of range",
                              [](Object* o) { o->edges[o->faces[0].e[0]].p[0] = 4000; },
                              "object error: Bad point number"},
                      BadFace{"open face",
                              [](Object* o) {
                                  // An edge of another face that touches none of face 0's points'
                                  // pair.
                                  for (int e = 0; e < o->edge_count; ++e) {
                                      // Finds the first edge that shares no point with face 0's
                                      // first edge and makes it face 0's second edge, so the
                                      // face's edges can no longer close into a triangle.
                                      const Edge& edge = o->edges[e];
                                      const Edge& first = o->edges[o->faces[0].e[0]];
                                      bool touches =
                                          edge.p[0] == first.p[0] || edge.p[0] == first.p[1] ||
                                          edge.p[1] == first.p[0] || edge.p[1] == first.p[1];
                                      if (!touches) {
                                          o->faces[0].e[1] = static_cast<uint16_t>(e);
                                          return;
                                      }
                                  }
                              },
                              "object error: Face has inconsistent edges"}));

} // namespace
