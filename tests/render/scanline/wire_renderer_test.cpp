// The wire and shade renderer: outlines, fills, the boundary rule, the grey
// formula, the zone, and small golden pictures.
#include "core/model/object.h"
#include "core/model/object_geometry.h"
#include "core/model/scene.h"
#include "render/wire/wire_renderer.h"
#include "tests/render/renderer/renderer_fixtures.h"
#include "tests/render/scanline/scan_scenes.h"
#include "tests/render/scanline/scanline_test_support.h"

#include <gtest/gtest.h>

namespace {

// The image size the projections below are worked out for. With a view width of 3.2 at distance 1,
// 32 columns give 10 pixels per unit, and the centre falls at (16, 12).
constexpr int W = 32;
constexpr int H = 24;
// White in the packed layout: red, green and blue bytes at 255 and a zero low byte.
constexpr uint32_t WHITE = 0xFFFFFF00u;

// A square of side 1 facing the camera at distance 2: on the 32 x 24
// image (10 positions per unit at distance 1) it covers columns 14 to 18 and
// rows 10 to 14.
Object* make_square(uint8_t r, uint8_t g, uint8_t b)
{
    // The four corners lie at y = 2 with x and z at ±0.5. The two triangles share the diagonal
    // from vertex 0 to vertex 2, which is the inner line the outline test looks for.
    Object* o = make_mesh({{-0.5f, 2, 0.5f}, {0.5f, 2, 0.5f}, {0.5f, 2, -0.5f}, {-0.5f, 2, -0.5f}},
                          {{0, 1, 2}, {0, 2, 3}});
    o->color[1] = r;
    o->color[2] = g;
    o->color[3] = b;
    fill_face_colors(o, 0, o->face_count);
    return o;
}

// Parallel light along the view: every face that faces the camera gets its
// full colour (an intensity of 256 is a factor of 1).
void add_view_light(CScene* scene)
{
    Object* light = new_object();
    // Lamp kind 2 is a parallel light. With the identity frame it shines along its Y axis, the
    // same +y the camera looks along.
    light->lamp = 2;
    light->frame = identity_frame();
    light->intensity = {256, 256, 256};
    adopt(&scene->objects, light);
}

// Half the side is 0.5; divided by the depth 2 it is 0.25 units at distance 1, or 2.5 pixels. So
// 16 ± 2.5 covers columns 14 to 18, and 12 ± 2.5 covers rows 10 to 14.
bool in_square(int x, int y)
{
    return x >= 14 && x <= 18 && y >= 10 && y <= 14;
}

TEST(WireRendererTest, BwWireSquareIsAOnePixelOutline)
{
    CScene scene;
    scene.mode = RENDER_BW_WIRE;
    adopt(&scene.objects, make_square(200, 10, 10));
    CPackedTarget target(W, H, 3.2);
    CWireRenderer renderer;
    ASSERT_EQ(render_frame(renderer, target, scene), STEP_DONE);
    // Every pixel of the image arrives as one word, background included.
    ASSERT_EQ(target.pixels.size(), size_t(W * H));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Only the outline pixels and those outside are checked here; the inside is left to
            // the diagonal check below.
            const bool edge = in_square(x, y) && (x == 14 || x == 18 || y == 10 || y == 14);
            if (edge) {
                EXPECT_EQ(target.At(x, y), WHITE) << x << "," << y;
            } else if (!in_square(x, y)) {
                EXPECT_EQ(target.At(x, y), 0u) << x << "," << y;
            }
        }
    // Inside, only the line between the square's two triangles is drawn, one
    // pixel wide: no pixel and its right neighbour are both lit.
    for (int y = 11; y <= 13; ++y)
        for (int x = 15; x <= 16; ++x)
            EXPECT_FALSE(target.At(x, y) == WHITE && target.At(x + 1, y) == WHITE) << x << "," << y;
    EXPECT_TRUE(matches_golden(target, "wire_bw_square", 0));
}

