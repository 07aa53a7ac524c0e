// The preview's scene: the plate and the backdrop grid, the renderer choice,
// the views turning camera and light, the object sample and the environment
// image.
#include "render/ui/attrib_preview_scene.h"

#include "core/model/object.h"
#include "core/model/scene.h"
#include "display/offscreen_bitmap.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// Collects the scene's objects in list order. The list ends in a node whose next is null and which
// holds no object, so the loop stops one node before it. The tests below read the result as
// camera, light, then sample.
std::vector<Object*> objects_of(const CScene& scene)
{
    std::vector<Object*> list;
    for (Node* n = scene.objects.head; n->next; n = n->next)
        list.push_back(node_object(n));
    return list;
}

// Every edge joins two points of the object, and every face's three edges
// close a triangle.
void expect_closed_triangles(const Object* o)
{
    // Each edge must join two distinct points, both with indices inside the point array.
    for (int i = 0; i < o->edge_count; ++i) {
        EXPECT_LT(o->edges[i].p[0], o->point_count);
        EXPECT_LT(o->edges[i].p[1], o->point_count);
        EXPECT_NE(o->edges[i].p[0], o->edges[i].p[1]);
    }
    for (int f = 0; f < o->face_count; ++f) {
        // Each face names three edges. Their six ends go into a multiset, and a closed triangle
        // has exactly three distinct ends among them.
        std::multiset<int> ends;
        for (int k = 0; k < 3; ++k) {
            // This is an ASSERT rather than an EXPECT because an out-of-range edge index would
            // read past the edge array. On failure it returns from this helper at once.
            ASSERT_LT(o->faces[f].e[k], o->edge_count);
            const Edge& e = o->edges[o->faces[f].e[k]];
            ends.insert(e.p[0]);
            ends.insert(e.p[1]);
        }
        // Three corners, each met by two edges.
        EXPECT_EQ(std::set<int>(ends.begin(), ends.end()).size(), 3u) << "face " << f;
    }
}

TEST(AttribPreviewScene, PlateAndGridAreWholeMeshes)
{
    Object* plate = make_preview_plate();
    ASSERT_NE(plate, nullptr);
    // A box: 8 corners; 12 sides plus one diagonal on each of the 6 faces gives 18 edges; two
    // triangles per face gives 12 faces.
    EXPECT_EQ(plate->point_count, 8);
    EXPECT_EQ(plate->edge_count, 18);
    EXPECT_EQ(plate->face_count, 12);
    expect_closed_triangles(plate);
    free_object(plate, nullptr);

    // A 100 by 100 grid of 10 by 10 cells has 11 x 11 = 121 points. It has 110 edges each way plus
    // one diagonal per cell, so 110 + 110 + 100 = 320 edges, and two triangles per cell, so 200
    // faces.
    Object* grid = make_preview_grid(100, 100, 10, 10);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->point_count, 121);
    EXPECT_EQ(grid->edge_count, 320);
    EXPECT_EQ(grid->face_count, 200);
    expect_closed_triangles(grid);
    // The grid is centred on the origin: the first point sits at -50 on x and the last, index 120,
    // at +50 on z.
    EXPECT_FLOAT_EQ(grid->points[0].x, -50.0f);
    EXPECT_FLOAT_EQ(grid->points[120].z, 50.0f);
    free_object(grid, nullptr);
    // A zero cell count yields no grid, and so does a count of 200 by 200.
    EXPECT_EQ(make_preview_grid(10, 10, 0, 3), nullptr);
    EXPECT_EQ(make_preview_grid(10, 10, 200, 200), nullptr);
}

