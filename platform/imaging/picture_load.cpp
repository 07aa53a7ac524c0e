// Reading pictures: the file information and the row-by-row load.
#include "platform/imaging/magick_support.h"
#include "platform/imaging/picture_formats.h"
#include "platform/imaging/picture_library.h"

#include <Magick++.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Rows handed to the callback per call.
constexpr int ROWS_PER_BLOCK = 16;

// ScaleQuantumToChar maps the library's whole quantum range onto 0..255, so a full-intensity
// channel becomes 255 whatever quantum depth the library was built with.
uint8_t to_byte(Magick::Quantum q)
{
    return MagickCore::ScaleQuantumToChar(q);
}

// The format code of a decoded picture of a recognised kind.
int format_code_of(const Magick::Image& image, const char* decoder)
{
    // The decoder name is compared as an exact string, and a name not listed below gives
    // PICTURE_FORMAT_OTHER.
    const std::string kind = decoder;
    std::string sampling;
    // The sampling factor is matched by prefix. A value starting "2x1" gives the 4:2:2 code, and
    // one starting "2x2" or "4x1" gives the 4:1:1 code. Any other value gives 4:4:4; for example,
    // "2x2,1x1,1x1" gives PICTURE_FORMAT_JFIF_411 (21).
    auto sampling_code = [&](int c444, int c422, int c411) {
        if (sampling.rfind("2x1", 0) == 0)
            return c422;
        if (sampling.rfind("2x2", 0) == 0 || sampling.rfind("4x1", 0) == 0)
            return c411;
        return c444;
    };
    if (kind == "JPEG") {
        sampling = const_cast<Magick::Image&>(image).attribute("jpeg:sampling-factor");
        return sampling_code(PICTURE_FORMAT_JFIF_444, PICTURE_FORMAT_JFIF_422,
                             PICTURE_FORMAT_JFIF_411);
    }
    // A TIFF holding JPEG data always reports the 4:4:4 code, because its sampling is not looked
    // at.
    if (kind == "TIFF") {
        if (image.compressType() == MagickCore::JPEGCompression)
            return PICTURE_FORMAT_JTIF_444;
        return PICTURE_FORMAT_TIFF;
    }
    if (kind == "PCX")
        return PICTURE_FORMAT_PCX;
    if (kind == "TGA")
        return PICTURE_FORMAT_TGA;
    if (kind == "BMP")
        return PICTURE_FORMAT_BMP;
    if (kind == "WMF")
        return PICTURE_FORMAT_WMF;
    if (kind == "SUN")
        return PICTURE_FORMAT_SUN;
    if (kind == "PICT")
        return PICTURE_FORMAT_PICT;
    if (kind == "PNG")
        return PICTURE_FORMAT_PNG;
    if (kind == "PSD")
        return PICTURE_FORMAT_PSD;
    return PICTURE_FORMAT_OTHER;
}

bool is_palettised(const Magick::Image& image);

int bits_of(const Magick::Image& image, int format);

// Only a PseudoClass picture whose map has 1 to 256 entries counts as palettised; a larger map is
// treated as direct colour.
bool is_palettised(const Magick::Image& image)
{
    return image.classType() == MagickCore::PseudoClass && image.colorMapSize() > 0 &&
           image.colorMapSize() <= 256;
}

