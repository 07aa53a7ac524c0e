// The ray tracer end to end over an image target: an empty scene, the
// Lambert value of a lit sphere, soft shadows, repeatability and a golden
// image of a small scene.
#include "core/kernel/memory.h"
#include "geometry/mesh/blob_field.h"
#include "render/output/image_target.h"
#include "tests/support/message_recorder.h"
#include "tracer_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

namespace {

uint8_t byte_of(double c)
{
    return color_byte(c);
}

TEST(RayTracer, EmptySceneIsBackgroundOnly)
{
    CScene scene;
    const float sky[3] = {0.2f, 0.4f, 0.6f};
    std::memcpy(scene.globals.horizon, sky, sizeof sky);
    std::memcpy(scene.globals.zenith, sky, sizeof sky);
    std::memcpy(scene.globals.nadir, sky, sizeof sky);
    TestFrame frame(12, 9);
    CRayTracer tracer;
    EXPECT_EQ(render(&tracer, &frame, &scene), STEP_DONE);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            const uint8_t* p = frame.Pixel(x, y);
            // The frame stores each pixel blue first, so p[2] is the red channel and p[0] the blue
            // one.
            ASSERT_EQ(p[2], byte_of(0.2f));
            ASSERT_EQ(p[1], byte_of(0.4f));
            ASSERT_EQ(p[0], byte_of(0.6f));
        }
    // One ray goes to each pixel, which makes 12 * 9 = 108 rays, and none of them meets anything.
    EXPECT_EQ(tracer.raysTraced, 12 * 9);
}

TEST(RayTracer, LitSphereMatchesLambertAtTheCentrePixel)
{
    CScene scene;
    const Vector lightPos{3, -5, 4};
    add_object(&scene, make_sphere_object({0, 0, 0}, 1.0f, 200, 100, 50));
    add_object(&scene, make_point_light(lightPos, 255.0f, false));
    TestFrame frame(41, 41);
    CRayTracer tracer;
    ASSERT_EQ(render(&tracer, &frame, &scene), STEP_DONE);
    // The centre ray meets the sphere at (0, -1, 0), normal (0, -1, 0).
    Vector hit{0, -1, 0}, l;
    // l = (3, -5, 4) - (0, -1, 0) = (3, -4, 4). It normalises to a length of sqrt(41) ≈ 6.403, so
    // c = -l.y ≈ 0.6247. That is the cosine between the normal (0, -1, 0) and the light direction.
    vsub(&l, &lightPos, &hit);
    vnormalize(&l);
    double c = -l.y;
    // The light's 255 becomes 255/256. A colour byte scaled by 257/65536 maps 255 to 65535/65536,
    // so the expected red is about 0.7843 * 0.9961 * 0.6247 ≈ 0.488.
    double light = 255.0 / 256.0;
    // In a 41 x 41 frame, (20, 20) is the centre pixel, and its ray goes straight down the y axis.
    const uint8_t* p = frame.Pixel(20, 20);
    EXPECT_EQ(p[2], byte_of(200 * 257 / 65536.0 * light * c));
    EXPECT_EQ(p[1], byte_of(100 * 257 / 65536.0 * light * c));
    EXPECT_EQ(p[0], byte_of(50 * 257 / 65536.0 * light * c));
}

TEST(RayTracer, TwoRendersOfOneSceneAreIdentical)
{
    CScene scene;
    Object* rough = make_sphere_object({0, 0, 0}, 1.0f, 200, 200, 200);
    rough->properties[2] = 90; // roughness draws from the tracer's generator
    add_object(&scene, rough);
    add_object(&scene, make_ground(-1.0f, 100, 150, 100));
    Object* soft = make_point_light({2, -4, 5}, 255.0f, true);
    // The 0x100 bit on lamp asks for soft shadows. The light is replaced by copies spread over its
    // size while the frame renders.
    soft->lamp |= 0x100;
    soft->size = Vector{0.8f, 0.8f, 0.8f};
    add_object(&scene, soft);
    // This selects the corner method (pixel centre off), a threshold of 16 and at most 8 rays.
    set_anti_aliasing(&scene, false, 16, 8);
    TestFrame a(32, 24), b(32, 24);
    CRayTracer tracer;
    ASSERT_EQ(render(&tracer, &a, &scene), STEP_DONE);
    // The same tracer renders twice. Equal bytes show that the random draws and the soft-shadow
    // copies start afresh for each render.
    ASSERT_EQ(render(&tracer, &b, &scene), STEP_DONE);
    EXPECT_EQ(a.Bytes(), b.Bytes());
    // The copies left with the frame; the light lights again.
    int objects = 0;
    for (Object* o = first_object(&scene.objects); o; o = next_object(o, &scene.objects))
        ++objects;
    // Sphere, ground and light are all that is left, so none of the soft-shadow copies stays in
    // the scene's list.
    EXPECT_EQ(objects, 3);
    EXPECT_EQ(soft->lamp & 3, 1);
}

