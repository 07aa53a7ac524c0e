// Blob hierarchies in the scanline and wire renderers: two touching elements
// render as one closed surface that bridges the gap between their spheres;
// a blob that cannot be meshed renders as its spheres, telling the user once;
// one past the size limit is split into pieces that are all drawn.
#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "core/model/scene.h"
#include "geometry/mesh/blob_field.h"
#include "render/scanline/scanline_renderer.h"
#include "render/wire/wire_renderer.h"
#include "tests/render/renderer/renderer_fixtures.h"
#include "tests/render/scanline/scanline_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int W = 64;
constexpr int H = 32;
constexpr double VIEW = 1.2;    // view width at distance 1
constexpr double DEPTH = 6.0;   // the elements' distance from the camera
constexpr double CENTRE = 1.25; // elements at x = -1.25 and 1.25, radius 1
constexpr double LIT_WITHIN = 0.8;

// Scenes are built at a scale: the camera and the elements' places and radii
// grow with it, so the picture stays the same.
Object* blob_element(double x, float strength, uint16_t density, float scale)
{
    Object* o = new_object();
    o->type = SHAPE_SPHERE;
    o->frame.origin = Vector{float(x) * scale, float(DEPTH) * scale, 0.0f};
    o->size = Vector{scale, scale, scale};
    o->color[1] = o->color[2] = o->color[3] = 255;
    o->blob = new_blob_attributes();
    o->blob->strength = strength;
    o->blob->density = density;
    return o;
}

// A two-element blob hierarchy (the second element a child of the first)
// and a light beside the camera; some ambient light, so that no part of the
// surface is black.
Object* build_blob_scene(CScene* scene, int mode, float strength, uint16_t density,
                         float scale = 1.0f)
{
    scene->mode = static_cast<uint16_t>(mode);
    scene->settings16[1] = 255; // no anti-aliasing: every pixel is its centre sample
    for (float& a : scene->globals.ambient)
        a = 0.3f;
    Object* root = blob_element(-CENTRE, strength, density, scale);
    adopt(&scene->objects, root);
    adopt(&scene->objects, blob_element(CENTRE, strength, density, scale), root);
    Object* light = new_object();
    light->lamp = 1;
    light->frame.origin = Vector{0.0f, 0.0f, 3.0f * scale};
    adopt(&scene->objects, light);
    return root;
}

// The point of the elements' plane that pixel (x, y) shows, and its distance
// from the nearer element centre.
double centre_distance(int x, int y, double* px, double* pz)
{
    const double unit = VIEW * DEPTH / W;
    *px = (x + 0.5 - W / 2.0) * unit;
    *pz = (H / 2.0 - y - 0.5) * unit;
    return std::min(std::hypot(*px + CENTRE, *pz), std::hypot(*px - CENTRE, *pz));
}

bool lit(uint32_t pixel)
{
    return ((pixel >> 16) & 0xff) > 20 || ((pixel >> 8) & 0xff) > 20 || (pixel & 0xff) > 20;
}

enum class Shape { Blob, Spheres, Nothing };

// Every pixel well inside the expected shape is lit, every pixel clear of
// it shows the (black) background.
void expect_shape(const CPackedTarget& target, Shape shape, const std::string& what)
{
    ASSERT_EQ(target.pixels.size(), size_t(W) * H) << what;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double px, pz;
            const double d = centre_distance(x, y, &px, &pz);
            const bool neck = std::fabs(px) < 0.3 && std::fabs(pz) < 0.4;
            bool inside = false, outside = false;
            switch (shape) {
            case Shape::Blob:
                inside = d < LIT_WITHIN || neck;
                outside = d > 1.7;
                break;
            case Shape::Spheres:
                inside = d < LIT_WITHIN;
                outside = d > 1.15; // the gap between the spheres too
                break;
            case Shape::Nothing:
                outside = true;
                break;
            }
            const uint32_t p = target.At(x, y);
            if (inside) {
                EXPECT_TRUE(lit(p)) << what << ": hole at " << x << "," << y;
            }
            if (outside) {
                EXPECT_EQ(p, 0u) << what << ": surface at " << x << "," << y;
            }
        }
}

