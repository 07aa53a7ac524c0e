// Lights at a hit: the light-field table, falloff, shapes, shadows through
// filters, and the highlight exponent.
#include "render/shading/light_fields.h"
#include "render/shading/shading_math.h"
#include "render/shading/trace_ray.h"
#include "shading_fixtures.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(LightFields, TableTakesTheObjectsFrameAndSize)
{
    Object* light = new_object();
    light->frame.origin = Vector{1, 2, 3};
    light->frame.axes.X = Vector{0, 0, 1};
    light->frame.axes.Y = Vector{1, 0, 0};
    light->frame.axes.Z = Vector{0, 1, 0};
    light->size = Vector{4, 5, 6};
    light->intensity = Vector{255, 128, 0};
    light->lamp = 2 | (1 << 2) | (2 << 5) | 0x80;
    LightFields f;
    light_fields(light, &f);
    EXPECT_EQ(f.position.y, 2.0f);
    EXPECT_EQ(f.axis.x, 1.0f);   // Y axis: parallel rays (Y)
    EXPECT_EQ(f.cross1.z, 1.0f); // X axis
    EXPECT_EQ(f.cross2.y, 1.0f); // Z axis
    EXPECT_EQ(f.radius, 4.0f);   // Round (X)
    EXPECT_EQ(f.width, 4.0f);    // Rectangular (X, Z)
    EXPECT_EQ(f.height, 6.0f);
    EXPECT_EQ(f.length, 5.0f); // along Y
    EXPECT_EQ(f.range, 5.0f);  // Controlled (Y)
    EXPECT_TRUE(f.parallel);
    EXPECT_EQ(f.shape, LIGHT_SHAPE_ROUND);
    EXPECT_EQ(f.falloff, LIGHT_FALLOFF_CONTROLLED);
    EXPECT_TRUE(f.shadows);
    EXPECT_EQ(f.colour.y, 128.0f);
    // Shape and falloff values above 2 read as none.
    light->lamp = 1 | (3 << 2) | (3 << 5);
    light_fields(light, &f);
    EXPECT_FALSE(f.parallel);
    EXPECT_EQ(f.shape, LIGHT_SHAPE_NONE);
    EXPECT_EQ(f.falloff, LIGHT_FALLOFF_NONE);
    EXPECT_FALSE(f.shadows);
    free_object(light, nullptr);
}

TEST(LightFields, EveryFieldHasOneRow)
{
    std::string names;
    for (const LightFieldRow& row : light_field_table) {
        EXPECT_NE(row.vector == nullptr, row.scalar == nullptr) << row.field;
        names += std::string(row.field) + ",";
    }
    EXPECT_EQ(names, "position,axis,cross axis 1,cross axis 2,length,radius,width,height,range,");
}

// A white surface point at the origin facing +Z, seen from above.
struct SurfacePoint : ::testing::Test {
    CFakeTracer host;
    TraceRay ray;
    Object* floor = nullptr;
    void SetUp() override
    {
        floor = host.AddObject();
        host.AddPlane(floor, Vector{0, 0, 0}, Vector{0, 0, 1});
        start_ray(&ray, &host, Vector{0, 0, 10}, Vector{0, 0, -1});
        ASSERT_TRUE(host.Walk(&ray));
        HitGeometry hit;
        host.DescribeHit(&ray, &hit);
        set_up_surface(&ray, &hit);
    }
    // Diffuse sum as the lit colour of a white surface (0.99998 per channel).
    double lit()
    {
        set_white();
        light_hit(&ray, true);
        return ray.sample.color.x / (255 * 257 / 65536.0);
    }
    void set_white() { ray.sample.color = Vector{255 * 257 / 65536.0f, 0, 0}; }
};

TEST_F(SurfacePoint, FalloffKinds)
{
    Object* light = host.AddLight(Vector{0, 0, 4}, Vector{64, 64, 64});
    EXPECT_NEAR(lit(), 64.0 / 256.0, 1e-6); // none
    light->lamp = 1 | (1 << 5);             // 1/R: 256/d
    light->intensity = Vector{2, 2, 2};
    EXPECT_NEAR(lit(), 2.0 / 4.0, 1e-6);
    light->intensity = Vector{64, 64, 64};
    light->lamp = 1 | (2 << 5); // controlled, range 8 along Y
    light->size.y = 8.0f;
    EXPECT_NEAR(lit(), 64.0 / 256.0 * (8.0 - 4.0) / 8.0, 1e-6);
    light->size.y = 4.0f; // at the range: no light
    EXPECT_EQ(lit(), 0.0);
}

