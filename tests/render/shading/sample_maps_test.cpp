// Brushes and textures at a sample: wrap methods, the image lookup, usages
// and their mix, stencils and genlock, textures and their blend.
#include "display/offscreen_bitmap.h"
#include "render/brushes/brush_image.h"
#include "render/modules/texture_loader.h"
#include "render/shading/map_usage.h"
#include "render/shading/sample_maps.h"
#include "render/shading/shading_math.h"
#include "shading_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>

namespace {

// Channels in red, green, blue order; make_brush stores them as blue, green, red bytes.
struct Rgb {
    uint8_t r, g, b;
};

// A 24-bit brush image; pixel(x, y) with y counted from the bottom row.
template <class F> std::unique_ptr<BrushImage> make_brush(int w, int h, F pixel)
{
    // Create is expected to return 1 for a w × h image of 24 bits per pixel.
    auto brush = std::make_unique<BrushImage>();
    brush->image = new COffscreenBitmap;
    EXPECT_EQ(brush->image->Create(w, h, 24), 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c = pixel(x, y);
            // Row h − 1 − y flips the picture so that y = 0 is the bottom row; each pixel takes 3
            // bytes.
            uint8_t* p = brush->image->Row(h - 1 - y) + std::ptrdiff_t(3) * x;
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
    return brush;
}

// A map with identity axes at the origin and the given size.
RenderMap brush_map(BrushImage* brush, uint16_t flags, Vector size, uint16_t usage = USAGE_COLOR)
{
    // Value-initialised, so every field not set here is zero. A mix of 1 applies the brush at full
    // strength.
    RenderMap map{};
    map.kind = RMAP_BRUSH;
    map.brush = brush;
    map.axes.frame = identity_frame();
    map.axes.size = size;
    map.flags = flags;
    map.usage = usage;
    map.mix = 1.0f;
    return map;
}

// u and v are only compared when inside is expected to be 1.
struct CoordCase {
    uint16_t flags;
    Vector point;
    int inside;
    float u, v;
};

TEST(BrushCoords, KnownPointsPerWrapMethod)
{
    const float pi = 3.14159265f;
    // Worked repeat and mirror cases: at (3, 0.5, 5), u = 3/2 = 1.5 and v = 5/4 = 1.25 repeat to
    // 0.5 and 0.25. Mirror flips the odd tile 1, so v becomes 1 − 0.25 = 0.75. At x = −0.5, u =
    // −0.25 falls in tile −1 and is mirrored to 1 − 0.75 = 0.25.
    const CoordCase cases[] = {
        // Flat in X and Z, size 2 x 1 x 4: u = x/2, v = z/4, y within 0..1.
        {BRUSH_WRAP_FLAT, {1, 0.5f, 1}, 1, 0.5f, 0.25f},
        {BRUSH_WRAP_FLAT, {2, 1, 4}, 1, 1.0f, 1.0f},
        {BRUSH_WRAP_FLAT, {2.1f, 0.5f, 1}, 0, 0, 0},  // beyond X size
        {BRUSH_WRAP_FLAT, {-0.1f, 0.5f, 1}, 0, 0, 0}, // before 0
        {BRUSH_WRAP_FLAT, {1, 0.5f, 4.1f}, 0, 0, 0},  // beyond Z size
        {BRUSH_WRAP_FLAT, {1, 1.1f, 1}, 0, 0, 0},     // beyond Y size
        {BRUSH_WRAP_FLAT, {1, -0.1f, 1}, 0, 0, 0},    // behind
        {BRUSH_WRAP_FLAT | BRUSH_WRAP_REPEAT, {3, 0.5f, 5}, 1, 0.5f, 0.25f},
        {BRUSH_WRAP_FLAT | BRUSH_WRAP_REPEAT | BRUSH_WRAP_MIRROR, {3, 0.5f, 5}, 1, 0.5f, 0.75f},
        {BRUSH_WRAP_FLAT | BRUSH_WRAP_REPEAT | BRUSH_WRAP_MIRROR,
         {-0.5f, 0.5f, 1},
         1,
         0.25f,
         0.25f},
        // Cylinder around X, radius Y size 1: length u = x/2, angle v.
        {BRUSH_WRAP_CYLINDER_X, {1, -2, 0}, 1, 0.5f, 0.5f}, // atan2(0, 2) = 0
        {BRUSH_WRAP_CYLINDER_X, {1, 0, 2}, 1, 0.5f, 0.75f}, // a quarter turn
        {BRUSH_WRAP_CYLINDER_X, {1, 0, -2}, 1, 0.5f, 0.25f},
        {BRUSH_WRAP_CYLINDER_X, {2, -2, 0}, 0, 0, 0},    // the end itself is outside
        {BRUSH_WRAP_CYLINDER_X, {1, -0.5f, 0}, 0, 0, 0}, // within the radius
        {BRUSH_WRAP_CYLINDER_X, {1, -1, 0}, 0, 0, 0},    // on the radius
        // Cylinder around Z: angle u from atan2(x, -y), length v = z/4.
        {BRUSH_WRAP_CYLINDER_Z, {0, -2, 2}, 1, 0.5f, 0.5f},
        {BRUSH_WRAP_CYLINDER_Z, {2, 0, 1}, 1, 0.75f, 0.25f},
        {BRUSH_WRAP_CYLINDER_Z, {0, 2, 1}, 1, 1.0f, 0.25f}, // atan2(0, -2) = pi
        // Sphere around Z, radius 1.
        {BRUSH_WRAP_SPHERE, {0, -2, 0}, 1, 0.5f, 0.5f},
        {BRUSH_WRAP_SPHERE, {0, -2, 2}, 1, 0.5f, 0.75f},
        {BRUSH_WRAP_SPHERE, {-2, 0, 0}, 1, 0.25f, 0.5f},
        {BRUSH_WRAP_SPHERE, {0, 0, 3}, 1, 0.5f, 1.0f}, // the pole
        {BRUSH_WRAP_SPHERE, {0, -0.5f, 0}, 0, 0, 0},
    };
    (void)pi;
    for (const CoordCase& c : cases) {
        // All cases share size 2 × 1 × 4. A point exactly on the radius counts as outside. The
        // flat point at the far end x = 2 is inside, while the cylinder point at x = 2 is not.
        RenderMap map = brush_map(nullptr, c.flags, Vector{2, 1, 4});
        // Starting at −1 makes an unwritten output show up as a mismatch.
        float u = -1, v = -1;
        int inside = brush_coords(&map, &c.point, &u, &v);
        SCOPED_TRACE(::testing::Message() << "flags " << c.flags << " point " << c.point.x << ","
                                          << c.point.y << "," << c.point.z);
        EXPECT_EQ(inside, c.inside);
        if (c.inside) {
            EXPECT_NEAR(u, c.u, 1e-6);
            EXPECT_NEAR(v, c.v, 1e-6);
        }
    }
}

// For altitude usage, a point behind the flat brush (y = −5) and one inside the sphere's radius
// still map, where the colour cases above reject both.
TEST(BrushCoords, AltitudeBrushesIgnoreDepthAndRadius)
{
    RenderMap map = brush_map(nullptr, BRUSH_WRAP_FLAT, Vector{2, 1, 4}, USAGE_ALTITUDE);
    Vector behind{1, -5, 1};
    float u, v;
    EXPECT_EQ(brush_coords(&map, &behind, &u, &v), 1);
    map.flags = BRUSH_WRAP_SPHERE;
    Vector near_centre{0, -0.1f, 0};
    EXPECT_EQ(brush_coords(&map, &near_centre, &u, &v), 1);
}

TEST(BrushCoords, ABrushOfNoSizeCoversNothing)
{
    // A zero size would divide by zero: such a brush lies nowhere.
    for (int method : {BRUSH_WRAP_FLAT, BRUSH_WRAP_CYLINDER_X, BRUSH_WRAP_CYLINDER_Z}) {
        // Each method is tried with and without repeat, so both paths meet the zero X and Z size.
        for (int repeat : {0, BRUSH_WRAP_REPEAT}) {
            RenderMap map = brush_map(nullptr, uint16_t(method | repeat), Vector{0, 1, 0});
            Vector p{0, 0.5f, 0};
            float u, v;
            EXPECT_EQ(brush_coords(&map, &p, &u, &v), 0) << method << " " << repeat;
        }
    }
}

TEST(BrushBilinear, MissingImageOrOddMaskIsSafe)
{
    Vector rgb{1, 1, 1};
    // With no brush the lookup returns 0 and clears the colour.
    EXPECT_EQ(brush_bilinear(nullptr, &rgb, 0.5f, 0.5f, BRUSH_WRAP_FLAT), 0);
    EXPECT_EQ(rgb.x, 0.0f);
    auto brush = make_brush(4, 4, [](int, int) { return Rgb{10, 20, 30}; });
    brush->mask = new COffscreenBitmap;
    ASSERT_EQ(brush->mask->Create(2, 2, 8), 1); // not the image's size: not used
    brush->mask->Row(0)[0] = brush->mask->Row(1)[0] = 255;
    // 0 is also the result of the unmasked lookups in the tests that follow, so the mismatched
    // mask plays no part.
    EXPECT_EQ(brush_bilinear(brush.get(), &rgb, 1.0f, 1.0f, BRUSH_WRAP_FLAT), 0);
}

TEST(BrushCoords, MirrorPingPongsAcrossTiles)
{
    RenderMap map = brush_map(nullptr, BRUSH_WRAP_FLAT | BRUSH_WRAP_REPEAT | BRUSH_WRAP_MIRROR,
                              Vector{1, 1, 1});
    // For f = 0.3 the three tiles give u = 0.3, 0.7 and 0.3.
    for (float f : {0.1f, 0.3f, 0.8f}) {
        float u0, u1, u2, v;
        Vector p0{f, 0.5f, 0.5f}, p1{1.0f + f, 0.5f, 0.5f}, p2{2.0f + f, 0.5f, 0.5f};
        brush_coords(&map, &p0, &u0, &v);
        brush_coords(&map, &p1, &u1, &v);
        brush_coords(&map, &p2, &u2, &v);
        EXPECT_NEAR(u1, 1.0f - u0, 1e-6); // tile 1 mirrors tile 0
        EXPECT_NEAR(u2, u0, 1e-6);
    }
}

TEST(BrushCoords, GradientsMatchDifferences)
{
    const uint16_t methods[] = {BRUSH_WRAP_FLAT, BRUSH_WRAP_CYLINDER_X, BRUSH_WRAP_CYLINDER_Z,
                                BRUSH_WRAP_SPHERE};
    // An off-axis point; altitude usage keeps it mapped whatever its depth or distance from the
    // axis.
    const Vector p{0.7f, -1.3f, 0.9f};
    const double h = 1e-3;
    for (uint16_t method : methods) {
        RenderMap map = brush_map(nullptr, method, Vector{2, 1, 4}, USAGE_ALTITUDE);
        float u, v;
        Vector gu, gv;
        ASSERT_EQ(brush_coords_with_gradient(&map, &p, &u, &v, &gu, &gv), 1);
        const Vector axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        const float* gua = &gu.x;
        const float* gva = &gv.x;
        for (int i = 0; i < 3; ++i) {
            // Steps h = 0.001 along axis i; the difference quotient must agree with the returned
            // gradient to within 0.002.
            Vector q = madd3(p, h, axes[i]);
            float u2, v2;
            Vector g1, g2;
            brush_coords_with_gradient(&map, &q, &u2, &v2, &g1, &g2);
            EXPECT_NEAR((u2 - u) / h, gua[i], 2e-3) << "method " << method << " axis " << i;
            EXPECT_NEAR((v2 - v) / h, gva[i], 2e-3) << "method " << method << " axis " << i;
        }
    }
}

TEST(BrushBilinear, OnePixelImageIsConstant)
{
    auto brush = make_brush(1, 1, [](int, int) { return Rgb{255, 51, 0}; });
    // Methods 0 to 3 are tried by number. With one pixel, every u and v returns the same colour
    // and 0.
    for (int method = 0; method < 4; ++method)
        for (float u : {0.0f, 0.3f, 1.0f})
            for (float v : {0.0f, 0.7f, 1.0f}) {
                Vector rgb;
                EXPECT_EQ(brush_bilinear(brush.get(), &rgb, u, v, method), 0);
                EXPECT_EQ(rgb.x, 1.0f);
                // The test expects 51/255 to come out as exactly the float 0.2.
                EXPECT_EQ(rgb.y, 0.2f);
                EXPECT_EQ(rgb.z, 0.0f);
            }
}

TEST(BrushBilinear, CornersAndBottomRow)
{
    // 2 x 2: bottom row red and green, top row blue and white.
    auto brush = make_brush(2, 2, [](int x, int y) {
        static const Rgb c[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};
        return c[y][x];
    });
    Vector rgb;
    brush_bilinear(brush.get(), &rgb, 0, 0, BRUSH_WRAP_FLAT);
    EXPECT_EQ(rgb.x, 1.0f); // v = 0 is the bottom row
    brush_bilinear(brush.get(), &rgb, 1, 1, BRUSH_WRAP_FLAT);
    EXPECT_EQ(rgb.y, 1.0f);
    EXPECT_EQ(rgb.z, 1.0f);
    // The centre weights all four pixels equally. Each channel is 255 in two of them, so (255 +
    // 255) / 4 / 255 = 0.5.
    brush_bilinear(brush.get(), &rgb, 0.5f, 0.5f, BRUSH_WRAP_FLAT);
    EXPECT_FLOAT_EQ(rgb.x, 0.5f);
    EXPECT_FLOAT_EQ(rgb.y, 0.5f);
    EXPECT_FLOAT_EQ(rgb.z, 0.5f);
    // Out-of-range coordinates clamp.
    brush_bilinear(brush.get(), &rgb, -3, 7, BRUSH_WRAP_FLAT);
    // u = −3 clamped to 0 and v = 7 clamped to 1 reach the top-left pixel, which is blue.
    EXPECT_EQ(rgb.z, 1.0f);
    EXPECT_EQ(rgb.x, 0.0f);
}

TEST(BrushBilinear, CylinderAroundZJoinsLastAndFirstColumn)
{
    // Four columns: red 255, 0, 0, 0 except the last one is 100.
    auto brush = make_brush(4, 1, [](int x, int) {
        return Rgb{uint8_t(x == 0 ? 255 : (x == 3 ? 100 : 0)), 0, 0};
    });
    Vector rgb;
    // u = 1 on the cylinder sits on the seam between the last and first columns, so it averages
    // 100 and 255.
    brush_bilinear(brush.get(), &rgb, 1.0f, 0.5f, BRUSH_WRAP_CYLINDER_Z);
    EXPECT_NEAR(rgb.x, (255 + 100) / 2.0 / 255.0, 1e-6);
    brush_bilinear(brush.get(), &rgb, 0.0f, 0.5f, BRUSH_WRAP_CYLINDER_Z);
    EXPECT_NEAR(rgb.x, (255 + 100) / 2.0 / 255.0, 1e-6); // the same place
    brush_bilinear(brush.get(), &rgb, 0.125f, 0.5f, BRUSH_WRAP_CYLINDER_Z);
    EXPECT_NEAR(rgb.x, 1.0, 1e-6); // centre of the first column
    // Flat: the ends are the outer columns.
    brush_bilinear(brush.get(), &rgb, 1.0f, 0.5f, BRUSH_WRAP_FLAT);
    // Flat lookups clamp u = 1 to the last column's 100 instead of wrapping.
    EXPECT_NEAR(rgb.x, 100 / 255.0, 1e-6);
}

TEST(BrushBilinear, FullScaleValueDividesAndClamps)
{
    auto brush = make_brush(1, 1, [](int, int) { return Rgb{100, 200, 50}; });
    // value is the full-scale byte: 100/100 = 1, 200/100 = 2 is clamped to 1, and 50/100 = 0.5.
    brush->value = 100;
    Vector rgb;
    brush_bilinear(brush.get(), &rgb, 0, 0, BRUSH_WRAP_FLAT);
    EXPECT_EQ(rgb.x, 1.0f);
    EXPECT_EQ(rgb.y, 1.0f);
    EXPECT_FLOAT_EQ(rgb.z, 0.5f);
}

TEST(SphereMap, DirectionsPickTheirPlace)
{
    auto brush = make_brush(4, 2, [](int x, int y) {
        // Green is 200 in the top row and 0 in the bottom one, so the green channel shows which
        // row a direction reads.
        return Rgb{uint8_t(x * 60), uint8_t(y * 200), 0};
    });
    Vector rgb;
    Vector up{0, 0, 1};
    sphere_map_lookup(brush.get(), &rgb, &up);
    EXPECT_NEAR(rgb.y, 200 / 255.0, 1e-6); // top row
    Vector down{0, 0, -1};
    sphere_map_lookup(brush.get(), &rgb, &down);
    EXPECT_NEAR(rgb.y, 0.0, 1e-6);
}

// A sample on the plane y = 0.5 of a flat brush 1 x 1 x 1 at the origin.
struct BrushAtSample : ::testing::Test {
    CFakeTracer host;
    TraceRay ray;
    HitGeometry hit{};
    Object* object = nullptr;
    void SetUp() override
    {
        object = host.AddObject();
        init_trace_ray(&ray, &host);
        hit.object = object;
        hit.face = 0;
        ray.hit = &hit;
        // The centre of the flat 1 × 1 × 1 brush, so u = v = 0.5. The start values set in this
        // fixture are what later expectations compare against.
        ray.sample.point = Vector{0.5f, 0.5f, 0.5f};
        ray.sample.normal = Vector{0, -1, 0};
        ray.sample.color = Vector{0.2f, 0.4f, 0.6f};
        ray.sample.filter = Vector{0, 0, 0};
        ray.sample.refraction = 1.5f;
        ray.sample.hardness = 100.0f;
    }
};

TEST_F(BrushAtSample, UsagesSetTheirValue)
{
    auto brush = make_brush(1, 1, [](int, int) { return Rgb{255, 0, 0}; });
    const struct {
        uint16_t usage;
        float ShadeSample::*field;
        float expected;
    } cases[] = {
        {USAGE_HARDNESS, &ShadeSample::hardness, 255.0f},
        {USAGE_ROUGHNESS, &ShadeSample::roughness, 1.0f},
        {USAGE_SHINY, &ShadeSample::shininess, 1.0f},
        {USAGE_BRIGHT, &ShadeSample::brightness, 1.0f},
        {USAGE_REFRACTION, &ShadeSample::refraction, 3.55f},
        {USAGE_FOG_LENGTH, &ShadeSample::fogLength, 30.0f},
    };
    // Each case runs on the same ray and sets one field. With from 10 and to 30, the full texel
    // gives fog length 30, the to end.
    for (const auto& c : cases) {
        RenderMap map = brush_map(brush.get(), BRUSH_WRAP_FLAT, Vector{1, 1, 1}, c.usage);
        map.from = 10.0f;
        map.to = 30.0f;
        apply_brush_at_sample(&ray, &map);
        EXPECT_FLOAT_EQ(ray.sample.*c.field, c.expected) << "usage " << c.usage;
    }
    const struct {
        uint16_t usage;
        Vector ShadeSample::*field;
    } colours[] = {{USAGE_COLOR, &ShadeSample::color},
                   {USAGE_REFLECT, &ShadeSample::reflect},
                   {USAGE_FILTER, &ShadeSample::filter},
                   {USAGE_SPECULAR, &ShadeSample::specular},
                   {USAGE_STENCIL, &ShadeSample::color}};
    // Colour usages copy the red texel into their vector; a stencil brush with no mask writes the
    // colour.
    for (const auto& c : colours) {
        RenderMap map = brush_map(brush.get(), BRUSH_WRAP_FLAT, Vector{1, 1, 1}, c.usage);
        apply_brush_at_sample(&ray, &map);
        EXPECT_EQ((ray.sample.*c.field).x, 1.0f) << "usage " << c.usage;
        EXPECT_EQ((ray.sample.*c.field).y, 0.0f) << "usage " << c.usage;
    }
}

TEST_F(BrushAtSample, MixHalfAveragesAndAmbientAdds)
{
    auto brush = make_brush(1, 1, [](int, int) { return Rgb{255, 255, 255}; });
    RenderMap map = brush_map(brush.get(), BRUSH_WRAP_FLAT, Vector{1, 1, 1});
    map.mix = 0.5f;
    // Half mix blends halfway: 0.5 × 0.2 + 0.5 × 1 = 0.6 in red, and 0.5 × 0.6 + 0.5 = 0.8 in
    // blue.
    apply_brush_at_sample(&ray, &map);
    EXPECT_FLOAT_EQ(ray.sample.color.x, 0.6f);
    EXPECT_FLOAT_EQ(ray.sample.color.z, 0.8f);
    RenderMap ambient = brush_map(brush.get(), BRUSH_WRAP_FLAT, Vector{1, 1, 1}, USAGE_AMBIENT);
    ambient.mix = 0.5f;
    apply_brush_at_sample(&ray, &ambient);
    // Two applications at mix 0.5 are expected to reach 1.0 in the ambient, which is added to
    // rather than blended.
    apply_brush_at_sample(&ray, &ambient);
    EXPECT_FLOAT_EQ(ray.sample.ambient.y, 1.0f);
}

TEST_F(BrushAtSample, OutsideAFlatBrushNothingChanges)
{
    auto brush = make_brush(1, 1, [](int, int) { return Rgb{255, 255, 255}; });
    RenderMap map = brush_map(brush.get(), BRUSH_WRAP_FLAT, Vector{1, 1, 1});
    // Points past the X size, before z = 0 and past the Y size all fall off the brush.
    for (Vector p : {Vector{1.5f, 0.5f, 0.5f}, Vector{0.5f, 0.5f, -0.5f}, Vector{0.5f, 2, 0.5f}}) {
        ray.sample.point = p;
        apply_brush_at_sample(&ray, &map);
        EXPECT_EQ(ray.sample.color.x, 0.2f);
    }
}

// A 3 x 1 brush whose left pixel is the genlock colour (masked).
struct MaskedBrush : BrushAtSample {
    std::unique_ptr<BrushImage> brush;
    void SetUp() override
    {
        BrushAtSample::SetUp();
        brush = make_brush(3, 1, [](int x, int) {
            // Texel 0 is black and covers u from 0 to 1/3; texels 1 and 2 are white.
            return x == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
        });
        brush->mask = new COffscreenBitmap;
        ASSERT_EQ(brush->mask->Create(3, 1, 8), 1);
        brush->mask->Row(0)[0] = 255; // the mask byte is the first texel's of the cell
    }
};

TEST_F(MaskedBrush, StencilCutsAHole)
{
    RenderMap map = brush_map(brush.get(), BRUSH_WRAP_FLAT, Vector{1, 1, 1}, USAGE_STENCIL);
    // x = 0.1 falls in the masked left third.
    ray.sample.point = Vector{0.1f, 0.5f, 0.5f};
    ray.sample.reflect = Vector{0.5f, 0.5f, 0.5f};
    apply_brush_at_sample(&ray, &map);
    // Under the mask the stencil makes the sample fully filtering, with refraction 1 and no
    // colour, reflection or hardness.
    EXPECT_EQ(ray.sample.filter.x, 1.0f);
    EXPECT_EQ(ray.sample.filter.z, 1.0f);
    EXPECT_EQ(ray.sample.refraction, 1.0f);
    EXPECT_EQ(ray.sample.color.x, 0.0f);
    EXPECT_EQ(ray.sample.reflect.x, 0.0f);
    EXPECT_EQ(ray.sample.hardness, 0.0f);
    // Off the mask the stencil is a colour brush.
    ray.sample.point = Vector{0.9f, 0.5f, 0.5f};
    ray.sample.filter = Vector{0, 0, 0};
    apply_brush_at_sample(&ray, &map);
    EXPECT_EQ(ray.sample.filter.x, 0.0f);
    EXPECT_EQ(ray.sample.color.x, 1.0f);
}

TEST_F(MaskedBrush, GenlockLeavesMaskedTexels)
{
    RenderMap map = brush_map(brush.get(), BRUSH_WRAP_FLAT | BRUSH_USE_GENLOCK, Vector{1, 1, 1});
    // x = 0.05 lies in the masked black cell, so with genlock the colour keeps its 0.2.
    ray.sample.point = Vector{0.05f, 0.5f, 0.5f};
    apply_brush_at_sample(&ray, &map);
    EXPECT_EQ(ray.sample.color.x, 0.2f);
    map.flags = BRUSH_WRAP_FLAT; // without genlock the texel applies
    apply_brush_at_sample(&ray, &map);
    // Without genlock the black texel is applied and pulls red below 0.2.
    EXPECT_LT(ray.sample.color.x, 0.2f);
}

TEST_F(MaskedBrush, SamplePointForApplique)
{
    RenderMap map = brush_map(brush.get(), BRUSH_WRAP_FLAT, Vector{1, 1, 1});
    Vector rgb;
    Vector outside{2, 0.5f, 0.5f}, masked{0, 0.5f, 0.5f}, open{0.9f, 0.5f, 0.5f};
    EXPECT_EQ(brush_sample_point(&map, &rgb, &outside), 0);
    // 256 marks a masked texel, 1 an open one and 0 a point off the brush; only the open case's
    // white colour is checked.
    EXPECT_EQ(brush_sample_point(&map, &rgb, &masked), 256);
    EXPECT_EQ(brush_sample_point(&map, &rgb, &open), 1);
    EXPECT_EQ(rgb.x, 1.0f);
}

// A texture module whose evaluate makes the colour white and the hardness 200.
void whitening_texture(TextureParams*, TextureSample* sample, const float*, const TextureAxes*)
{
    sample->color[0] = sample->color[1] = sample->color[2] = 1.0f;
    // Reaches the hardness through the ShadeSample view of the same sample.
    ShadeSample* s = reinterpret_cast<ShadeSample*>(sample);
    s->hardness = 200.0f;
}

TEST_F(BrushAtSample, TextureMixKeepsTheRestOfTheOldValue)
{
    TextureModule module;
    module.evaluate = whitening_texture;
    RenderMap map{};
    map.kind = RMAP_TEXTURE;
    map.module = &module;
    map.axes.frame = identity_frame();
    map.mix = 0.25f;
    const Vector normal = ray.sample.normal;
    // Mix 0.25 keeps 0.75 of each old value: red becomes 0.75 × 0.2 + 0.25 = 0.4, and hardness 75
    // + 50 = 125.
    apply_texture_at_sample(&ray, &map);
    EXPECT_FLOAT_EQ(ray.sample.color.x, 0.75f * 0.2f + 0.25f);
    EXPECT_FLOAT_EQ(ray.sample.color.z, 0.75f * 0.6f + 0.25f);
    EXPECT_FLOAT_EQ(ray.sample.hardness, 0.75f * 100.0f + 0.25f * 200.0f);
    EXPECT_EQ(ray.sample.normal.y, normal.y); // unchanged groups stay exact
    EXPECT_EQ(ray.sample.refraction, 1.5f);
    map.mix = 1.0f;
    apply_texture_at_sample(&ray, &map);
    EXPECT_EQ(ray.sample.color.x, 1.0f);
}

TEST_F(BrushAtSample, MapsWalkSkipsEnvironmentLightTexturesAndOtherSubgroups)
{
    auto red = make_brush(1, 1, [](int, int) { return Rgb{255, 0, 0}; });
    auto green = make_brush(1, 1, [](int, int) { return Rgb{0, 255, 0}; });
    TextureModule module;
    module.evaluate = whitening_texture;
    // Three maps a sample walk must pass over: an environment brush, a brush limited to subgroup 1
    // and a texture flagged as a light.
    RenderMap env = brush_map(red.get(), BRUSH_WRAP_FLAT, Vector{1, 1, 1}, USAGE_ENVIRONMENT);
    RenderMap limited = brush_map(green.get(), BRUSH_WRAP_FLAT, Vector{1, 1, 1});
    limited.subgroup = 1;
    RenderMap light{};
    light.kind = RMAP_TEXTURE;
    light.module = &module;
    light.flags = TEXTURE_LIGHT;
    light.mix = 1.0f;
    host.AddMap(object, &env);
    host.AddMap(object, &limited);
    host.AddMap(object, &light);
    apply_maps_at_sample(&ray);
    EXPECT_EQ(ray.sample.color.x, 0.2f); // nothing applied
    EXPECT_EQ(ray.sample.color.y, 0.4f);
    // Adding face 0 to subgroup 1 lets the limited green brush apply on the next walk.
    host.AddSubgroupFace(object, 1, 0);
    apply_maps_at_sample(&ray);
    EXPECT_EQ(ray.sample.color.y, 1.0f); // the face is in the subgroup now
    // The environment brush gives the reflected colour instead.
    ray.direction = Vector{0, 1, 0};
    // Looking along +y, the red environment brush is found and the lookup returns 1.
    EXPECT_EQ(environment_brush_lookup(&ray), 1);
    EXPECT_EQ(ray.reflectedColor.x, 1.0f);
}

TEST(UsageTables, PagePositionsAndCodesAreInverse)
{
    // Going from a position to its code and back must give the same position for each of the
    // BRUSH_USAGE_COUNT positions.
    for (int position = 0; position < BRUSH_USAGE_COUNT; ++position)
        EXPECT_EQ(usage_position_of_code[usage_code_of_position[position]], position);
    EXPECT_EQ(usage_code_of_position[4], USAGE_AMBIENT);
    EXPECT_EQ(usage_code_of_position[13], USAGE_FOG_LENGTH);
    EXPECT_EQ(usage_position_of_code[USAGE_STENCIL], 6);
}

} // namespace
