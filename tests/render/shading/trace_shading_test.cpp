// Tracing whole rays through the stand-in scene: reflection depth, Fresnel
// shares, the Lambert value of a lit sphere, fog and the background.
#include "core/kernel/clear_record.h"
#include "render/renderer/render_records.h"
#include "render/shading/shading_math.h"
#include "render/shading/trace_ray.h"
#include "shading_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Two 45-degree mirrors: the primary ray along +Y meets the first, which
// sends it along +X to the second, which sends it up into the sky.
struct MirrorPair : ::testing::Test {
    CFakeTracer host;
    void SetUp() override
    {
        host.scene.horizon = Vector{0.2f, 0.4f, 0.6f};
        Object* a = host.AddObject();
        Object* b = host.AddObject();
        for (Object* o : {a, b})
            o->reflect[1] = o->reflect[2] = o->reflect[3] = 255;
        host.AddPlane(a, Vector{0, 5, 0}, Vector{1, -1, 0}, 2.0f);
        host.AddPlane(b, Vector{5, 5, 0}, Vector{-1, 0, 1}, 2.0f);
    }
    Vector trace()
    {
        TraceRay ray;
        start_ray(&ray, &host, Vector{0, 0, 0}, Vector{0, 1, 0});
        trace_ray(&ray);
        return ray.color;
    }
};

// Every byte of a ray that was used before is cleared, up to its last one;
// only the tracer is set.
TEST(InitTraceRay, ClearsEveryByteAndSetsTheTracer)
{
    CFakeTracer host;
    TraceRay ray;
    std::memset(static_cast<void*>(&ray), 0xA5, sizeof ray);
    init_trace_ray(&ray, &host);
    EXPECT_EQ(ray.tracer, &host);
    ray.tracer = nullptr;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&ray);
    for (size_t i = 0; i < sizeof ray; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i << " of " << sizeof ray;
}

TEST_F(MirrorPair, ResolveDepthOneShowsTheSecondLevelBlack)
{
    host.scene.resolveDepth = 1;
    Vector c = trace();
    EXPECT_EQ(c.x, 0.0f);
    EXPECT_EQ(c.y, 0.0f);
    EXPECT_EQ(c.z, 0.0f);
}

TEST_F(MirrorPair, ResolveDepthTwoReachesTheSky)
{
    host.scene.resolveDepth = 2;
    Vector c = trace();
    const double r = 255 * 257 / 65536.0; // reflectivity byte 255
    EXPECT_NEAR(c.x, 0.2 * r * r, 1e-5);
    EXPECT_NEAR(c.y, 0.4 * r * r, 1e-5);
    EXPECT_NEAR(c.z, 0.6 * r * r, 1e-5);
}

// A sample set up by hand for fresnel_refract.
struct Refraction {
    CFakeTracer host;
    TraceRay ray;
    Refraction(double index, Vector direction, Vector normal, bool inside)
    {
        start_ray(&ray, &host, Vector{0, 0, 0}, direction);
        ray.sample.refraction = static_cast<float>(index);
        ray.sample.normal = unit3(normal);
        ray.inside = inside;
    }
};

TEST(FresnelRefract, IndexOneTransmitsEverything)
{
    Refraction r(1.0, Vector{0.3f, 1, 0}, Vector{0, -1, 0}, false);
    EXPECT_NE(fresnel_refract(&r.ray), 0);
    EXPECT_EQ(r.ray.transmitted, 1.0f);
    EXPECT_EQ(r.ray.fresnel, 0.0f);
    EXPECT_EQ(r.ray.refractRatio, 0.0f); // no bending
}

TEST(FresnelRefract, NormalIncidenceOnGlassReflectsFourPercent)
{
    Refraction r(1.5, Vector{0, 1, 0}, Vector{0, -1, 0}, false);
    EXPECT_NE(fresnel_refract(&r.ray), 0);
    EXPECT_NEAR(r.ray.fresnel, 0.04, 1e-6);
    EXPECT_NEAR(r.ray.transmitted, 0.96, 1e-6);
    EXPECT_NEAR(r.ray.refractRatio, 1.0 / 1.5, 1e-6);
}

TEST(FresnelRefract, GrazingExitIsTotalInternalReflection)
{
    // Inside glass, 80 degrees from the normal: beyond the critical angle.
    const double a = 80.0 * M_PI / 180.0;
    Refraction r(1.5, Vector{float(std::sin(a)), float(std::cos(a)), 0}, Vector{0, -1, 0}, true);
    EXPECT_EQ(fresnel_refract(&r.ray), 0);
    EXPECT_EQ(r.ray.fresnel, 1.0f);
    EXPECT_EQ(r.ray.transmitted, 0.0f);
}

