// The solid perspective view on tiny scenes: the pixels it writes into a
// perspective pane, the steps it takes, and what it keeps between passes.
#include "core/kernel/memory.h"
#include "core/kernel/message_sink.h"
#include "core/model/object_cache.h"
#include "core/model/object_geometry.h"
#include "display/pane_canvas.h"
#include "editors/common/face_shade.h"
#include "editors/common/solid_view.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A perspective pane of W x H pixels whose camera stands 100 units in front
// of the origin looking along +y: at y = 0 a world unit is one pixel, and
// world (x, z) = (0, 0) is the pixel (W / 2, H / 2).
constexpr int W = 24;
constexpr int H = 16;

class SolidScene : public SolidViewHost {
public:
    SolidScene()
    {
        list_new(&objects);
        view.viewScale = view.verticalViewScale = 1.0;
        view.viewDistance = 100.0;
        view.zoomRatio = 1.0;
        view.camera.origin = Vector{0, -100, 0};
        view.camera.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        pane.proj.kind = PANE_PERSPECTIVE;
        pane.proj.view = &view;
        pane.SetClientRect(Rect{0, 0, W, H});
        pane.RebuildBuffers(W, H, nullptr, nullptr);
        pane.SetupProjection();
        previous = set_message_sink([this](const MessageRequest& r) {
            messages.push_back(r.text);
            return 0;
        });
    }
    ~SolidScene() override
    {
        while (Node* n = list_rem_head(&objects))
            free_object(node_object(n), &hooks);
        set_message_sink(previous);
    }

    CPaneCanvas* PerspectivePane() override { return &pane; }
    List* Objects() override { return &objects; }
    int PerspMode() override { return mode; }
    int ShowLines() override { return lines; }
    int BlobMeshingWanted() override { return blobsWanted; }
    int BlobMeshesCurrent() override { return blobsCurrent; }
    void MeshBlobs() override
    {
        if (++meshRuns >= meshRunsNeeded)
            blobsCurrent = 1;
    }
    void DrawWholeObject(Object* o) override { drawnWhole.push_back(o); }

    // A quad of two triangles in the plane y = depth, from (x0, z0) to
    // (x1, z1), in one colour; the diagonal runs from the first corner to
    // the opposite one.
    Object* AddQuad(float x0, float z0, float x1, float z1, float depth, uint8_t grey)
    {
        Object* o = new_object_geometry(4, 5, 2);
        vset(&o->points[0], x0, depth, z0);
        vset(&o->points[1], x1, depth, z0);
        vset(&o->points[2], x1, depth, z1);
        vset(&o->points[3], x0, depth, z1);
        o->edges[0] = Edge{{0, 1}};
        o->edges[1] = Edge{{1, 2}};
        o->edges[2] = Edge{{2, 3}};
        o->edges[3] = Edge{{3, 0}};
        o->edges[4] = Edge{{0, 2}};
        o->faces[0] = Face{{0, 1, 4}};
        o->faces[1] = Face{{4, 2, 3}};
        Paint(o, grey, grey, grey);
        Finish(o);
        return o;
    }
    // A triangle from three points.
    Object* AddTriangle(Vector a, Vector b, Vector c, uint8_t grey)
    {
        Object* o = new_object_geometry(3, 3, 1);
        o->points[0] = a;
        o->points[1] = b;
        o->points[2] = c;
        o->edges[0] = Edge{{0, 1}};
        o->edges[1] = Edge{{1, 2}};
        o->edges[2] = Edge{{2, 0}};
        o->faces[0] = Face{{0, 1, 2}};
        Paint(o, grey, grey, grey);
        Finish(o);
        return o;
    }
    static void Paint(Object* o, uint8_t r, uint8_t g, uint8_t b)
    {
        for (int f = 0; f < o->face_count; ++f) {
            uint8_t* c = &o->face_colors[3 * f];
            c[0] = r, c[1] = g, c[2] = b;
            std::fill(&o->face_filters[3 * f], &o->face_filters[3 * f] + 3, 0);
            std::fill(&o->face_reflects[3 * f], &o->face_reflects[3 * f] + 3, 0);
        }
    }
    void Finish(Object* o)
    {
        o->flags = OBJ_DEFAULT_FLAGS;
        update_object_cache(o, &hooks);
        list_add_tail(&objects, &o->node);
    }

