// The picture library's failures: each kind of bad input gives its own code,
// and a failed save leaves the previous file as it was.
#include "platform/imaging/picture_library.h"
#include "tests/platform/imaging/picture_test_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PictureErrors, InformationCodesNameTheFault)
{
    const std::string dir = scratch_dir("errors");
    write_file(dir + "/text.bmp", "this is not a picture at all");
    write_file(dir + "/picture.cmp", std::string(200, '\x11'));
    write_file(dir + "/empty.png", "");
    const TestPicture good = make_gradient_24(30, 30);
    ASSERT_EQ(save_test_picture(dir + "/whole.png", good, PICTURE_FORMAT_PNG, 24, 2, 0),
              PICTURE_SUCCESS);
    const std::string whole = read_file(dir + "/whole.png");
    write_file(dir + "/cut.png", whole.substr(0, whole.size() / 2));
    write_file(dir + "/headonly.bmp", whole.substr(0, 8).replace(0, 2, "BM"));

    const struct {
        std::string name;
        int code;
    } cases[] = {
        {dir + "/missing.bmp", PICTURE_ERR_OPEN},
        {dir, PICTURE_ERR_OPEN},
        {"", PICTURE_ERR_BAD_FILENAME},
        {dir + "/text.bmp", PICTURE_ERR_INVALID_FORMAT},
        {dir + "/empty.png", PICTURE_ERR_INVALID_FORMAT},
        {dir + "/picture.cmp", PICTURE_ERR_UNSUPPORTED_FORMAT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureFileInfo info;
        EXPECT_EQ(picture_file_info(c.name.c_str(), &info), c.code);
    }
    // Damaged files fail with some failure code and never crash.
    for (const char* name : {"/cut.png", "/headonly.bmp"}) {
        PictureFileInfo info;
        EXPECT_LT(picture_file_info((dir + name).c_str(), &info), 0) << name;
    }
}

TEST(PictureErrors, LoadOfAMissingFileFailsWithoutCallingBack)
{
    PictureBitmap record;
    picture_bitmap_setup(&record, 4, 4, 24);
    int calls = 0;
    auto count = [](PictureBitmap*, const uint8_t*, int, void* user) {
        ++*static_cast<int*>(user);
        return 1;
    };
    EXPECT_EQ(picture_load_file("/nonexistent/x.png", &record, 24, 1, 8, count, &calls),
              PICTURE_ERR_OPEN);
    EXPECT_EQ(calls, 0);
}

TEST(PictureErrors, LoadIntoARecordOfAnotherSizeIsRefused)
{
    const std::string dir = scratch_dir("size");
    const TestPicture p = make_gradient_24(10, 10);
    ASSERT_EQ(save_test_picture(dir + "/p.bmp", p, PICTURE_FORMAT_BMP, 24, 2, 0), PICTURE_SUCCESS);
    TestPicture loaded;
    loaded.width = 5;
    loaded.height = 5;
    loaded.stride = picture_row_bytes(5, 24);
    loaded.pixels.resize(loaded.stride * 5);
    PictureBitmap record;
    picture_bitmap_setup(&record, 5, 5, 24);
    auto never = [](PictureBitmap*, const uint8_t*, int, void*) { return 1; };
    EXPECT_EQ(picture_load_file((dir + "/p.bmp").c_str(), &record, 24, 1, 8, never, nullptr),
              PICTURE_ERR_INVALID_FORMAT);
}

TEST(PictureErrors, SaveRefusesFormatsItCannotWrite)
{
    const std::string dir = scratch_dir("refuse");
    const TestPicture p = make_gradient_24(8, 8);
    EXPECT_EQ(save_test_picture(dir + "/p.cmp", p, PICTURE_FORMAT_CMP, 24, 2, 0),
              PICTURE_ERR_UNSUPPORTED_FORMAT);
    EXPECT_EQ(save_test_picture(dir + "/p.x", p, 2, 24, 2, 0), PICTURE_ERR_UNSUPPORTED_FORMAT);
    EXPECT_EQ(save_test_picture(dir + "/p.x", p, 99, 24, 2, 0), PICTURE_ERR_UNSUPPORTED_FORMAT);
    EXPECT_FALSE(std::ifstream(dir + "/p.cmp").good());
    EXPECT_EQ(save_test_picture(dir + "/no/such/dir/p.bmp", p, PICTURE_FORMAT_BMP, 24, 2, 0),
              PICTURE_ERR_CREATE);
}

TEST(PictureErrors, AFailedSaveLeavesThePreviousFile)
{
    const std::string dir = scratch_dir("keep");
    const std::string file = dir + "/keep.bmp";
    write_file(file, "previous contents");
    PictureBitmap record;
    picture_bitmap_setup(&record, 8, 8, 24);
    auto refuse = [](PictureBitmap*, uint8_t*, int, int, void*) { return 0; };
    EXPECT_EQ(picture_save_file(file.c_str(), &record, PICTURE_FORMAT_BMP, 24, 2, 0, refuse,
                                nullptr),
              PICTURE_ERR_WRITE);
    EXPECT_EQ(read_file(file), "previous contents");
}

TEST(PictureErrors, MetafileRefusesPicturesBeyondItsCoordinates)
{
    PictureBitmap record;
    picture_bitmap_setup(&record, 40000, 1, 24);
    auto rows = [](PictureBitmap*, uint8_t*, int, int, void*) { return 1; };
    const std::string dir = scratch_dir("wide");
    EXPECT_LT(picture_save_file((dir + "/w.wmf").c_str(), &record, PICTURE_FORMAT_WMF, 24, 2, 0,
                                rows, nullptr),
              0);
}

} // namespace
