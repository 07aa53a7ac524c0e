// PNG, JPEG and TIFF files of many layouts, made by Magick++, load through
// the picture library with the same pixels, palettes and indices as
// Magick++ reads them. The common layouts go to libpng, libjpeg and libtiff
// directly and the others to the imaging library; either way the caller
// sees the same picture. Damaged files of the three formats fail cleanly,
// and a load or save stopped by the caller part way frees what it held.
#include "platform/imaging/picture_library.h"
#include "tests/platform/imaging/picture_test_image.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// A picture of many colours with smooth and sharp parts, of odd width.
Magick::Image gradient_image(int width, int height)
{
    // The test picture's rows are stride bytes apart; copying only the first 3 * width bytes of
    // each drops the row padding, so for a width of 37 Magick++ gets rows of exactly 111 bytes.
    const TestPicture p = make_gradient_24(width, height);
    std::vector<uint8_t> packed;
    for (int y = 0; y < height; ++y)
        packed.insert(packed.end(), p.pixels.begin() + y * p.stride,
                      p.pixels.begin() + y * p.stride + 3 * width);
    // The BGR map with CharPixel reads one byte per channel in that order, the same byte order the
    // tests compare loaded pixels in.
    return Magick::Image(static_cast<std::size_t>(width), static_cast<std::size_t>(height), "BGR",
                         MagickCore::CharPixel, packed.data());
}

// One file layout to check: how to make it from the gradient, and what the picture library must
// report and deliver for it.
struct LayoutCase {
    const char* name;
    const char* extension;
    std::function<void(Magick::Image&)> make; // turns the gradient into the layout
    int format;                               // what the information reports
    int bits;                                 // bits per pixel it reports
    int tolerance;                            // per channel against Magick++'s reading
    bool palette_file;                        // an 8-bit load keeps the file's palette
};