TEST(RayTracer, OneSoftShadowCopyCarriesTheWholeLight)
{
    // With N = 1 the copy alone lights the sphere as the light did.
    auto centre_pixel = [](bool softly) {
        CScene scene;
        // settings16[5] is the number of soft-shadow copies. With one copy and a zero size, the
        // copy sits exactly where the light is.
        scene.settings16[5] = 1;
        add_object(&scene, make_sphere_object({0, 0, 0}, 1.0f, 255, 255, 255));
        Object* light = make_point_light({0, -5, 0}, 128.0f, true);
        if (softly)
            light->lamp |= 0x100;
        light->size = Vector{0, 0, 0};
        add_object(&scene, light);
        TestFrame frame(41, 41);
        CRayTracer tracer;
        EXPECT_EQ(render(&tracer, &frame, &scene), STEP_DONE);
        return std::vector<uint8_t>(frame.Pixel(20, 20), frame.Pixel(20, 20) + 3);
    };
    EXPECT_EQ(centre_pixel(true), centre_pixel(false));
}

TEST(RayTracer, DegenerateFixedBoundsFailTheFrame)
{
    CScene scene;
    add_object(&scene, make_sphere_object({0, 0, 0}, 1.0f, 255, 255, 255));
    // The tracer must refuse to render the whole frame, not just leave pixels empty.
    scene.globals.trace_bounds[1] = -2.0f; // a negative size in x
    TestFrame frame(8, 8);
    CRayTracer tracer;
    EXPECT_EQ(render(&tracer, &frame, &scene), STEP_FAILED);
}

TEST(RayTracer, SoftShadowLightsReplaceTheirLight)
{
    CScene scene;
    scene.settings16[5] = 12;
    add_object(&scene, make_sphere_object({0, 0, 0}, 1.0f, 255, 255, 255));
    Object* light = make_point_light({0, -5, 3}, 200.0f, true);
    light->lamp |= 0x100;
    light->size = Vector{0.5f, 0.5f, 0.5f};
    add_object(&scene, light);
    add_object(&scene, make_point_light({3, -5, 0}, 50.0f, true)); // hard shadows
    TestFrame frame(8, 8);
    CRayTracer tracer;
    ASSERT_EQ(tracer.Begin(&frame.target, &scene), 1);
    // Stepping stops once tracePhase reaches 3, before the frame is done, so the light list can be
    // read with the copies still in place.
    while (tracer.tracePhase != 3 && tracer.Step() == STEP_MORE) {
    }
    const TraceScene& ts = tracer.Scene();
    // The soft light itself is not in the list. Its twelve copies and the hard light make 13.
    ASSERT_EQ(ts.lightCount, 13) << "twelve copies and the hard light";
    double sum = 0.0;
    for (int i = 0; i < ts.lightCount; ++i) {
        const Object* l = ts.lights[i];
        // The hard light is told apart by its intensity of 50.
        if (l == light || l->intensity.x == 50.0f)
            continue;
        EXPECT_EQ(l->lamp & 0x100, 0);
        // Each copy lies within the light's size (0.5) of the light's origin.
        EXPECT_LE(vdist(&l->frame.origin, &light->frame.origin), 0.5 + 1e-6);
        sum += l->intensity.x;
    }
    EXPECT_NEAR(sum, 200.0, 1e-3) << "the copies share the light's colour";
    EXPECT_EQ(light->lamp & 3, 0) << "the light itself no longer lights";
    tracer.End(&scene);
    // End puts the light back into service.
    EXPECT_EQ(light->lamp & 3, 1);
}