    // Restarts and runs idle steps until the view is off; the step count.
    int Run()
    {
        solid.RestartSolidView(*this);
        int steps = 0;
        while (solid.On() && steps < 100000) {
            solid.SolidViewIdle(*this);
            ++steps;
        }
        return steps;
    }

    uint8_t Pixel(int x, int y) const { return pane.buffer.pixels[y * pane.buffer.Stride() + x]; }
    // The pane as rows of characters: '.' for 0, else the mapped character.
    std::string Art(char (*map)(uint8_t)) const
    {
        std::string s;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x)
                s += map(Pixel(x, y));
            s += '\n';
        }
        return s;
    }

    List objects;
    PaneViewSetup view;
    CPaneCanvas pane;
    CSolidView solid;
    ObjectEditorHooks hooks;
    int mode = 3;
    int lines = 0;
    int blobsWanted = 0;
    int blobsCurrent = 1;
    int meshRuns = 0;
    int meshRunsNeeded = 0;
    std::vector<Object*> drawnWhole;
    std::vector<std::string> messages;
    MessageSink previous;
};

char covered(uint8_t v)
{
    return v ? '#' : '.';
}

// The pixel of a world point (on the plane y = 0 unless given).
PanePoint pixel_of(CPaneCanvas& pane, float x, float z, float y = 0)
{
    CachePoint p{};
    const Vector world{x, y, z};
    cache_point_set(&p, &world);
    PanePoint out;
    pane.ProjectPoint(&p, &out);
    return out;
}

struct SolidViewTest : ::testing::Test {
    SolidViewTest()
    {
        scene.hooks.context = &scene;
        scene.hooks.free_shade_data = [](void* c, Object* o) {
            auto* s = static_cast<SolidScene*>(c);
            s->solid.FreeObjectShadeCache(*s, o);
        };
        scene.hooks.stop_solid_view = [](void* c, Object* o) {
            static_cast<SolidScene*>(c)->solid.StopForObject(o);
        };
    }
    SolidScene scene;
};

TEST_F(SolidViewTest, FlatFaceFillsTheRectangleOfItsCorners)
{
    // One flat face facing the camera: nearest and farthest depth are equal.
    scene.AddQuad(-6, -4, 5, 3, 0, 200);
    scene.Run();
    const PanePoint a = pixel_of(scene.pane, -6, 3), b = pixel_of(scene.pane, 5, -4);
    const int grey = solid_grey(scene.solid, 200u << 16 | 200u << 8 | 200u);
    std::string expected;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x)
            expected += x >= a.x && x <= b.x && y >= a.y && y <= b.y ? '#' : '.';
        expected += '\n';
    }
    EXPECT_EQ(scene.Art(covered), expected);
    EXPECT_EQ(scene.Pixel((a.x + b.x) / 2, (a.y + b.y) / 2), grey);
    EXPECT_TRUE(scene.messages.empty());
}

TEST_F(SolidViewTest, SolidModeDrawsOnlyTheEdgesInFront)
{
    // A far quad whose right side passes behind a near one.
    scene.mode = 2;
    scene.AddQuad(-10, -7, 2, 7, 50, 200);
    scene.AddQuad(-2, -3, 9, 3, 0, 200);
    scene.Run();
    const std::string art = scene.Art([](uint8_t v) { return v == 1 ? '1' : v ? '?' : '.'; });
    const PanePoint nearTop = pixel_of(scene.pane, -2, 3),
                    nearBottom = pixel_of(scene.pane, -2, -3);
    const int farRight = pixel_of(scene.pane, 2, 0, 50).x;
    ASSERT_GT(farRight, nearTop.x + 1);
    // Behind the near quad the far quad's right edge is hidden; below it,
    // it shows.
    for (int y = nearTop.y + 1; y < nearBottom.y - 1; ++y)
        EXPECT_EQ(scene.Pixel(farRight, y), 0) << y << "\n" << art;
    EXPECT_EQ(scene.Pixel(farRight, nearBottom.y + 1), 1) << art;
    // The near quad's left edge is drawn; faces are background.
    EXPECT_EQ(scene.Pixel(nearTop.x, H / 2), 1) << art;
    EXPECT_EQ(scene.Pixel(nearTop.x + 1, nearTop.y + 1), 0) << art;
    EXPECT_EQ(art.find('?'), std::string::npos) << art;
}