// Each case is written by Magick++ and read back through the picture library by the parameterised
// test; cases marked palette_file are also read by the palette test.
const LayoutCase kLayouts[] = {
    {"png_rgb", "png", [](Magick::Image& i) { i.magick("PNG24"); }, PICTURE_FORMAT_PNG, 24, 0,
     false},
    {"png_rgba", "png",
     [](Magick::Image& i) {
         i.alphaChannel(MagickCore::SetAlphaChannel);
         i.magick("PNG32");
     },
     PICTURE_FORMAT_PNG, 32, 0, false},
    {"png_palette", "png",
     [](Magick::Image& i) {
         // Quantising to at most 200 colours lets PNG8 store the picture with a palette.
         i.quantizeColors(200);
         i.quantize();
         i.magick("PNG8");
     },
     PICTURE_FORMAT_PNG, 8, 0, true},
    {"png_palette4", "png",
     [](Magick::Image& i) {
         i.quantizeColors(12);
         i.quantize();
         i.magick("PNG8");
         // Twelve colours fit the 16 entries of a 4-bit palette, so the file reports 4 bits per
         // pixel.
         i.defineValue("png", "bit-depth", "4");
     },
     PICTURE_FORMAT_PNG, 4, 0, true},
    {"png_grey", "png",
     [](Magick::Image& i) {
         i.type(MagickCore::GrayscaleType);
         i.magick("PNG");
         // Colour type 0 makes a grey PNG without a palette, here at 8 bits per sample.
         i.defineValue("png", "color-type", "0");
         i.defineValue("png", "bit-depth", "8");
     },
     PICTURE_FORMAT_PNG, 8, 0, false},
    {"png_16", "png", [](Magick::Image& i) { i.magick("PNG48"); }, PICTURE_FORMAT_PNG, 48, 0,
     false},
    {"png_interlaced", "png",
     [](Magick::Image& i) {
         i.magick("PNG24");
         i.interlaceType(MagickCore::PlaneInterlace);
     },
     PICTURE_FORMAT_PNG, 24, 0, false},
    {"jpeg_444", "jpg",
     [](Magick::Image& i) {
         i.magick("JPEG");
         i.quality(92);
         i.defineValue("jpeg", "sampling-factor", "1x1");
     },
     PICTURE_FORMAT_JFIF_444, 24, 3, false},
    {"jpeg_420", "jpg",
     [](Magick::Image& i) {
         // Sampling 2x2 is the layout the information reports as PICTURE_FORMAT_JFIF_411, and 2x1
         // below as PICTURE_FORMAT_JFIF_422.
         i.magick("JPEG");
         i.defineValue("jpeg", "sampling-factor", "2x2");
     },
     PICTURE_FORMAT_JFIF_411, 24, 3, false},
    {"jpeg_progressive", "jpg",
     [](Magick::Image& i) {
         i.magick("JPEG");
         i.interlaceType(MagickCore::PlaneInterlace);
         i.defineValue("jpeg", "sampling-factor", "2x1");
     },
     PICTURE_FORMAT_JFIF_422, 24, 3, false},
    {"jpeg_grey", "jpg",
     [](Magick::Image& i) {
         i.type(MagickCore::GrayscaleType);
         i.magick("JPEG");
     },
     PICTURE_FORMAT_JFIF_444, 8, 3, false},
    {"jpeg_cmyk", "jpg",
     [](Magick::Image& i) {
         // A CMYK JPEG reports 32 bits; the test turns its reference to sRGB before comparing,
         // since the load gives RGB.
         i.colorSpace(MagickCore::CMYKColorspace);
         i.magick("JPEG");
     },
     PICTURE_FORMAT_JFIF_444, 32, 3, false},
    {"tiff_rgb", "tif",
     [](Magick::Image& i) {
         i.magick("TIFF");
         i.compressType(MagickCore::NoCompression);
     },
     PICTURE_FORMAT_TIFF, 24, 0, false},
    {"tiff_lzw", "tif",
     [](Magick::Image& i) {
         i.magick("TIFF");
         i.compressType(MagickCore::LZWCompression);
     },
     PICTURE_FORMAT_TIFF, 24, 0, false},
    {"tiff_zip", "tif",
     [](Magick::Image& i) {
         i.magick("TIFF");
         i.compressType(MagickCore::ZipCompression);
     },
     PICTURE_FORMAT_TIFF, 24, 0, false},
    {"tiff_palette", "tif",
     [](Magick::Image& i) {
         i.quantizeColors(200);
         i.quantize();
         i.type(MagickCore::PaletteType);
         i.magick("TIFF");
     },
     PICTURE_FORMAT_TIFF, 8, 0, true},
    {"tiff_grey", "tif",
     [](Magick::Image& i) {
         i.type(MagickCore::GrayscaleType);
         i.magick("TIFF");
     },
     PICTURE_FORMAT_TIFF, 8, 0, false},
    {"tiff_planar", "tif",
     [](Magick::Image& i) {
         i.magick("TIFF");
         i.interlaceType(MagickCore::PlaneInterlace);
     },
     PICTURE_FORMAT_TIFF, 24, 0, false},
    {"tiff_16", "tif",
     [](Magick::Image& i) {
         i.magick("TIFF");
         i.depth(16);
     },
     PICTURE_FORMAT_TIFF, 48, 0, false},
    {"tiff_rgba", "tif",
     [](Magick::Image& i) {
         i.alphaChannel(MagickCore::SetAlphaChannel);
         i.magick("TIFF");
     },
     // The imaging library's header reading gives no alpha for these.
     PICTURE_FORMAT_TIFF, 24, 0, false},
    {"tiff_tiled", "tif",
     [](Magick::Image& i) {
         i.magick("TIFF");
         i.defineValue("tiff", "tile-geometry", "16x16");
     },
     PICTURE_FORMAT_TIFF, 24, 0, false},
};

// Writes the gradient in the layout to a file named for it.
std::string make_layout_file(const LayoutCase& c)
{
    // Each case writes to its own name under the scratch directory, so cases do not overwrite each
    // other's files.
    const std::string file = scratch_dir("layouts") + "/" + c.name + "." + c.extension;
    // 37 x 23 is the size every check of the layouts expects.
    Magick::Image image = gradient_image(37, 23);
    c.make(image);
    image.write(file);
    return file;
}

class DirectLayouts : public ::testing::TestWithParam<LayoutCase> {
protected:
    // The file is written when each test's fixture is constructed, before the test body runs.
    std::string file_ = make_layout_file(GetParam());
};