TEST(FresnelRefract, SnellHoldsForTheRefractedDirection)
{
    const double a = 30.0 * M_PI / 180.0;
    Refraction r(1.5, Vector{float(std::sin(a)), float(std::cos(a)), 0}, Vector{0, -1, 0}, false);
    ASSERT_NE(fresnel_refract(&r.ray), 0);
    Vector t = unit3(madd3(scale3(r.ray.direction, r.ray.refractRatio), -r.ray.refractTerm,
                           r.ray.sample.normal));
    EXPECT_NEAR(t.x, std::sin(a) / 1.5, 1e-6); // sin of the refracted angle
    EXPECT_GT(t.y, 0.0f);
}

TEST(FresnelRefract, AShinyCoatReflectsButIsNotRefracted)
{
    Refraction r(1.5, Vector{0, 1, 0}, Vector{0, -1, 0}, false);
    r.ray.sample.shininess = 0.5f;
    EXPECT_EQ(fresnel_refract(&r.ray), 0);
    EXPECT_NEAR(r.ray.fresnel, 0.04, 1e-6);
}

// A sphere 10 ahead of a camera at the origin that looks along its Y axis,
// seen through the centre pixel of a 3 x 3 image.
struct LitSphere : ::testing::Test {
    CFakeTracer host;
    Object* sphere = nullptr;
    void SetUp() override
    {
        sphere = host.AddObject();
        sphere->color[1] = 200;
        sphere->color[2] = 100;
        sphere->color[3] = 50;
        host.AddSphere(sphere, Vector{0, 10, 0}, 2.0f);
    }
    Vector centre_pixel()
    {
        // Camera screen geometry: view width W = sx, the image plane at sy.
        const double W = 2.0, H = 2.0, sy = 1.5;
        const int w = 3, h = 3;
        Vector screenOrigin = v3(-W / 2, sy, H / 2);
        Vector stepX = v3(W / w, 0, 0), stepY = v3(0, 0, -H / h);
        Vector p = add3(screenOrigin, add3(scale3(stepX, 1.5), scale3(stepY, 1.5)));
        TraceRay ray;
        start_ray(&ray, &host, Vector{0, 0, 0}, p);
        trace_ray(&ray);
        EXPECT_NEAR(ray.resultDistance, 8.0, 1e-5);
        return ray.color;
    }
};

TEST_F(LitSphere, HeadOnLightGivesTheLambertValue)
{
    host.AddLight(Vector{0, 0, 0}, Vector{128, 128, 128}); // no falloff: 128/256
    Vector c = centre_pixel();
    const double albedo[3] = {200 * 257 / 65536.0, 100 * 257 / 65536.0, 50 * 257 / 65536.0};
    EXPECT_NEAR(c.x, albedo[0] * 0.5, 1e-6);
    EXPECT_NEAR(c.y, albedo[1] * 0.5, 1e-6);
    EXPECT_NEAR(c.z, albedo[2] * 0.5, 1e-6);
}

TEST_F(LitSphere, ObliqueLightGivesTheCosine)
{
    // From the hit point (0, 8, 0) the light lies 60 degrees off the normal.
    const double a = 60.0 * M_PI / 180.0;
    host.AddLight(v3(10 * std::sin(a), 8 - 10 * std::cos(a), 0), Vector{256, 256, 256});
    Vector c = centre_pixel();
    EXPECT_NEAR(c.x, 200 * 257 / 65536.0 * std::cos(a), 1e-6);
}

TEST_F(LitSphere, BrightnessShowsTheColourAlmostUnlit)
{
    sphere->properties[PROPERTY_BRIGHTNESS] = 255;
    Vector c = centre_pixel(); // no light at all
    const double b = 255 * 257 / 65536.0;
    EXPECT_NEAR(c.x, 200 * 257 / 65536.0 * b, 1e-6);
}

TEST_F(LitSphere, AmbientLightIsTheFloor)
{
    host.scene.ambient = Vector{0.25f, 0.25f, 0.25f};
    Vector c = centre_pixel();
    EXPECT_NEAR(c.x, 200 * 257 / 65536.0 * 0.25, 1e-6);
}