TEST_F(SolidViewTest, FaceSeenEdgeOnIsDrawnAsALine)
{
    // A triangle in the plane x = 0, which holds the camera: a vertical line.
    scene.AddTriangle(Vector{0, 0, -5}, Vector{0, 40, 4}, Vector{0, 0, 4}, 200);
    scene.Run();
    const int column = pixel_of(scene.pane, 0, 0).x;
    const PanePoint top = pixel_of(scene.pane, 0, 4), bottom = pixel_of(scene.pane, 0, -5);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool on = x == column && y >= top.y && y <= bottom.y;
            EXPECT_EQ(scene.Pixel(x, y) != 0, on) << x << "," << y << "\n" << scene.Art(covered);
        }
}

TEST_F(SolidViewTest, FaceSeenEdgeOnAlongARowCoversItsWholeWidth)
{
    // A triangle in the plane z = 0, which holds the camera: one row, from
    // its leftmost to its rightmost corner whatever their order.
    const Vector corners[3] = {{-5, 0, 0}, {8, 40, 0}, {3, 0, 0}};
    for (int first = 0; first < 3; ++first) {
        SolidScene s;
        s.AddTriangle(corners[first], corners[(first + 1) % 3], corners[(first + 2) % 3], 200);
        s.Run();
        const int row = pixel_of(s.pane, 0, 0).y;
        const int left = pixel_of(s.pane, -5, 0).x;
        const int right = pixel_of(s.pane, 8, 0, 40).x;
        for (int x = 0; x < W; ++x)
            EXPECT_EQ(s.Pixel(x, row) != 0, x >= left && x <= right) << first << ": " << x;
    }
}

TEST_F(SolidViewTest, LaterFiledFaceWinsAtEqualDepth)
{
    scene.AddQuad(-6, -4, 6, 4, 0, 100);
    scene.AddQuad(-6, -4, 6, 4, 0, 250);
    scene.Run();
    const int later = solid_grey(scene.solid, 250u << 16 | 250u << 8 | 250u);
    const PanePoint a = pixel_of(scene.pane, -6, 4), b = pixel_of(scene.pane, 6, -4);
    for (int y = a.y; y <= b.y; ++y)
        for (int x = a.x; x <= b.x; ++x)
            ASSERT_EQ(scene.Pixel(x, y), later) << x << "," << y;
}

TEST_F(SolidViewTest, NearerFaceHidesTheFartherOneWhicheverIsFiledLast)
{
    for (bool nearFirst : {true, false}) {
        SolidScene s;
        s.hooks = scene.hooks;
        s.hooks.context = &s;
        if (nearFirst) {
            s.AddQuad(-4, -4, 4, 4, 0, 250);
            s.AddQuad(-13, -6, 13, 6, 10, 60);
        } else {
            s.AddQuad(-13, -6, 13, 6, 10, 60);
            s.AddQuad(-4, -4, 4, 4, 0, 250);
        }
        s.Run();
        const int nearGrey = solid_grey(s.solid, 250u << 16 | 250u << 8 | 250u);
        EXPECT_EQ(s.Pixel(W / 2, H / 2), nearGrey) << s.Art(covered);
        EXPECT_NE(s.Pixel(2, H / 2), 0) << "the far quad shows beside the near one";
        EXPECT_NE(s.Pixel(2, H / 2), nearGrey);
    }
}

