/*
 * Tests the depth-of-field stage, which sits in front of a CImageTarget, and the blur kernel it
 * builds. CDepthOfField::Attach reads the camera's aperture and focus, picks a blur radius and
 * margins, and widens the frame by those margins. Pixels are then fed in for the whole enlarged
 * frame, each with a depth that ComputeSpread turns into a blur spread, and EndFrame blurs the
 * frame, crops it and writes it to the image. DofFixture holds one image and one depth-of-field
 * stage, and its feed helper runs a complete frame in that order.
 */
#include "core/model/object.h"
#include "render/output/depth_of_field.h"
#include "render/output/dof_kernel.h"
#include "render/output/image_target.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

double kernel_sum(double a, double b, int marginX, int marginY)
{
    // The kernel covers (2·marginX + 1) by (2·marginY + 1) weights plus one half-row entry per
    // kernel row. make_dof_kernel fills the caller's buffers, and each weight must be
    // non-negative.
    std::vector<float> weights(size_t((2 * marginX + 1) * (2 * marginY + 1)));
    std::vector<int> half(size_t(2 * marginY + 1));
    DofKernel k{marginX, marginY, weights.data(), half.data()};
    make_dof_kernel(&k, a, b);
    double sum = 0.0;
    for (float w : weights) {
        EXPECT_GE(w, 0.0f);
        sum += w;
    }
    return sum;
}

// A camera whose view is `view` wide at focus distance `focus`, with an
// aperture `aperture` (lamp bits as given).
Object make_camera(float view, float focus, float aperture, uint16_t lamp = 0, float zoom = 0)
{
    Object camera{};
    // The focus distance goes in the middle component of size and the aperture in the middle
    // component of intensity; zoom is used only when the lamp bits ask for it.
    camera.size = Vector{view, focus, view};
    camera.intensity = Vector{zoom, aperture, 0.25f};
    camera.lamp = lamp;
    return camera;
}

struct DofFixture : ::testing::Test {
    void open(int w, int h)
    {
        image.width = w;
        image.height = h;
        image.zoneWidth = w;
        image.zoneHeight = h;
        // The middle component, 100, is the camera-size depth the stage is given; only width and
        // height come from the test.
        image.cameraSize = Vector{float(w), 100.0f, float(h)};
        ASSERT_EQ(image.Open(), 1);
    }
    // Feeds the whole enlarged frame; colour(c, r) per input pixel.
    template <class F> void feed(float distance, F colour)
    {
        // Runs over dof.width by dof.height, the frame enlarged by the margins, not the image
        // size. Every pixel gets the same depth, so the spread is uniform.
        for (int r = 0; r < dof.height; ++r)
            for (int c = 0; c < dof.width; ++c) {
                dof.ClearPixel();
                const float v = colour(c, r);
                dof.color[0] = dof.color[1] = dof.color[2] = v;
                dof.depth = distance;
                dof.depthScale = 1.0f;
                dof.ComputeSpread();
                ASSERT_EQ(dof.PutPixel(), 1);
            }
        ASSERT_EQ(dof.EndFrame(0), 1);
    }

    CImageTarget image;
    CDepthOfField dof;
};

} // namespace

TEST(DofKernel, WeightsSumToOneForEverySpread)
{
    const double spreads[] = {0.0, 0.2, 0.5, 0.99, 1.0, 1.01, 1.5, 2.3, 4.0, 7.7, 12.5, 33.0, 50.0};
    const double aspects[] = {1.0, 0.5, 2.0};
    for (double aspect : aspects)
        for (double s : spreads) {
            const double a = aspect * s;
            // (int(1.5·s + 0.01) + 4) & ~3 gives a margin that is a multiple of 4, at least 4 and
            // larger than 1.5 times the spread; for s = 3 it is (4 + 4) & ~3 = 8.
            const int marginX = (int(1.5 * s + 0.01) + 4) & ~3;
            const int marginY = (int(1.5 * a + 0.01) + 4) & ~3;
            EXPECT_NEAR(kernel_sum(a, s, marginX, marginY), 1.0, 2e-4)
                << "spread " << s << " aspect " << aspect;
        }
}