// Gives the depth the file itself is stored at, for picture_file_info, not the 8 or 24 bits a load
// delivers. With a palette, 2 colours give 1 bit, 3 to 16 colours give 4 bits and 17 to 256
// colours give 8 bits.
int bits_of(const Magick::Image& image, int format)
{
    // A metafile is drawn, not decoded: it is a picture in full colour.
    if (format == PICTURE_FORMAT_WMF)
        return 24;
    if (is_palettised(image)) {
        const std::size_t colors = image.colorMapSize();
        return colors <= 2 ? 1 : colors <= 16 ? 4 : 8;
    }
    // The depth is capped at 16 and then rounded up to 8 or 16 per channel. For example, a depth
    // of 12 counts as 16.
    const int depth = static_cast<int>(std::min<std::size_t>(image.modulusDepth(), 16));
    const int per_channel = depth <= 8 ? 8 : 16;
    const MagickCore::ImageType type = image.type();
    if (type == MagickCore::BilevelType)
        return 1;
    if (type == MagickCore::GrayscaleType)
        return per_channel;
    if (type == MagickCore::GrayscaleMatteType)
        return per_channel * 2;
    // For example, 8-bit RGB gives 24, and with an alpha channel it gives 32.
    return per_channel * (image.matte() ? 4 : 3);
}

// Reads and decodes a file of a recognised kind. The coder is named
// explicitly so that no other coder ever sees the bytes.
int decode_picture(const char* file_name, Magick::Image* image, int* format)
{
    std::vector<uint8_t> bytes;
    // The whole file is read into memory before recognition, and any failure code from the read is
    // returned unchanged.
    int result = read_whole_file(file_name, &bytes);
    if (result != PICTURE_SUCCESS)
        return result;
    // When recognise_picture names no decoder, its own result code is the answer.
    const PictureKind kind = recognise_picture(bytes.data(), bytes.size(), file_name);
    if (!kind.decoder)
        return kind.result;
    // This runs before the first Magick++ object is built from the bytes.
    start_magick();
    try {
        Magick::Blob blob(bytes.data(), bytes.size());
        image->quiet(true);
        // Only the first picture of a file that holds several (pages,
        // layers) is wanted; the others are not decoded.
        image->subImage(0);
        image->subRange(1);
        image->magick(kind.decoder);
        image->read(blob);
        // A read that leaves no valid picture, or a side of zero, is reported as an invalid
        // format.
        if (!image->isValid() || image->columns() == 0 || image->rows() == 0)
            return PICTURE_ERR_INVALID_FORMAT;
        // A side over PICTURE_MAX_SIDE is answered with PICTURE_ERR_NO_MEMORY.
        if (image->columns() > PICTURE_MAX_SIDE || image->rows() > PICTURE_MAX_SIDE)
            return PICTURE_ERR_NO_MEMORY;
        *format = format_code_of(*image, kind.decoder);
    } catch (const Magick::Warning&) {
        // Magick++ reports a warning about a picture it did read; a
        // picture with pixels is kept.
        if (!image->isValid() || image->columns() == 0 || image->rows() == 0)
            return PICTURE_ERR_INVALID_FORMAT;
        *format = format_code_of(*image, kind.decoder);
    } catch (...) {
        // Every other exception is turned into a picture result code by
        // picture_code_for_exception.
        return picture_code_for_exception(std::current_exception(), 0);
    }
    return PICTURE_SUCCESS;
}

// Pictures stored in another colour model (CMYK JPEG and TIFF files, Lab
// or YCbCr TIFF files) are turned into RGB before their rows are taken;
// grey and RGB pictures are used as they are.
void make_rgb(Magick::Image* image)
{
    // The colour spaces listed are kept as they are. Every other colour space, CMYK for example,
    // is converted to sRGB.
    switch (image->colorSpace()) {
    case MagickCore::UndefinedColorspace:
    case MagickCore::RGBColorspace:
    case MagickCore::sRGBColorspace:
    case MagickCore::scRGBColorspace:
    case MagickCore::GRAYColorspace:
    case MagickCore::LinearGRAYColorspace:
    case MagickCore::Rec601LumaColorspace:
    case MagickCore::Rec709LumaColorspace:
    case MagickCore::TransparentColorspace:
        return;
    default:
        image->colorSpace(MagickCore::sRGBColorspace);
    }
}