TEST(WireRendererTest, ColorShadeWithoutLinesFillsAndLeavesTheBackground)
{
    CScene scene;
    scene.mode = RENDER_COLOR_SHADE;
    scene.globals.horizon[0] = 0.25f; // background 64, 128, 192
    scene.globals.horizon[1] = 0.5f;
    scene.globals.horizon[2] = 0.75f;
    adopt(&scene.objects, make_square(255, 0, 0));
    add_view_light(&scene);
    CPackedTarget target(W, H, 3.2);
    CWireRenderer renderer;
    ASSERT_EQ(render_frame(renderer, target, scene), STEP_DONE);
    // pack_pixel gives the same layout as the target's words, so whole words can be compared.
    const uint32_t background = pack_pixel(64, 128, 192);
    const uint32_t red = pack_pixel(255, 0, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            EXPECT_EQ(target.At(x, y), in_square(x, y) ? red : background) << x << "," << y;
    // Tolerance 0: the golden must match byte for byte.
    EXPECT_TRUE(matches_golden(target, "wire_color_shade_square", 0));
}

TEST(WireRendererTest, ShowLinesDrawsTheLineColourOverTheFill)
{
    CScene scene;
    scene.mode = RENDER_COLOR_SHADE;
    // No light is added, so only the line pixels are checked, not the fill.
    adopt(&scene.objects, make_square(0, 255, 0));
    CPackedTarget target(W, H, 3.2);
    CWireRenderer renderer;
    renderer.options.showLines = true;
    renderer.options.lineColor = pack_pixel(0, 0, 255);
    ASSERT_EQ(render_frame(renderer, target, scene), STEP_DONE);
    // (14, 11) lies on the left edge and (15, 14) on the bottom edge of the square, so both take
    // the line colour.
    EXPECT_EQ(target.At(14, 11), pack_pixel(0, 0, 255));
    EXPECT_EQ(target.At(15, 14), pack_pixel(0, 0, 255));
    EXPECT_EQ(target.At(0, 0), 0u); // black background (horizon black)
}

TEST(WireRendererTest, ColorWireDrawsBoundariesInTheFaceColour)
{
    CScene scene;
    scene.mode = RENDER_COLOR_WIRE;
    adopt(&scene.objects, make_square(10, 20, 30));
    CPackedTarget target(W, H, 3.2);
    CWireRenderer renderer;
    ASSERT_EQ(render_frame(renderer, target, scene), STEP_DONE);
    // Column 14 is the square's left edge; wire mode needs no light to colour it.
    EXPECT_EQ(target.At(14, 12), pack_pixel(10, 20, 30));
    EXPECT_EQ(target.At(5, 5), 0u);
}

TEST(WireRendererTest, BwShadeFillsWithTheGreyOfTheLitColour)
{
    CScene scene;
    scene.mode = RENDER_BW_SHADE;
    adopt(&scene.objects, make_square(0, 255, 0));
    add_view_light(&scene);
    CPackedTarget target(W, H, 3.2);
    CWireRenderer renderer;
    ASSERT_EQ(render_frame(renderer, target, scene), STEP_DONE);
    // With the view light the lit colour is the full green, and bw_grey of pure green is 150, as
    // GreyOfPrimaries checks.
    EXPECT_EQ(target.At(16, 12), pack_pixel(150, 150, 150));
    EXPECT_EQ(target.At(2, 2), 0u); // B/W Shade leaves empty pixels black
}

TEST(WireRendererTest, ShadeWithoutLightsShowsTheAmbientShare)
{
    CScene scene;
    scene.mode = RENDER_COLOR_SHADE;
    scene.globals.ambient[0] = scene.globals.ambient[1] = scene.globals.ambient[2] = 0.5f;
    adopt(&scene.objects, make_square(255, 255, 255));
    CPackedTarget target(W, H, 3.2);
    CWireRenderer renderer;
    ASSERT_EQ(render_frame(renderer, target, scene), STEP_DONE);
    // White (255/256 after 257/65536 scaling) times 0.5 lies half-way
    // between two steps of the byte; it rounds to the even one above.
    EXPECT_EQ(target.At(16, 12), pack_pixel(128, 128, 128));
}

TEST(WireRendererTest, PerfectSphereIsMeshedForTheFrameAndKeepsItsShape)
{
    CScene scene;
    scene.mode = RENDER_COLOR_SHADE;
    Object* sphere = new_object();
    sphere->type = SHAPE_SPHERE;
    sphere->frame = identity_frame();
    sphere->frame.origin = {0, 4, 0};
    sphere->size = {1, 1, 1};
    sphere->color[1] = 255;
    adopt(&scene.objects, sphere);
    add_view_light(&scene);
    CPackedTarget target(W, H, 3.2);
    CWireRenderer renderer;
    renderer.options.spherePoints = 16;
    ASSERT_EQ(render_frame(renderer, target, scene), STEP_DONE);
    // Radius 1 at distance 4: 2.5 pixels around the centre (16, 12).
    EXPECT_NE(target.At(16, 12), 0u);
    // (16, 16) is four rows below the centre, beyond the 2.5-pixel radius.
    EXPECT_EQ(target.At(16, 16), 0u);
    // After the frame the object is still a sphere and no bits of 0xF000 remain set in its type.
    EXPECT_EQ(object_shape(sphere), SHAPE_SPHERE);
    EXPECT_EQ(sphere->type & 0xF000, 0);
}

// The two-sphere scene in the four quick modes, lines shown in the shade
// modes, at 80 x 60.
class WireSceneTest : public ::testing::TestWithParam<int> {};

TEST_P(WireSceneTest, TwoSphereSceneMatchesItsGolden)
{
    // The mode picks the file name by index, so the names must stay in mode order 0 to 3.
    const int mode = GetParam();
    CScene scene;
    build_two_sphere_scene(&scene, mode);
    auto target = two_sphere_target(80, 60);
    CWireRenderer renderer;
    renderer.options.showLines = true;
    renderer.options.lineColor = pack_pixel(255, 255, 0);
    renderer.options.groundDivisions = 4;
    renderer.options.groundSize = 20.0;
    ASSERT_EQ(render_frame(renderer, *target, scene), STEP_DONE);
    const char* names[4] = {"wire_two_spheres_bw_wire", "wire_two_spheres_bw_shade",
                            "wire_two_spheres_color_wire", "wire_two_spheres_color_shade"};
    // Each channel may be off by 2 here, unlike the exact small pictures.
    EXPECT_TRUE(matches_golden(*target, names[mode], 2));
}

INSTANTIATE_TEST_SUITE_P(Modes, WireSceneTest, ::testing::Values(0, 1, 2, 3));

TEST(WireRendererTest, GreyOfPrimaries)
{
    // The three primaries add up to 254 while white gives 255, so the grey is not the sum of
    // separately rounded shares.
    EXPECT_EQ(bw_grey(255, 0, 0), 76);
    EXPECT_EQ(bw_grey(0, 255, 0), 150);
    EXPECT_EQ(bw_grey(0, 0, 255), 28);
    EXPECT_EQ(bw_grey(255, 255, 255), 255);
    EXPECT_EQ(bw_grey(0, 0, 0), 0);
}

TEST(WireRendererTest, FaceBehindTheCameraDrawsNothing)
{
    CScene scene;
    scene.mode = RENDER_BW_WIRE;
    // The triangle lies at y = -2, behind the camera that looks along +y.
    Object* o = make_mesh({{-1, -2, 1}, {1, -2, 1}, {0, -2, -1}}, {{0, 1, 2}});
    adopt(&scene.objects, o);
    CPackedTarget target(W, H, 3.2);
    CWireRenderer renderer;
    ASSERT_EQ(render_frame(renderer, target, scene), STEP_DONE);
    for (uint32_t p : target.pixels)
        ASSERT_EQ(p, 0u);
}

TEST(WireRendererTest, ZoneLeavesTheRestBlack)
{
    CScene scene;
    scene.mode = RENDER_COLOR_SHADE;
    scene.globals.horizon[0] = 1.0f;
    adopt(&scene.objects, make_square(0, 0, 255));
    CPackedTarget target(W, H, 3.2);
    // The zone spans columns 4 to 23 and rows 3 to 12.
    target.zoneX = 4;
    target.zoneY = 3;
    target.zoneWidth = 20;
    target.zoneHeight = 10;
    CWireRenderer renderer;
    ASSERT_EQ(render_frame(renderer, target, scene), STEP_DONE);
    // Pixels outside the zone still arrive, as black.
    ASSERT_EQ(target.pixels.size(), size_t(W * H));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool inZone = x >= 4 && x < 24 && y >= 3 && y < 13;
            if (!inZone) {
                EXPECT_EQ(target.At(x, y), 0u) << x << "," << y;
            } else if (!in_square(x, y)) {
                // Inside the zone the red horizon shows around the square; the unlit square itself
                // is not checked.
                EXPECT_EQ(target.At(x, y), pack_pixel(255, 0, 0)) << x << "," << y;
            }
        }
}

