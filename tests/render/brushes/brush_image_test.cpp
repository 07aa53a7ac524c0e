/*
 * Tests load_brush_image and the list that caches its images: each test writes small BMP files
 * into a scratch directory, loads them, and checks which loads return an existing entry and which
 * add a new one. The cache key covers the file name in any case, the frame, the value and the
 * genlock colour; values are clamped, and a genlock colour adds an 8-bit mask. Altitude loads
 * attach slope maps to the cached image by slot, and missing files give null without touching the
 * list. The fixture frees the list's images when it is destroyed, while images loaded with a null
 * list are deleted by the test.
 */
#include "display/offscreen_bitmap.h"
#include "render/brushes/brush_image.h"

#include "tests/render/support/render_test_support.h"
#include "tests/support/message_recorder.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// Red, green, blue (10, 20, 30) in the left column, a ramp elsewhere.
TestPixel brush_pixel(int x, int y, void*)
{
    if (x == 0)
        return TestPixel{30, 20, 10};
    // Elsewhere the first component is x, from 1 to 4, never 30, so no other pixel matches column
    // 0.
    return TestPixel{uint8_t(x), uint8_t(y), uint8_t(40 * x)};
}

// Red sits in the low byte: 10 | 20 << 8 | 30 << 16 = 0x001E140A.
constexpr int32_t kGenlock = 10 | 20 << 8 | 30 << 16; // 0x00BBGGRR

struct BrushFixture : ::testing::Test {
    // list_new prepares the empty list before any load adds to it.
    BrushFixture() : dir(scratch_dir("brushes")) { list_new(&list); }
    ~BrushFixture() override { free_brush_images(&list); }

    std::string picture(const char* name)
    {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(write_bmp24(path, 5, 3, brush_pixel));
        return path;
    }

    int count() const
    {
        int n = 0;
        // Counts each node that has a successor, so the node with no successor is not counted.
        for (Node* node = list.head; node->next; node = node->next)
            ++n;
        return n;
    }

    std::string dir;
    List list;
};

} // namespace

TEST_F(BrushFixture, SameFileAndFrameShareOneImageWhateverTheCase)
{
    const std::string path = picture("Marble.bmp");
    std::string upper = path;
    // Only the part after dir is upper-cased; on a case-sensitive file system that name has no
    // file, so the second load can only succeed through the cache.
    std::transform(upper.begin() + long(dir.size()), upper.end(), upper.begin() + long(dir.size()),
                   [](unsigned char c) { return char(std::toupper(c)); });
    BrushImage* a = load_brush_image(&list, nullptr, path.c_str(), 0, 0, 255, NO_GENLOCK, 0);
    ASSERT_NE(a, nullptr);
    // The cache is searched by name in any case before the file is read.
    BrushImage* b = load_brush_image(&list, nullptr, upper.c_str(), 0, 0, 0, NO_GENLOCK, 0);
    // Value 0 is kept as 255, so the second load's key matches the first's.
    EXPECT_EQ(a, b);
    EXPECT_EQ(count(), 1);
    // Frames 1 and 2 of the same file are entries of their own, apart from frame 0.
    BrushImage* frame1 = load_brush_image(&list, nullptr, path.c_str(), 0, 0, 255, NO_GENLOCK, 1);
    BrushImage* frame2 = load_brush_image(&list, nullptr, path.c_str(), 0, 0, 255, NO_GENLOCK, 2);
    ASSERT_NE(frame1, nullptr);
    EXPECT_NE(frame1, frame2);
    EXPECT_NE(frame1, a);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(frame2->sequenceFrame, 2);
    EXPECT_EQ(a->image->Width(), 5);
    EXPECT_EQ(a->image->BitCount(), 24);
}

TEST_F(BrushFixture, ValueRules)
{
    const std::string path = picture("value.bmp");
    const struct {
        int given, kept;
    } cases[] = {{0, 255}, {1, 1}, {128, 128}, {255, 255}, {256, 255}, {-4, 255}};
    for (const auto& c : cases) {
        // A null list gives an uncached image that the test owns and must delete.
        BrushImage* b = load_brush_image(nullptr, nullptr, path.c_str(), 0, 0, c.given, -1, 0);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->value, c.kept) << c.given;
        delete b;
    }
}

TEST_F(BrushFixture, ValueAndGenlockArePartOfTheKey)
{
    const std::string path = picture("keyed.bmp");
    BrushImage* plain = load_brush_image(&list, nullptr, path.c_str(), 0, 0, 255, NO_GENLOCK, 0);
    BrushImage* dim = load_brush_image(&list, nullptr, path.c_str(), 0, 0, 100, NO_GENLOCK, 0);
    BrushImage* masked = load_brush_image(&list, nullptr, path.c_str(), 0, 0, 255, kGenlock, 0);
    // White as the genlock colour: same file, a different key and a different mask.
    BrushImage* other = load_brush_image(&list, nullptr, path.c_str(), 0, 0, 255, 0x00FFFFFF, 0);
    ASSERT_TRUE(plain && dim && masked && other);
    EXPECT_NE(plain, dim);
    EXPECT_NE(plain, masked);
    EXPECT_NE(masked, other);
    EXPECT_EQ(dim->value, 100);
    EXPECT_EQ(plain->mask, nullptr);
    ASSERT_NE(masked->mask, nullptr);
    ASSERT_NE(other->mask, nullptr);
    // Row 1, column 0 holds the genlock colour, so it is 255 in kGenlock's mask and 0 in white's.
    EXPECT_EQ(masked->mask->Row(1)[0], 255);
    EXPECT_EQ(other->mask->Row(1)[0], 0);
    // Loading again with the same value and genlock returns the cached masked entry.
    EXPECT_EQ(load_brush_image(&list, nullptr, path.c_str(), 0, 0, 255, kGenlock, 0), masked);
}

