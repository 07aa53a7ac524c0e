// Pictures whose headers claim far more than their files hold: the
// information refuses them before a pixel is allocated (so a viewer never
// allocates the picture's bitmap), a load into a record of the claimed size
// is refused without a row, and a file whose inner pixel data lies about its
// size is stopped by the imaging library's budget within a few megabytes.
// Truthful files of every kind, down to the most compressed a format allows,
// still load. What a refusal costs is measured in a child process of its own.
#include "platform/imaging/picture_library.h"
#include "tests/platform/imaging/picture_test_image.h"
#include "tests/platform/imaging/png_header.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Bytes = std::string;

void write_file(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

Bytes read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes le16(unsigned v)
{
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}

Bytes le32(uint32_t v)
{
    return le16(v & 0xFFFF) + le16(v >> 16);
}

Bytes be16(unsigned v)
{
    return {char((v >> 8) & 0xFF), char(v & 0xFF)};
}

Bytes be32(uint32_t v)
{
    return be16(v >> 16) + be16(v & 0xFFFF);
}

// A Targa file of `size` bytes: the 18-byte header, a colour map of
// `map_entries` 24-bit entries, and bytes of pixel data up to the size.
Bytes targa(int type, unsigned width, unsigned height, int bits, unsigned map_entries,
            std::size_t size)
{
    Bytes header = Bytes{0, char(map_entries ? 1 : 0), char(type)} + le16(0) + le16(map_entries) +
                   Bytes{char(map_entries ? 24 : 0)} + le16(0) + le16(0) + le16(width) +
                   le16(height) + Bytes{char(bits), 0x20};
    header += Bytes(map_entries * 3, '\x40');
    header.resize(size, '\x7f');
    return header;
}

int count_rows(PictureBitmap*, const uint8_t*, int, void* user)
{
    ++*static_cast<int*>(user);
    return 1;
}

long resident_kb()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Loads the file at both depths into a record of the given size in a child
// process and gives how far the child's memory grew at its peak, or none when
// a load was not refused as invalid without a row. (The child may count a
// little less of what it shares with its parent, so the growth may be below
// zero.)
std::optional<long> refusal_growth_kb(const std::string& file, int width, int height)
{
    const long before = resident_kb();
    const pid_t child = fork();
    if (child == 0) {
        int refused = 1;
        for (int bits : {24, 8}) {
            PictureBitmap record;
            picture_bitmap_setup(&record, width, height, bits);
            int calls = 0;
            refused &= picture_load_file(file.c_str(), &record, bits, 1, 8, count_rows, &calls) ==
                           PICTURE_ERR_INVALID_FORMAT &&
                       calls == 0;
        }
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    return usage.ru_maxrss - before;
}

// The most a refusal may take: the imaging library's floor budget and the
// sanitizers' bookkeeping of it. The files below once took 1 to 2.3 GB.
constexpr long MOST_REFUSAL_KB = 150L * 1024;

// The refusal of a header that claims more than its file holds: by the
// information, and by a load into a record of the claimed size without a
// row handed over.
void expect_refused_unread(const std::string& file, int width, int height)
{
    PictureFileInfo info;
    EXPECT_EQ(picture_file_info(file.c_str(), &info), PICTURE_ERR_INVALID_FORMAT);
    PictureBitmap record;
    picture_bitmap_setup(&record, width, height, 24);
    int calls = 0;
    EXPECT_EQ(picture_load_file(file.c_str(), &record, 24, 1, 8, count_rows, &calls),
              PICTURE_ERR_INVALID_FORMAT);
    EXPECT_EQ(calls, 0);
}

// Targa files of a few bytes claiming tens to hundreds of millions of pixels,
// raw and run-length coded, true colour, grey and colour-mapped: each once
// took seconds and gigabytes before it was refused.
TEST(HostilePictures, TargaHeadersClaimingMorePixelsThanTheirBytesAreRefusedUnread)
{
    const std::string dir = scratch_dir("hostile-tga");
    const struct {
        int type;
        unsigned width, height;
        int bits;
        unsigned map_entries;
        std::size_t size;
    } cases[] = {
        {10, 6939, 32256, 24, 0, 37},  // run-length true colour, 224 M pixels
        {2, 8000, 5000, 24, 0, 19},    // raw true colour, 40 M pixels
        {3, 16384, 8192, 8, 0, 60},    // raw grey, 134 M pixels
        {11, 65535, 1000, 8, 0, 44},   // run-length grey, 66 M pixels
        {1, 12000, 10000, 8, 2, 80},   // raw colour-mapped, 120 M pixels
        {9, 14000, 16000, 8, 20, 117}, // run-length colour-mapped, 224 M pixels
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.width << " x " << c.height
                                        << " in " << c.size << " bytes");
        const std::string file = dir + "/claims" + std::to_string(c.type) + ".tga";
        write_file(file, targa(c.type, c.width, c.height, c.bits, c.map_entries, c.size));
        ASSERT_EQ(read_file(file).size(), c.size);
        expect_refused_unread(file, int(c.width), int(c.height));
        const std::optional<long> growth = refusal_growth_kb(file, int(c.width), int(c.height));
        ASSERT_TRUE(growth);
        EXPECT_LT(*growth, MOST_REFUSAL_KB);
    }
}

// A PICT picture of 37 x 23 pixels whose pixel map claims 16384 rows over
// the few hundred bytes that follow: the imaging library's decoder takes a
// buffer for every row it is told of, 2 GB in all, before it finds the data
// missing. The picture's budget refuses it after a few megabytes.
Bytes pict_with_lying_pixel_map()
{
    auto rect = [](int top, int left, int bottom, int right) {
        return be16(top) + be16(left) + be16(bottom) + be16(right);
    };
    Bytes d(512, '\0');
    d += be16(0) + rect(0, 0, 23, 37); // size, frame
    d += be16(0x0011) + be16(0x02FF);  // version 2
    d += be16(0x0C00) + be16(0xFFFE) + be16(0) + be32(0x00480000) + be32(0x00480000) +
         rect(0, 0, 23, 37) + be32(0);                   // header
    d += be16(0x0001) + be16(10) + rect(0, 0, 23, 37);   // clip region
    d += be16(0x009A) + be32(0xFF) + be16(0x8000 | 148); // direct pixels
    d += rect(0, 0, 16384, 37);                          // their bounds
    d += be16(0) + be16(4) + be32(0) + be32(0x00480000) + be32(0x00480000) + be16(16) + be16(32) +
         be16(3) + be16(8) + be32(0) + be32(0) + be32(0);
    d += rect(0, 0, 16384, 37) + rect(0, 0, 23, 37) + be16(0x40);
    while (d.size() < 937)
        d += Bytes{4, char(0xF7), 0, char(0xF7), 0};
    d.resize(937);
    return d;
}

TEST(HostilePictures, PictWhosePixelMapClaimsMoreThanItsBytesIsRefusedWithinItsBudget)
{
    const std::string file = scratch_dir("hostile-pict") + "/lying.pct";
    write_file(file, pict_with_lying_pixel_map());
    PictureFileInfo info;
    ASSERT_EQ(picture_file_info(file.c_str(), &info), PICTURE_SUCCESS);
    EXPECT_EQ(info.format, PICTURE_FORMAT_PICT);
    EXPECT_EQ(info.width, 37);
    EXPECT_EQ(info.height, 23);
    const std::optional<long> growth = refusal_growth_kb(file, 37, 23);
    ASSERT_TRUE(growth);
    EXPECT_LT(*growth, MOST_REFUSAL_KB);
}

// A metafile of 2.7 KB whose damaged placeable header states 9472 x 16919
// pixels (the header's sum no longer matches) over a drawing of one bitmap of
// 37 x 23: the imaging library stretched the bitmap over the whole picture,
// taking 18 seconds and 2.5 GB before it was stopped. (A seed of the picture
// fuzzer, whose first byte picks the extension.)
TEST(HostilePictures, MetafileWhoseDamagedHeaderStatesAHugePictureIsRefusedUnread)
{
    const char* root = std::getenv("SOLVANE_TEST_DATA");
    ASSERT_TRUE(root);
    const Bytes seed = read_file(std::string(root) + "/pictures/hostile-metafile-160mp.wmf.seed");
    ASSERT_GT(seed.size(), 1u);
    const std::string file = scratch_dir("hostile-wmf") + "/stretched.wmf";
    write_file(file, seed.substr(1));
    expect_refused_unread(file, 9472, 16919);
    const std::optional<long> growth = refusal_growth_kb(file, 9472, 16919);
    ASSERT_TRUE(growth);
    EXPECT_LT(*growth, MOST_REFUSAL_KB);
}

// The placeable header of a metafile: its bounds at 72 units an inch, and
// the sum of its first ten words, or `sum` when given.
Bytes with_placeable_header(const Bytes& metafile, unsigned width, unsigned height,
                            std::optional<unsigned> sum = std::nullopt)
{
    Bytes header = le32(0x9AC6CDD7) + le16(0) + le16(0) + le16(0) + le16(width) + le16(height) +
                   le16(72) + le32(0);
    unsigned computed = 0;
    for (std::size_t at = 0; at < header.size(); at += 2)
        computed ^= uint8_t(header[at]) | unsigned(uint8_t(header[at + 1])) << 8;
    return header + le16(sum ? *sum : computed) + metafile.substr(22);
}

// Only a damaged header is held to a small picture: an intact one states
// any size, and a damaged one a picture of a few hundred thousand pixels
// (the sum some writers get wrong) is drawn as before.
TEST(HostilePictures, MetafileHeadersAreTrustedUnlessDamagedAndLarge)
{
    const char* root = std::getenv("SOLVANE_TEST_DATA");
    ASSERT_TRUE(root);
    const Bytes written = read_file(std::string(root) + "/pictures/rgb.wmf.seed").substr(1);
    ASSERT_GT(written.size(), 22u);
    const std::string dir = scratch_dir("metafile-headers");
    const struct {
        const char* name;
        Bytes bytes;
        int result;
    } cases[] = {
        {"intact.wmf", with_placeable_header(written, 37, 23), PICTURE_SUCCESS},
        {"intact-large.wmf", with_placeable_header(written, 1600, 1200), PICTURE_SUCCESS},
        {"damaged-small.wmf", with_placeable_header(written, 37, 23, 0), PICTURE_SUCCESS},
        {"damaged-tall.wmf", with_placeable_header(written, 37, 16919, 0x576B), PICTURE_SUCCESS},
        {"damaged-large.wmf", with_placeable_header(written, 1600, 1200, 0),
         PICTURE_ERR_INVALID_FORMAT},
        {"damaged-huge.wmf", with_placeable_header(written, 9472, 16919, 0x576B),
         PICTURE_ERR_INVALID_FORMAT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir + "/" + c.name;
        write_file(file, c.bytes);
        PictureFileInfo info;
        ASSERT_EQ(picture_file_info(file.c_str(), &info), c.result);
        if (c.result != PICTURE_SUCCESS)
            continue;
        EXPECT_EQ(info.format, PICTURE_FORMAT_WMF);
        TestPicture loaded;
        ASSERT_EQ(load_test_picture(file, 24, PICTURE_ROWS_TOP_FIRST, &loaded), PICTURE_SUCCESS);
        EXPECT_EQ(loaded.width, info.width);
        EXPECT_EQ(loaded.height, info.height);
        EXPECT_EQ(loaded.rows_delivered, info.height);
    }
}

// A minimal TIFF directory of `width` x `height` pixels whose one strip holds
// `stored` bytes at offset `strip_at`. Grey files go to the imaging library,
// RGB ones to the direct decoder (whose information is read in place).
Bytes tiff(uint32_t width, uint32_t height, bool rgb, int compression, uint32_t stored,
           uint32_t strip_at = 0)
{
    struct Entry {
        unsigned tag, type;
        uint32_t value;
    };
    const uint32_t ifd_at = 8;
    const Entry entries[] = {
        {256, 4, width},
        {257, 4, height},
        {258, 3, 8},
        {259, 3, uint32_t(compression)},
        {262, 3, rgb ? 2u : 1u},
        {273, 4, 0}, // the strip's offset, after the directory
        {277, 3, rgb ? 3u : 1u},
        {278, 4, height},
        {279, 4, stored},
    };
    const uint32_t count = sizeof entries / sizeof *entries;
    const uint32_t data_at = ifd_at + 2 + count * 12 + 4;
    Bytes d = Bytes("II*\0", 4) + le32(ifd_at) + le16(count);
    for (const Entry& e : entries) {
        const uint32_t value = e.tag == 273 ? (strip_at ? strip_at : data_at) : e.value;
        d += le16(e.tag) + le16(e.type) + le32(1) +
             (e.type == 3 ? le16(value) + le16(0) : le32(value));
    }
    d += le32(0);
    return d + Bytes(stored, '\x55');
}

// A JPEG file made by the library, its frame header then made to claim
// `width` x `height`.
Bytes jpeg_claiming(const std::string& dir, unsigned width, unsigned height)
{
    const std::string made = dir + "/made.jpg";
    EXPECT_EQ(save_test_picture(made, make_gradient_24(16, 16), PICTURE_FORMAT_JFIF_444, 24, 2, 0),
              PICTURE_SUCCESS);
    Bytes d = read_file(made);
    for (std::size_t i = 2; i + 9 < d.size(); ++i) {
        const auto marker = static_cast<unsigned char>(d[i + 1]);
        if (d[i] == '\xFF' && marker >= 0xC0 && marker <= 0xC2) {
            d.replace(i + 5, 4, be16(height) + be16(width));
            return d;
        }
    }
    ADD_FAILURE() << "no frame header";
    return d;
}

// Files of every other kind whose headers claim more than their bytes can
// hold, raw or at the best ratio their compression reaches.
TEST(HostilePictures, HeadersOfEveryKindClaimingMoreThanTheirBytesAreRefusedUnread)
{
    const std::string dir = scratch_dir("hostile-kinds");
    const uint32_t side = 8000;
    const Bytes bmp_rgb = Bytes("BM") + le32(54) + le32(0) + le32(54) + le32(40) + le32(side) +
                          le32(side) + le16(1) + le16(24) + le32(0) + le32(0) + le32(0) + le32(0) +
                          le32(0) + le32(0);
    auto pcx = [&](int encoding) {
        Bytes d = Bytes{0x0A, 5, char(encoding), 8} + le16(0) + le16(0) + le16(side - 1) +
                  le16(side - 1) + le16(72) + le16(72) + Bytes(48, '\0') + Bytes{0, 3} +
                  le16(side) + le16(1);
        d.resize(128, '\0');
        return d + Bytes(1000, '\xC1');
    };
    auto sun = [&](int type) {
        return be32(0x59A66A95) + be32(side) + be32(side) + be32(24) + be32(0) + be32(type) +
               be32(0) + be32(0) + Bytes(1000, '\x80');
    };
    auto psd = [&](int compression) {
        return Bytes("8BPS") + be16(1) + Bytes(6, '\0') + be16(3) + be32(side) + be32(side) +
               be16(8) + be16(3) + be32(0) + be32(0) + be32(0) + be16(compression) +
               Bytes(1000, '\0');
    };
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"raw.bmp", bmp_rgb},
        {"raw.pcx", pcx(0)},
        {"rle.pcx", pcx(1)},
        {"raw.ras", sun(1)},
        {"rle.ras", sun(2)},
        {"raw.psd", psd(0)},
        {"rle.psd", psd(1)},
        {"zip.psd", psd(2)},
        {"deflate.png", png_header_only(side, side)},
        {"huffman.jpg", jpeg_claiming(dir, side, side)},
        {"raw-grey.tif", tiff(side, side, false, 1, 1000)},
        {"raw-rgb.tif", tiff(side, side, true, 1, 1000)},
        {"lzw-rgb.tif", tiff(side, side, true, 5, 1000)},
        {"strip-beyond-end.tif", tiff(16, 16, true, 1, 768, 100000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir + "/" + c.name;
        write_file(file, c.bytes);
        expect_refused_unread(file, side, side);
    }
}

// A run-length Targa of one colour in packets of 128 pixels, the least a
// file of that size can take.
Bytes smallest_rle_targa(unsigned width, unsigned height)
{
    Bytes d = Bytes{0, 0, 10} + le16(0) + le16(0) + Bytes{0} + le16(0) + le16(0) + le16(width) +
              le16(height) + Bytes{24, 0x20};
    for (unsigned long left = width * height; left > 0; left -= std::min(left, 128ul))
        d += Bytes{char(0x80 | (std::min(left, 128ul) - 1)), 0x10, 0x20, 0x30};
    return d;
}

// A run-length PCX of one colour in runs of 63 bytes, the longest a run can
// be: three planes of 8 bits.
Bytes smallest_rle_pcx(unsigned width, unsigned height)
{
    Bytes d = Bytes{0x0A, 5, 1, 8} + le16(0) + le16(0) + le16(width - 1) + le16(height - 1) +
              le16(72) + le16(72) + Bytes(48, '\0') + Bytes{0, 3} + le16(width) + le16(1);
    d.resize(128, '\0');
    for (unsigned long left = 3ul * width * height; left > 0; left -= std::min(left, 63ul))
        d += Bytes{char(0xC0 | std::min(left, 63ul)), 0x40};
    return d;
}

// A run-length Sun raster of one colour in runs of 256 bytes, the longest an
// escape can give.
Bytes smallest_rle_sun(unsigned width, unsigned height)
{
    const unsigned long raw = (width * 24ul + 15) / 16 * 2 * height;
    Bytes data;
    for (unsigned long left = raw; left > 0; left -= std::min(left, 256ul))
        data += Bytes{char(0x80), char(std::min(left, 256ul) - 1), 0x50};
    return be32(0x59A66A95) + be32(width) + be32(height) + be32(24) +
           be32(static_cast<uint32_t>(data.size())) + be32(2) + be32(0) + be32(0) + data;
}

// The bounds are the least any file can take: files at exactly that least
// load, as do files of every kind the library writes, at a size that needs
// more than the imaging library's floor budget.
TEST(HostilePictures, TruthfulPicturesOfEveryKindStillLoad)
{
    const std::string dir = scratch_dir("truthful");
    const struct {
        const char* name;
        Bytes bytes;
        uint8_t bgr[3];
    } smallest[] = {
        {"smallest.tga", smallest_rle_targa(640, 480), {0x10, 0x20, 0x30}},
        {"smallest.pcx", smallest_rle_pcx(640, 480), {0x40, 0x40, 0x40}},
        {"smallest.ras", smallest_rle_sun(640, 480), {0x50, 0x50, 0x50}},
    };
    for (const auto& c : smallest) {
        SCOPED_TRACE(c.name);
        const std::string file = dir + "/" + c.name;
        write_file(file, c.bytes);
        TestPicture loaded;
        ASSERT_EQ(load_test_picture(file, 24, PICTURE_ROWS_TOP_FIRST, &loaded), PICTURE_SUCCESS);
        ASSERT_EQ(loaded.width, 640);
        ASSERT_EQ(loaded.height, 480);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{320, 200}}) {
            uint8_t bgr[3];
            loaded.color_at(x, y, bgr);
            EXPECT_EQ(bgr[0], c.bgr[0]);
            EXPECT_EQ(bgr[1], c.bgr[1]);
            EXPECT_EQ(bgr[2], c.bgr[2]);
        }
    }

    // 2400 x 1800 pixels take 35 MB of the imaging library's pixels: more
    // than its floor budget, within the picture's own.
    const TestPicture original = make_gradient_24(2401, 1800);
    const struct {
        int format;
        const char* extension;
    } formats[] = {{PICTURE_FORMAT_TGA, "tga"}, {PICTURE_FORMAT_BMP, "bmp"},
                   {PICTURE_FORMAT_PCX, "pcx"}, {PICTURE_FORMAT_SUN, "ras"},
                   {PICTURE_FORMAT_PSD, "psd"}, {PICTURE_FORMAT_PICT, "pct"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.extension);
        const std::string file = dir + "/big." + f.extension;
        ASSERT_EQ(save_test_picture(file, original, f.format, 24, 2, 0), PICTURE_SUCCESS);
        for (int bits : {24, 8}) {
            TestPicture loaded;
            ASSERT_EQ(load_test_picture(file, bits, PICTURE_ROWS_TOP_FIRST, &loaded),
                      PICTURE_SUCCESS)
                << bits;
            EXPECT_EQ(loaded.width, original.width);
            EXPECT_EQ(loaded.height, original.height);
            if (f.format != PICTURE_FORMAT_TGA)
                break; // the 8-bit path is the same for every kind
        }
    }
}

} // namespace
