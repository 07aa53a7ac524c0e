// The picture library's size limits: any picture up to 16384 x 16384 pixels
// (and sides up to 65535) is read and written; a larger one is refused as too
// large, before its pixels are allocated, by the information, the load and
// the save alike.
#include "platform/imaging/picture_library.h"
#include "tests/platform/imaging/picture_test_image.h"
#include "tests/platform/imaging/png_header.h"
#include "tests/platform/imaging/zero_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

int count_rows(PictureBitmap*, const uint8_t*, int, void* user)
{
    ++*static_cast<int*>(user);
    return 1;
}

// The files hold their header and room for the best-compressed pixels of
// that size, so a size that is admitted shows in the information without any
// pixel being decoded.
TEST(PictureLimits, HeadersOfEverySizeWithinTheLimitsAreAdmittedAndLargerOnesRefused)
{
    const std::string dir = scratch_dir("limits");
    const struct {
        uint32_t width, height;
        int code;
    } cases[] = {
        {8000, 6000, PICTURE_SUCCESS},         {16384, 16384, PICTURE_SUCCESS},
        {65535, 1, PICTURE_SUCCESS},           {1, 65535, PICTURE_SUCCESS},
        {16385, 16384, PICTURE_ERR_TOO_LARGE}, {20000, 20000, PICTURE_ERR_TOO_LARGE},
        {65536, 1, PICTURE_ERR_TOO_LARGE},     {1, 100000, PICTURE_ERR_TOO_LARGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::string file =
            dir + "/h" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        write_file(file, png_header_with_room(c.width, c.height));
        PictureFileInfo info;
        ASSERT_EQ(picture_file_info(file.c_str(), &info), c.code);
        if (c.code == PICTURE_SUCCESS) {
            EXPECT_EQ(info.format, PICTURE_FORMAT_PNG);
            EXPECT_EQ(info.width, static_cast<int>(c.width));
            EXPECT_EQ(info.height, static_cast<int>(c.height));
            EXPECT_EQ(info.bits_per_pixel, 24);
            continue;
        }
        // A load into a record of the header's size is refused the same way,
        // without a row handed over.
        PictureBitmap record;
        picture_bitmap_setup(&record, static_cast<int>(c.width), static_cast<int>(c.height), 24);
        int calls = 0;
        EXPECT_EQ(picture_load_file(file.c_str(), &record, 24, 1, 8, count_rows, &calls),
                  PICTURE_ERR_TOO_LARGE);
        EXPECT_EQ(calls, 0);
    }
}

// The depth in the information is the header's, whatever the pixels hold.
TEST(PictureLimits, InformationGivesTheDepthTheHeaderStates)
{
    const std::string dir = scratch_dir("header-depth");
    const struct {
        char color_type;
        int bits;
    } cases[] = {{0, 8}, {2, 24}, {3, 8}, {4, 16}, {6, 32}};
    for (const auto& c : cases) {
        const std::string file = dir + "/t" + std::to_string(int(c.color_type)) + ".png";
        write_file(file, png_header_with_room(40, 30, c.color_type));
        PictureFileInfo info;
        ASSERT_EQ(picture_file_info(file.c_str(), &info), PICTURE_SUCCESS) << int(c.color_type);
        EXPECT_EQ(info.bits_per_pixel, c.bits) << int(c.color_type);
    }
}

// Long single rows and columns make the large sides cheap to test whole.
TEST(PictureLimits, PicturesWithLongSidesRoundTrip)
{
    const std::string dir = scratch_dir("long");
    for (const auto& size : {std::pair{16384, 1}, std::pair{1, 16384}, std::pair{40000, 2}}) {
        SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);
        const TestPicture original = make_gradient_24(size.first, size.second);
        const std::string file = dir + "/long" + std::to_string(size.first) + ".png";
        ASSERT_EQ(save_test_picture(file, original, PICTURE_FORMAT_PNG, 24, 2, 0), PICTURE_SUCCESS);
        TestPicture loaded;
        PictureFileInfo info;
        ASSERT_EQ(load_test_picture(file, 24, PICTURE_ROWS_TOP_FIRST, &loaded, &info),
                  PICTURE_SUCCESS);
        EXPECT_EQ(info.width, size.first);
        EXPECT_EQ(info.height, size.second);
        EXPECT_EQ(loaded.pixels, original.pixels);
    }
}