// Turns the picture into palette indices with at most 256 colours, keeping
// a palette the file gave.
void make_palettised(Magick::Image* image)
{
    // A picture that already has a map of 1 to 256 colours keeps its own map and indices.
    if (is_palettised(*image))
        return;
    // The picture is reduced to at most 256 sRGB colours without dithering, so each pixel takes a
    // single map entry.
    image->quantizeColorSpace(MagickCore::sRGBColorspace);
    image->quantizeColors(256);
    image->quantizeDither(false);
    image->quantize();
}

// Fills one 8-bit or 24-bit row of the record's layout from the picture.
void export_row(const Magick::Image& image, int bits, int color_order,
                const Magick::PixelPacket* pixels, const MagickCore::IndexPacket* indexes,
                uint8_t* out)
{
    // The width comes from the picture. picture_load_file has already checked that it equals the
    // record's width.
    const int width = static_cast<int>(image.columns());
    if (bits == 8) {
        // At 8 bits, only the colour-map indices are used, each clamped to 255.
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<uint8_t>(std::min<unsigned>(indexes[x], 255));
        return;
    }
    // At 24 bits, three bytes are written per pixel: blue-green-red when color_order is non-zero,
    // red-green-blue when it is 0. Padding bytes are left as the caller zeroed them.
    for (int x = 0; x < width; ++x) {
        const uint8_t r = to_byte(pixels[x].red);
        const uint8_t g = to_byte(pixels[x].green);
        const uint8_t b = to_byte(pixels[x].blue);
        out[3 * x + 0] = color_order ? b : r;
        out[3 * x + 1] = g;
        out[3 * x + 2] = color_order ? r : b;
    }
}

// Hands the picture to the callback in blocks of ROWS_PER_BLOCK padded rows. For example, width 10
// at 24 bits gives a stride of 32 bytes, and a height of 40 is delivered as 16, 16 and then 8
// rows.
int deliver_rows(Magick::Image& image, PictureBitmap* bitmap, int bits, int color_order,
                 PictureReadRows read_rows, void* user)
{
    const int width = static_cast<int>(image.columns());
    const int height = static_cast<int>(image.rows());
    const int stride = picture_row_bytes(width, bits);
    std::vector<uint8_t> block(static_cast<std::size_t>(stride) * ROWS_PER_BLOCK);
    // With bottom-first order, record row 0 is the picture's last row. For height 40, the first
    // row handed over is picture row 39.
    const bool bottom_first = bitmap->row_order == PICTURE_ROWS_BOTTOM_FIRST;
    for (int first = 0; first < height; first += ROWS_PER_BLOCK) {
        const int count = std::min(ROWS_PER_BLOCK, height - first);
        // The block is cleared on every round, so padding bytes and the unused rows of a short
        // final block are zero.
        std::fill(block.begin(), block.end(), 0);
        for (int i = 0; i < count; ++i) {
            const int y = bottom_first ? height - 1 - (first + i) : first + i;
            const Magick::PixelPacket* pixels = image.getConstPixels(0, y, width, 1);
            if (!pixels)
                return PICTURE_ERR_READ;
            // The indexes belong to the row that getConstPixels fetched just before, so they must
            // be taken right after it.
            const MagickCore::IndexPacket* indexes = bits == 8 ? image.getConstIndexes() : nullptr;
            if (bits == 8 && !indexes)
                return PICTURE_ERR_READ;
            export_row(image, bits, color_order, pixels, indexes,
                       block.data() + static_cast<std::size_t>(i) * stride);
        }
        // Any return other than 1 stops the load with PICTURE_ERR_READ. Rows already handed over
        // stay with the caller.
        if (read_rows(bitmap, block.data(), count, user) != 1)
            return PICTURE_ERR_READ;
    }
    return PICTURE_SUCCESS;
}

} // namespace

