/*
 * Tests the background painters that fill a CImageTarget before rendering, along with the geometry
 * helpers they use. paint_backdrop scales a BMP or one AVI frame to the image, paint_gradient
 * blends horizon, zenith and nadir colours by view direction, and paint_stars draws a star field
 * that depends only on its arguments and the camera. ellipse_rect_area gives the share of an
 * ellipse falling in a rectangle. Each test opens a target through open_target, which sets the
 * size, the full-image zone and a camera basis, then reads pixels back as blue, green, red bytes
 * with row 0 at the top.
 */
#include "core/kernel/crt_rand.h"
#include "display/offscreen_bitmap.h"
#include "render/output/avi_frame_writer.h"
#include "render/output/background.h"
#include "render/output/ellipse_area.h"
#include "render/output/image_target.h"

#include "tests/render/support/render_test_support.h"
#include "tests/support/message_recorder.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const double kPi = std::acos(-1.0);

TestPixel pattern(int x, int y, void*)
{
    // Each channel follows a different formula in x and y, so a wrong pixel, row order or channel
    // order shows as a mismatch.
    return TestPixel{uint8_t(10 * x), uint8_t(20 * y), uint8_t(x + y)};
}

// An image target of w x h whose camera looks along `forward`.
void open_target(CImageTarget& t, int w, int h, Vector forward = Vector{0, 1, 0})
{
    t.width = w;
    t.height = h;
    t.zoneWidth = w;
    t.zoneHeight = h;
    t.camera.axes.X = Vector{1, 0, 0};
    t.camera.axes.Y = forward;
    // Picks an up axis at right angles to `forward`. For a camera looking along +z it is (0, -1,
    // 0) and along -z it is (0, 1, 0); otherwise it is +z, which assumes `forward` is horizontal.
    t.camera.axes.Z = forward.z != 0 ? Vector{0, -forward.z, 0} : Vector{0, 0, 1};
    // The camera size uses the image width for both of its first two components and the height for
    // the third.
    t.cameraSize = Vector{float(w), float(w), float(h)};
    ASSERT_EQ(t.Open(), 1);
}

std::vector<uint8_t> pixels(const CImageTarget& t)
{
    // Copies the whole buffer, row padding included, so two images compare equal only if every
    // byte matches.
    return std::vector<uint8_t>(t.image.bits, t.image.bits + t.image.RowBytes() * t.height);
}

} // namespace

TEST(Backdrop, PictureOfTheImageSizeIsCopiedUnchanged)
{
    const std::string file = scratch_dir("backdrop") + "/same.bmp";
    ASSERT_TRUE(write_bmp24(file, 6, 4, pattern));
    CImageTarget t;
    open_target(t, 6, 4);
    // A null window means no message on failure, and the trailing 0 is the frame number, which a
    // BMP does not use.
    ASSERT_EQ(paint_backdrop(nullptr, &t, file.c_str(), 0), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const TestPixel p = pattern(x, y, nullptr);
            EXPECT_EQ(t.ImageRow(y)[3 * x], p.blue);
            EXPECT_EQ(t.ImageRow(y)[3 * x + 1], p.green);
            EXPECT_EQ(t.ImageRow(y)[3 * x + 2], p.red);
        }
}