std::unique_ptr<CRenderer> make_renderer(bool wire)
{
    if (wire)
        return std::make_unique<CWireRenderer>();
    return std::make_unique<CScanlineRenderer>();
}

size_t told(const ScriptedMessages& messages, const std::string& start)
{
    return std::count_if(messages.seen.begin(), messages.seen.end(),
                         [&](const MessageRequest& m) { return m.text.rfind(start, 0) == 0; });
}

TEST(BlobRenderTest, BlobsRenderAsOneSurfaceOrAsTheirSpheres)
{
    struct Case {
        const char* what;
        float strength;
        uint16_t density;
        Shape shape;
        size_t refusals; // "The blob mesh grid is too large" shown
    };
    const Case cases[] = {
        {"two touching elements", 1.0f, 8, Shape::Blob, 0},
        // Density 32767 over these elements asks for a grid far past the cap.
        {"a grid too large", 1.0f, 32767, Shape::Spheres, 1},
        // The field of such elements never reaches the threshold: no surface.
        {"strength 0.6", 0.6f, 8, Shape::Nothing, 0},
    };
    for (bool wire : {false, true}) {
        for (const Case& c : cases) {
            const std::string what = std::string(wire ? "wire: " : "scanline: ") + c.what;
            ScriptedMessages messages;
            CScene scene;
            build_blob_scene(&scene, wire ? RENDER_COLOR_SHADE : RENDER_SCANLINE, c.strength,
                             c.density);
            CPackedTarget target(W, H, VIEW);
            std::unique_ptr<CRenderer> renderer = make_renderer(wire);
            ASSERT_EQ(render_frame(*renderer, target, scene), STEP_DONE) << what;
            expect_shape(target, c.shape, what);
            EXPECT_EQ(told(messages, "The blob mesh grid is too large"), c.refusals) << what;
        }
    }
}

TEST(BlobRenderTest, BlobThatCannotBeMeshedForWantOfMemoryRendersAsItsSpheres)
{
    // The first allocation of the blob step fails: the mesher gives up with
    // "Not enough memory" and both elements are drawn as spheres.
    ScriptedMessages messages;
    CScene scene;
    build_blob_scene(&scene, RENDER_SCANLINE, 1.0f, 8);
    CPackedTarget target(W, H, VIEW);
    CScanlineRenderer renderer;
    ASSERT_TRUE(renderer.Begin(&target, &scene));
    int r = STEP_MORE;
    // Particles load and the blob pass starts within the first steps; the
    // first object of the pass is the blob's root.
    while (r == STEP_MORE && !renderer.MeshingBlobs())
        r = renderer.Step();
    ASSERT_EQ(r, STEP_MORE);
    mem_fail_nth(1);
    r = renderer.Step();
    EXPECT_FALSE(mem_fail_pending());
    mem_fail_nth(0);
    while (r == STEP_MORE)
        r = renderer.Step();
    renderer.End(&scene);
    ASSERT_EQ(r, STEP_DONE);
    expect_shape(target, Shape::Spheres, "out of memory");
    EXPECT_EQ(told(messages, "Not enough memory"), 1u);
}

TEST(BlobRenderTest, BlobPastTheSizeLimitIsSplitAndEveryPieceIsDrawn)
{
    CScene scene;
    // Elements of radius 10 meshed at density 44 give some 40,000 triangles
    // on a grid of about 200 cubes a side.
    Object* root = build_blob_scene(&scene, RENDER_SCANLINE, 1.0f, 44, 10.0f);
    CPackedTarget target(W, H, VIEW);
    CScanlineRenderer renderer;
    ASSERT_EQ(render_frame(renderer, target, scene), STEP_DONE);
    // The second element, then the pieces split off the mesh.
    int pieces = 0;
    for (Node* n = root->children.head; n->next; n = n->next)
        pieces += node_object(n)->face_count > 0;
    EXPECT_GE(pieces, 1);
    expect_shape(target, Shape::Blob, "split blob");
}

} // namespace