TEST_F(SurfacePoint, DegenerateLightsAddNothingAndNeverDivideByZero)
{
    Object* light = host.AddLight(Vector{0, 0, 0}, Vector{256, 256, 256}); // at the hit
    EXPECT_EQ(lit(), 0.0);
    light->frame.origin = Vector{0, 0, 4};
    light->lamp = 1 | (2 << 5); // controlled falloff with no range
    light->size = Vector{0, 0, 0};
    EXPECT_EQ(lit(), 0.0);
    light->lamp = 1 | (1 << 2); // a cone of no size
    EXPECT_EQ(lit(), 0.0);
}

TEST_F(SurfacePoint, LightBehindTheSurfaceAddsNothing)
{
    host.AddLight(Vector{0, 0, -4}, Vector{256, 256, 256});
    EXPECT_EQ(lit(), 0.0);
}

TEST_F(SurfacePoint, ConeOfARoundPointLight)
{
    // The light at (0, 0, 4) shines down its Y axis; cone radius 1 at length 2.
    Object* light = host.AddLight(Vector{0, 0, 4}, Vector{256, 256, 256}, 1 | (1 << 2));
    light->frame.axes.X = Vector{1, 0, 0};
    light->frame.axes.Y = Vector{0, 0, -1};
    light->frame.axes.Z = Vector{0, 1, 0};
    light->size = Vector{1, 2, 1};
    EXPECT_GT(lit(), 0.0);                    // on the axis
    light->frame.origin = Vector{1.9f, 0, 4}; // 1.9 / 4 < 1 / 2: inside
    EXPECT_GT(lit(), 0.0);
    light->frame.origin = Vector{2.1f, 0, 4}; // outside
    EXPECT_EQ(lit(), 0.0);
}

TEST_F(SurfacePoint, RectangleOfAPointLight)
{
    Object* light = host.AddLight(Vector{0, 0, 4}, Vector{256, 256, 256}, 1 | (2 << 2));
    light->frame.axes.X = Vector{1, 0, 0};
    light->frame.axes.Y = Vector{0, 0, -1};
    light->frame.axes.Z = Vector{0, 1, 0};
    light->size = Vector{1, 2, 0.5f}; // half-widths 2 by 1 at the hit's distance 4
    light->frame.origin = Vector{1.9f, 0.9f, 4};
    EXPECT_GT(lit(), 0.0);
    light->frame.origin = Vector{1.9f, 1.1f, 4};
    EXPECT_EQ(lit(), 0.0);
    light->frame.origin = Vector{2.1f, 0.0f, 4};
    EXPECT_EQ(lit(), 0.0);
}

TEST_F(SurfacePoint, ParallelLightNeedsTheHitInFrontAndWithinItsShape)
{
    Object* light = host.AddLight(Vector{0, 0, 4}, Vector{256, 256, 256}, 2 | (1 << 2));
    light->frame.axes.X = Vector{1, 0, 0};
    light->frame.axes.Y = Vector{0, 0, -1}; // shining down
    light->frame.axes.Z = Vector{0, 1, 0};
    light->size = Vector{1, 1, 1};
    EXPECT_NEAR(lit(), 1.0, 1e-6);
    light->frame.origin = Vector{0.9f, 0, 4}; // within radius 1 of the axis
    EXPECT_NEAR(lit(), 1.0, 1e-6);
    light->frame.origin = Vector{1.1f, 0, 4};
    EXPECT_EQ(lit(), 0.0);
    light->frame.origin = Vector{0, 0, -4}; // the hit lies behind its plane
    EXPECT_EQ(lit(), 0.0);
}

TEST_F(SurfacePoint, ShadowsThroughFiltersAndOpaqueBlockers)
{
    Object* light = host.AddLight(Vector{0, 0, 4}, Vector{256, 256, 256}, 1 | 0x80);
    Object* glass = host.AddObject();
    glass->filter[1] = glass->filter[2] = glass->filter[3] = 128; // index 1: T = 1
    host.AddSphere(glass, Vector{0, 0, 2}, 0.5f);
    // The ray passes two surfaces of the sphere, each filtering by 128/255.
    const double f = 128 * 257 / 65536.0;
    EXPECT_NEAR(lit(), f * f, 1e-6);
    glass->properties[PROPERTY_SHININESS] = 10; // shiny blockers cast full shadow
    EXPECT_EQ(lit(), 0.0);
    glass->properties[PROPERTY_SHININESS] = 0;
    glass->filter[1] = glass->filter[2] = glass->filter[3] = 0; // opaque
    EXPECT_EQ(lit(), 0.0);
    light->lamp = 1; // no shadows
    EXPECT_NEAR(lit(), 1.0, 1e-6);
}