TEST_F(SolidViewTest, SlantedFaceCrossesAFlatOneWhereTheirDepthsMeet)
{
    // A flat quad at y = 20 and a quad slanting from y = 0 at x = -10 to
    // y = 40 at x = 10: they meet at x = 0, left of it the slanted one is
    // nearer, right of it the flat one. The depth along a row follows 1/d.
    Object* flat = scene.AddQuad(-14, -6, 14, 6, 20, 60);
    Object* slanted = new_object_geometry(4, 5, 2);
    vset(&slanted->points[0], -10, 0, -4);
    vset(&slanted->points[1], 10, 40, -4);
    vset(&slanted->points[2], 10, 40, 4);
    vset(&slanted->points[3], -10, 0, 4);
    for (int i = 0; i < 5; ++i)
        slanted->edges[i] = flat->edges[i];
    slanted->faces[0] = flat->faces[0];
    slanted->faces[1] = flat->faces[1];
    SolidScene::Paint(slanted, 250, 250, 250);
    scene.Finish(slanted);
    scene.Run();
    const int row = pixel_of(scene.pane, 0, 0).y;
    const int crossing = pixel_of(scene.pane, 0, 0, 20).x;
    const int left = pixel_of(scene.pane, -10, 0).x;
    const int right = pixel_of(scene.pane, 10, 0, 40).x;
    const int flatGrey = solid_grey(scene.solid, 60u << 16 | 60u << 8 | 60u);
    const uint8_t slantedGrey = scene.Pixel(left + 1, row);
    ASSERT_NE(slantedGrey, flatGrey);
    for (int x = left + 1; x < crossing - 1; ++x)
        EXPECT_EQ(scene.Pixel(x, row), slantedGrey) << x;
    for (int x = crossing + 2; x <= right; ++x)
        EXPECT_EQ(scene.Pixel(x, row), flatGrey) << x;
}

TEST_F(SolidViewTest, ColorModeDithersTheCubeAndDrawsLines)
{
    scene.mode = 4;
    scene.lines = 1;
    Object* o = scene.AddQuad(-6, -4, 6, 4, 0, 0);
    SolidScene::Paint(o, 255, 0, 0);
    scene.Run();
    const PanePoint a = pixel_of(scene.pane, -6, 4);
    EXPECT_EQ(scene.Pixel(a.x, a.y), 216) << "an edge pixel";
    EXPECT_EQ(scene.Pixel(W / 2 + 3, H / 2 + 2), 1 + 36 * 5) << "pure red on every dither step";
    EXPECT_EQ(scene.Pixel(0, 0), 0);
}

TEST_F(SolidViewTest, BuildsTenFacesAStepThenScansOneRowAStep)
{
    Object* big = new_object_geometry(3, 3, 25);
    vset(&big->points[0], -3, 0, -3);
    vset(&big->points[1], 3, 0, -3);
    vset(&big->points[2], 0, 0, 3);
    big->edges[0] = Edge{{0, 1}};
    big->edges[1] = Edge{{1, 2}};
    big->edges[2] = Edge{{2, 0}};
    for (int f = 0; f < 25; ++f)
        big->faces[f] = Face{{0, 1, 2}};
    scene.Finish(big);
    const int steps = scene.Run();
    EXPECT_EQ(steps, 3 + H);
    EXPECT_EQ(scene.solid.PrimitiveCount(big), 25);

    // Faces not shown in the perspective pane are passed without counting.
    for (int f = 0; f < 20; ++f)
        big->face_marks[f] &= uint8_t(~1);
    update_object_cache(big, &scene.hooks);
    EXPECT_EQ(scene.Run(), 1 + H);
    EXPECT_EQ(scene.solid.PrimitiveCount(big), 5);
}

TEST_F(SolidViewTest, RestartRefilesOnlyTheObjectsThatChanged)
{
    Object* kept = scene.AddQuad(-10, -6, -1, 6, 0, 100);
    Object* moved = scene.AddQuad(1, -6, 10, 6, 0, 200);
    scene.Run();
    void* keptShade = kept->shade;
    ASSERT_NE(keptShade, nullptr);
    EXPECT_EQ(scene.solid.PrimitiveCount(kept), 2);

    // A change of one object drops its primitives through the hooks.
    for (int i = 0; i < 4; ++i)
        moved->points[i].z -= 2;
    update_object_cache(moved, &scene.hooks);
    EXPECT_EQ(moved->shade, nullptr);
    EXPECT_TRUE(moved->flags & OBJ_CACHE_STALE);
    EXPECT_FALSE(kept->flags & OBJ_CACHE_STALE);

    // The next pass files the changed object's two faces in one step and
    // keeps the other's primitives.
    const int steps = scene.Run();
    EXPECT_EQ(steps, 2 + H);
    EXPECT_EQ(kept->shade, keptShade);
    EXPECT_EQ(scene.solid.PrimitiveCount(moved), 2);
    EXPECT_FALSE(moved->flags & OBJ_CACHE_STALE);
    const PanePoint bottom = pixel_of(scene.pane, 5, -8);
    EXPECT_NE(scene.Pixel(bottom.x, bottom.y), 0) << scene.Art(covered);
}

