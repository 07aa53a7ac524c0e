// Rules of the wireframe drawing that hold whatever the picture: damaged
// element numbers, element limits, the solid perspective view, the circle
// table, path segments and handles, the drag overlay and the state passes.
#include "tests/editors/common/drawing_test_support.h"

#include "geometry/path/knot.h"

#include <gtest/gtest.h>

namespace {

struct Fixture : ::testing::Test {
    TestPanes panes{100, 80};
    CWireDrawing d;
    List objects;
    Object* cube = nullptr;

    void SetUp() override
    {
        list_new(&objects);
        panes.Attach(d);
        d.objects = &objects;
        d.gridOn = 0;
        cube = make_test_cube(25);
        ASSERT_NE(cube, nullptr);
        cube->flags = MARK_ALL_VIEWS;
        list_add_tail(&objects, &cube->node);
        d.SetDrawScheme(0);
        d.ClearViews(15, 0xFF);
    }
    void TearDown() override { free_object_list(&objects, nullptr); }
    int Pixels(int kind, uint8_t bits) { return count_pixels(*panes.panes[kind], bits); }
};

TEST_F(Fixture, ElementNumbersOutOfRangeAreSkipped)
{
    // A file may name points and edges the object does not have.
    cube->edges[0].p[1] = 99;
    for (int i = 1; i < cube->edge_count; ++i)
        cube->edges[i].p[0] = cube->edges[i].p[1] = 0;
    cube->faces[0].e[0] = 50;
    cube->faces[0].e[1] = 0;
    cube->faces[0].e[2] = 60;
    d.viewBits = 15;
    d.SetEdgeColors(0);
    d.DrawObjectEdge(cube, 0);
    d.DrawObjectFace(cube, 0);
    d.DrawObjectEdge(cube, cube->edge_count);
    d.DrawObjectFace(cube, cube->face_count);
    d.SetPointColors(0);
    d.DrawObjectPoint(cube, cube->point_count);
    d.DrawObjectPoint(cube, -1);
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(Pixels(kind, 0xFF), 0) << kind;
    // The whole object still draws what is sound.
    d.RedrawScene(1, 1);
    EXPECT_GT(Pixels(PANE_FRONT, PLANE_GLYPHS), 0);
}

TEST_F(Fixture, SolidPerspectiveViewKeepsThePerspectivePane)
{
    d.solidViewOn = 1;
    d.perspMode = 3;
    d.RedrawScene(1, 0);
    EXPECT_EQ(Pixels(PANE_PERSPECTIVE, 0xFF), 0);
    EXPECT_GT(Pixels(PANE_FRONT, PLANE_EDGES), 0);
    // The perspective pane alone: the pane-wide operations do nothing.
    TestPanes single(100, 80);
    single.single = std::move(single.panes[0]);
    single.Attach(d);
    d.layout = PANE_PERSPECTIVE;
    CDisplayBuffer& b = single.single->buffer;
    b.pixels[0] = 0x55;
    d.ClearViews(15, 0xFF);
    d.RedrawScene(1, 0);
    EXPECT_EQ(b.pixels[0], 0x55);
}

TEST_F(Fixture, ThePaneMaskAndViewMaskLimitThePanes)
{
    d.paneMask = 1 << PANE_TOP;
    d.RedrawScene(1, 1);
    EXPECT_GT(Pixels(PANE_TOP, PLANE_EDGES), 0);
    EXPECT_EQ(Pixels(PANE_FRONT, 0xFF), 0);
    d.paneMask = 15;
    d.ClearViews(15, 0xFF);
    cube->flags = 1 << PANE_RIGHT;
    d.RedrawScene(0, 1);
    EXPECT_GT(Pixels(PANE_RIGHT, PLANE_EDGES), 0);
    EXPECT_EQ(Pixels(PANE_TOP, PLANE_EDGES), 0);
}

TEST_F(Fixture, ElementModesDrawOnlyPickedObjects)
{
    d.pickMode = 4;
    d.RedrawScene(0, 1);
    EXPECT_EQ(Pixels(PANE_FRONT, 0xFF), 0);
    cube->flags |= OBJ_PICKED;
    d.RedrawScene(0, 1);
    EXPECT_GT(Pixels(PANE_FRONT, PLANE_EDGES), 0);
}

TEST_F(Fixture, LaterStatePassesEndOnTop)
{
    // A second cube over the first one, picked: its edges win.
    Object* picked = make_test_cube(25);
    picked->flags = MARK_ALL_VIEWS | OBJ_PICKED;
    list_add_head(&objects, &picked->node);
    d.RedrawScene(0, 1);
    const CDisplayBuffer& b = panes.panes[PANE_FRONT]->buffer;
    int plain = 0, pickedPixels = 0;
    for (int i = 0; i < b.Stride() * b.Height(); ++i) {
        plain += b.pixels[i] == 0x01;
        pickedPixels += b.pixels[i] == 0x41;
    }
    EXPECT_EQ(plain, 0);
    EXPECT_GT(pickedPixels, 0);
}

// A light's glyph is its circle in every pane; its rays, square, pyramid or
// six rays are drawn only with the show-lamps bit (Light Lines). The camera's
// pyramid follows its own bit.
TEST(GlyphDrawing, LightRaysNeedTheShowLampsBit)
{
    struct Case {
        uint16_t type;
        int flags; // the Stage display flags
        bool more; // more than the circles
    } cases[] = {
        {0x0100, 2, false},      {0x0200, 2, true},        {0x0300, 2, true},
        {0x0500, 2, true},       {0x0600, 2, true},        {0x0700, 2, true},
        {0x0200, 0, false},      {0x0300, 0, false},       {0x0500, 0, false},
        {0x0600, 0, false},      {0x0700, 0, false},       {0x0500, 1, false},
        {GLYPH_CAMERA, 1, true}, {GLYPH_CAMERA, 0, false}, {GLYPH_CAMERA, 2, false},
    };
    // The pixels of the glyph of an object of the type.
    auto glyph_pixels = [](uint16_t type, int flags) {
        List objects;
        list_new(&objects);
        Object* light = glyph_object(type | SHAPE_PLAIN, {0, 0, 0}, 20);
        list_add_tail(&objects, &light->node);
        TestPanes panes(100, 80);
        CWireDrawing d;
        panes.Attach(d);
        d.objects = &objects;
        d.editorKind = 4;
        d.pickMode = 1;
        d.stageDisplayFlags = flags;
        d.isActorObject = [](const Object*) { return true; };
        d.gridOn = 0;
        d.SetDrawScheme(0);
        d.RedrawScene(1, 1);
        int n = 0;
        for (int kind = PANE_FRONT; kind <= PANE_TOP; ++kind)
            n += count_pixels(*panes.panes[kind], 0xFF);
        free_object_list(&objects, nullptr);
        return n;
    };
    const int light_circle = glyph_pixels(0x0100, 2);
    ASSERT_GT(light_circle, 0);
    const int camera_circles = glyph_pixels(GLYPH_CAMERA, 0);
    for (const Case& c : cases) {
        const int circles = c.type == GLYPH_CAMERA ? camera_circles : light_circle;
        const int n = glyph_pixels(c.type, c.flags);
        if (c.more)
            EXPECT_GT(n, circles) << std::hex << c.type << " flags " << c.flags;
        else
            EXPECT_EQ(n, circles) << std::hex << c.type << " flags " << c.flags;
    }
}

TEST_F(Fixture, TheCircleTableIsKeptForTheSameRadius)
{
    d.viewBits = 15;
    d.DrawCircle(cube, 10.0);
    EXPECT_DOUBLE_EQ(d.CircleRadius(), 10.0);
    d.DrawCircle(cube, 10.0 + 5e-7);
    EXPECT_DOUBLE_EQ(d.CircleRadius(), 10.0);
    d.DrawCircle(cube, 10.0 + 2e-6);
    EXPECT_DOUBLE_EQ(d.CircleRadius(), 10.0 + 2e-6);
}

TEST_F(Fixture, PathSegmentsNeedTheirFlagAndSplineKnotsHaveNoHandles)
{
    PathEditArrays work;
    ASSERT_EQ(path_edit_arrays_alloc(&work, 2), 1);
    work.knot_count = 2;
    Knot a{}, b{};
    a.frame.origin = Vector{-30, 0, 0};
    a.frame.axes = Axes{{0, 0, 1}, {1, 0, 0}, {0, -1, 0}};
    a.lengths[0] = a.lengths[2] = 10;
    a.lengths[1] = 30;
    a.next = 1;
    b = a;
    b.frame.origin = Vector{30, 0, 0};
    b.next = NO_KNOT;
    path_knot_handles(&work.records[0], &a);
    path_knot_handles(&work.records[1], &b);
    for (int i = 0; i < 2; ++i)
        work.knot_marks[i] = work.segment_marks[i] = 0x0f;
    d.path = &work;
    d.SetDrawScheme(16);
    d.DrawEditedPath();
    EXPECT_EQ(Pixels(PANE_FRONT, PLANE_EDGES), 0) << "no segment without flag 4";
    EXPECT_GT(Pixels(PANE_FRONT, PLANE_HANDLES), 0);
    d.ClearViews(15, 0xFF);
    work.records[0].knot.flags = KNOT_HAS_NEXT | KNOT_SPLINE;
    work.records[1].knot.flags = KNOT_HAS_PREV | KNOT_SPLINE;
    d.DrawEditedPath();
    EXPECT_GT(Pixels(PANE_FRONT, PLANE_EDGES), 0);
    EXPECT_EQ(Pixels(PANE_FRONT, PLANE_HANDLES), 0) << "spline knots draw no handles";
    // A next-knot number outside the array draws nothing.
    d.ClearViews(15, 0xFF);
    work.records[0].knot.next = 7;
    d.DrawEditedPath();
    EXPECT_EQ(Pixels(PANE_FRONT, PLANE_EDGES), 0);
    path_edit_arrays_free(&work);
}

TEST_F(Fixture, OverlayIsErasedOrKept)
{
    List picked;
    list_new(&picked);
    list_add_tail(&picked, &cube->pick_node);
    cube->flags |= OBJ_PICKED;
    d.pickedObjects = &picked;
    d.RedrawScene(0, 1);
    int edges = Pixels(PANE_FRONT, PLANE_EDGES);
    d.DrawPickedOverlay();
    EXPECT_TRUE(cube->flags & OBJ_DRAG_OVERLAY);
    EXPECT_GT(Pixels(PANE_FRONT, PLANE_OVERLAY), 0);
    // Erasing removes every overlay pixel and what carried it.
    d.EraseDirtyRects();
    EXPECT_EQ(Pixels(PANE_FRONT, PLANE_OVERLAY), 0);
    EXPECT_TRUE(rect_is_empty(panes.panes[PANE_FRONT]->overlayRect));
    cube->flags &= uint16_t(~OBJ_DRAG_OVERLAY);
    // Committing keeps the drawing without the overlay bit.
    d.RedrawScene(0, 1);
    d.DrawPickedOverlay();
    d.ClearPickedOverlay();
    EXPECT_FALSE(cube->flags & OBJ_DRAG_OVERLAY);
    EXPECT_EQ(Pixels(PANE_FRONT, PLANE_OVERLAY), 0);
    EXPECT_EQ(Pixels(PANE_FRONT, PLANE_EDGES), edges);
    list_remove(&cube->pick_node);
}

TEST_F(Fixture, DeformToolBendsThePickedBoxInTheDetailEditor)
{
    cube->flags = MARK_ALL_VIEWS | OBJ_FIXED_BOX | OBJ_PICKED;
    d.RedrawScene(0, 1);
    int straight = Pixels(PANE_FRONT, PLANE_EDGES);
    EXPECT_GT(straight, 0);
    int deformed = 0;
    d.editorKind = 1;
    d.deformToolActive = [] { return true; };
    d.deformPoint = [&deformed](Vector* v) {
        ++deformed;
        v->x += 0.01f * v->z * v->z; // a bend along z
    };
    d.ClearViews(15, 0xFF);
    d.RedrawScene(0, 1);
    // Eight corners, then 64 steps on each of the four edges along z.
    EXPECT_EQ(deformed, 8 + 4 * 64);
    EXPECT_NE(Pixels(PANE_FRONT, PLANE_EDGES), straight);
    // Not picked, or another editor: the plain box.
    deformed = 0;
    d.editorKind = 2;
    d.RedrawScene(0, 1);
    EXPECT_EQ(deformed, 0);
}

TEST_F(Fixture, PerspectivePreviewDrawsOverTheSolidView)
{
    d.perspMode = 3;
    d.solidViewOn = 1;
    d.DrawPerspPreview();
    EXPECT_EQ(d.solidViewOn, 1);
    // Shaded: every bit of the box's pixels is set.
    EXPECT_GT(Pixels(PANE_PERSPECTIVE, 0xFF), 0);
    EXPECT_EQ(Pixels(PANE_FRONT, 0xFF), 0);
    // Wireframe drawing itself keeps out of that pane.
    d.ClearPerspView();
    d.RedrawScene(0, 0);
    EXPECT_EQ(Pixels(PANE_PERSPECTIVE, 0xFF), 0);
}

// The plain objects are drawn first, then the picked ones: a caller that
// erased the picked objects' old lines erased the plain lines under them too.
TEST_F(Fixture, RedrawAllObjectsDrawsThePlainOnesThenThePickedOnes)
{
    Object* other = make_test_cube(10);
    other->flags = MARK_ALL_VIEWS;
    list_add_tail(&objects, &other->node);
    List picked;
    list_new(&picked);
    other->flags |= OBJ_PICKED;
    list_add_tail(&picked, &other->pick_node);
    d.pickedObjects = &picked;
    d.pickMode = 1;
    d.RedrawAllObjects();
    const CDisplayBuffer& b = panes.panes[PANE_FRONT]->buffer;
    int pickedEdges = 0, plainEdges = 0;
    for (int i = 0; i < b.Stride() * b.Height(); ++i) {
        pickedEdges += (b.pixels[i] & 0x41) == 0x41;
        plainEdges += (b.pixels[i] & 0x41) == 0x01;
    }
    EXPECT_GT(pickedEdges, 0);
    EXPECT_GT(plainEdges, 0) << "the unpicked cube is drawn as well";
    list_remove(&other->pick_node);
}

TEST_F(Fixture, SetDrawSchemeRewritesPrioritiesAndInvalidatesThePanes)
{
    int mapped = 0;
    d.mapColors = [&mapped] { ++mapped; };
    d.SetDrawScheme(12);
    EXPECT_EQ(panes.colors.picked_priority, 0);
    EXPECT_EQ(panes.colors.sets[3].priority, 1);
    EXPECT_EQ(mapped, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(panes.invalidated[i], 1) << i;
    d.SetDrawScheme(13); // not a row
    EXPECT_EQ(d.drawScheme, 12);
    EXPECT_EQ(mapped, 1);
}

} // namespace
