// Writing pictures: the rows are asked from the caller and handed to the
// imaging library's picture as they come (or gathered for our own metafile
// and for 8-bit rows), encoded, and written beside the target before they
// replace it.
#include "platform/imaging/magick/codecs.h"
#include "platform/imaging/magick/direct_codecs.h"
#include "platform/imaging/magick/magick_budget.h"
#include "platform/imaging/magick/magick_support.h"
#include "platform/imaging/magick/picture_files.h"
#include "platform/imaging/magick/picture_formats.h"
#include "platform/imaging/magick/row_transfer.h"
#include "platform/imaging/magick/wmf_writer.h"
#include "platform/imaging/picture_library.h"

#include <Magick++.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Asks every row from the caller and keeps them top row first.
int gather_rows(PictureBitmap* bitmap, PictureWriteRows write_rows, void* user, PictureRows* rows)
{
    rows->width = bitmap->width;
    rows->height = bitmap->height;
    rows->bits_per_pixel = bitmap->bits_per_pixel;
    rows->stride = picture_row_bytes(bitmap->width, bitmap->bits_per_pixel);
    // Every byte is written by the callback below: no zero-fill.
    rows->pixels.reset(new (std::nothrow)
                           uint8_t[static_cast<std::size_t>(rows->stride) * bitmap->height]);
    if (!rows->pixels)
        return PICTURE_ERR_NO_MEMORY;
    std::vector<uint8_t> block(static_cast<std::size_t>(rows->stride) * ROWS_PER_BLOCK);
    const bool bottom_first = bitmap->row_order == PICTURE_ROWS_BOTTOM_FIRST;
    for (int first = 0; first < bitmap->height; first += ROWS_PER_BLOCK) {
        const int count = std::min(ROWS_PER_BLOCK, bitmap->height - first);
        if (write_rows(bitmap, block.data(), first, count, user) != 1)
            return PICTURE_ERR_WRITE;
        for (int i = 0; i < count; ++i) {
            const int y = bottom_first ? bitmap->height - 1 - (first + i) : first + i;
            std::memcpy(rows->pixels.get() + static_cast<std::size_t>(y) * rows->stride,
                        block.data() + static_cast<std::size_t>(i) * rows->stride,
                        static_cast<std::size_t>(rows->stride));
        }
    }
    rows->color_count = bitmap->bits_per_pixel == 8 ? 256 : 0;
    std::copy(std::begin(bitmap->colors), std::end(bitmap->colors), rows->colors);
    return PICTURE_SUCCESS;
}

// Makes `image` a picture of this size whose pixels are not yet set, and
// returns its core, or null when the library cannot hold it. (Magick++'s
// constructors that take pixels stop the process on such a failure.)
MagickCore::Image* new_image(int width, int height, Magick::Image* image)
{
    MagickCore::ImageInfo* info = MagickCore::AcquireImageInfo();
    MagickCore::Image* core = info ? MagickCore::AcquireImage(info) : nullptr;
    if (info)
        MagickCore::DestroyImageInfo(info);
    if (!core)
        return nullptr;
    // The picture owns `core` from here on.
    *image = Magick::Image(core);
    if (MagickCore::SetImageExtent(core, static_cast<std::size_t>(width),
                                   static_cast<std::size_t>(height)) == MagickCore::MagickFalse)
        return nullptr;
    return core;
}

// A direct-colour picture of 24-bit rows, asked from the caller block by
// block and imported into the picture's pixels as they come: the frame is
// copied once, into the library.
int image_from_caller(PictureBitmap* bitmap, PictureWriteRows write_rows, void* user,
                      Magick::Image* image)
{
    const int width = bitmap->width;
    const int height = bitmap->height;
    const std::size_t stride = static_cast<std::size_t>(picture_row_bytes(width, 24));
    MagickCore::Image* core = new_image(width, height, image);
    if (!core)
        return PICTURE_ERR_NO_MEMORY;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[stride * ROWS_PER_BLOCK]);
    if (!block)
        return PICTURE_ERR_NO_MEMORY;
    const bool bottom_first = bitmap->row_order == PICTURE_ROWS_BOTTOM_FIRST;
    for (int first = 0; first < height; first += ROWS_PER_BLOCK) {
        const int count = std::min(ROWS_PER_BLOCK, height - first);
        if (write_rows(bitmap, block.get(), first, count, user) != 1)
            return PICTURE_ERR_WRITE;
        for (int i = 0; i < count; ++i) {
            const int y = bottom_first ? height - 1 - (first + i) : first + i;
            if (MagickCore::ImportImagePixels(core, 0, y, static_cast<std::size_t>(width), 1, "BGR",
                                              MagickCore::CharPixel,
                                              block.get() + i * stride) == MagickCore::MagickFalse)
                return PICTURE_ERR_NO_MEMORY;
        }
    }
    return PICTURE_SUCCESS;
}