TEST_F(SolidViewTest, ObjectWithoutPrimitivesIsFiledAgainOnceItChanges)
{
    Object* o = scene.AddQuad(100, -4, 110, 4, 0, 200); // beyond the pane's right side
    scene.Run();
    EXPECT_EQ(scene.solid.PrimitiveCount(o), 0);
    for (int i = 0; i < 4; ++i)
        o->points[i].x -= 105;
    update_object_cache(o, &scene.hooks);
    scene.Run();
    EXPECT_EQ(scene.solid.PrimitiveCount(o), 2);
    EXPECT_NE(scene.Pixel(W / 2, H / 2), 0);
}

TEST_F(SolidViewTest, ObjectHiddenAndShownAgainLeavesAndComesBack)
{
    scene.AddQuad(-10, -6, -1, 6, 0, 100);
    Object* o = scene.AddQuad(1, -6, 10, 6, 0, 200);
    scene.Run();
    const PanePoint p = pixel_of(scene.pane, 5, 0);
    ASSERT_NE(scene.Pixel(p.x, p.y), 0);
    o->flags &= uint16_t(~1); // taken out of the perspective pane
    scene.Run();
    EXPECT_EQ(scene.solid.PrimitiveCount(o), 0);
    EXPECT_EQ(scene.Pixel(p.x, p.y), 0);
    o->flags |= 1; // shown again, unchanged otherwise
    scene.Run();
    EXPECT_EQ(scene.solid.PrimitiveCount(o), 2);
    EXPECT_NE(scene.Pixel(p.x, p.y), 0);
}

TEST_F(SolidViewTest, ViewWithNoEligibleObjectStaysOffAndClearsThePane)
{
    Object* hidden = scene.AddQuad(-6, -4, 6, 4, 0, 200);
    hidden->flags &= uint16_t(~1); // not shown in the perspective pane
    std::fill(scene.pane.buffer.pixels, scene.pane.buffer.pixels + W * H, uint8_t(7));
    scene.solid.RestartSolidView(scene);
    EXPECT_FALSE(scene.solid.On());
    EXPECT_EQ(scene.Art(covered).find('#'), std::string::npos);
}

TEST_F(SolidViewTest, WireframeDrawsOneEdgeAStep)
{
    scene.mode = 1;
    Object* o = scene.AddQuad(-6, -4, 6, 4, 0, 200);
    o->edge_marks[4] &= uint8_t(~1); // the diagonal is not shown
    const int steps = scene.Run();
    EXPECT_EQ(steps, 5) << "four edge steps, the hidden diagonal passed in the last";
    const PanePoint a = pixel_of(scene.pane, -6, 4);
    EXPECT_EQ(scene.Pixel(a.x, a.y), 1);
    EXPECT_EQ(scene.Pixel(W / 2, H / 2), 0);
}

TEST_F(SolidViewTest, WireframeDrawsPathsWholeInOneStep)
{
    scene.mode = 1;
    Object* path = new_object();
    path->type |= TYPE_PATH;
    path->flags = OBJ_DEFAULT_FLAGS;
    list_add_tail(&scene.objects, &path->node);
    Object* bare = new_object(); // neither edges nor a path: never eligible
    bare->flags = OBJ_DEFAULT_FLAGS;
    list_add_tail(&scene.objects, &bare->node);
    EXPECT_EQ(scene.Run(), 1);
    EXPECT_EQ(scene.drawnWhole, std::vector<Object*>{path});
    // In the solid modes neither has faces to show.
    scene.mode = 3;
    scene.solid.RestartSolidView(scene);
    EXPECT_FALSE(scene.solid.On());
}