TEST(DofKernel, ZeroSpreadIsTheIdentity)
{
    std::vector<float> weights(81);
    std::vector<int> half(9);
    DofKernel k{4, 4, weights.data(), half.data()};
    make_dof_kernel(&k, 0.0, 0.0);
    for (int i = 0; i < 81; ++i)
        EXPECT_FLOAT_EQ(weights[size_t(i)], i == 40 ? 1.0f : 0.0f);
}

TEST(DofKernel, SmallSpreadUsesTheNineWeightKernel)
{
    std::vector<float> weights(81);
    std::vector<int> half(9);
    DofKernel k{4, 4, weights.data(), half.data()};
    make_dof_kernel(&k, 1.0, 1.0);
    const double pi = std::acos(-1.0);
    EXPECT_NEAR(weights[40], 1 + 1 / (2 * pi) - 8 / (3 * pi), 1e-6);
    // Index 31 is row 3, column 4, the pixel just above the centre; index 30, row 3, column 3, is
    // the corner of the nine-weight block.
    EXPECT_NEAR(weights[31], 2 / (3 * pi) - 1 / (4 * pi), 1e-6); // above
    EXPECT_NEAR(weights[30], 1 / (8 * pi), 1e-6);                // corner
    EXPECT_EQ(half[3], 1);
    EXPECT_EQ(half[2], -1);
}

TEST_F(DofFixture, AttachRadiusAndMarginRules)
{
    open(100, 50);
    const struct {
        float aperture;
        uint16_t lamp;
        float zoom;
        int result;
        float radius;
    } cases[] = {
        {0.0f, 0, 0, DOF_NONE, 0},
        {0.1f, 0, 0, DOF_NONE, 0}, // exactly 0.1 pixels: none
        {0.2f, 0, 0, DOF_ATTACHED, 0.2f},
        {3.0f, 0, 0, DOF_ATTACHED, 3.0f},
        {80.0f, 0, 0, DOF_ATTACHED, 50.0f},     // capped
        {0.03f, 0x10, 0, DOF_ATTACHED, 3.0f},   // relative to the view width
        {3.0f, 0x08, 2.0f, DOF_ATTACHED, 1.5f}, // zoom widens the view
        {-4.0f, 0, 0, DOF_NONE, 0},
    };
    for (const auto& c : cases) {
        const Object camera = make_camera(100.0f, 40.0f, c.aperture, c.lamp, c.zoom);
        EXPECT_EQ(dof.Attach(&image, &camera), c.result) << c.aperture;
        if (c.result == DOF_ATTACHED) {
            EXPECT_FLOAT_EQ(dof.radius, c.radius) << c.aperture;
        }
    }
    EXPECT_EQ(dof.Attach(&image, nullptr), DOF_NONE);

    const Object camera = make_camera(100.0f, 40.0f, 3.0f);
    ASSERT_EQ(dof.Attach(&image, &camera), DOF_ATTACHED);
    // A radius of 3 gives margins of 8, so the enlarged frame is 100 + 16 by 50 + 16, and the zone
    // and camera size grow to match.
    EXPECT_EQ(dof.marginX, 8); // (trunc(4.5 + 0.01) + 4) & ~3
    EXPECT_EQ(dof.marginY, 8);
    EXPECT_EQ(dof.width, 116);
    EXPECT_EQ(dof.height, 66);
    EXPECT_EQ(dof.zoneWidth, 116);
    EXPECT_FLOAT_EQ(dof.cameraSize.x, 116.0f);
    EXPECT_FLOAT_EQ(dof.cameraSize.z, 66.0f);
    EXPECT_FLOAT_EQ(dof.nearLimit, 16.0f);
    EXPECT_EQ(dof.frameDone, 0); // ready for the first frame
}

TEST_F(DofFixture, SpreadGrowsWithDistanceFromTheFocus)
{
    open(100, 50);
    const Object camera = make_camera(100.0f, 40.0f, 4.0f);
    ASSERT_EQ(dof.Attach(&image, &camera), DOF_ATTACHED);
    const struct {
        float distance;
        float spread;
    } cases[] = {{0.0f, 4.0f}, {10.0f, 6.0f}, {40.0f, 0.0f}, {80.0f, 2.0f}, {20.0f, 4.0f}};
    for (const auto& c : cases) {
        dof.depth = c.distance;
        dof.depthScale = 1.0f;
        dof.ComputeSpread();
        EXPECT_FLOAT_EQ(dof.spread, c.spread) << c.distance;
    }
}