TEST_F(BrushFixture, GenlockMaskMarksTheGenlockColour)
{
    const std::string path = picture("genlock.bmp");
    BrushImage* b = load_brush_image(&list, nullptr, path.c_str(), 0, 0, 255, kGenlock, 0);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->mask, nullptr);
    EXPECT_EQ(b->mask->BitCount(), 8);
    // Every pixel of column 0, in each of the 3 rows, must be 255 in the mask and all the others
    // 0.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(b->mask->Row(y)[x], x == 0 ? 255 : 0) << x << "," << y;
}

TEST_F(BrushFixture, EightBitMaskMarksColourIndexZero)
{
    RgbQuad palette[256] = {};
    for (int i = 0; i < 256; ++i)
        palette[i] = RgbQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    const std::string path = dir + "/indexed.bmp";
    // A 4 x 2 image of palette indices; index 0 sits at row 0, columns 0 and 2, and row 1, column
    // 1.
    ASSERT_TRUE(write_bmp8(path, 4, 2, {0, 5, 0, 9, 7, 0, 3, 3}, palette));
    // At 8 bits the mask marks palette index 0, whatever genlock colour is given.
    BrushImage* b = load_brush_image(&list, nullptr, path.c_str(), 0, 0, 255, kGenlock, 0);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->image->BitCount(), 8);
    ASSERT_NE(b->mask, nullptr);
    EXPECT_EQ(b->mask->Row(0)[0], 255);
    EXPECT_EQ(b->mask->Row(0)[1], 0);
    EXPECT_EQ(b->mask->Row(1)[1], 255);
    EXPECT_EQ(b->mask->Row(1)[3], 0);
}

TEST_F(BrushFixture, AltitudeBrushesShareSlopeMapsBySlot)
{
    const std::string path = picture("bump.bmp");
    BrushImage* b =
        load_brush_image(&list, nullptr, path.c_str(), BRUSH_USAGE_ALTITUDE, 3, 255, NO_GENLOCK, 0);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->slopes[3], nullptr);
    // Slot 3's map, kept to check that it is not built again.
    BrushBumpMap* slot3 = b->slopes[3];
    EXPECT_EQ(
        load_brush_image(&list, nullptr, path.c_str(), BRUSH_USAGE_ALTITUDE, 7, 255, NO_GENLOCK, 0),
        b);
    EXPECT_EQ(b->slopes[3], slot3);
    EXPECT_EQ(std::count_if(b->slopes, b->slopes + BRUSH_SLOPE_SLOTS,
                            [](BrushBumpMap* m) { return m != nullptr; }),
              1);
    load_brush_image(&list, nullptr, path.c_str(), BRUSH_USAGE_ALTITUDE, 4, 255, NO_GENLOCK, 0);
    load_brush_image(&list, nullptr, path.c_str(), BRUSH_USAGE_ALTITUDE, 12, 255, NO_GENLOCK, 0);
    EXPECT_NE(b->slopes[4], nullptr);
    EXPECT_NE(b->slopes[7], nullptr);
    EXPECT_NE(b->slopes[4], b->slopes[7]);
    // Other usages build no slope map.
    BrushImage* colour = load_brush_image(nullptr, nullptr, path.c_str(), 0, 5, 255, -1, 0);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->slopes[5], nullptr);
    delete colour;
}

TEST_F(BrushFixture, MissingFileGivesNullAndLeavesTheListAlone)
{
    // Records the messages shown while the test runs.
    MessageRecorder recorder;
    picture("present.bmp");
    ASSERT_NE(load_brush_image(&list, nullptr, (dir + "/present.bmp").c_str(), 0, 0, 255, -1, 0),
              nullptr);
    EXPECT_EQ(load_brush_image(&list, nullptr, (dir + "/absent.bmp").c_str(), 0, 0, 255, -1, 0),
              nullptr);
    // With no window pointer a missing file shows no message.
    EXPECT_EQ(recorder.count(), 0u);
    int window = 0;
    // Given a window, the same failure shows one message.
    EXPECT_EQ(load_brush_image(&list, &window, (dir + "/absent.bmp").c_str(), 0, 0, 255, -1, 0),
              nullptr);
    EXPECT_EQ(recorder.count(), 1u);
    // An empty name also gives null.
    EXPECT_EQ(load_brush_image(&list, nullptr, "", 0, 0, 255, -1, 0), nullptr);
    // Only present.bmp was added; the failed loads added nothing.
    EXPECT_EQ(count(), 1);
}