// Steps the tracer until its octree is built; the frame goes on from there.
void build_octree(CRayTracer* tracer)
{
    // tracePhase 4 is reached once the octree is built. Steps after that trace the frame.
    while (tracer->tracePhase != 4 && tracer->Step() == STEP_MORE) {
    }
}

TEST(OctreeBudget, IsTheScenesButNeverLessThanTheItemsNeed)
{
    struct Case {
        long sceneKb;
        long items;
        long expectedKb;
    };
    // Each item needs 200 bytes. For 26214 items that is 5,242,800 bytes, still within 5 * 1024 *
    // 1024 = 5,242,880. For 100000 items it is 20,000,000 bytes, or 19531.25 KB, rounded up to
    // 19532. For 4000 items it is 800,000 bytes, or 781.25 KB, rounded up to 782.
    const Case cases[] = {
        {5120, 100, 5120},     // a small scene keeps its figure
        {0, 100, 5120},        // no figure: 5 MB
        {5120, 26214, 5120},   // just below what 5 MB holds
        {5120, 100000, 19532}, // 200 bytes an item, rounded up to a kilobyte
        {1, 4000, 782},        {300000, 1000, 300000}, // a larger figure stands
    };
    for (const Case& c : cases)
        EXPECT_EQ(octree_budget_kb(c.sceneKb, c.items), c.expectedKb)
            << c.sceneKb << " KB, " << c.items << " items";
}

TEST(OctreeBudget, SceneOfManyItemsGetsATreeThatSplits)
{
    // 3,200 triangles, and a scene budget of 1 KB that would not even hold
    // the root's item list.
    CScene scene;
    // settings32[0] is the scene's octree budget in kilobytes: here 1 KB.
    scene.settings32[0] = 1;
    // A 40 x 40 grid of two triangles per cell gives 3,200 triangles.
    add_object(&scene, make_grid({0, 0, 0}, 2.0f, 40, 200, 200, 200));
    add_object(&scene, make_point_light({0, -5, 5}, 255.0f, true));
    TestFrame frame(16, 12, {0, -6, 3});
    CRayTracer tracer;
    ASSERT_EQ(tracer.Begin(&frame.target, &scene), 1);
    build_octree(&tracer);
    ASSERT_EQ(tracer.tracePhase, 4);
    // octree_budget_kb(1, 3200) gives 3200 * 200 / 1024 = 625 KB. The limit is then 625 * 1024 =
    // 640,000 bytes.
    EXPECT_EQ(tracer.octree.limit, octree_budget_kb(1, 3200) * 1024);
    ASSERT_NE(tracer.octree.root, nullptr);
    EXPECT_EQ(tracer.octree.root->items, nullptr) << "the root is split";
    EXPECT_GT(tracer.octree.nodeCount, 64);
    // The rest of the frame must still render through the split tree.
    int result = STEP_MORE;
    while (result == STEP_MORE)
        result = tracer.Step();
    EXPECT_EQ(result, STEP_DONE);
    tracer.End(&scene);
}

TEST(OctreeBudget, SmallSceneKeepsItsBudget)
{
    // A box and a sphere need well under 3 KB, so even the small figure is kept as it is.
    for (uint32_t sceneKb : {3u, 5120u}) {
        CScene scene;
        scene.settings32[0] = sceneKb;
        add_object(&scene, make_box({-1, -1, -1}, {1, 1, 1}, 200, 200, 200));
        add_object(&scene, make_sphere_object({2, 0, 0}, 0.5f, 255, 255, 255));
        TestFrame frame(8, 8);
        CRayTracer tracer;
        ASSERT_EQ(tracer.Begin(&frame.target, &scene), 1);
        build_octree(&tracer);
        EXPECT_EQ(tracer.octree.limit, long(sceneKb) * 1024);
        tracer.End(&scene);
    }
}

