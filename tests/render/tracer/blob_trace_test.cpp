// Blob hierarchies in the ray tracer: by default they are meshed, so two
// touching elements are traced as one closed surface that bridges the gap
// between their spheres; a blob whose meshing fails (memory running out at
// any allocation of the mesher) is traced as its spheres.
#include "core/kernel/memory.h"
#include "editors/detail/mesh/blob_field.h"
#include "tests/render/real_blob_mesher.h"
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

Object* blob_element(double x)
{
    Object* o = make_sphere_object({float(x), 0, 0}, 1.0f, 255, 255, 255);
    o->blob = new_blob_attributes();
    return o;
}

// A two-element blob hierarchy and a light beside the camera; some ambient
// light, so that no part of the surface is black.
void build_blob_scene(CScene* scene)
{
    set_anti_aliasing(scene, true, 255, 0);
    for (float& a : scene->globals.ambient)
        a = 0.3f;
    Object* root = blob_element(-CENTRE);
    add_object(scene, root);
    Object* child = blob_element(CENTRE);
    child->parent = root;
    list_add_tail(&root->children, &child->node);
    add_object(scene, make_point_light({0, -6, 3}, 255.0f, false));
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
    tracer.blobMesher = real_blob_mesher();
    ASSERT_EQ(render(&tracer, &frame, &scene), STEP_DONE);
    expect_shape(frame, true, "meshed");
}

TEST(BlobTraceTest, WithoutAMesherTheElementsAreTracedAsSpheres)
{
    CScene scene;
    build_blob_scene(&scene);
    TestFrame frame(W, H, {0, -float(DEPTH), 0}, VIEW);
    CRayTracer tracer;
    ASSERT_EQ(render(&tracer, &frame, &scene), STEP_DONE);
    expect_shape(frame, false, "no mesher");
}

// The real mesher with the nth of its allocations failing.
struct FailingMesher {
    int n = 0;
    bool pending = false; // the mesher made fewer than n allocations
    int calls = 0;
};

int failing_mesher(void* context, Object* blob, void* window)
{
    auto* f = static_cast<FailingMesher*>(context);
    ++f->calls;
    mem_fail_nth(f->n);
    const int ok = mesh_blob_for_test(nullptr, blob, window);
    f->pending = mem_fail_pending();
    mem_fail_nth(0);
    return ok;
}

TEST(BlobTraceTest, BlobWhoseMeshingRunsOutOfMemoryIsTracedAsItsSpheres)
{
    int failures = 0;
    for (int n = 1;; ++n) {
        CScene scene;
        build_blob_scene(&scene);
        TestFrame frame(W, H, {0, -float(DEPTH), 0}, VIEW);
        CRayTracer tracer;
        FailingMesher mesher{n};
        tracer.blobMesher = BlobMeshHook{failing_mesher, &mesher};
        ASSERT_EQ(render(&tracer, &frame, &scene), STEP_DONE) << n;
        // One call for the hierarchy, also when it fails.
        EXPECT_EQ(mesher.calls, 1) << n;
        if (mesher.pending) {
            expect_shape(frame, true, "no failure");
            break;
        }
        ++failures;
        expect_shape(frame, false, "allocation " + std::to_string(n) + " failing");
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(failures, 3);
}

} // namespace
