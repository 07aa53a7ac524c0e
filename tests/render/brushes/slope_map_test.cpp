#include "display/offscreen_bitmap.h"
#include "render/brushes/slope_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<float> slopes(std::vector<uint16_t> levels, int wraps, int mirror)
{
    const int n = int(levels.size());
    LineEnd before, after;
    wrap_line_ends(levels.data(), n, wraps, mirror, &before, &after);
    std::vector<float> out(levels.size(), -99.0f);
    slope_line(levels.data(), n, before, after, n, out.data(), 1);
    return out;
}

// A 24-bit image whose red bytes are `levels` (rows from the bottom in
// memory order), the other bytes noise that must not count.
void make_image(COffscreenBitmap& image, int w, int h, const std::vector<int>& levels)
{
    ASSERT_EQ(image.Create(w, h, 24), 1);
    for (int m = 0; m < h; ++m)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.bits + m * image.RowBytes() + 3 * x;
            p[0] = uint8_t(17 * x + m);
            p[1] = uint8_t(31 * m);
            p[2] = uint8_t(levels[size_t(m * w + x)]);
        }
}

} // namespace

TEST(SlopeLine, StepsBelongToTheLowerRun)
{
    const struct {
        std::vector<uint16_t> levels;
        int wraps, mirror;
        std::vector<float> expected;
    } cases[] = {
        {{0, 0, 10, 10}, 0, 0, {0.078125f, 0.078125f, 0.0f, 0.0f}},
        {{7, 7, 7, 7}, 0, 0, {0, 0, 0, 0}},
        {{7, 7, 7, 7}, 1, 0, {0, 0, 0, 0}},
        {{0, 5, 5, 10}, 0, 0, {0.078125f, 0.0390625f, 0.0390625f, 0.0f}},
        // Wrapping: the line is preceded by its end (10) and followed by its start.
        {{0, 5, 5, 10}, 1, 0, {-0.078125f, 0.0390625f, 0.0390625f, 0.0f}},
        // Mirrored: each end meets itself, so the low start is a valley.
        {{0, 5, 5, 10}, 1, 1, {0.0f, 0.0390625f, 0.0390625f, 0.0f}},
        // The first and last runs join across the wrap: one run of length 2.
        {{5, 0, 10, 5}, 1, 0, {-0.0390625f, 0.078125f, 0.0f, -0.0390625f}},
        // A step down: the lower run slopes down towards it.
        {{10, 0}, 0, 0, {0.0f, -0.078125f}},
        {{3}, 1, 0, {0.0f}},
    };
    for (const auto& c : cases) {
        const std::vector<float> got = slopes(c.levels, c.wraps, c.mirror);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_FLOAT_EQ(got[i], c.expected[i])
                << "case starting " << c.levels[0] << " wraps " << c.wraps << " at " << i;
    }
}

TEST(SlopeMap, SlotsOfTheWrapFlags)
{
    const int slots[16] = {0, 1, 2, 3, 4, 5, 6, 3, 0, 1, 2, 3, 7, 8, 9, 3};
    for (int flags = 0; flags < 16; ++flags) {
        EXPECT_EQ(slope_map_slot(flags), slots[flags]);
        EXPECT_EQ(slope_map_slot(flags | BRUSH_WRAP_MIRROR), slots[flags]);
    }
    EXPECT_EQ(slope_map_slot(3), slope_map_slot(7));
    EXPECT_NE(slope_map_slot(4), slope_map_slot(12));
}

TEST(SlopeMap, ConstantImageIsFlatForEveryMethod)
{
    COffscreenBitmap image;
    make_image(image, 5, 4, std::vector<int>(20, 90));
    for (int flags : {0, 1, 2, 3, 8, 0x18, 0x1B}) {
        auto map = build_slope_map(image, flags, 0);
        ASSERT_TRUE(map);
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(map->slopeX[size_t(i)], 0.0f) << flags;
            EXPECT_EQ(map->slopeY[size_t(i)], 0.0f) << flags;
        }
        EXPECT_EQ(map->header.BitCount(), 32);
        EXPECT_EQ(map->header.Width(), 5);
    }
}

TEST(SlopeMap, RowsAndColumnsOfTheRedLevels)
{
    COffscreenBitmap image;
    // Rows in memory order: 0 0 10 10 twice.
    make_image(image, 4, 2, {0, 0, 10, 10, 0, 0, 10, 10});
    auto map = build_slope_map(image, 0, 0);
    ASSERT_TRUE(map);
    EXPECT_FLOAT_EQ(map->slopeX[0], 0.078125f);
    EXPECT_FLOAT_EQ(map->slopeX[5], 0.078125f);
    EXPECT_FLOAT_EQ(map->slopeX[6], 0.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(map->slopeY[size_t(i)], 0.0f);

    // A column 0, 20 (from the bottom): the lower pixel slopes up.
    COffscreenBitmap tall;
    make_image(tall, 1, 2, {0, 20});
    map = build_slope_map(tall, 0, 0);
    EXPECT_FLOAT_EQ(map->slopeY[0], 20.0f * 2 / 256);
    EXPECT_FLOAT_EQ(map->slopeY[1], 0.0f);
}

TEST(SlopeMap, TopDownImagesNegateTheVerticalSlope)
{
    COffscreenBitmap image;
    ASSERT_EQ(image.Create(1, -2, 24), 1);
    image.bits[2] = 0;
    image.bits[image.RowBytes() + 2] = 20;
    auto map = build_slope_map(image, 0, 0);
    ASSERT_TRUE(map);
    EXPECT_FLOAT_EQ(map->slopeY[0], -20.0f * 2 / 256);
}

TEST(SlopeMap, EightBitLevelsComeThroughThePaletteRed)
{
    COffscreenBitmap image;
    ASSERT_EQ(image.Create(4, 1, 8), 1);
    RgbQuad colors[2] = {RgbQuad{200, 200, 0, 0}, RgbQuad{0, 0, 10, 0}};
    image.SetColors(0, 2, colors);
    const uint8_t row[4] = {0, 0, 1, 1};
    std::copy(row, row + 4, image.bits);
    auto map = build_slope_map(image, 0, 0);
    ASSERT_TRUE(map);
    EXPECT_FLOAT_EQ(map->slopeX[0], 0.078125f);
}

TEST(SlopeMap, SphereColumnsContinueOverThePoleIntoTheOppositeColumn)
{
    // 4 x 4, rows in memory order from the bottom; column 0 ends at 20 on
    // the top row, the opposite column 2 at 50.
    std::vector<int> levels(16, 0);
    levels[3 * 4 + 0] = 20;
    levels[3 * 4 + 2] = 50;
    COffscreenBitmap image;
    make_image(image, 4, 4, levels);
    auto sphere = build_slope_map(image, BRUSH_WRAP_SPHERE, 0);
    auto cylinder = build_slope_map(image, BRUSH_WRAP_CYLINDER_X, 0);
    ASSERT_TRUE(sphere && cylinder);
    EXPECT_FLOAT_EQ(sphere->slopeY[12], 30.0f * 4 / 256); // up to 50 over the pole
    EXPECT_FLOAT_EQ(cylinder->slopeY[12], 0.0f);          // down to 0 at the bottom
}

TEST(SlopeMap, RefusesImagesItCannotRead)
{
    COffscreenBitmap empty;
    EXPECT_FALSE(build_slope_map(empty, 0, 0));
}