TEST(Backdrop, HalfWidthPictureRepeatsEachPixel)
{
    const std::string file = scratch_dir("backdrop") + "/half.bmp";
    ASSERT_TRUE(write_bmp24(file, 3, 4, pattern));
    CImageTarget t;
    open_target(t, 6, 4);
    ASSERT_EQ(paint_backdrop(nullptr, &t, file.c_str(), 0), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(t.ImageRow(y)[3 * x], pattern(x / 2, y, nullptr).blue) << x << "," << y;
}

TEST(Backdrop, LargerPictureIsSampledEveryOtherPixel)
{
    const std::string file = scratch_dir("backdrop") + "/double.bmp";
    ASSERT_TRUE(write_bmp24(file, 8, 8, pattern));
    CImageTarget t;
    open_target(t, 4, 4);
    ASSERT_EQ(paint_backdrop(nullptr, &t, file.c_str(), 0), 1);
    // Both run from the bottom row: target row m (from the bottom) shows
    // source row 2m from the bottom.
    for (int m = 0; m < 4; ++m)
        for (int x = 0; x < 4; ++x) {
            // Source y is counted from the top as written, so 7 - 2m is source row 2m counted from
            // the bottom. For m = 0, target row 3, the bottom row, shows source row 7, also the
            // bottom.
            const TestPixel p = pattern(2 * x, 7 - 2 * m, nullptr);
            EXPECT_EQ(t.ImageRow(3 - m)[3 * x + 1], p.green);
            EXPECT_EQ(t.ImageRow(3 - m)[3 * x], p.blue);
        }
}

TEST(Backdrop, AviBackdropShowsTheFrameAsked)
{
    const std::string file = scratch_dir("backdrop") + "/sky.avi";
    {
        CAviFrameWriter avi(AVI_RUN_RENDER);
        BitmapInfoHeader format{};
        format.biWidth = 8;
        format.biHeight = 4;
        format.biBitCount = 24;
        ASSERT_EQ(avi.Begin(format, nullptr, 3, {}, file), 1);
        COffscreenBitmap frame;
        ASSERT_EQ(frame.Create(8, 4, 24), 1);
        for (long i = 0; i < 3; ++i) {
            // Frames 0, 1 and 2 are filled with 40, 90 and 140, so each byte value identifies its
            // frame.
            std::memset(frame.bits, int(40 + 50 * i), size_t(frame.RowBytes()) * 4);
            frame.Row(0)[0] = 7; // the top row's first pixel marks the row order
            ASSERT_EQ(avi.WriteImage(i, frame), 1);
        }
        ASSERT_EQ(avi.End(1), 1);
    }
    CImageTarget t;
    open_target(t, 8, 4);
    ASSERT_EQ(paint_backdrop(nullptr, &t, file.c_str(), 2), 1);
    // The marker written into the top row must come out in the top row, which shows the frame is
    // not flipped.
    EXPECT_EQ(t.ImageRow(0)[0], 7);
    // Frame 2, counted from 1, is the second one written, filled with 90; byte 5 is clear of the
    // marker pixel.
    EXPECT_EQ(t.ImageRow(3)[5], 90);
    ASSERT_EQ(paint_backdrop(nullptr, &t, file.c_str(), 0), 1); // 0 counts as frame 1
    EXPECT_EQ(t.ImageRow(3)[5], 40);
}

TEST(Backdrop, MissingPictureFailsAndIsToldOnlyWithAWindow)
{
    MessageRecorder recorder;
    CImageTarget t;
    open_target(t, 4, 4);
    const std::string file = scratch_dir("backdrop") + "/none.bmp";
    EXPECT_EQ(paint_backdrop(nullptr, &t, file.c_str(), 0), 0);
    // Without a window the failure stays silent; with one, exactly one message must appear, naming
    // the missing file.
    EXPECT_EQ(recorder.count(), 0u);
    int window = 0;
    EXPECT_EQ(paint_backdrop(&window, &t, file.c_str(), 0), 0);
    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_NE(recorder.last_text().find("none.bmp"), std::string::npos);
}

TEST(Gradient, EqualColoursGiveAFlatBackground)
{
    CImageTarget t;
    open_target(t, 7, 5);
    const float c[3] = {0.2f, 0.4f, 0.6f};
    paint_gradient(&t, c, c, c);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // 0.2, 0.4 and 0.6 times 256 truncate to 51, 102 and 153. Byte 2 of each pixel is red
            // and byte 0 is blue.
            EXPECT_EQ(t.ImageRow(y)[3 * x + 2], 51);
            EXPECT_EQ(t.ImageRow(y)[3 * x + 1], 102);
            EXPECT_EQ(t.ImageRow(y)[3 * x], 153);
        }
}