TEST_P(DirectLayouts, InformationAndPixelsAreThoseTheImagingLibraryReads)
{
    const LayoutCase& c = GetParam();
    PictureFileInfo info;
    // The information must succeed before any pixel is compared; the expected format and bit count
    // come from the case.
    ASSERT_EQ(picture_file_info(file_.c_str(), &info), PICTURE_SUCCESS);
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.width, 37);
    EXPECT_EQ(info.height, 23);
    EXPECT_EQ(info.bits_per_pixel, c.bits);

    Magick::Image reference;
    reference.read(file_);
    // Pictures of other colour models load in RGB.
    if (reference.colorSpace() == MagickCore::CMYKColorspace)
        reference.colorSpace(MagickCore::sRGBColorspace);
    // expected holds tightly packed BGR rows of 111 bytes, while loaded rows are loaded.stride
    // bytes apart.
    std::vector<uint8_t> expected(37 * 23 * 3);
    reference.write(0, 0, 37, 23, "BGR", MagickCore::CharPixel, expected.data());
    // The same expected rows are compared for both row orders, so loaded.pixels must hold the top
    // row first whichever order the load was asked for.
    for (int order : {PICTURE_ROWS_TOP_FIRST, PICTURE_ROWS_BOTTOM_FIRST}) {
        SCOPED_TRACE(order);
        TestPicture loaded;
        ASSERT_EQ(load_test_picture(file_, 24, order, &loaded), PICTURE_SUCCESS);
        int largest = 0;
        for (int y = 0; y < 23; ++y) {
            // largest keeps the worst absolute difference of any byte; lossless layouts allow 0
            // and JPEG layouts 3.
            for (int x = 0; x < 37 * 3; ++x)
                largest = std::max(largest, std::abs(loaded.pixels[y * loaded.stride + x] -
                                                     expected[(y * 37) * 3 + x]));
            // Bytes after the 111 of pixels, up to the stride, must all be zero.
            for (int x = 37 * 3; x < loaded.stride; ++x)
                EXPECT_EQ(loaded.pixels[y * loaded.stride + x], 0) << "padding of row " << y;
        }
        EXPECT_LE(largest, c.tolerance);
    }
}

// The fourth argument names each instance after its case, e.g.
// ManyLayouts/DirectLayouts.InformationAndPixelsAreThoseTheImagingLibraryReads/png_rgb.
INSTANTIATE_TEST_SUITE_P(ManyLayouts, DirectLayouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// The 8-bit load of a palette file gives Magick++'s colour map and indices.
void expect_file_palette(const std::string& file)
{
    SCOPED_TRACE(file);
    Magick::Image reference;
    reference.read(file);
    // PseudoClass means Magick++ read the file with a colour map and per-pixel indices, which the
    // rest of this check relies on.
    ASSERT_EQ(reference.classType(), MagickCore::PseudoClass);
    const int colors = static_cast<int>(reference.colorMapSize());
    TestPicture loaded;
    int has_palette = 0;
    ASSERT_EQ(load_test_picture(file, 8, PICTURE_ROWS_TOP_FIRST, &loaded, nullptr, &has_palette),
              PICTURE_SUCCESS);
    EXPECT_EQ(has_palette, 1);
    // All 256 entries are checked: those past the file's colour count must stay zeroed, as
    // RgbQuad{} is.
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        RgbQuad expected{};
        if (i < colors) {
            const Magick::Color color = reference.colorMap(static_cast<std::size_t>(i));
            // ScaleQuantumToChar brings Magick++'s quantum depth down to the 8 bits of an RgbQuad
            // channel.
            expected.red = MagickCore::ScaleQuantumToChar(color.redQuantum());
            expected.green = MagickCore::ScaleQuantumToChar(color.greenQuantum());
            expected.blue = MagickCore::ScaleQuantumToChar(color.blueQuantum());
        }
        EXPECT_EQ(loaded.colors[i], expected);
    }
    for (int y = 0; y < 23; ++y) {
        // getConstIndexes gives the indices of the row last fetched, so each row is fetched before
        // its indices are read.
        reference.getConstPixels(0, y, 37, 1);
        const MagickCore::IndexPacket* indexes = reference.getConstIndexes();
        ASSERT_NE(indexes, nullptr);
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(loaded.pixels[y * loaded.stride + x], indexes[x]) << x << ", " << y;
    }
}

// An 8-bit load of the other layouts gets a chosen palette.
TEST(DirectPaletteLayouts, EightBitLoadsKeepTheFilesPaletteAndIndices)
{
    // Only the cases marked palette_file are checked: png_palette, png_palette4 and tiff_palette.
    for (const LayoutCase& c : kLayouts)
        if (c.palette_file)
            expect_file_palette(make_layout_file(c));
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the file is read again.
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> apply;
};