TEST(AttribPreviewScene, RenderModeOfTheChoice)
{
    // Each case pairs a shape and a renderer choice with the mode it should give.
    struct Case {
        int shape, choice, mode;
    };
    // The render output's numbering: 4 scanline, 5 ray trace.
    const Case cases[] = {
        {PREVIEW_PLANE, PREVIEW_DEFAULT, 5},  {PREVIEW_SPHERE, PREVIEW_DEFAULT, 5},
        {PREVIEW_OBJECT, PREVIEW_DEFAULT, 4}, {PREVIEW_PLANE, PREVIEW_SCAN, 4},
        {PREVIEW_OBJECT, PREVIEW_TRACE, 5},
    };
    for (const Case& c : cases) {
        PreviewOptions o;
        o.shape = c.shape;
        o.choice = c.choice;
        EXPECT_EQ(preview_render_mode(o), c.mode) << c.shape << " " << c.choice;
    }
}

TEST(AttribPreviewScene, ViewsTurnCameraLightAndPlateTogether)
{
    AttribBounds bounds;
    int stores = 0;
    // The store is handed each built sample. It counts the calls, checks that a built-in shape
    // comes stripped, and marks the sample's colour so the test can find that same object in the
    // scene. build_preview_scene passes on its return value of 1.
    const PreviewStore store = [&stores](Object* sample, bool strip) {
        ++stores;
        EXPECT_TRUE(strip);
        sample->color[1] = 255;
        return 1;
    };
    CScene front, top;
    PreviewOptions o;
    ASSERT_EQ(build_preview_scene(front, o, 100, 100, nullptr, bounds, store), 1);
    // View 2 is the top view. Apart from the view, both scenes are built from the same options.
    o.view = 2;
    ASSERT_EQ(build_preview_scene(top, o, 100, 100, nullptr, bounds, store), 1);
    EXPECT_EQ(stores, 2);
    const auto f = objects_of(front);
    const auto t = objects_of(top);
    ASSERT_EQ(f.size(), 3u); // camera, light, sample
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(front.camera, f[0]);
    EXPECT_EQ(std::string(f[0]->name), "CAMERA");
    EXPECT_EQ(f[0]->type, 0x800);
    EXPECT_EQ(f[1]->lamp, 1);
    EXPECT_EQ(f[2]->color[1], 255);
    EXPECT_EQ(front.mode, 5u);
    EXPECT_EQ(front.width, 100u);
    EXPECT_EQ(front.settings32[3], 12u);
    // From the front the camera stands at -y; from the top it stands above.
    EXPECT_NEAR(f[0]->frame.origin.y, -402.7862f, 0.01f);
    EXPECT_NEAR(t[0]->frame.origin.z, 402.7862f, 0.01f);
    EXPECT_NEAR(t[0]->frame.origin.y, 0.0f, 0.01f);
    // The plate's wide square (20 units behind its face) turns with them.
    EXPECT_NEAR(f[2]->points[4].y, 20.001f, 0.001f);
    EXPECT_NEAR(t[2]->points[4].z, -20.001f, 0.001f);
}