// The bit count is rounded up to whole 32-bit words and multiplied by 4 bytes. Width 10 gives 240
// bits, which is 8 words or 32 bytes at 24 bits; at 8 bits it gives 12 bytes. The product is taken
// in long long so that width times bits cannot overflow an int.
int picture_row_bytes(int width, int bits_per_pixel)
{
    return static_cast<int>(((static_cast<long long>(width) * bits_per_pixel + 31) / 32) * 4);
}

// Every field is reset, row_order included (to top-first), so a caller that wants bottom-first
// rows sets it after this call.
void picture_bitmap_setup(PictureBitmap* bitmap, int width, int height, int bits_per_pixel)
{
    *bitmap = PictureBitmap{};
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bits_per_pixel = bits_per_pixel;
}

// Everything except row_order is cleared, so the order chosen for the record survives between
// transfers.
void picture_bitmap_free(PictureBitmap* bitmap)
{
    const int order = bitmap->row_order;
    *bitmap = PictureBitmap{};
    bitmap->row_order = order;
}

// The whole picture is decoded just to report its information. When decoding fails, info is left
// as it was.
int picture_file_info(const char* file_name, PictureFileInfo* info)
{
    Magick::Image image;
    int format = 0;
    const int result = decode_picture(file_name, &image, &format);
    if (result != PICTURE_SUCCESS)
        return result;
    try {
        info->format = format;
        info->width = static_cast<int>(image.columns());
        info->height = static_cast<int>(image.rows());
        info->bits_per_pixel = bits_of(image, format);
    } catch (...) {
        return picture_code_for_exception(std::current_exception(), 0);
    }
    return PICTURE_SUCCESS;
}

int picture_load_file(const char* file_name, PictureBitmap* bitmap, int bits_per_pixel,
                      int color_order, int flags, PictureReadRows read_rows, void* user)
{
    (void)flags;
    // A depth other than 8 or 24 is refused before the file is read.
    if (bits_per_pixel != 8 && bits_per_pixel != 24)
        return PICTURE_ERR_UNSUPPORTED_FORMAT;
    if (!read_rows)
        return PICTURE_ERR_READ;
    Magick::Image image;
    int format = 0;
    int result = decode_picture(file_name, &image, &format);
    if (result != PICTURE_SUCCESS)
        return result;
    try {
        // The record must already carry the file's size, for example from picture_file_info. On a
        // mismatch nothing is delivered and the record is unchanged.
        if (static_cast<int>(image.columns()) != bitmap->width ||
            static_cast<int>(image.rows()) != bitmap->height)
            return PICTURE_ERR_INVALID_FORMAT;
        // The palette fields are cleared first, so a 24-bit load leaves has_palette at 0 and every
        // colour zero.
        bitmap->bits_per_pixel = bits_per_pixel;
        bitmap->has_palette = 0;
        bitmap->color_count = 0;
        std::fill(std::begin(bitmap->colors), std::end(bitmap->colors), RgbQuad{});
        // The conversion to RGB comes before quantizing, so the palette is built from RGB colours.
        make_rgb(&image);
        if (bits_per_pixel == 8) {
            make_palettised(&image);
            if (!is_palettised(image))
                return PICTURE_ERR_INVALID_FORMAT;
            const int colors = static_cast<int>(image.colorMapSize());
            // Only the map's own entries are copied; the entries after them stay zero from the
            // fill above.
            for (int i = 0; i < colors; ++i) {
                const Magick::Color c = image.colorMap(static_cast<std::size_t>(i));
                bitmap->colors[i].red = to_byte(c.redQuantum());
                bitmap->colors[i].green = to_byte(c.greenQuantum());
                bitmap->colors[i].blue = to_byte(c.blueQuantum());
            }
            bitmap->color_count = colors;
            bitmap->has_palette = 1;
        }
        // The result of delivering the rows becomes the load's result.
        result = deliver_rows(image, bitmap, bits_per_pixel, color_order, read_rows, user);
    } catch (...) {
        return picture_code_for_exception(std::current_exception(), 0);
    }
    return result;
}