TEST_F(SolidViewTest, WaitsForTheBlobMeshesBeforeFiling)
{
    Object* o = scene.AddQuad(-6, -4, 6, 4, 0, 200);
    o->state_flags |= STATE_FLAG_BLOB_PENDING;
    o->flags &= uint16_t(~1); // hidden, yet eligible while its blob is pending
    scene.blobsWanted = 1;
    scene.blobsCurrent = 0;
    scene.meshRunsNeeded = 3;
    scene.solid.RestartSolidView(scene);
    EXPECT_FALSE(scene.solid.On()) << "only objects shown in the perspective pane";
    o->flags |= 1;
    scene.solid.RestartSolidView(scene);
    ASSERT_TRUE(scene.solid.On());
    scene.solid.SolidViewIdle(scene);
    scene.solid.SolidViewIdle(scene);
    EXPECT_EQ(scene.solid.PrimitiveCount(o), 0) << "nothing filed while the meshes are not current";
    scene.solid.SolidViewIdle(scene); // the third meshing run completes: the pass starts again
    EXPECT_EQ(scene.meshRuns, 3);
    EXPECT_TRUE(scene.solid.On());
    scene.solid.SolidViewIdle(scene);
    EXPECT_EQ(scene.solid.PrimitiveCount(o), 2);
}

TEST_F(SolidViewTest, PoolFailureResetsTheViewWithItsMessage)
{
    scene.AddQuad(-6, -4, 6, 4, 0, 200);
    scene.solid.RestartSolidView(scene); // rows allocated
    mem_fail_nth(1);
    scene.solid.SolidViewIdle(scene);
    mem_fail_nth(0);
    EXPECT_FALSE(scene.solid.On());
    EXPECT_EQ(scene.messages,
              std::vector<std::string>{"Not enough RAM for Solid or Shaded perspective view"});
    EXPECT_EQ(scene.solid.rebuildAll, 1);
    // The next pass works again.
    scene.Run();
    EXPECT_NE(scene.Pixel(W / 2, H / 2), 0);
}

TEST_F(SolidViewTest, FreeingShadeDataMarksTheViewDataStale)
{
    Object* o = scene.AddQuad(-6, -4, 6, 4, 0, 200);
    scene.Run();
    ASSERT_FALSE(cache_point_is_stale(&o->cache->points[0]));
    scene.solid.FreeObjectShadeCache(scene, o);
    EXPECT_TRUE(cache_point_is_stale(&o->cache->points[0]));
    EXPECT_TRUE(cache_point_is_stale(&o->cache->entries[CACHE_ORIGIN]));
    EXPECT_TRUE(o->flags & OBJ_CACHE_STALE);
    EXPECT_EQ(o->shade, nullptr);
}

TEST(FaceShade, BrightestColourListLitByTheViewAngle)
{
    Object* o = new_object_geometry(3, 3, 1);
    vset(&o->points[0], 0, 0, 0);
    vset(&o->points[1], 1, 0, 0);
    vset(&o->points[2], 0, 0, 1);
    o->edges[0] = Edge{{0, 1}};
    o->edges[1] = Edge{{1, 2}};
    o->edges[2] = Edge{{2, 0}};
    o->faces[0] = Face{{0, 1, 2}};
    const uint8_t colours[3] = {200, 10, 0}, filters[3] = {0, 120, 0}, reflects[3] = {0, 0, 60};
    std::copy(colours, colours + 3, o->face_colors);
    std::copy(filters, filters + 3, o->face_filters);
    std::copy(reflects, reflects + 3, o->face_reflects);
    int corners[3];
    ASSERT_TRUE(face_corners(o, 0, corners));
    EXPECT_EQ(FaceShade(o, 0, corners, Vector{0, 1, 0}), 0x01C8783Cu);
    EXPECT_EQ(FaceShade(o, 0, corners, Vector{0, -1, 0}), 0x01C8783Cu) << "either side";
    // Seen at 60 degrees the intensity is a half.
    EXPECT_EQ(FaceShade(o, 0, corners, Vector{0, 0.5f, 0.8660254f}), 0x01643C1Eu);
    free_object(o, nullptr);
}

TEST(SolidGrey, WeightsOfTheThreeChannels)
{
    CSolidView view;
    EXPECT_EQ(solid_grey(view, 0xFFFFFF), 255);
    EXPECT_EQ(solid_grey(view, 0x000000), 1) << "a covered pixel is never the background";
    EXPECT_EQ(solid_grey(view, 0xFF0000), 76);  // (1224 + 7) / 16
    EXPECT_EQ(solid_grey(view, 0x00FF00), 150); // (2407 + 7) / 16
}

} // namespace