TEST(WireRendererTest, StepOutsideAFrameIsTheWrongPhase)
{
    CWireRenderer renderer;
    // Step before any Begin has no frame to work on.
    EXPECT_EQ(renderer.Step(), STEP_WRONG_PHASE);
}

// The boundary rule on three rows of faces; F and G are two faces, 0 none.
struct BoundaryCase {
    const char* what;
    // above, row and below are rows of faces, one character per column; x is the column tested in
    // the middle row.
    const char* above;
    const char* row;
    const char* below;
    int x;
    bool boundary;
};

class BoundaryRuleTest : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(BoundaryRuleTest, Table)
{
    const BoundaryCase& c = GetParam();
    RenderFace f{}, g{};
    // Maps 'F' and 'G' to two distinct faces, and any other character, such as '0', to no face.
    auto faces = [&](const char* s) {
        std::vector<const RenderFace*> v;
        for (; *s; ++s)
            v.push_back(*s == 'F' ? &f : (*s == 'G' ? &g : nullptr));
        return v;
    };
    const auto a = faces(c.above), r = faces(c.row), b = faces(c.below);
    // The middle row's first and last columns, 0 and size − 1, are passed as the row's limits.
    EXPECT_EQ(is_boundary_pixel(a.data(), r.data(), b.data(), c.x, 0, int(r.size()) - 1),
              c.boundary)
        << c.what;
}

// Read together, the cases give the rule. A pixel with no face is never a boundary, while the
// first and last columns always are. A different face to the left, or an empty pixel to the right
// or below, makes one. A different face above counts only when the above-left pixel matches the
// one above.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundaryRuleTest,
    ::testing::Values(
        BoundaryCase{"no face", "FFFF", "F0FF", "FFFF", 1, false},
        BoundaryCase{"inside", "FFFF", "FFFF", "FFFF", 1, false},
        BoundaryCase{"first column", "FFFF", "FFFF", "FFFF", 0, true},
        BoundaryCase{"last column", "FFFF", "FFFF", "FFFF", 3, true},
        BoundaryCase{"left differs", "FFFF", "GFFF", "FFFF", 1, true},
        BoundaryCase{"above differs, above-left same", "GGFF", "FFFF", "FFFF", 1, true},
        BoundaryCase{"above differs, above-left other", "FGFF", "FFFF", "FFFF", 1, false},
        BoundaryCase{"right empty", "FFFF", "FF0F", "FFFF", 1, true},
        BoundaryCase{"below empty", "FFFF", "FFFF", "F0FF", 1, true}));

} // namespace