TEST_F(DofFixture, InFocusFrameComesOutUnchangedAndCropped)
{
    open(12, 7);
    const Object camera = make_camera(12.0f, 40.0f, 2.0f);
    ASSERT_EQ(dof.Attach(&image, &camera), DOF_ATTACHED);
    const int mx = dof.marginX, my = dof.marginY;
    feed(40.0f, [](int c, int r) { return float((c * 7 + r * 13) % 200) / 256.0f; });
    EXPECT_EQ(image.rowsDone, 7);
    EXPECT_EQ(image.pixelsInRow, 0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(image.ImageRow(y)[3 * x], ((x + mx) * 7 + (y + my) * 13) % 200)
                << x << "," << y;
}

TEST_F(DofFixture, UniformFrameStaysUniformUnderBlur)
{
    open(20, 10);
    const Object camera = make_camera(20.0f, 40.0f, 3.0f);
    ASSERT_EQ(dof.Attach(&image, &camera), DOF_ATTACHED);
    feed(0.0f, [](int, int) { return 0.5f; }); // nothing hit: the full radius
    EXPECT_EQ(image.rowsDone, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_NEAR(image.ImageRow(y)[3 * x + 1], 128, 1) << x << "," << y;
}

TEST_F(DofFixture, BlurSpreadsAPointOverItsNeighbours)
{
    open(21, 21);
    const Object camera = make_camera(21.0f, 40.0f, 3.0f);
    ASSERT_EQ(dof.Attach(&image, &camera), DOF_ATTACHED);
    const int cx = 10 + dof.marginX, cy = 10 + dof.marginY;
    feed(0.0f, [=](int c, int r) { return c == cx && r == cy ? 1.0f : 0.0f; });
    int lit = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            lit += image.ImageRow(y)[3 * x] > 0;
    EXPECT_GT(lit, 9);
    // The lit pixel must spread over more than nine outputs, which lowers the centre below 255
    // (byte 30 of row 10 is pixel 10), while the far corner stays black.
    EXPECT_LT(image.ImageRow(10)[30], 255);
    EXPECT_EQ(image.ImageRow(0)[0], 0);
}

TEST_F(DofFixture, OutsideTheImageZoneComesOutBlack)
{
    open(10, 6);
    image.zoneX = 2;
    image.zoneWidth = 5;
    image.zoneY = 1;
    image.zoneHeight = 3;
    const Object camera = make_camera(10.0f, 40.0f, 2.0f);
    ASSERT_EQ(dof.Attach(&image, &camera), DOF_ATTACHED);
    feed(40.0f, [](int, int) { return 1.0f; });
    // The zone is columns 2..6 and rows 1..3; pixels outside it stay black and pixels inside show
    // the white input.
    EXPECT_EQ(image.ImageRow(0)[3 * 3], 0);
    EXPECT_EQ(image.ImageRow(1)[3 * 1], 0);
    EXPECT_EQ(image.ImageRow(1)[3 * 2], 255);
    EXPECT_EQ(image.ImageRow(3)[3 * 6], 255);
    EXPECT_EQ(image.ImageRow(4)[3 * 6], 0);
}

TEST_F(DofFixture, EndFrameWithFillPadsTheImageOfAShortFrame)
{
    open(8, 4);
    const Object camera = make_camera(8.0f, 40.0f, 2.0f);
    ASSERT_EQ(dof.Attach(&image, &camera), DOF_ATTACHED);
    // Skips three full rows of the enlarged frame, then EndFrame(1) fills the rest; the image must
    // still end up with all four of its rows done.
    for (int i = 0; i < dof.width * 3; ++i)
        ASSERT_EQ(dof.SkipPixels(1), 1);
    ASSERT_EQ(dof.EndFrame(1), 1);
    EXPECT_EQ(image.rowsDone, 4);
    EXPECT_EQ(dof.frameDone, 1);
    dof.Close();
    dof.Rewind();
    // After Close, PutPixel still reports success but drops the pixel.
    EXPECT_EQ(dof.PutPixel(), 1); // closed: pixels are taken and dropped
}
