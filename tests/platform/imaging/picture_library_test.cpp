// Round trips through the picture library: every writable format at 24 bits
// and, where the format keeps one, at 8 bits with a palette; the row orders;
// the depths that files of fewer bits load at.
#include "platform/imaging/picture_library.h"
#include "tests/platform/imaging/picture_test_image.h"

#include <Magick++.h>
#include <gtest/gtest.h>

namespace {

// One row of the parameterised suite. It gives the format code to save with, the expected reported
// code, the 24-bit error limits, and which 8-bit expectations apply.
struct FormatCase {
    int format;
    const char* extension;
    int read_back_format;  // the code the file information reports
    int largest_error;     // per channel, 0 for lossless formats
    double mean_error;
    // When true, the 8-bit test requires a file of at most 8 bits and exact colours.
    bool holds_palette;
    bool keeps_own_table;  // 8-bit files keep the picture's colour table and indices
};

// The 4:1:1 and 4:2:2 JTIF rows expect the information to report the 4:4:4 JTIF code. PNG holds a
// palette, but its table and indices are not compared.
const FormatCase kFormats[] = {
    {PICTURE_FORMAT_PCX, "pcx", PICTURE_FORMAT_PCX, 0, 0, true, true},
    {PICTURE_FORMAT_TIFF, "tif", PICTURE_FORMAT_TIFF, 0, 0, true, true},
    {PICTURE_FORMAT_TGA, "tga", PICTURE_FORMAT_TGA, 0, 0, true, true},
    {PICTURE_FORMAT_BMP, "bmp", PICTURE_FORMAT_BMP, 0, 0, true, true},
    {PICTURE_FORMAT_JFIF_444, "jpg", PICTURE_FORMAT_JFIF_444, 40, 2.0, false, false},
    {PICTURE_FORMAT_JTIF_444, "tif", PICTURE_FORMAT_JTIF_444, 40, 2.0, false, false},
    {PICTURE_FORMAT_WMF, "wmf", PICTURE_FORMAT_WMF, 0, 0, false, false},
    {PICTURE_FORMAT_JFIF_411, "jpg", PICTURE_FORMAT_JFIF_411, 160, 8.0, false, false},
    {PICTURE_FORMAT_JTIF_411, "tif", PICTURE_FORMAT_JTIF_444, 160, 6.0, false, false},
    {PICTURE_FORMAT_JFIF_422, "jpg", PICTURE_FORMAT_JFIF_422, 160, 6.0, false, false},
    {PICTURE_FORMAT_JTIF_422, "tif", PICTURE_FORMAT_JTIF_444, 160, 6.0, false, false},
    {PICTURE_FORMAT_SUN, "ras", PICTURE_FORMAT_SUN, 0, 0, true, true},
    {PICTURE_FORMAT_PICT, "pct", PICTURE_FORMAT_PICT, 0, 0, false, false},
    {PICTURE_FORMAT_PNG, "png", PICTURE_FORMAT_PNG, 0, 0, true, false},
    {PICTURE_FORMAT_PSD, "psd", PICTURE_FORMAT_PSD, 0, 0, false, false},
};

class FormatRoundTrip : public ::testing::TestWithParam<FormatCase> {
protected:
    std::string dir_ = scratch_dir("formats");
    std::string path(const char* stem) const
    {
        // The format code is part of the name, because TIFF and the four JTIF rows share the tif
        // extension and would otherwise overwrite each other's files.
        return dir_ + "/" + stem + std::to_string(GetParam().format) + "." + GetParam().extension;
    }
};

TEST_P(FormatRoundTrip, TwentyFourBitsComeBackWithinTheFormatsTolerance)
{
    const FormatCase& c = GetParam();
    const TestPicture original = make_gradient_24(37, 23);
    const std::string file = path("rgb");
    // Saves with quality 2 and top-first rows. The rows come from write_rows.
    ASSERT_EQ(save_test_picture(file, original, c.format, 24, 2, PICTURE_ROWS_TOP_FIRST),
              PICTURE_SUCCESS);

    TestPicture loaded;
    PictureFileInfo info;
    ASSERT_EQ(load_test_picture(file, 24, PICTURE_ROWS_TOP_FIRST, &loaded, &info),
              PICTURE_SUCCESS);
    // The reported code may differ from the code saved with; see kFormats.
    EXPECT_EQ(info.format, c.read_back_format);
    EXPECT_EQ(info.width, 37);
    EXPECT_EQ(info.height, 23);
    EXPECT_GE(info.bits_per_pixel, 24);
    // A few-coloured picture saved at 24 bits stays a 24-bit file.
    const TestPicture few = make_palette_8(8, 8, 3);
    TestPicture few24 = make_gradient_24(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            few.color_at(x, y, few24.pixels.data() + y * few24.stride + 3 * x);
    const std::string few_file = path("few");
    ASSERT_EQ(save_test_picture(few_file, few24, c.format, 24, 2, 0), PICTURE_SUCCESS);
    PictureFileInfo few_info;
    ASSERT_EQ(picture_file_info(few_file.c_str(), &few_info), PICTURE_SUCCESS);
    // Only the header is checked: the file must not drop to a palette depth.
    EXPECT_GE(few_info.bits_per_pixel, 24);
    // Compares the first round trip; the few-colour check sits between its load and this
    // comparison.
    const PictureDifference d = compare_pictures(original, loaded);
    EXPECT_LE(d.largest, c.largest_error);
    EXPECT_LE(d.mean, c.mean_error);
}

TEST_P(FormatRoundTrip, EightBitsKeepTheirPaletteWhereTheFormatHoldsOne)
{
    const FormatCase& c = GetParam();
    const TestPicture original = make_palette_8(29, 17, 40);
    const std::string file = path("pal");
    ASSERT_EQ(save_test_picture(file, original, c.format, 8, 2, PICTURE_ROWS_TOP_FIRST),
              PICTURE_SUCCESS);

    TestPicture loaded;
    PictureFileInfo info;
    int has_palette = 0;
    // Loads at 8 bits. has_palette is taken from the record after the load.
    ASSERT_EQ(load_test_picture(file, 8, PICTURE_ROWS_TOP_FIRST, &loaded, &info, &has_palette),
              PICTURE_SUCCESS);
    // Every format must come back with a palette at 8 bits, including those whose files hold none.
    EXPECT_EQ(has_palette, 1);
    const PictureDifference d = compare_pictures(original, loaded);
    // There are three cases. Palette formats must be at most 8 bits and exact. Lossless formats
    // without a palette must be exact. Lossy formats need only give a palette.
    if (c.holds_palette) {
        EXPECT_LE(info.bits_per_pixel, 8);
        EXPECT_EQ(d.largest, 0);
    } else if (c.largest_error == 0) {
        // A lossless format without palettes keeps every colour; the load
        // still gives 8 bits with a palette.
        EXPECT_EQ(d.largest, 0);
    }
    // Set only for PCX, TIFF, TGA, BMP and SUN.
    if (c.keeps_own_table) {
        // The file holds the picture's own colour table: every entry in its
        // place, every pixel its index.
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(loaded.colors[i].red, original.colors[i].red) << i;
            EXPECT_EQ(loaded.colors[i].green, original.colors[i].green) << i;
            EXPECT_EQ(loaded.colors[i].blue, original.colors[i].blue) << i;
        }
        // Compares byte for byte, padding included, so the library's row padding must match the
        // original's.
        EXPECT_EQ(loaded.pixels, original.pixels);
    }
}

// Test names join the extension and the format code, which is unique per row.
INSTANTIATE_TEST_SUITE_P(EveryWritableFormat, FormatRoundTrip, ::testing::ValuesIn(kFormats),
                         [](const auto& info) {
                             return std::string(info.param.extension) +
                                    std::to_string(info.param.format);
                         });

// Saving and loading with either row order of the record gives the same
// picture, and the first rows handed over are the ones the order names.
TEST(PictureRowOrder, EveryCombinationOfSaveAndLoadOrderKeepsThePicture)
{
    const std::string dir = scratch_dir("order");
    const TestPicture original = make_gradient_24(21, 35);
    const int orders[] = {PICTURE_ROWS_TOP_FIRST, PICTURE_ROWS_BOTTOM_FIRST};
    for (int save_order : orders)
        for (int load_order : orders) {
            SCOPED_TRACE(testing::Message() << "save " << save_order << " load " << load_order);
            // The file name depends only on the save order, so each file is loaded in both orders.
            const std::string file = dir + "/o" + std::to_string(save_order) + ".bmp";
            ASSERT_EQ(save_test_picture(file, original, PICTURE_FORMAT_BMP, 24, 2, save_order),
                      PICTURE_SUCCESS);
            TestPicture loaded;
            ASSERT_EQ(load_test_picture(file, 24, load_order, &loaded), PICTURE_SUCCESS);
            // Exact equality holds because write_rows and read_rows undo the record's order,
            // whichever it is.
            EXPECT_EQ(loaded.pixels, original.pixels);
        }
}

struct FirstRow {
    int width;
    std::vector<uint8_t> first;
};

// Keeps one 24-bit row's bytes from the first call that hands over any rows. It returns 1, as
// read_rows does.
int keep_first_row(PictureBitmap* bitmap, const uint8_t* rows, int line_count, void* user)
{
    auto* f = static_cast<FirstRow*>(user);
    if (f->first.empty() && line_count > 0)
        f->first.assign(rows, rows + picture_row_bytes(bitmap->width, 24));
    return 1;
}

TEST(PictureRowOrder, BottomFirstHandsOverTheBottomRowFirst)
{
    const std::string dir = scratch_dir("bottom");
    const TestPicture original = make_gradient_24(9, 40);
    const std::string file = dir + "/b.png";
    ASSERT_EQ(save_test_picture(file, original, PICTURE_FORMAT_PNG, 24, 2, 0), PICTURE_SUCCESS);
    for (int order : {PICTURE_ROWS_TOP_FIRST, PICTURE_ROWS_BOTTOM_FIRST}) {
        PictureBitmap record;
        picture_bitmap_setup(&record, 9, 40, 24);
        record.row_order = order;
        FirstRow f{9, {}};
        // Uses the same arguments that load_test_picture passes for a 24-bit load.
        ASSERT_EQ(picture_load_file(file.c_str(), &record, 24, 1, 8, keep_first_row, &f),
                  PICTURE_SUCCESS);
        // Bottom-first must hand over row 39, the last of the 40 rows, first.
        const int y = order == PICTURE_ROWS_BOTTOM_FIRST ? 39 : 0;
        const uint8_t* expected = original.pixels.data() + y * original.stride;
        // 27 bytes is 9 pixels times 3, the row without its padding.
        EXPECT_TRUE(std::equal(f.first.begin(), f.first.begin() + 27, expected));
        picture_bitmap_free(&record);
    }
}

// Files of fewer than 8 bits load as 8 bits with the file's palette; the
// entries beyond it are zero.
TEST(PictureDepth, FourBitFileLoadsAsEightBitsWithItsSixteenColours)
{
    const std::string dir = scratch_dir("depth");
    // Twelve colours fit the 16 entries of a 4-bit file.
    const TestPicture original = make_palette_8(19, 11, 12);
    const std::string file = dir + "/four.bmp";
    ASSERT_EQ(save_test_picture(file, original, PICTURE_FORMAT_BMP, 4, 2, 0), PICTURE_SUCCESS);

    TestPicture loaded;
    PictureFileInfo info;
    int has_palette = 0;
    ASSERT_EQ(load_test_picture(file, 8, 0, &loaded, &info, &has_palette), PICTURE_SUCCESS);
    // The information gives the file's depth, 4, even though the load is at 8 bits.
    EXPECT_EQ(info.bits_per_pixel, 4);
    EXPECT_EQ(has_palette, 1);
    EXPECT_EQ(compare_pictures(original, loaded).largest, 0);
    // Entries 16 to 255 lie beyond a 16-colour file palette.
    for (int i = 16; i < 256; ++i) {
        EXPECT_EQ(loaded.colors[i].red, 0);
        EXPECT_EQ(loaded.colors[i].green, 0);
        EXPECT_EQ(loaded.colors[i].blue, 0);
    }
}

TEST(PictureDepth, TwentyFourBitsSavedAtEightBitsGetAPaletteOfTheirOwn)
{
    const std::string dir = scratch_dir("optimised");
    // Few colours, so the chosen palette holds them all exactly.
    TestPicture original = make_gradient_24(16, 16);
    // Overwrites the picture with 16 colours. The first byte takes 0, 60, 120 or 180 from x % 4,
    // the second the same from y % 4, and the third is always 10.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* px = original.pixels.data() + y * original.stride + 3 * x;
            px[0] = static_cast<uint8_t>((x % 4) * 60);
            px[1] = static_cast<uint8_t>((y % 4) * 60);
            px[2] = 10;
        }
    const std::string file = dir + "/opt.png";
    // A 24-bit source saved at 8 bits takes the optimised palette mode in save_test_picture.
    ASSERT_EQ(save_test_picture(file, original, PICTURE_FORMAT_PNG, 8, 2, 0), PICTURE_SUCCESS);
    TestPicture loaded;
    PictureFileInfo info;
    ASSERT_EQ(load_test_picture(file, 8, 0, &loaded, &info), PICTURE_SUCCESS);
    EXPECT_LE(info.bits_per_pixel, 8);
    EXPECT_EQ(compare_pictures(original, loaded).largest, 0);
}

