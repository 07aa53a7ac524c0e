// Pane buffers drawn by the wireframe drawing, compared with golden pictures
// in tests/data/editors: a cube under every draw scheme, a path with its
// knots and handles, lamp and camera glyphs, and the grid at its threshold.
#include "tests/editors/common/drawing_test_support.h"

#include "geometry/path/knot.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Scene owns its objects: the destructor frees the whole list, so each object added must be a heap
// object handed over to it.
struct Scene {
    List objects;
    Scene() { list_new(&objects); }
    ~Scene() { free_object_list(&objects, nullptr); }
    void Add(Object* o) { list_add_tail(&objects, &o->node); }
};

// The cube with elements in all four states.
Object* staged_cube()
{
    Object* cube = make_test_cube(25);
    cube->flags = uint16_t(MARK_ALL_VIEWS | OBJ_PICKED | 0x0100);
    // The first four points and edges take the four states 0x00 to 0x30 in bits 4 and 5, so one
    // cube shows every state.
    const uint8_t states[4] = {0x00, 0x10, 0x20, 0x30};
    for (int i = 0; i < 4; ++i) {
        cube->point_marks[i] = uint8_t(MARK_ALL_VIEWS | states[i]);
        cube->edge_marks[i] = uint8_t(MARK_ALL_VIEWS | states[i]);
    }
    return cube;
}

TEST(DrawingGolden, CubeUnderEachDrawScheme)
{
    // The panes must outlive the loop for compare_with_golden. Holding them in unique_ptr keeps
    // their addresses fixed while the vector grows, because shown holds raw pointers to them.
    std::vector<std::unique_ptr<TestPanes>> rows;
    std::vector<const TestPanes*> shown;
    std::vector<const EditorColors*> colors;
    Scene scene;
    scene.Add(staged_cube());
    // Sixteen schemes, one every four rows: 0, 4, …, 60.
    for (int row = 0; row < 64; row += 4) {
        rows.push_back(std::make_unique<TestPanes>(100, 80));
        TestPanes& panes = *rows.back();
        CWireDrawing d;
        panes.Attach(d);
        d.objects = &scene.objects;
        d.pickMode = 4; // Points: elements in four state passes
        d.gridSize = 20;
        d.SetDrawScheme(row);
        d.RedrawScene(1, 1);
        EXPECT_EQ(d.drawScheme, row);
        shown.push_back(&panes);
        colors.push_back(&panes.colors);
    }
    EXPECT_EQ(compare_with_golden(shown, colors, "cube_schemes_points.png"), "");

    // The object pick modes colour the whole object by its own state.
    rows.clear();
    shown.clear();
    colors.clear();
    Object* cube = node_object(scene.objects.head);
    for (int row = 0; row < 32; row += 4) {
        rows.push_back(std::make_unique<TestPanes>(100, 80));
        TestPanes& panes = *rows.back();
        CWireDrawing d;
        panes.Attach(d);
        d.objects = &scene.objects;
        d.pickMode = 1;
        d.gridSize = 20;
        // (row/4)%4 cycles the object's own state 0 to 3 in bits 4 and 5 over the eight rows, so
        // each state is shown under two schemes.
        cube->flags = uint16_t(MARK_ALL_VIEWS | ((row / 4) % 4) << 4);
        d.SetDrawScheme(row);
        d.RedrawScene(1, 1);
        shown.push_back(&panes);
        colors.push_back(&panes.colors);
    }
    EXPECT_EQ(compare_with_golden(shown, colors, "cube_schemes_objects.png"), "");
}

// A knot at p whose path direction is dir, with side lengths for handles.
Knot path_knot(Vector p, Vector dir, float side, uint16_t flags, uint16_t next)
{
    Knot k{};
    k.frame.origin = p;
    vnormalize(&dir);
    Vector up{0, 0, 1}, x, z;
    // The frame's x is dir × up, and z is x × dir, giving axes with Y along the path. Every
    // direction used has x = 1, so it is never parallel to up and the cross product does not
    // vanish.
    vcross(&x, &dir, &up);
    vnormalize(&x);
    vcross(&z, &x, &dir);
    k.frame.axes = Axes{x, dir, z};
    k.lengths[0] = side;
    k.lengths[1] = 40;
    k.lengths[2] = side;
    k.flags = flags;
    k.next = next;
    k.prev = NO_KNOT;
    return k;
}