TEST(Gradient, StraightUpIsTheZenithAndStraightDownTheNadir)
{
    const float horizon[3] = {0.5f, 0.5f, 0.5f};
    const float zenith[3] = {0.0f, 0.0f, 1.0f};
    const float nadir[3] = {0.0f, 1.0f, 0.0f};
    CImageTarget up;
    open_target(up, 5, 5, Vector{0, 0, 1});
    paint_gradient(&up, horizon, zenith, nadir);
    // Byte 6 is the blue of the centre pixel and byte 8 its red: looking straight up, the centre
    // shows the pure-blue zenith.
    EXPECT_EQ(up.ImageRow(2)[6], 255);
    EXPECT_EQ(up.ImageRow(2)[8], 0);
    CImageTarget down;
    open_target(down, 5, 5, Vector{0, 0, -1});
    paint_gradient(&down, horizon, zenith, nadir);
    // Looking straight down, the centre pixel's green, byte 7, is full and its blue, byte 6, is
    // zero, which is the nadir colour.
    EXPECT_EQ(down.ImageRow(2)[7], 255);
    EXPECT_EQ(down.ImageRow(2)[6], 0);
}

TEST(Gradient, LevelViewBlendsSkyAboveAndGroundBelow)
{
    const float horizon[3] = {0.0f, 0.0f, 0.0f};
    const float zenith[3] = {1.0f, 1.0f, 1.0f};
    const float nadir[3] = {0.0f, 0.0f, 0.0f};
    CImageTarget t;
    open_target(t, 4, 6);
    paint_gradient(&t, horizon, zenith, nadir);
    // With a white zenith and a black horizon and nadir, the top row of a level view is brighter
    // than row 2, and the bottom row is black.
    EXPECT_GT(t.ImageRow(0)[0], t.ImageRow(2)[0]);
    EXPECT_EQ(t.ImageRow(5)[0], 0);
}

TEST(EllipseArea, PixelSharesSumToTheEllipseArea)
{
    const struct {
        double cx, cy, rx, ry;
    } cases[] = {
        {5.5, 5.5, 2.0, 2.0}, {5.2, 4.9, 3.3, 1.7}, {5.0, 5.0, 0.4, 0.3}, {4.7, 5.1, 4.5, 4.5}};
    for (const auto& c : cases) {
        double sum = 0.0;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x) {
                const double a =
                    ellipse_rect_area(c.rx, c.ry, x - c.cx, y - c.cy, x + 1 - c.cx, y + 1 - c.cy);
                EXPECT_GE(a, 0.0);
                // Each unit pixel can hold at most its own area; the small tolerance allows for
                // rounding.
                EXPECT_LE(a, 1.0 + 1e-12);
                sum += a;
            }
        EXPECT_NEAR(sum, kPi * c.rx * c.ry, 1e-9) << c.rx << " " << c.ry;
    }
    // A quarter of a circle over its quadrant.
    EXPECT_NEAR(ellipse_rect_area(2, 2, 0, 0, 5, 5), kPi, 1e-12);
}

TEST(Stars, TwoRendersOfOneFrameAreIdenticalWhateverRunsBetween)
{
    CImageTarget a, b;
    open_target(a, 64, 48);
    open_target(b, 64, 48);
    CrtRand first, second;
    paint_stars(&a, &first, 0.01, 0.25, 0.5, 3.0);
    // Advancing the second generator must not change the field, which shows paint_stars does not
    // depend on the generator's incoming state.
    second.next(); // a generator in another state gives the same field
    paint_stars(&b, &second, 0.01, 0.25, 0.5, 3.0);
    EXPECT_EQ(pixels(a), pixels(b));
    int lit = 0;
    for (uint8_t v : pixels(a))
        lit += v != 0;
    // Also checks that some star was drawn, so matching all-black images cannot pass.
    EXPECT_GT(lit, 0);
}

TEST(Stars, OffsetMovesTheFieldAndNoDensityDrawsNothing)
{
    CImageTarget a, b, none;
    open_target(a, 64, 48);
    open_target(b, 64, 48);
    open_target(none, 64, 48);
    CrtRand random;
    paint_stars(&a, &random, 0.01, 0.0, 0.0, 3.0);
    paint_stars(&b, &random, 0.01, 0.5, 0.0, 3.0);
    // The second numeric argument moves the field, so offsets 0.0 and 0.5 must give different
    // images.
    EXPECT_NE(pixels(a), pixels(b));
    // A density this small, a negative density, and NaN arguments must each draw nothing on a
    // 64x48 image.
    paint_stars(&none, &random, 0.0000001, 0.0, 0.0, 3.0);
    paint_stars(&none, &random, -5.0, 0.0, 0.0, 3.0);
    paint_stars(&none, &random, std::nan(""), std::nan(""), 2.0, -1.0);
    for (uint8_t v : pixels(none))
        ASSERT_EQ(v, 0);
}