TEST(Fog, ObjectFogFollowsTheExponential)
{
    CFakeTracer host;
    TraceRay ray;
    start_ray(&ray, &host, Vector{0, 0, 0}, Vector{0, 1, 0});
    ray.fogEntryLength = 4.0f;
    ray.fogEntryColor = Vector{1.0f, 0.5f, 0.0f};
    const double cases[][2] = {{0.0, 4.0}, {1.0, 4.0}, {4.0, 4.0}, {10.0, 2.5}};
    for (const auto& c : cases) {
        ray.fogAmount = 0.0f;
        ray.fogColor = zero3();
        ray.fogEntryLength = static_cast<float>(c[1]);
        ray.sample.distance = static_cast<float>(c[0]);
        apply_fog_object(&ray);
        const double g = 1.0 - std::exp(-c[0] / c[1]);
        EXPECT_NEAR(ray.fogAmount, g, 1e-6) << c[0] << " / " << c[1];
        EXPECT_NEAR(ray.fogColor.y, 0.5 * g, 1e-6);
    }
}

TEST(Fog, LaterFogTakesOnlyWhatIsLeft)
{
    CFakeTracer host;
    TraceRay ray;
    start_ray(&ray, &host, Vector{0, 0, 0}, Vector{0, 1, 0});
    ray.fogEntryLength = 1.0f;
    ray.sample.distance = 1.0f;
    apply_fog_object(&ray);
    apply_fog_object(&ray);
    const double g = 1.0 - std::exp(-1.0);
    EXPECT_NEAR(ray.fogAmount, g + (1.0 - g) * g, 1e-6);
}

TEST(Fog, GlobalFogCountsOnlyThePathInsideTheBand)
{
    CFakeTracer host;
    host.scene.fogOn = 1;
    host.scene.fogBottom = 0.0f;
    host.scene.fogTop = 1.0f;
    host.scene.fogLength = 2.0f;
    host.scene.fogColor = Vector{1, 1, 1};
    TraceRay ray;
    // Straight up from below the band: 1 unit of the 5 lies in it.
    start_ray(&ray, &host, Vector{0, 0, -2}, Vector{0, 0, 1});
    ray.hitT = 5.0f;
    apply_global_fog(&ray);
    EXPECT_NEAR(ray.fogAmount, 1.0 - std::exp(-1.0 / 2.0), 1e-6);
    // Horizontal inside the band: the whole segment.
    start_ray(&ray, &host, Vector{0, 0, 0.5f}, Vector{1, 0, 0});
    ray.hitT = 3.0f;
    apply_global_fog(&ray);
    EXPECT_NEAR(ray.fogAmount, 1.0 - std::exp(-3.0 / 2.0), 1e-6);
}

TEST(Background, GradientAndTransparency)
{
    CFakeTracer host;
    host.scene.horizon = Vector{0.5f, 0.5f, 0.5f};
    host.scene.zenith = Vector{0.0f, 0.0f, 1.0f};
    host.scene.nadir = Vector{1.0f, 0.0f, 0.0f};
    TraceRay ray;
    // Above the horizon without a zenith colour: the horizon.
    start_ray(&ray, &host, Vector{0, 0, 0}, Vector{0, 1, 1});
    trace_ray(&ray);
    EXPECT_EQ(ray.color.x, 0.5f);
    EXPECT_EQ(ray.resultDistance, 0.0f);
    // With the zenith: zenith Dz + horizon (1 - Dz).
    host.scene.zenithOn = 1;
    trace_ray(&ray);
    const double dz = std::sqrt(0.5);
    EXPECT_NEAR(ray.color.z, dz + 0.5 * (1 - dz), 1e-6);
    EXPECT_NEAR(ray.color.x, 0.5 * (1 - dz), 1e-6);
    // Downward with the nadir colour.
    host.scene.nadirOn = 1;
    start_ray(&ray, &host, Vector{0, 0, 0}, Vector{0, 0, -1});
    trace_ray(&ray);
    EXPECT_NEAR(ray.color.x, 1.0, 1e-6);
    // The second colour in use: primary rays see a transparent background.
    host.scene.secondColorInUse = 1;
    trace_ray(&ray);
    EXPECT_EQ(ray.color.x, 0.0f);
    EXPECT_EQ(ray.color2.x, 1.0f);
    EXPECT_EQ(ray.bytes2[0], 255);
}

TEST(Background, HorizontalRayInsideTheFogBandIsAllFog)
{
    CFakeTracer host;
    host.scene.horizon = Vector{0.5f, 0.5f, 0.5f};
    host.scene.fogOn = 1;
    host.scene.fogBottom = -1.0f;
    host.scene.fogTop = 1.0f;
    host.scene.fogLength = 10.0f;
    host.scene.fogColor = Vector{0.0f, 1.0f, 0.0f};
    TraceRay ray;
    start_ray(&ray, &host, Vector{0, 0, 0}, Vector{1, 0, 0});
    trace_ray(&ray);
    EXPECT_EQ(ray.color.x, 0.0f);
    EXPECT_EQ(ray.color.y, 1.0f);
}

} // namespace

