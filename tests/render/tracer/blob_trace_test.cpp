// Blob hierarchies in the ray tracer: they are meshed, so two touching
// elements are traced as one closed surface that bridges the gap between
// their spheres; a blob whose meshing fails (a grid too large, memory running
// out at any allocation of the mesher) is traced as its spheres.
#include "core/kernel/memory.h"
#include "geometry/mesh/blob_field.h"
#include "tests/support/message_recorder.h"
#include "tracer_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int W = 64;
constexpr int H = 32;
constexpr float VIEW = 1.2f;    // view width at distance 1
constexpr double DEPTH = 6.0;   // the camera's distance from the elements
constexpr double CENTRE = 1.25; // elements at x = -1.25 and 1.25, radius 1

Object* blob_element(double x, uint16_t density)
{
    Object* o = make_sphere_object({float(x), 0, 0}, 1.0f, 255, 255, 255);
    o->blob = new_blob_attributes();
    if (density)
        o->blob->density = density;
    return o;
}

// A two-element blob hierarchy and a light beside the camera; some ambient
// light, so that no part of the surface is black. Density 0 keeps the
// elements' default. The hierarchy's root.
Object* build_blob_scene(CScene* scene, uint16_t density = 0)
{
    set_anti_aliasing(scene, true, 255, 0);
    for (float& a : scene->globals.ambient)
        a = 0.3f;
    Object* root = blob_element(-CENTRE, density);
    add_object(scene, root);
    Object* child = blob_element(CENTRE, density);
    child->parent = root;
    list_add_tail(&root->children, &child->node);
    add_object(scene, make_point_light({0, -6, 3}, 255.0f, false));
    return root;
}

size_t told(const MessageRecorder& messages, const std::string& start)
{
    return std::count_if(messages.messages().begin(), messages.messages().end(),
                         [&](const MessageRequest& m) { return m.text.rfind(start, 0) == 0; });
}

bool lit(const uint8_t* bgr)
{
    return bgr[0] > 20 || bgr[1] > 20 || bgr[2] > 20;
}

// Every pixel well inside the shape (the blob with its neck, or the two
// spheres) is lit; every pixel clear of it is black.
void expect_shape(const TestFrame& frame, bool blob, const std::string& what)
{
    const double unit = VIEW * DEPTH / W;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double px = (x + 0.5 - W / 2.0) * unit, pz = (H / 2.0 - y - 0.5) * unit;
            const double d = std::min(std::hypot(px + CENTRE, pz), std::hypot(px - CENTRE, pz));
            const bool neck = std::fabs(px) < 0.3 && std::fabs(pz) < 0.4;
            const bool inside = d < 0.8 || (blob && neck);
            const bool outside = d > (blob ? 1.7 : 1.15);
            const uint8_t* p = frame.Pixel(x, y);
            if (inside) {
                EXPECT_TRUE(lit(p)) << what << ": hole at " << x << "," << y;
            }
            if (outside) {
                EXPECT_FALSE(p[0] || p[1] || p[2]) << what << ": surface at " << x << "," << y;
            }
        }
}

TEST(BlobTraceTest, TouchingElementsAreTracedAsOneSurface)
{
    CScene scene;
    build_blob_scene(&scene);
    TestFrame frame(W, H, {0, -float(DEPTH), 0}, VIEW);
    CRayTracer tracer;
    ASSERT_EQ(render(&tracer, &frame, &scene), STEP_DONE);
    expect_shape(frame, true, "meshed");
}

TEST(BlobTraceTest, BlobWhoseGridIsTooLargeIsTracedAsItsSpheresAndRefusedOnce)
{
    MessageRecorder messages;
    CScene scene;
    // Density 32767 over these elements asks for a grid far past the cap.
    build_blob_scene(&scene, 32767);
    TestFrame frame(W, H, {0, -float(DEPTH), 0}, VIEW);
    CRayTracer tracer;
    ASSERT_EQ(render(&tracer, &frame, &scene), STEP_DONE);
    expect_shape(frame, false, "grid too large");
    // The hierarchy is refused once, not once for each of its elements.
    EXPECT_EQ(told(messages, "The blob mesh grid is too large"), 1u);
}

// Memory runs out at the nth allocation of the step that meshes the
// hierarchy, for every n until the step makes fewer than n allocations.
TEST(BlobTraceTest, BlobWhoseMeshingRunsOutOfMemoryIsTracedAsItsSpheres)
{
    int failures = 0;
    for (int n = 1;; ++n) {
        MessageRecorder messages;
        CScene scene;
        Object* root = build_blob_scene(&scene);
        Object* child = first_object(&root->children);
        TestFrame frame(W, H, {0, -float(DEPTH), 0}, VIEW);
        CRayTracer tracer;
        ASSERT_EQ(tracer.Begin(&frame.target, &scene), 1) << n;
        int r = STEP_MORE;
        while (r == STEP_MORE && !tracer.MeshingBlobs())
            r = tracer.Step();
        ASSERT_EQ(r, STEP_MORE) << n;
        // The first object of the blob pass is the hierarchy's root.
        ASSERT_EQ(tracer.prepObject, root) << n;
        mem_fail_nth(n);
        r = tracer.Step();
        const bool pending = mem_fail_pending();
        mem_fail_nth(0);
        ASSERT_EQ(r, STEP_MORE) << n;
        if (!pending) {
            // One attempt for the hierarchy, also when it fails: both
            // elements are marked to be traced as spheres at once, so the
            // child is not meshed again.
            EXPECT_NE(root->type & TYPE_BLOB_AS_SPHERE, 0) << n;
            EXPECT_NE(child->type & TYPE_BLOB_AS_SPHERE, 0) << n;
        }
        while (r == STEP_MORE)
            r = tracer.Step();
        tracer.End(&scene);
        ASSERT_EQ(r, STEP_DONE) << n;
        if (pending) {
            expect_shape(frame, true, "no failure");
            break;
        }
        ++failures;
        expect_shape(frame, false, "allocation " + std::to_string(n) + " failing");
        std::string seen;
        for (const MessageRequest& m : messages.messages())
            seen += " [" + m.text + "]";
        // Told once, by the mesher or by the geometry arrays it grows.
        EXPECT_EQ(messages.count(), 1u) << n << seen;
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(failures, 3);
}

} // namespace