TEST(RayTracer, BlobElementsGoThroughTheMesherOrAreTracedAsSpheres)
{
    for (bool meshable : {false, true}) {
        MessageRecorder messages;
        CScene scene;
        Object* blob = make_sphere_object({0, 0, 0}, 1.0f, 255, 255, 255);
        blob->blob = new_blob_attributes();
        // Density 32767 asks for a grid far past the mesher's cap.
        if (!meshable)
            blob->blob->density = 32767;
        add_object(&scene, blob);
        add_object(&scene, make_point_light({0, -5, 0}, 255.0f, false));
        TestFrame frame(9, 9);
        CRayTracer tracer;
        ASSERT_EQ(render(&tracer, &frame, &scene), STEP_DONE);
        // Meshed for good into an ordinary object, or (refused, told once)
        // left the sphere it is.
        EXPECT_EQ(object_shape(blob), meshable ? SHAPE_PLAIN : SHAPE_SPHERE);
        EXPECT_EQ(messages.count(), meshable ? 0u : 1u);
        // Either way the centre pixel is lit.
        EXPECT_GT(frame.Pixel(4, 4)[2], 0);
        // The run-time mark is gone once the objects are back in the scene.
        EXPECT_EQ(blob->type & TYPE_BLOB_AS_SPHERE, 0);
    }
}

TEST(RayTracer, StepOutsideItsPhasesIsRefused)
{
    CRayTracer tracer;
    // A fresh tracer has not been through Begin, so it has no phase to step in.
    EXPECT_EQ(tracer.Step(), STEP_WRONG_PHASE);
}

// --- Golden image -------------------------------------------------------------------

std::string data_path(const char* name)
{
    // SOLVANE_TEST_DATA overrides the data directory. Otherwise the path "tests/data" is taken
    // relative to the working directory.
    const char* dir = std::getenv("SOLVANE_TEST_DATA");
    return std::string(dir ? dir : "tests/data") + "/render/" + name;
}

bool read_ppm(const std::string& path, int* w, int* h, std::vector<uint8_t>* rgb)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    // A missing file fails the first read. Only binary P6 files with a maximum value of 255 are
    // accepted.
    if (!(in >> magic >> *w >> *h >> max) || magic != "P6" || max != 255)
        return false;
    // This consumes the single whitespace byte between the header and the binary pixels.
    in.get();
    rgb->resize(static_cast<size_t>(*w) * *h * 3);
    // This returns false when the file holds fewer bytes than w * h * 3.
    return static_cast<bool>(in.read(reinterpret_cast<char*>(rgb->data()), rgb->size()));
}

void write_ppm(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), rgb.size());
}

TEST(RayTracer, GoldenImageOfASmallScene)
{
    CScene scene;
    build_golden_scene(&scene);
    TestFrame frame(160, 120, {0, -9, 1.0f}, 0.9f);
    CRayTracer tracer;
    ASSERT_EQ(render(&tracer, &frame, &scene), STEP_DONE);
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const uint8_t* p = frame.Pixel(x, y);
            // The frame's blue-first pixels are reordered to red, green, blue for the PPM file.
            rgb.insert(rgb.end(), {p[2], p[1], p[0]});
        }
    // Tolerance: each channel within 2 of the reference, and at most 0.5 %
    // of the pixels further off (rounding at silhouettes and shadow edges).
    int w = 0, h = 0;
    std::vector<uint8_t> expected;
    const std::string golden = data_path("tracer_scene.ppm");
    bool loaded = read_ppm(golden, &w, &h, &expected);
    int off = 0;
    // The size is checked first, so expected is known to be as long as rgb before it is indexed.
    if (loaded && w == 160 && h == 120) {
        for (size_t i = 0; i < rgb.size(); i += 3) {
            bool bad = false;
            for (int k = 0; k < 3; ++k)
                bad = bad || std::abs(int(rgb[i + k]) - int(expected[i + k])) > 2;
            off += bad;
        }
    }
    // 160 * 120 / 200 = 96 pixels, which is 0.5 % of the frame.
    bool ok = loaded && w == 160 && h == 120 && off <= 160 * 120 / 200;
    if (!ok)
        write_ppm("tracer_scene.actual.ppm", 160, 120, rgb);
    EXPECT_TRUE(ok) << golden << ": " << off
                    << " pixels differ; the actual image is tracer_scene.actual.ppm in the "
                       "test's build folder";
}

} // namespace