// Cut short, or with the pixel data overwritten part way, each file fails
// with a failure code, or loads with every row of its size (a JPEG decoder
// fills what is missing). The sanitizers see that nothing leaks.
TEST(DirectDamage, DamagedFilesOfTheDirectFormatsFailCleanly)
{
    const std::string dir = scratch_dir("direct-damage");
    // Both pictures are 61 x 47; each TIFF case saves one of them, at that picture's own bits.
    const TestPicture original = make_gradient_24(61, 47);
    const TestPicture palette = make_palette_8(61, 47, 90);
    const struct {
        const char* extension;
        int format;
        const TestPicture* picture;
    } files[] = {
        {"png", PICTURE_FORMAT_PNG, &original},      {"jpg", PICTURE_FORMAT_JFIF_444, &original},
        {"jpg", PICTURE_FORMAT_JFIF_411, &original}, {"tif", PICTURE_FORMAT_TIFF, &original},
        {"tif", PICTURE_FORMAT_TIFF, &palette},
    };
    // Each damage maps the whole file's bytes to new ones. cut keeps two thirds, so 3000 bytes
    // become 2000; cut-early keeps the first 60 bytes, or the whole file if it is shorter.
    const Damage damages[] = {
        {"cut", [](const std::string& s) { return s.substr(0, s.size() * 2 / 3); }},
        {"cut-early", [](const std::string& s) { return s.substr(0, 60); }},
        {"scrambled",
         [](const std::string& s) {
             std::string out = s;
             // Every seventh byte of the middle third is changed, damaging the coded data past the
             // header.
             for (std::size_t i = out.size() / 3; i < out.size() * 2 / 3; i += 7)
                 out[i] = static_cast<char>(out[i] * 31 + 5);
             return out;
         }},
        {"header-scrambled",
         [](const std::string& s) {
             std::string out = s;
             // Starting at byte 8 leaves the PNG signature and the TIFF header intact, and every
             // fifth byte up to 200 is then changed.
             for (std::size_t i = 8; i < std::min<std::size_t>(out.size(), 200); i += 5)
                 out[i] = static_cast<char>(out[i] ^ 0x5A);
             return out;
         }},
    };
    // n keeps the whole files' names distinct, since two pairs share an extension; the damaged
    // names use n after its increment, which is still one distinct value per source file.
    int n = 0;
    for (const auto& f : files) {
        const std::string whole = dir + "/whole" + std::to_string(n++) + "." + f.extension;
        // Every source file is saved at quality 2 with row order 0.
        ASSERT_EQ(save_test_picture(whole, *f.picture, f.format, f.picture->bits, 2, 0),
                  PICTURE_SUCCESS);
        const std::string bytes = read_file(whole);
        for (const Damage& d : damages) {
            SCOPED_TRACE(whole + " " + d.name);
            const std::string file = dir + "/" + d.name + std::to_string(n) + "." + f.extension;
            write_file(file, d.apply(bytes));
            for (int bits : {24, 8}) {
                TestPicture loaded;
                PictureFileInfo info;
                // Either outcome is accepted: a success must have delivered as many rows as the
                // information reports, and a failure code must be negative.
                const int result = load_test_picture(file, bits, 0, &loaded, &info);
                if (result == PICTURE_SUCCESS)
                    EXPECT_EQ(loaded.rows_delivered, info.height) << bits;
                else
                    EXPECT_LT(result, 0) << bits;
            }
        }
    }
}

// PNG and JPEG files are written as the imaging library writes them, byte
// for byte, so their sizes stay what users know at every quality.
TEST(DirectSaves, PngAndJpegFilesAreTheBytesTheImagingLibraryWrites)
{
    const std::string dir = scratch_dir("same-bytes");
    const TestPicture picture = make_gradient_24(101, 67);
    // Each pair of our quality and the imaging library's must give equal bytes: 2 goes with 100,
    // 28 with 90, 27 with 91, 128 with 51 and 255 with 1.
    const struct {
        int format;
        const char* coder;
        const char* sampling;
        int quality;         // ours, 2 (best) to 255
        int library_quality; // the imaging library's, 1 to 100
    } cases[] = {
        {PICTURE_FORMAT_PNG, "PNG24", nullptr, 2, 0},
        {PICTURE_FORMAT_JFIF_444, "JPEG", "1x1", 2, 100},
        {PICTURE_FORMAT_JFIF_444, "JPEG", "1x1", 28, 90},
        {PICTURE_FORMAT_JFIF_422, "JPEG", "2x1", 27, 91},
        {PICTURE_FORMAT_JFIF_411, "JPEG", "2x2", 128, 51},
        {PICTURE_FORMAT_JFIF_444, "JPEG", "1x1", 255, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.quality);
        // Each case overwrites the same file.
        const std::string file = dir + "/ours";
        ASSERT_EQ(save_test_picture(file, picture, c.format, 24, c.quality, 0), PICTURE_SUCCESS);
        // The reference is set to what the library's saver writes: true colour, top-left rows, 8
        // bits per channel and no alpha.
        Magick::Image image = gradient_image(101, 67);
        image.type(MagickCore::TrueColorType);
        image.orientation(MagickCore::TopLeftOrientation);
        image.magick(c.coder);
        image.depth(8);
        image.matte(false);
        // Only the JPEG cases have a sampling, so the PNG case keeps Magick++'s default quality
        // and leaves its library_quality unused.
        if (c.sampling) {
            image.quality(static_cast<std::size_t>(c.library_quality));
            image.defineValue("jpeg", "sampling-factor", c.sampling);
        }
        Magick::Blob blob;
        image.write(&blob);
        const std::string theirs(static_cast<const char*>(blob.data()), blob.length());
        // The comparison is byte for byte, so any difference in settings or encoder shows up.
        EXPECT_EQ(read_file(file), theirs);
    }
}