// A tracer reads the lights' fields once for its frame; shading then takes
// them from the scene and lights each hit exactly as from the objects.
TEST_F(SurfacePoint, FieldsReadForTheFrameLightAsTheObjects)
{
    Object* cone = host.AddLight(Vector{0.5f, 0, 4}, Vector{200, 150, 100}, 1 | (1 << 2));
    cone->frame.axes.Y = Vector{0, 0, -1};
    cone->size = Vector{1, 2, 1};
    Object* rectangle = host.AddLight(Vector{0, 0.3f, 3}, Vector{40, 80, 120}, 1 | (2 << 2));
    rectangle->frame.axes.Y = Vector{0, 0, -1};
    rectangle->size = Vector{1, 1, 1};
    Object* parallel = host.AddLight(Vector{0, 0, 5}, Vector{30, 30, 30}, 2);
    parallel->frame.axes.Y = Vector{0.6f, 0, -0.8f};
    host.AddLight(Vector{-2, 1, 6}, Vector{3, 2, 1}, 1 | (1 << 5));
    Object* controlled = host.AddLight(Vector{1, -1, 2}, Vector{90, 90, 90}, 1 | (2 << 5));
    controlled->size.y = 6.0f;
    const double fromObjects = lit();
    const Vector colour = ray.sample.color;
    ASSERT_GT(fromObjects, 0.0);
    std::vector<LightFields> fields(static_cast<size_t>(host.scene.lightCount));
    for (int i = 0; i < host.scene.lightCount; ++i)
        light_fields(host.scene.lights[i], &fields[static_cast<size_t>(i)]);
    host.scene.lightFields = fields.data();
    lit();
    EXPECT_EQ(ray.sample.color.x, colour.x);
    EXPECT_EQ(ray.sample.color.y, colour.y);
    EXPECT_EQ(ray.sample.color.z, colour.z);
    host.scene.lightFields = nullptr;
}

TEST(Specular, HardnessGivesTheExponent)
{
    EXPECT_EQ(specular_exponent(0), 1.0);
    EXPECT_EQ(specular_exponent(255), 64.75);
}

TEST_F(SurfacePoint, HighlightUsesTheMirroredLightDirection)
{
    // Eye straight above; light 30 degrees off the normal: the mirrored light
    // makes 30 degrees with the eye.
    const double a = 30.0 * M_PI / 180.0;
    host.AddLight(v3(4 * std::sin(a), 0, 4 * std::cos(a)), Vector{256, 256, 256});
    ray.sample.specular = Vector{1, 1, 1};
    const struct {
        float hardness;
        double x;
    } cases[] = {{0.0f, std::cos(a)}, {4.0f, 0.75}, {255.0f, std::pow(std::cos(a), 64.75)}};
    for (const auto& c : cases) {
        ray.sample.hardness = c.hardness;
        light_hit(&ray, true);
        EXPECT_NEAR(ray.specularSum.x, c.x, 1e-6) << c.hardness;
    }
}

TEST_F(SurfacePoint, FullBrightnessSkipsTheLights)
{
    host.AddLight(Vector{0, 0, 4}, Vector{256, 256, 256});
    set_white();
    ray.sample.brightness = 1.0f;
    ray.sample.specular = Vector{1, 1, 1};
    light_hit(&ray, true);
    EXPECT_EQ(ray.sample.color.x, 255 * 257 / 65536.0f); // unlit, unchanged
    EXPECT_EQ(ray.specularSum.x, 0.0f);
}

TEST(Combine, SpecularAndFog)
{
    CFakeTracer host;
    TraceRay ray;
    start_ray(&ray, &host, Vector{0, 0, 0}, Vector{0, 1, 0});
    ray.sample.color = Vector{0.5f, 0.5f, 0.5f};
    ray.sample.specular = Vector{1.0f, 0.0f, 0.0f};
    ray.specularSum = Vector{0.5f, 0.5f, 0.5f};
    combine_colour(&ray);
    EXPECT_NEAR(ray.color.x, 0.5 * 0.5 + 0.5, 1e-6);
    EXPECT_NEAR(ray.color.y, 0.5, 1e-6);
    ray.fogAmount = 0.5f;
    ray.fogColor = Vector{0.0f, 0.25f, 0.0f};
    combine_colour(&ray);
    EXPECT_NEAR(ray.color.y, 0.5 * 0.5 + 0.25, 1e-6);
}

