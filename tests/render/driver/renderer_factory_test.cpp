/*
 * Checks that make_renderer builds the renderer class of each render mode number and refuses the
 * others with a reason. It also checks that apply_quick_options passes the quick render options on
 * to a wire renderer and does nothing to a renderer with no place for them.
 */
#include "render/driver/renderer_factory.h"

#include "render/renderer/renderer.h"
#include "render/scanline/scanline_renderer.h"
#include "render/tracer/ray_tracer.h"
#include "render/wire/wire_renderer.h"

#include <gtest/gtest.h>

TEST(RendererFactory, RendererOfEveryMode)
{
    // Modes 0 to 3 all give a wire renderer, 4 a scanline renderer and 5 the ray tracer.
    for (int mode = 0; mode <= 3; ++mode) {
        std::string why;
        auto renderer = make_renderer(mode, &why);
        EXPECT_NE(dynamic_cast<CWireRenderer*>(renderer.get()), nullptr) << mode;
    }
    std::string why;
    EXPECT_NE(dynamic_cast<CScanlineRenderer*>(make_renderer(4, &why).get()), nullptr);
    EXPECT_NE(dynamic_cast<CRayTracer*>(make_renderer(5, &why).get()), nullptr);
    // Any other number gives null and sets why to a sentence naming that number.
    for (int mode : {-1, 6, 100}) {
        why.clear();
        EXPECT_EQ(make_renderer(mode, &why), nullptr);
        EXPECT_EQ(why, "Render mode " + std::to_string(mode) + " does not exist");
    }
}

TEST(RendererFactory, QuickOptionsReachTheWireRenderer)
{
    std::string why;
    auto renderer = make_renderer(1, &why);
    QuickModeOptions options;
    // A lineColor of 0x000000ff is stored as pack_pixel(255, 0, 0), so its low byte is red;
    // groundPoints lands in groundDivisions.
    options.lineColor = 0x000000ff; // red
    options.showLines = 1;
    options.spherePoints = 20;
    options.groundPoints = 4;
    apply_quick_options(renderer.get(), options);
    auto* wire = dynamic_cast<CWireRenderer*>(renderer.get());
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->options.lineColor, pack_pixel(255, 0, 0));
    EXPECT_TRUE(wire->options.showLines);
    EXPECT_EQ(wire->options.spherePoints, 20);
    EXPECT_EQ(wire->options.groundDivisions, 4);
    // A scanline renderer has no field for these options, so the call must return without touching
    // it.
    apply_quick_options(make_renderer(4, &why).get(), options); // nothing to take
}