TEST(PictureDepth, EightBitPictureLoadsAtTwentyFourBitsWhenAsked)
{
    const std::string dir = scratch_dir("force");
    const TestPicture original = make_palette_8(13, 9, 7);
    const std::string file = dir + "/p.pcx";
    ASSERT_EQ(save_test_picture(file, original, PICTURE_FORMAT_PCX, 8, 2, 0), PICTURE_SUCCESS);
    TestPicture loaded;
    // Loads at 24 bits. The comparison reads the original through its palette.
    ASSERT_EQ(load_test_picture(file, 24, 0, &loaded), PICTURE_SUCCESS);
    EXPECT_EQ(compare_pictures(original, loaded).largest, 0);
}

// Pictures stored in other colour models load with their own colours in
// RGB. The files are made with Magick++ directly: the library writes only
// RGB files.
TEST(PictureColourModels, CmykAndLabFilesLoadInTheirColours)
{
    const std::string dir = scratch_dir("models");
    const struct {
        const char* coder;
        const char* extension;
        MagickCore::ColorspaceType model;
        int tolerance;
    } cases[] = {
        {"JPEG", "jpg", MagickCore::CMYKColorspace, 6},
        {"TIFF", "tif", MagickCore::CMYKColorspace, 1},
        {"TIFF", "tif", MagickCore::LabColorspace, 2},
    };
    const uint8_t rgb[3] = {30, 200, 80};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coder << " " << c.model);
        // The model's enum value is in the name, so the two TIFF cases write different files.
        const std::string file = dir + "/model" + std::to_string(c.model) + "." + c.extension;
        // ColorRGB takes fractions from 0 to 1, so each byte is divided by 255.
        Magick::Image made(Magick::Geometry(8, 4),
                           Magick::ColorRGB(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0));
        // The image is converted to the case's colour model before it is written. Quality 100
        // keeps the JPEG loss within its tolerance.
        made.colorSpace(c.model);
        made.magick(c.coder);
        made.quality(100);
        made.write(file);
        for (int bits : {24, 8}) {
            TestPicture loaded;
            ASSERT_EQ(load_test_picture(file, bits, PICTURE_ROWS_TOP_FIRST, &loaded),
                      PICTURE_SUCCESS);
            uint8_t bgr[3];
            // color_at gives b, g, r, so bgr[2] is compared with the red value, rgb[0].
            loaded.color_at(5, 2, bgr);
            EXPECT_NEAR(bgr[2], rgb[0], c.tolerance) << bits;
            EXPECT_NEAR(bgr[1], rgb[1], c.tolerance) << bits;
            EXPECT_NEAR(bgr[0], rgb[2], c.tolerance) << bits;
        }
    }
}

} // namespace
