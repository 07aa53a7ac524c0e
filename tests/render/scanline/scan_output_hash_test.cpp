// The exact output of the scanline and wire renderers: the two-sphere scene
// rendered in every scan mode, with anti-aliasing on, off and everywhere,
// with kept transparency and depth-of-field spreads, and in a zone, hashed bit
// for bit against a table. However the renderers split their work into steps,
// these frames must not change.
#include "core/model/scene.h"
#include "render/scanline/scanline_renderer.h"
#include "render/wire/wire_renderer.h"
#include "tests/render/scanline/scan_scenes.h"
#include "tests/render/scanline/scanline_test_support.h"
#include "tests/render/support/pixel_hash_target.h"

#include <gtest/gtest.h>


namespace {

constexpr int W = 96;
constexpr int H = 72;

struct ScanHashCase {
    const char* name;
    int mode;      // 0-3 wire and shade, 4 scanline
    int threshold; // anti-aliasing threshold, 0..255
    bool keepTransparency;
    bool depthOfField;
    bool zone;
    uint64_t expected;
};

void PrintTo(const ScanHashCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScanOutputHash : public ::testing::TestWithParam<ScanHashCase> {};

TEST_P(ScanOutputHash, FrameIsBitForBitTheSame)
{
    const ScanHashCase& c = GetParam();
    CScene scene;
    build_two_sphere_scene(&scene, c.mode);
    scene.settings16[1] = uint16_t(c.threshold);
    CPixelHashTarget target(W, H, Vector{0.0f, -9.0f, 1.0f}, 0.9f);
    target.background = c.keepTransparency ? 1 : 0;
    target.isDepthOfField = c.depthOfField ? 1 : 0;
    if (c.zone) {
        target.zoneX = 13;
        target.zoneY = 9;
        target.zoneWidth = 61;
        target.zoneHeight = 47;
    }
    std::unique_ptr<CRenderer> renderer;
    if (c.mode == RENDER_SCANLINE) {
        auto scan = std::make_unique<CScanlineRenderer>();
        scan->spherePoints = 24;
        renderer = std::move(scan);
    } else {
        auto wire = std::make_unique<CWireRenderer>();
        wire->options.showLines = true;
        wire->options.spherePoints = 24;
        renderer = std::move(wire);
    }
    ASSERT_EQ(render_frame(*renderer, target, scene), STEP_DONE);
    EXPECT_EQ(target.pixels, long(W) * H);
    EXPECT_TRUE(hashes_to(target, c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ScanOutputHash,
    ::testing::Values(
        ScanHashCase{"BwWire", 0, 32, false, false, false, 0x23d10b4e2ef76ca5},
        ScanHashCase{"ColorWire", 1, 32, false, false, false, 0x2734f61597b30bf2},
        ScanHashCase{"BwShade", 2, 32, false, false, false, 0xaa3c718c772b37d2},
        ScanHashCase{"ColorShade", 3, 32, false, false, false, 0x825a4ae4d91df5ea},
        ScanHashCase{"ColorShadeZone", 3, 32, false, false, true, 0x19718fe1348db0c9},
        ScanHashCase{"ScanlineAntialiased", 4, 32, false, false, false, 0x5e4316b5172ae08a},
        ScanHashCase{"ScanlineNoAntialiasing", 4, 255, false, false, false, 0xfb009e6be642386d},
        ScanHashCase{"ScanlineEveryPixelAntialiased", 4, 0, false, false, false,
                     0xf3c20b689acda3e4},
        ScanHashCase{"ScanlineTransparencyAndSpreads", 4, 32, true, true, false,
                     0x1233e938ba9612f6},
        ScanHashCase{"ScanlineZone", 4, 32, false, true, true, 0x02556676353f38ab}),
    [](const ::testing::TestParamInfo<ScanHashCase>& info) { return info.param.name; });

} // namespace