TEST(AttribPreviewScene, ObjectSampleIsCentredAndScaled)
{
    // Two points 400 apart on x, far from the origin, plus one child. This lets the test show that
    // the sample is moved to the centre, scaled, and cut from its children.
    Object* edited = new_object_geometry(2, 1, 0);
    edited->frame.origin = Vector{1000, 0, 0};
    edited->points[0] = Vector{1000, 0, 0};
    edited->points[1] = Vector{1400, 0, 0};
    edited->edges[0] = Edge{{0, 1}};
    edited->lamp = 0x0101;
    AttribBounds bounds;
    // A bounds max of 400 on x is the extent that gives scale 4 in the camera checks below.
    bounds.max = Vector{400, 0, 0};
    Object* child = new_object();
    child->parent = edited;
    list_add_tail(&edited->children, &child->node);

    PreviewOptions o;
    o.shape = PREVIEW_OBJECT;
    CScene scene;
    ASSERT_EQ(build_preview_scene(scene, o, 80, 40, edited, bounds,
                                  [](Object* s, bool strip) {
                                      EXPECT_FALSE(strip);
                                      return s != nullptr;
                                  }),
              1);
    const auto objects = objects_of(scene);
    ASSERT_EQ(objects.size(), 3u);
    const Object* sample = objects[2];
    EXPECT_TRUE(list_is_empty(&sample->children));
    EXPECT_EQ(sample->lamp & 0x0100, 0);
    // The points 1000 and 1400 are centred on their midpoint, 1200, which gives -200 and 200.
    EXPECT_NEAR(sample->points[0].x, -200.0f, 0.01f);
    EXPECT_NEAR(sample->points[1].x, 200.0f, 0.01f);
    // Scale 4 (an extent of 400); a wide window widens the camera.
    EXPECT_NEAR(scene.camera->frame.origin.y, -402.7862f * 4, 0.1f);
    // The camera's width grows with the window's aspect, 80 / 40 = 2, and with the scale of 4.
    EXPECT_NEAR(scene.camera->size.x, 80 * 139.1869f / 40 * 4, 0.1f);
    EXPECT_EQ(scene.settings16[4], 4);
    EXPECT_EQ(scene.mode, 4u);
    // The edited object keeps its children.
    EXPECT_EQ(first_object(&edited->children), child);
    free_object(edited, nullptr);
}

TEST(AttribPreviewScene, BackdropWidensWithTheWindow)
{
    AttribBounds bounds;
    PreviewOptions o;
    o.backdrop = 1;
    CScene square, wide;
    // Both builds use the same store and differ only in window width.
    const PreviewStore store = [](Object*, bool) { return 1; };
    ASSERT_EQ(build_preview_scene(square, o, 50, 50, nullptr, bounds, store), 1);
    ASSERT_EQ(build_preview_scene(wide, o, 150, 50, nullptr, bounds, store), 1);
    const Object* a = objects_of(square).back();
    const Object* b = objects_of(wide).back();
    EXPECT_EQ(a->face_count, 70);
    EXPECT_EQ(a->properties[0], 255);
    EXPECT_NEAR(a->points[0].x, -72.5f, 0.01f);
    // A window three times as wide (150 against 50) moves the backdrop's left edge three times as
    // far out. Its height stays the same.
    EXPECT_NEAR(b->points[0].x, -72.5f * 3, 0.01f);
    EXPECT_NEAR(a->points[0].y, 66.0f, 0.01f);
    // Coloured and black faces alternate, the same in every build.
    EXPECT_EQ(a->face_colors[3] | a->face_colors[4] | a->face_colors[5], 0);
    EXPECT_NE(a->face_colors[0] | a->face_colors[1] | a->face_colors[2], 0);
    // Face colours take three bytes per face, so 3 * 70 covers the whole table. Equal tables show
    // that the pattern does not vary with the window width.
    EXPECT_EQ(0, std::memcmp(a->face_colors, b->face_colors, 3 * 70));
}

TEST(AttribPreviewScene, EnvironmentRunsFromWhiteToBlack)
{
    COffscreenBitmap a, b;
    ASSERT_EQ(make_preview_environment(a), 1);
    ASSERT_EQ(make_preview_environment(b), 1);
    // Sums the first 30 bytes of a row. The limits 30 * 200 and 30 * 60 are thresholds on that
    // byte sum.
    auto brightness = [](const COffscreenBitmap& image, int row) {
        int sum = 0;
        for (int i = 0; i < 30; ++i)
            sum += image.Row(row)[i];
        return sum;
    };
    EXPECT_GT(brightness(a, 0), 30 * 200); // the first pixel is white
    EXPECT_EQ(a.Row(0)[0], 255);
    EXPECT_LT(brightness(a, 9), 30 * 60);
    // Brightness falls from the upper rows towards the lower ones.
    EXPECT_GT(brightness(a, 2), brightness(a, 7));
    // Two builds give identical rows, byte for byte.
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(0, std::memcmp(a.Row(y), b.Row(y), 30)) << y;
}

} // namespace