namespace {

// A description reused from an earlier hit keeps nothing of it: the fields
// a ground or a sphere does not set are cleared, to the last byte.
TEST(HitGeometry, DescriptionsClearWhatTheyDoNotSet)
{
    Object* object = new_object_geometry(3, 3, 1);
    ASSERT_NE(object, nullptr);
    object->frame.origin = Vector{0, 0, 1.25f};
    HitGeometry hit;
    std::memset(static_cast<void*>(&hit), 0xA5, sizeof hit);
    describe_ground_hit(object, &hit);
    EXPECT_EQ(hit.corners, nullptr);
    EXPECT_EQ(hit.cornerPoints[2], 0);
    EXPECT_EQ(hit.radius, 0.0f);
    EXPECT_EQ(hit.m, 0.0f); // the last field
    EXPECT_EQ(hit.groundZ, 1.25f);

    std::memset(static_cast<void*>(&hit), 0xA5, sizeof hit);
    describe_sphere_hit(object, &hit);
    EXPECT_EQ(hit.normal.z, 0.0f);
    EXPECT_EQ(hit.groundZ, 0.0f);
    EXPECT_EQ(hit.a, 0.0f);
    EXPECT_EQ(hit.m, 0.0f);

    HitGeometry zero;
    std::memset(static_cast<void*>(&zero), 0xA5, sizeof zero);
    clear_record(&zero);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&zero);
    for (size_t i = 0; i < sizeof zero; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i << " of " << sizeof zero;
    free_object(object, nullptr);
}

TEST(HitGeometry, RenderFacesSpheresAndGrounds)
{
    Object* object = new_object_geometry(3, 3, 1);
    ASSERT_NE(object, nullptr);
    object->faces[0] = Face{{2, 0, 1}}; // point numbers, as after conversion
    RenderFace face{};
    face.kind = RFACE_TRIANGLE;
    face.object = object;
    face.face = 0;
    face.normal = Vector{0, 0, 1};
    face.n = 2.0f;
    face.m = 4.0f;
    HitGeometry hit;
    describe_face_hit(&face, 1.0f, 1.0f, &hit);
    EXPECT_EQ(hit.kind, HIT_FLAT_FACE); // no corner normals
    EXPECT_EQ(hit.cornerPoints[0], 2);
    EXPECT_EQ(hit.normal.z, 1.0f);

    CornerNormals corners[1] = {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}};
    object->face_records_b = corners;
    describe_face_hit(&face, 1.0f, 1.0f, &hit);
    EXPECT_EQ(hit.kind, HIT_SMOOTH_FACE);
    // The weights are the raw ones over the face's limits: a = 1/2, b = 1/4.
    CFakeTracer host;
    TraceRay ray;
    start_ray(&ray, &host, Vector{0, 0, 5}, Vector{0, 0, -1});
    ray.hitT = 5.0f;
    hit_point_and_weights(&ray, hit);
    EXPECT_EQ(ray.sample.a, 0.5f);
    EXPECT_EQ(ray.sample.b, 0.25f);
    shading_normal(&ray, hit);
    const double len = std::sqrt(0.25 * 0.25 + 0.5 * 0.5 + 0.25 * 0.25);
    EXPECT_NEAR(ray.sample.normal.x, 0.25 / len, 1e-6);
    EXPECT_NEAR(ray.sample.normal.y, 0.5 / len, 1e-6);
    object->face_records_b = nullptr;

    face.kind = RFACE_SPHERE;
    face.p[0] = Vector{1, 2, 3};
    describe_face_hit(&face, 0, 0, &hit);
    EXPECT_EQ(hit.kind, HIT_SPHERE);
    EXPECT_EQ(hit.radius, 2.0f);
    hit_point_and_weights(&ray, hit);
    EXPECT_EQ(ray.sample.sphere, -1);
    EXPECT_EQ(ray.sample.a, 0.33333334f);

    object->frame.origin = Vector{0, 0, 1.25f};
    describe_ground_hit(object, &hit);
    start_ray(&ray, &host, Vector{0, 0, 5}, Vector{0, 0.6f, -0.8f});
    ray.hitT = 3.0f / 0.8f; // a little off in float
    hit_point_and_weights(&ray, hit);
    EXPECT_EQ(ray.sample.point.z, 1.25f); // the plane height exactly
    shading_normal(&ray, hit);
    EXPECT_EQ(ray.sample.normal.z, 1.0f);
    free_object(object, nullptr);
}

} // namespace