TEST(DrawingGolden, PathWithKnotsAndHandles)
{
    Scene scene;
    Object* path = new_object();
    ASSERT_NE(path, nullptr);
    path->type = SHAPE_PLAIN | TYPE_PATH;
    path->flags = uint16_t(MARK_ALL_VIEWS | OBJ_PICKED);
    path->frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    path->size = Vector{10, 10, 10};
    Knot knots[4] = {
        path_knot({-40, 0, -20}, {1, 0.3f, 1}, 10, KNOT_HAS_NEXT, 1),
        path_knot({-15, 10, 20}, {1, -0.5f, 0.2f}, 12, KNOT_LINKED, 2),
        path_knot({15, -10, 15}, {1, 0.4f, -0.8f}, 8, KNOT_LINKED | KNOT_SPLINE, 3),
        path_knot({40, 0, -15}, {1, 0, -0.5f}, 10, KNOT_HAS_PREV, NO_KNOT),
    };
    // The object gets its own heap copy of the knots. The local array stays in use for building
    // the edit records below.
    path->knots = static_cast<Knot*>(std::malloc(sizeof knots));
    std::memcpy(path->knots, knots, sizeof knots);
    path->knot_count = 4;
    // The cache is allocated before update_object_cache fills it; the ASSERT stops the test if
    // allocation fails.
    ASSERT_EQ(alloc_object_cache(path), 1);
    update_object_cache(path, nullptr);
    scene.Add(path);

    PathEditArrays work;
    ASSERT_EQ(path_edit_arrays_alloc(&work, 4), 1);
    work.knot_count = 4;
    const uint8_t knotMarks[4] = {0x0f, 0x1f, 0x2f, 0x3f}; // plain, picked, highlighted, both
    // Only the second segment is picked; the others stay plain.
    const uint8_t segmentMarks[4] = {0x0f, 0x1f, 0x0f, 0x0f};
    for (int i = 0; i < 4; ++i) {
        // Each edit record is built from its knot, and its knot and segment marks are set
        // alongside.
        path_knot_handles(&work.records[i], &knots[i]);
        work.knot_marks[i] = knotMarks[i];
        work.segment_marks[i] = segmentMarks[i];
    }

    TestPanes panes(100, 80);
    CWireDrawing d;
    panes.Attach(d);
    d.objects = &scene.objects;
    // pickMode 11, with currentObject and path set, draws the edited path through the work arrays.
    // That is why both handle and point pixels are expected.
    d.pickMode = 11;
    d.currentObject = path;
    d.path = &work;
    d.gridOn = 0;
    d.SetDrawScheme(16);
    d.RedrawScene(1, 1);
    EXPECT_GT(count_pixels(*panes.panes[PANE_FRONT], PLANE_HANDLES), 0);
    EXPECT_GT(count_pixels(*panes.panes[PANE_FRONT], PLANE_POINTS), 0);
    EXPECT_EQ(compare_with_golden({&panes}, {&panes.colors}, "path_knots.png"), "");
    path_edit_arrays_free(&work);
}

TEST(DrawingGolden, LampAndCameraGlyphs)
{
    Scene scene;
    scene.Add(glyph_object(0x0300 | SHAPE_PLAIN, {-30, 0, -10}, 12)); // pyramid lamp
    scene.Add(glyph_object(GLYPH_CAMERA | SHAPE_PLAIN, {30, 0, 10}, 12));
    // An ordinary object that is a lamp shows its rays in the Stage editor.
    Object* lamp = glyph_object(SHAPE_PLAIN, {0, 0, 25}, 8);
    lamp->lamp = 0x0001 | 0x0004;
    scene.Add(lamp);

    TestPanes panes(100, 80);
    CWireDrawing d;
    panes.Attach(d);
    d.objects = &scene.objects;
    d.pickMode = 1;
    d.editorKind = 4;
    d.stageDisplayFlags = 3; // camera and lamps shown
    // Every object counts as an actor here, so the Stage-only lamp rays can be drawn.
    d.isActorObject = [](const Object*) { return true; };
    d.gridOn = 0;
    d.SetDrawScheme(0);
    d.RedrawScene(1, 1);
    EXPECT_GT(count_pixels(*panes.panes[PANE_TOP], PLANE_GLYPHS), 0);
    EXPECT_EQ(compare_with_golden({&panes}, {&panes.colors}, "glyphs.png"), "");
}

TEST(DrawingGolden, GridAtTheThreshold)
{
    TestPanes panes(100, 80);
    CWireDrawing d;
    panes.Attach(d);
    d.gridSize = 2.0; // two pixels apart at one pixel a unit: still drawn
    d.SetDrawScheme(0);
    d.RedrawScene(1, 1);
    EXPECT_GT(count_pixels(*panes.panes[PANE_FRONT], PLANE_GRID), 0);
    // The perspective pane gets no grid even at a spacing the flat panes still draw.
    EXPECT_EQ(count_pixels(*panes.panes[PANE_PERSPECTIVE], PLANE_GRID), 0);
    EXPECT_EQ(compare_with_golden({&panes}, {&panes.colors}, "grid_threshold.png"), "");

    TestPanes below(100, 80);
    // A second set of panes is attached to the same drawing. At 1.99 units, one pixel a unit puts
    // the lines just under two pixels apart, so no pane draws the grid.
    below.Attach(d);
    d.gridSize = 1.99;
    d.RedrawScene(1, 1);
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(count_pixels(*below.panes[kind], PLANE_GRID), 0) << kind;
}

} // namespace
