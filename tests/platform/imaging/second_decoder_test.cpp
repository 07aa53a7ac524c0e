// Every format the library writes, read back by FFmpeg's image decoders:
// the files are what their format says, not only what our own reader
// accepts. The metafile is checked by the Magick++ reader instead (no FFmpeg
// decoder reads metafiles), PICT by a small reader of our own (FFmpeg has no
// PICT decoder). JPEG inside TIFF has no second reader here: FFmpeg's TIFF
// decoder does not take the JPEG strips.
#include "platform/imaging/picture_library.h"
#include "tests/platform/imaging/ffmpeg_picture_reader.h"
#include "tests/platform/imaging/pict_reader.h"
#include "tests/platform/imaging/picture_test_image.h"

#include <gtest/gtest.h>

namespace {

struct SecondReadCase {
    int format;
    const char* extension;
    int bits;
    int largest_error;
    double mean_error;
};

const SecondReadCase kCases[] = {
    {PICTURE_FORMAT_PCX, "pcx", 24, 0, 0},
    {PICTURE_FORMAT_PCX, "pcx", 8, 0, 0},
    {PICTURE_FORMAT_TIFF, "tif", 24, 0, 0},
    {PICTURE_FORMAT_TIFF, "tif", 8, 0, 0},
    {PICTURE_FORMAT_TGA, "tga", 24, 0, 0},
    {PICTURE_FORMAT_TGA, "tga", 8, 0, 0},
    {PICTURE_FORMAT_BMP, "bmp", 24, 0, 0},
    {PICTURE_FORMAT_BMP, "bmp", 8, 0, 0},
    {PICTURE_FORMAT_JFIF_444, "jpg", 24, 48, 3.0},
    {PICTURE_FORMAT_JFIF_422, "jpg", 24, 160, 8.0},
    {PICTURE_FORMAT_JFIF_411, "jpg", 24, 160, 12.0},
    {PICTURE_FORMAT_SUN, "ras", 24, 0, 0},
    {PICTURE_FORMAT_SUN, "ras", 8, 0, 0},
    {PICTURE_FORMAT_PNG, "png", 24, 0, 0},
    {PICTURE_FORMAT_PNG, "png", 8, 0, 0},
    {PICTURE_FORMAT_PSD, "psd", 24, 0, 0},
};

class SecondDecoder : public ::testing::TestWithParam<SecondReadCase> {};

TEST_P(SecondDecoder, FfmpegReadsWhatTheLibraryWrote)
{
    const SecondReadCase& c = GetParam();
    const std::string dir = scratch_dir("second");
    const TestPicture original =
        c.bits == 8 ? make_palette_8(33, 21, 50) : make_gradient_24(33, 21);
    const std::string file =
        dir + "/f" + std::to_string(c.format) + "_" + std::to_string(c.bits) + "." + c.extension;
    ASSERT_EQ(save_test_picture(file, original, c.format, c.bits, 2, PICTURE_ROWS_BOTTOM_FIRST),
              PICTURE_SUCCESS);
    TestPicture decoded;
    ASSERT_TRUE(read_with_ffmpeg(file, &decoded));
    const PictureDifference d = compare_pictures(original, decoded);
    EXPECT_LE(d.largest, c.largest_error);
    EXPECT_LE(d.mean, c.mean_error);
}

INSTANTIATE_TEST_SUITE_P(WrittenFormats, SecondDecoder, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             return std::string(info.param.extension) +
                                    std::to_string(info.param.format) + "_" +
                                    std::to_string(info.param.bits);
                         });

TEST(SecondDecoderOfPict, OurOwnReaderReadsWhatTheLibraryWrote)
{
    const std::string dir = scratch_dir("pict");
    for (int bits : {24, 8}) {
        SCOPED_TRACE(bits);
        const TestPicture original = bits == 8 ? make_palette_8(300, 21, 50) : make_gradient_24(33, 21);
        const std::string file = dir + "/p" + std::to_string(bits) + ".pct";
        ASSERT_EQ(save_test_picture(file, original, PICTURE_FORMAT_PICT, bits, 2, 0), PICTURE_SUCCESS);
        TestPicture decoded;
        ASSERT_TRUE(read_pict(file, &decoded));
        EXPECT_EQ(compare_pictures(original, decoded).largest, 0);
    }
}

} // namespace