// 8-bit rows saved at 24 bits are expanded through their colour table into
// a picture of the same long side.
TEST(PictureLimits, EightBitPicturesWithLongSidesRoundTrip)
{
    const std::string dir = scratch_dir("long8");
    const TestPicture original = make_palette_8(20000, 2, 30);
    const std::string file = dir + "/long8.png";
    ASSERT_EQ(save_test_picture(file, original, PICTURE_FORMAT_PNG, 24, 2, 0), PICTURE_SUCCESS);
    TestPicture loaded;
    ASSERT_EQ(load_test_picture(file, 24, PICTURE_ROWS_TOP_FIRST, &loaded), PICTURE_SUCCESS);
    EXPECT_EQ(compare_pictures(original, loaded).largest, 0);
}

std::string le16(unsigned v)
{
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}

std::string le32(uint32_t v)
{
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// An RGB TIFF of one colour in a single PackBits strip: each row in runs of
// 128 bytes, two bytes a run.
std::string single_strip_tiff(uint32_t side)
{
    const uint32_t row_bytes = side * 3;
    std::string row;
    for (uint32_t left = row_bytes; left > 0; left -= std::min(left, 128u))
        row += std::string{char(1 - int(std::min(left, 128u))), '\x40'};
    const uint32_t strip = static_cast<uint32_t>(row.size()) * side;
    const uint32_t directory = 8 + strip;
    std::string d = "II" + le16(42) + le32(directory);
    d.reserve(directory + 200);
    for (uint32_t y = 0; y < side; ++y)
        d += row;
    const struct {
        unsigned tag, type;
        uint32_t value;
    } entries[] = {{256, 4, side}, {257, 4, side}, {258, 3, 8},    {259, 3, 32773}, {262, 3, 2},
                   {273, 4, 8},    {277, 3, 3},    {278, 4, side}, {279, 4, strip}, {284, 3, 1}};
    d += le16(sizeof entries / sizeof entries[0]);
    for (const auto& e : entries)
        d += le16(e.tag) + le16(e.type) + le32(1) +
             (e.type == 3 ? le16(e.value) + le16(0) : le32(e.value));
    return d + le32(0);
}

// Pictures of the largest size, valid in every byte: their information is
// read, and a load the imaging library cannot take for the picture's size
// (an 8-bit load needs more than it may take for the palette search; grey
// and palette pictures are held with an index beside each pixel) is refused
// as too large, not as a damaged file, without a row handed over, whatever
// the picture's channels, depth, layout and format. A palette PNG loads at 8
// bits without the imaging library and is given whole.
TEST(PictureLimits, ValidPicturesRefusedForTheirSizeSaySo)
{
    const std::string dir = scratch_dir("valid-large");
    const int side = 16384;
    const std::string png = dir + "/largest.png";
    PictureBitmap source;
    picture_bitmap_setup(&source, side, side, 24);
    auto one_colour = [](PictureBitmap* bitmap, uint8_t* buffer, int, int count, void*) {
        std::fill_n(buffer, std::size_t(picture_row_bytes(bitmap->width, 24)) * count, 0x40);
        return 1;
    };
    ASSERT_EQ(
        picture_save_file(png.c_str(), &source, PICTURE_FORMAT_PNG, 24, 2, 0, one_colour, nullptr),
        PICTURE_SUCCESS);
    const std::string tif = dir + "/single-strip.tif";
    write_file(tif, single_strip_tiff(side));

    const struct {
        const char* name;
        std::string bytes; // empty: the file of that name made above
        int bits;
        int code;
    } cases[] = {
        {"largest.png", "", 8, PICTURE_ERR_TOO_LARGE},
        {"single-strip.tif", "", 8, PICTURE_ERR_TOO_LARGE},
        {"grey.png", zero_png(side, side, 0, 8, false), 8, PICTURE_ERR_TOO_LARGE},
        {"grey1.png", zero_png(side, side, 0, 1, false), 8, PICTURE_ERR_TOO_LARGE},
        {"grey16.png", zero_png(side, side, 0, 16, false), 8, PICTURE_ERR_TOO_LARGE},
        {"grey-interlaced.png", zero_png(side, side, 0, 8, true), 8, PICTURE_ERR_TOO_LARGE},
        {"grey-interlaced-24.png", zero_png(side, side, 0, 8, true), 24, PICTURE_ERR_TOO_LARGE},
        {"grey-alpha.png", zero_png(side, side, 4, 8, false), 8, PICTURE_ERR_TOO_LARGE},
        {"palette.png", zero_png(side, side, 3, 8, false), 8, PICTURE_SUCCESS},
        {"palette-interlaced.png", zero_png(side, side, 3, 8, true), 8, PICTURE_ERR_TOO_LARGE},
        {"palette4-interlaced.png", zero_png(side, side, 3, 4, true), 8, PICTURE_ERR_TOO_LARGE},
        {"rgb.png", zero_png(side, side, 2, 8, false), 8, PICTURE_ERR_TOO_LARGE},
        {"rgb-alpha.png", zero_png(side, side, 6, 8, false), 8, PICTURE_ERR_TOO_LARGE},
        {"grey.tif", zero_tiff(side, side, 1), 8, PICTURE_ERR_TOO_LARGE},
        {"rgb.tif", zero_tiff(side, side, 2), 8, PICTURE_ERR_TOO_LARGE},
        {"rle8.bmp", zero_bmp(side, side, 8), 8, PICTURE_ERR_TOO_LARGE},
        {"rle4.bmp", zero_bmp(side, side, 4), 8, PICTURE_ERR_TOO_LARGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.bits << " bits");
        const std::string file = dir + "/" + c.name;
        if (!c.bytes.empty()) {
            EXPECT_LT(c.bytes.size(), 2u << 20); // the fixtures stay small
            write_file(file, c.bytes);
        }
        PictureFileInfo info;
        ASSERT_EQ(picture_file_info(file.c_str(), &info), PICTURE_SUCCESS);
        EXPECT_EQ(info.width, side);
        EXPECT_EQ(info.height, side);
        PictureBitmap record;
        picture_bitmap_setup(&record, side, side, c.bits);
        int calls = 0;
        const int result =
            picture_load_file(file.c_str(), &record, c.bits, 1, 0, count_rows, &calls);
        EXPECT_EQ(result, c.code);
        if (c.code == PICTURE_ERR_TOO_LARGE) {
            EXPECT_STREQ(picture_result_text(result), "Picture too large");
            EXPECT_EQ(calls, 0);
        } else {
            EXPECT_GT(calls, 0);
        }
    }

    // A damaged picture the imaging library can hold is still damaged,
    // whatever its decoder leaves unsaid.
    for (int color_type : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "damaged, colour type " << color_type);
        std::string bytes = zero_png(100, 100, color_type, 8, true);
        bytes.resize(bytes.size() - 20); // the pixel data ends early
        const std::string file = dir + "/damaged.png";
        write_file(file, bytes);
        PictureBitmap record;
        picture_bitmap_setup(&record, 100, 100, 8);
        int calls = 0;
        EXPECT_EQ(picture_load_file(file.c_str(), &record, 8, 1, 0, count_rows, &calls),
                  PICTURE_ERR_INVALID_FORMAT);
        EXPECT_EQ(calls, 0);
    }
}

TEST(PictureLimits, SaveBeyondTheLimitsIsRefusedWithoutAskingForRows)
{
    const std::string dir = scratch_dir("save-limits");
    const std::pair<int, int> sizes[] = {{20000, 20000}, {65536, 1}, {1, 70000}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        PictureBitmap record;
        picture_bitmap_setup(&record, width, height, 24);
        int calls = 0;
        auto count = [](PictureBitmap*, uint8_t*, int, int, void* user) {
            ++*static_cast<int*>(user);
            return 1;
        };
        const std::string file = dir + "/big.png";
        EXPECT_EQ(
            picture_save_file(file.c_str(), &record, PICTURE_FORMAT_PNG, 24, 2, 0, count, &calls),
            PICTURE_ERR_TOO_LARGE);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(std::ifstream(file).good());
    }
}

} // namespace