TEST(Stars, StarsStayInsideTheZone)
{
    CImageTarget t;
    open_target(t, 64, 48);
    t.zoneX = 16;
    t.zoneY = 12;
    t.zoneWidth = 32;
    t.zoneHeight = 24;
    CrtRand random;
    paint_stars(&t, &random, 0.05, 0.0, 0.0, 8.0);
    int inside = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool in_zone = x >= 16 && x < 48 && y >= 12 && y < 36;
            const uint8_t v = t.ImageRow(y)[3 * x];
            if (!in_zone) {
                // Every pixel outside the zone, columns 16..47 and rows 12..35, must stay black,
                // even with the large last argument of 8.0.
                ASSERT_EQ(v, 0) << x << "," << y;
            }
            inside += v != 0;
        }
    EXPECT_GT(inside, 0);
}

TEST(Stars, FieldShiftKeepsTheLow15BitsOfTheScaledOffset)
{
    const struct {
        double offset;
        int shift;
    } cases[] = {
        {0.0, 0},      {0.5, 16384}, {1.25, 8192}, {-0.3, 22937},     {-1.3, 22938}, {-1.0, 0},
        {-2.5, 16384}, {1e300, 0},   {-1e300, 0},  {std::nan(""), 0}, {INFINITY, 0}, {-INFINITY, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(star_field_shift(c.offset), c.shift) << c.offset;
}

// One star, straight ahead of the camera: it lies within the centre pixel
// and sets it to white scaled by its brightness, whatever was there before.
TEST(Stars, AOnePixelStarSetsItsPixelWhateverTheSky)
{
    CrtRand draw;
    // Relies on the field's first star coming from the first four draws of a generator seeded with
    // 0: three coordinates centred by subtracting 16384, then a brightness draw.
    draw.seed(0);
    const double x = draw.next() - 16384, y = draw.next() - 16384, z = draw.next() - 16384;
    const int s = draw.next();
    const double length = std::sqrt(x * x + y * y + z * z);
    const Vector forward{float(x / length), float(y / length), float(z / length)};
    // The brightness runs from 0.25 for a draw of 0 up to 1.0 for a draw of 32767, and the pixel
    // is expected to be 255 times that, truncated.
    const double brightness = s / 32767.0 * 0.75 + 0.25;
    const int expected = int(255.0 * brightness);

    for (const uint8_t sky : {uint8_t(0), uint8_t(100), uint8_t(250)}) {
        CImageTarget t;
        open_target(t, 11, 11);
        // The camera's side axis across the forward one, its up axis the third.
        const Vector side = Vector{forward.y, -forward.x, 0.0f};
        const float side_length = std::sqrt(side.x * side.x + side.y * side.y);
        t.camera.axes.Y = forward;
        t.camera.axes.X = Vector{side.x / side_length, side.y / side_length, 0.0f};
        const Vector& a = t.camera.axes.X;
        t.camera.axes.Z =
            Vector{a.y * forward.z - a.z * forward.y, a.z * forward.x - a.x * forward.z,
                   a.x * forward.y - a.y * forward.x};
        std::memset(t.image.bits, sky, size_t(t.image.RowBytes()) * 11);
        CrtRand random;
        // The density is so low on an 11x11 image that only the star aimed at the centre should
        // show.
        paint_stars(&t, &random, 0.000001, 0.0, 0.0, 1.0);
        for (int row = 0; row < 11; ++row)
            for (int column = 0; column < 11; ++column)
                for (int i = 0; i < 3; ++i) {
                    // Only centre pixel (5, 5) changes, to the star value on every channel and
                    // replacing the sky rather than adding to it; every other byte keeps the sky
                    // value.
                    const int want = row == 5 && column == 5 ? expected : sky;
                    ASSERT_EQ(t.ImageRow(row)[3 * column + i], want)
                        << int(sky) << " at " << column << "," << row;
                }
    }
}
