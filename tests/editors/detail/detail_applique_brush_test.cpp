// Applique through a real brush image: a picture of one grey level, made in
// memory, sampled by the renderers' brush lookup, moves a sphere-wrapped
// point by (level - 0.5) times the brush's Y size; Inverse Video flips it.
#include "editors/detail/applique_brush.h"

#include "display/offscreen_bitmap.h"
#include "render/brushes/brush_image.h"
#include "tests/geometry/mesh/mesh_builders.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 24-bit brush image of one colour.
void fill_brush(BrushImage* brush, uint8_t grey)
{
    brush->image = new COffscreenBitmap;
    ASSERT_EQ(brush->image->Create(8, 8, 24), 1);
    for (int y = 0; y < 8; ++y)
        std::memset(brush->image->Row(y), grey, 24);
}

} // namespace

TEST(AppliqueBrush, GreyLevelsMoveByHalfTheBrushHeight)
{
    FrameSize axes{};
    axes.frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    axes.size = Vector{32, 4, 32};
    struct Case {
        uint8_t grey;
        bool inverse;
        float wantX; // the point starts at (10, 0, 0)
    } cases[] = {
        {255, false, 12},
        {0, false, 8},
        {255, true, 8},
        {0, true, 12},
    };
    for (const Case& c : cases) {
        BrushImage brush;
        fill_brush(&brush, c.grey);
        ObjectPtr o = make_mesh({{10, 0, 0}}, {}, {});
        applique_deform_points(o.get(), axes, APPLIQUE_SPHERE_Z, c.inverse,
                               applique_brush_sampler(&brush, axes, 0x8003, 255));
        EXPECT_NEAR(o->points[0].x, c.wantX, 1e-4) << int(c.grey) << c.inverse;
        EXPECT_EQ(o->points[0].y, 0.0f);
    }
    // Mid grey (128 of 255) leaves the point within a 1/255 step.
    BrushImage mid;
    fill_brush(&mid, 128);
    ObjectPtr o = make_mesh({{10, 0, 0}}, {}, {});
    applique_deform_points(o.get(), axes, APPLIQUE_SPHERE_Z, false,
                           applique_brush_sampler(&mid, axes, 0x8003, 255));
    EXPECT_NEAR(o->points[0].x, 10, 4.0 / 255 + 1e-4);
}