// A picture of 8-bit rows, expanded through their colour table.
int image_from_8(const PictureRows& rows, Magick::Image* image)
{
    MagickCore::Image* core = new_image(rows.width, rows.height, image);
    if (!core)
        return PICTURE_ERR_NO_MEMORY;
    std::vector<uint8_t> row(static_cast<std::size_t>(rows.width) * 3);
    for (int y = 0; y < rows.height; ++y) {
        const uint8_t* in = rows.pixels.get() + static_cast<std::size_t>(y) * rows.stride;
        for (int x = 0; x < rows.width; ++x) {
            const RgbQuad& q = rows.colors[in[x]];
            row[3 * x + 0] = q.blue;
            row[3 * x + 1] = q.green;
            row[3 * x + 2] = q.red;
        }
        if (MagickCore::ImportImagePixels(core, 0, y, static_cast<std::size_t>(rows.width), 1,
                                          "BGR", MagickCore::CharPixel,
                                          row.data()) == MagickCore::MagickFalse)
            return PICTURE_ERR_NO_MEMORY;
    }
    return PICTURE_SUCCESS;
}

// A palettised picture of 8-bit rows that keeps their colour table as it
// stands: every entry in its place and every pixel its index.
Magick::Image image_with_table(const PictureRows& rows)
{
    Magick::Image image(Magick::Geometry(static_cast<std::size_t>(rows.width),
                                         static_cast<std::size_t>(rows.height)),
                        Magick::Color(0, 0, 0));
    image.modifyImage();
    MagickCore::Image* core = image.image();
    if (AcquireImageColormap(core, 256) == MagickCore::MagickFalse)
        throw std::bad_alloc();
    for (int i = 0; i < 256; ++i)
        core->colormap[i] = Magick::ColorRGB(
            rows.colors[i].red / 255.0, rows.colors[i].green / 255.0, rows.colors[i].blue / 255.0);
    for (int y = 0; y < rows.height; ++y) {
        Magick::PixelPacket* pixels =
            image.getPixels(0, y, static_cast<std::size_t>(rows.width), 1);
        MagickCore::IndexPacket* indexes = image.getIndexes();
        if (!pixels || !indexes)
            throw std::bad_alloc();
        const uint8_t* in = rows.pixels.get() + static_cast<std::size_t>(y) * rows.stride;
        for (int x = 0; x < rows.width; ++x) {
            indexes[x] = in[x];
            pixels[x] = core->colormap[in[x]];
        }
        image.syncPixels();
    }
    return image;
}

// Gives the picture a palette of at most `colors` entries; a picture of no
// more colours than that keeps every colour exactly.
void palettise(Magick::Image* image, unsigned colors)
{
    image->quantizeColorSpace(MagickCore::sRGBColorspace);
    image->quantizeColors(colors);
    image->quantizeDither(false);
    image->quantize();
}