TEST(Combine, FilterTransmitsWhatLiesBehind)
{
    CFakeTracer host;
    TraceRay ray;
    start_ray(&ray, &host, Vector{0, 0, 0}, Vector{0, 1, 0});
    ray.sample.color = Vector{1.0f, 1.0f, 1.0f};
    ray.sample.filter = Vector{0.25f, 0.25f, 0.25f};
    ray.transmitted = 1.0f;
    ray.transmittedColor = Vector{0.0f, 0.0f, 1.0f};
    combine_colour(&ray);
    EXPECT_NEAR(ray.color.x, 0.75, 1e-6);
    EXPECT_NEAR(ray.color.z, 0.75 + 0.25, 1e-6);
}

TEST(Bytes, ColourToBytes)
{
    const struct {
        float c;
        uint8_t byte;
    } cases[] = {
        {-1.0f, 0},
        {0.0f, 0},
        {-0.0f, 0},
        {0.5f, 128},
        {1.0f / 256.0f, 1},
        {0.99f, 253},
        {255.0f / 256.0f, 255},
        {1.0f, 255},
        {7.0f, 255},
        {std::nanf(""), 0},
        {-std::nanf(""), 0},
        {INFINITY, 255},
        // 128 + c rounds to the nearest 1/65536 before the byte is taken.
        {0.49999997f, 128},
        {255.0f / 256.0f - 0x1p-18f, 255},
        {1.0f / 256.0f - 0x1p-17f, 1},
        {1.0f / 256.0f - 0x1p-16f, 0},
        {0x1p-17f, 0},
        // A white surface (byte 255) lit only by an ambient light of 0.5:
        // exactly half-way between two floats, it rounds to the even one.
        {byte_to_unit(255) * 0.5f, 128},
        {0x1p-16f * 1.5f, 0}, // half-way between 1/65536 and 2/65536: the even one
    };
    // The rendering steps run rounding toward zero; the bytes are the same.
    for (const int mode : {FE_TONEAREST, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (const auto& c : cases) {
            Vector v{c.c, 0.0f, 0.0f};
            uint8_t bgr[3];
            colour_to_bytes(&v, bgr);
            EXPECT_EQ(bgr[2], c.byte) << c.c << " mode " << mode;
            EXPECT_EQ(bgr[0], 0);
        }
    }
    std::fesetround(FE_TONEAREST);
    EXPECT_FLOAT_EQ(byte_to_unit(255), 0.99998474f);
}

// The byte is that of the float 128 + c rounded to the nearest: checked at
// every step of 1/65536, one float either side and half-way between steps.
TEST(Bytes, UnitToByteFollowsTheSumWith128)
{
    ASSERT_EQ(std::fesetround(FE_TONEAREST), 0);
    auto reference = [](float c) {
        volatile float sum = 128.0f + c;
        const float units = (sum - 128.0f) * 256.0f;
        return units >= 255.0f ? 255 : static_cast<int>(units);
    };
    for (int k = 1; k < 65536; ++k) {
        const float step = static_cast<float>(k) * 0x1p-16f;
        for (const float c :
             {std::nextafter(step, 0.0f), step, std::nextafter(step, 1.0f), step + 0x1p-17f}) {
            if (c >= 1.0f)
                continue;
            ASSERT_EQ(unit_to_byte(c), reference(c)) << c;
        }
    }
}

// The conversion works on the float's bits: every exponent and a spread of
// mantissa patterns from far below one byte step up to 1, against the sum
// with 128 in round-to-nearest.
TEST(Bytes, UnitToByteAcrossTheFloats)
{
    ASSERT_EQ(std::fesetround(FE_TONEAREST), 0);
    for (uint32_t bits = 0x30000000u; bits < 0x3f800000u; bits += 61u) {
        float c;
        std::memcpy(&c, &bits, sizeof c);
        volatile float sum = 128.0f + c;
        const float units = (sum - 128.0f) * 256.0f;
        const int expected = units >= 255.0f ? 255 : static_cast<int>(units);
        ASSERT_EQ(unit_to_byte(c), expected) << std::hexfloat << c;
    }
}

TEST(Bytes, ClampUnit3)
{
    float c[3] = {-0.5f, 0.5f, 2.0f};
    clamp_unit3(c);
    EXPECT_EQ(c[0], 0.0f);
    EXPECT_EQ(c[1], 0.5f);
    EXPECT_EQ(c[2], 1.0f);
}

} // namespace
