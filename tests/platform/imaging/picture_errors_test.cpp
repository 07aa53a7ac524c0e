// The picture library's failures: each kind of bad input gives its own code,
// and a failed save leaves the previous file as it was.
#include "platform/imaging/picture_library.h"
#include "tests/platform/imaging/picture_test_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
        {dir + "/empty.png", PICTURE_ERR_DAMAGED},
        {dir + "/picture.cmp", PICTURE_ERR_UNSUPPORTED_FORMAT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureFileInfo info;
        EXPECT_EQ(picture_file_info(c.name.c_str(), &info), c.code);
    }
    // An empty file is damaged whatever kind its name gives it, for the
    // information and for a load.
    for (const char* ext : {"bmp", "png", "jpg", "tif", "tga", "pct", "cmp", "pcx", "xyz"}) {
        const std::string name = dir + "/empty." + ext;
        SCOPED_TRACE(name);
        write_file(name, "");
        PictureFileInfo info;
        EXPECT_EQ(picture_file_info(name.c_str(), &info), PICTURE_ERR_DAMAGED);
        PictureBitmap record;
        picture_bitmap_setup(&record, 1, 1, 24);
        EXPECT_EQ(picture_load_file(
                      name.c_str(), &record, 24, 1, 8,
                      [](PictureBitmap*, const uint8_t*, int, void*) { return 1; }, nullptr),
                  PICTURE_ERR_DAMAGED);
        picture_bitmap_free(&record);
    }
    // Damaged files fail with some failure code and never crash. The
    // information reads the header alone: a PNG cut after its header gives
    // its size, and only the load finds the pixels missing.
    PictureFileInfo info;
    EXPECT_LT(picture_file_info((dir + "/headonly.bmp").c_str(), &info), 0);
    ASSERT_EQ(picture_file_info((dir + "/cut.png").c_str(), &info), PICTURE_SUCCESS);
    EXPECT_EQ(info.width, 30);
    TestPicture loaded;
    EXPECT_LT(load_test_picture(dir + "/cut.png", 24, 0, &loaded), 0);
}

// A little-endian TIFF of two grey pages: a whole 4 x 2 first page, and a
// second page that claims 20000 x 20000 pixels whose strip lies past the
// end of the file.
std::string two_page_tiff()
{
    std::string out = std::string("II*\0", 4);
    auto put16 = [&](uint32_t v) { out += char(v & 0xFF), out += char((v >> 8) & 0xFF); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    put32(8);
    // Each directory: 9 entries of 12 bytes, then the next directory's offset.
    auto directory = [&](uint32_t width, uint32_t height, uint32_t strip, uint32_t bytes,
                         uint32_t next) {
        put16(9);
        const uint32_t entries[9][3] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},
                                        {259, 3, 1},     {262, 3, 1},      {273, 4, strip},
                                        {277, 3, 1},     {278, 4, height}, {279, 4, bytes}};
        for (const auto& e : entries) {
            put16(e[0]);
            put16(e[1]);
            put32(1);
            if (e[1] == 3) {
                put16(e[2]);
                put16(0);
            } else {
                put32(e[2]);
            }
        }
        put32(next);
    };
    const uint32_t second = 8 + 2 + 9 * 12 + 4;
    const uint32_t pixels = second + 2 + 9 * 12 + 4;
    directory(4, 2, pixels, 8, second);
    directory(20000, 20000, pixels + 8, 20000u * 20000u, 0);
    out += std::string("\x00\x40\x80\xff\xff\x80\x40\x00", 8);
    return out;
}

TEST(PictureErrors, OnlyTheFirstPictureOfAFileOfSeveralIsRead)
{
    const std::string dir = scratch_dir("pages");
    const std::string file = dir + "/pages.tif";
    write_file(file, two_page_tiff());
    PictureFileInfo info;
    ASSERT_EQ(picture_file_info(file.c_str(), &info), PICTURE_SUCCESS);
    EXPECT_EQ(info.format, PICTURE_FORMAT_TIFF);
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 2);
    TestPicture loaded;
    ASSERT_EQ(load_test_picture(file, 24, PICTURE_ROWS_TOP_FIRST, &loaded), PICTURE_SUCCESS);
    uint8_t bgr[3];
    loaded.color_at(1, 0, bgr);
    EXPECT_EQ(bgr[0], 0x40);
    loaded.color_at(3, 1, bgr);
    EXPECT_EQ(bgr[2], 0x00);
    loaded.color_at(0, 1, bgr);
    EXPECT_EQ(bgr[1], 0xFF);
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
    EXPECT_EQ(
        picture_save_file(file.c_str(), &record, PICTURE_FORMAT_BMP, 24, 2, 0, refuse, nullptr),
        PICTURE_ERR_WRITE);
    EXPECT_EQ(read_file(file), "previous contents");
}

// This binary loads the imaging library at start, under the system's
// resource policy (which may cap sides at 16000 pixels): a picture the
// library cannot hold is a failure code, never a stop of the process.
TEST(PictureErrors, APictureTheImagingLibraryCannotHoldFailsWithoutStopping)
{
    const std::string dir = scratch_dir("policy");
    for (int bits : {24, 8}) {
        const TestPicture wide =
            bits == 24 ? make_gradient_24(16500, 1) : make_palette_8(16500, 1, 9);
        const int result = save_test_picture(dir + "/wide.png", wide, PICTURE_FORMAT_PNG, 24, 2, 0);
        EXPECT_TRUE(result == PICTURE_SUCCESS || result < 0) << bits << ": " << result;
    }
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

// A placeable metafile whose records are damaged (a seed of the picture
// fuzzer, whose first byte picks the extension). The metafile decoder keeps
// the memory of its reader for such a file, which the leak suppressions
// name. Its information comes from the header alone; the decoder draws what
// it can of the records (a tall strip), or the load fails: either way without
// a crash, without a leak of ours, and never with rows of another size.
TEST(PictureErrors, DamagedMetafileIsReadWithoutHarm)
{
    const char* root = std::getenv("SOLVANE_TEST_DATA");
    ASSERT_TRUE(root);
    const std::string seed = read_file(std::string(root) + "/pictures/damaged.wmf.seed");
    ASSERT_GT(seed.size(), 1u);
    const std::string path = scratch_dir("damaged-wmf") + "/damaged.wmf";
    write_file(path, seed.substr(1));
    PictureFileInfo info;
    ASSERT_EQ(picture_file_info(path.c_str(), &info), PICTURE_SUCCESS);
    EXPECT_EQ(info.format, PICTURE_FORMAT_WMF);
    TestPicture picture;
    const int result = load_test_picture(path, 24, 1, &picture);
    if (result == PICTURE_SUCCESS)
        EXPECT_EQ(picture.rows_delivered, info.height);
    else
        EXPECT_LT(result, 0);
}

} // namespace