// Encodes the picture and writes it over the target. `rows` holds the
// gathered 8-bit rows; 24-bit rows are asked from the caller here.
int encode_with_magick(const char* file_name, PictureBitmap* bitmap, PictureWriteRows write_rows,
                       void* user, const PictureRows* rows, const PictureWriter& writer,
                       int bits_per_pixel, int quality)
{
    // Saves take the budget of their picture too: the library's limits are
    // shared with loads on other threads.
    MagickBudget budget(bitmap->width, bitmap->height);
    try {
        const bool palettised_file = writer.holds_palette && bits_per_pixel <= 8;
        // 8-bit rows saved at 8 bits keep their own colour table; other
        // palettised files get a palette chosen for their colours. The PNG
        // writer cannot keep a table that repeats a colour (as the unused
        // black entries do), so PNG files get the chosen palette too.
        const bool own_table =
            palettised_file && rows && bits_per_pixel == 8 && writer.format != PICTURE_FORMAT_PNG;
        Magick::Image image;
        if (own_table) {
            image = image_with_table(*rows);
        } else if (rows) {
            const int result = image_from_8(*rows, &image);
            if (result != PICTURE_SUCCESS)
                return result;
        } else {
            const int result = image_from_caller(bitmap, write_rows, user, &image);
            if (result != PICTURE_SUCCESS)
                return result;
        }
        if (palettised_file && !own_table)
            palettise(&image, 1u << std::clamp(bits_per_pixel, 1, 8));
        else if (!palettised_file)
            image.type(MagickCore::TrueColorType);
        // Pictures are stored with their top row at the top; some writers
        // (Targa) otherwise leave the orientation field contradicting the
        // row order they wrote.
        image.orientation(MagickCore::TopLeftOrientation);
        // A PNG file of few colours would otherwise be written with a
        // palette; a 24-bit save gives a 24-bit file.
        const bool png24 = writer.format == PICTURE_FORMAT_PNG && !palettised_file;
        image.magick(png24 ? "PNG24" : writer.encoder);
        image.depth(8);
        image.matte(false);
        if (writer.sampling) {
            image.quality(static_cast<std::size_t>(jpeg_quality_for(quality)));
            image.defineValue("jpeg", "sampling-factor", writer.sampling);
        }
        if (writer.jpeg_compressed)
            image.compressType(MagickCore::JPEGCompression);
        else if (writer.format == PICTURE_FORMAT_TIFF || writer.format == PICTURE_FORMAT_TGA ||
                 writer.format == PICTURE_FORMAT_BMP)
            image.compressType(MagickCore::NoCompression);
        // Encoded straight into the file beside the target: no copy of the
        // encoded picture in memory.
        return replace_file_with(file_name,
                                 [&](std::FILE* file) { return write_image_to(image, file); });
    } catch (...) {
        return picture_code_for_exception(std::current_exception(), 1);
    }
}

} // namespace

int codec_save_file(const char* file_name, PictureBitmap* bitmap, int format, int bits_per_pixel,
                    int quality, PictureWriteRows write_rows, void* user)
{
    const PictureWriter* writer = find_picture_writer(format);
    if (!writer)
        return PICTURE_ERR_UNSUPPORTED_FORMAT;
    if (bitmap->bits_per_pixel != 8 && bitmap->bits_per_pixel != 24)
        return PICTURE_ERR_UNSUPPORTED_FORMAT;
    if (bitmap->width <= 0 || bitmap->height <= 0)
        return PICTURE_ERR_NO_MEMORY;
    if (!picture_size_allowed(bitmap->width, bitmap->height))
        return PICTURE_ERR_TOO_LARGE;
    if (!write_rows)
        return PICTURE_ERR_WRITE;
    const int direct =
        direct_save(*writer, file_name, bitmap, bits_per_pixel, quality, write_rows, user);
    if (direct != DIRECT_DECLINED)
        return direct;

    // Our metafile writer and 8-bit rows take the whole picture at once.
    if (writer->format == PICTURE_FORMAT_WMF || bitmap->bits_per_pixel == 8) {
        PictureRows rows;
        int result = gather_rows(bitmap, write_rows, user, &rows);
        if (result != PICTURE_SUCCESS)
            return result;
        if (writer->format != PICTURE_FORMAT_WMF) {
            start_magick();
            return encode_with_magick(file_name, bitmap, write_rows, user, &rows, *writer,
                                      bits_per_pixel, quality);
        }
        std::vector<uint8_t> bytes;
        try {
            bytes = encode_wmf(rows);
        } catch (...) {
            return PICTURE_ERR_NO_MEMORY;
        }
        if (bytes.empty())
            return PICTURE_ERR_WRITE;
        return replace_file(file_name, bytes.data(), bytes.size());
    }
    start_magick();
    return encode_with_magick(file_name, bitmap, write_rows, user, nullptr, *writer, bits_per_pixel,
                              quality);
}