// A countdown shared between a test and its callbacks: how many more calls the callback allows.
struct Stop {
    int calls_left;
};

// Row callback for a load; it returns 1 to go on and 0 to stop. From calls_left 2, the first call
// leaves 1 and returns 1, and the second leaves 0 and returns 0.
int stop_after(PictureBitmap*, const uint8_t*, int, void* user)
{
    return --static_cast<Stop*>(user)->calls_left > 0 ? 1 : 0;
}

// Row supplier for a save: it fills count rows of the buffer with 0x7F, each picture_row_bytes
// long for the bitmap's width and bits, then counts down like stop_after.
int stop_giving_after(PictureBitmap* bitmap, uint8_t* buffer, int, int count, void* user)
{
    std::memset(buffer, 0x7F,
                static_cast<std::size_t>(count) *
                    picture_row_bytes(bitmap->width, bitmap->bits_per_pixel));
    return --static_cast<Stop*>(user)->calls_left > 0 ? 1 : 0;
}

// A caller that stops a load or a save part way gets the failure code, the
// decoder and encoder let go of what they held, and a save leaves the
// previous file in place.
TEST(DirectDamage, LoadsAndSavesStoppedPartWayFailAndKeepThePreviousFile)
{
    const std::string dir = scratch_dir("direct-stop");
    const struct {
        const char* extension;
        int format;
        int bits;      // rows
        int file_bits; // of the file
    } cases[] = {
        {"png", PICTURE_FORMAT_PNG, 24, 24},      {"png", PICTURE_FORMAT_PNG, 8, 24},
        {"jpg", PICTURE_FORMAT_JFIF_444, 24, 24}, {"jpg", PICTURE_FORMAT_JFIF_422, 8, 24},
        {"tif", PICTURE_FORMAT_TIFF, 24, 24},     {"tif", PICTURE_FORMAT_TIFF, 8, 8},
    };
    for (const auto& c : cases) {
        for (int order : {PICTURE_ROWS_TOP_FIRST, PICTURE_ROWS_BOTTOM_FIRST}) {
            SCOPED_TRACE(testing::Message() << c.extension << " " << c.bits << " " << order);
            const std::string file = dir + "/stop." + c.extension;
            // The 8-bit cases save a palette picture and the others a gradient, both 64 x 50.
            const TestPicture picture =
                c.bits == 8 ? make_palette_8(64, 50, 20) : make_gradient_24(64, 50);
            ASSERT_EQ(save_test_picture(file, picture, c.format, c.file_bits, 2, order),
                      PICTURE_SUCCESS);
            // The bytes of the finished save, against which the stopped save is checked.
            const std::string saved = read_file(file);

            // The record carries only the size, bits and row order; the save's rows come from
            // stop_giving_after.
            PictureBitmap record;
            picture_bitmap_setup(&record, 64, 50, c.bits);
            record.row_order = order;
            Stop stop{2};
            // The save is stopped at its second supply of rows. It must fail with
            // PICTURE_ERR_WRITE, and the earlier file must stay the same byte for byte.
            EXPECT_EQ(picture_save_file(file.c_str(), &record, c.format, c.file_bits, 2, 0,
                                        stop_giving_after, &stop),
                      PICTURE_ERR_WRITE);
            EXPECT_EQ(read_file(file), saved);

            // The record and the counter are set up again so the load starts just as the save did.
            picture_bitmap_setup(&record, 64, 50, c.bits);
            record.row_order = order;
            stop = Stop{2};
            EXPECT_EQ(picture_load_file(file.c_str(), &record, c.bits, 1, 8, stop_after, &stop),
                      PICTURE_ERR_READ);
            // A value of 0 shows the load stopped at the second callback; a third call would have
            // left -1.
            EXPECT_EQ(stop.calls_left, 0);
        }
    }
}

} // namespace
