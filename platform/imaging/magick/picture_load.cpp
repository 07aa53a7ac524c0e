// Reading pictures: the file information from the header alone, and the
// row-by-row load that decodes the file once.
#include "platform/imaging/magick/claimed_size.h"
#include "platform/imaging/magick/codecs.h"
#include "platform/imaging/magick/direct_codecs.h"
#include "platform/imaging/magick/magick_budget.h"
#include "platform/imaging/magick/magick_support.h"
#include "platform/imaging/magick/picture_formats.h"
#include "platform/imaging/magick/row_transfer.h"
#include "platform/imaging/picture_library.h"

#include <Magick++.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace {

uint8_t to_byte(Magick::Quantum q)
{
    return MagickCore::ScaleQuantumToChar(q);
}

// The format code of a decoded picture of a recognised kind.
int format_code_of(const Magick::Image& image, const char* decoder)
{
    const std::string kind = decoder;
    std::string sampling;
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

bool is_palettised(const Magick::Image& image)
{
    return image.classType() == MagickCore::PseudoClass && image.colorMapSize() > 0 &&
           image.colorMapSize() <= 256;
}

// Bits per pixel of a PNG file as its header states them (colour type and
// bit depth of the first chunk), or 0 when the header is not there.
int png_header_bits(const uint8_t* d, std::size_t size)
{
    if (size < 26 || std::memcmp(d + 12, "IHDR", 4) != 0)
        return 0;
    const int depth = d[24];
    switch (d[25]) {
    case 0:
    case 3:
        return depth;
    case 2:
        return 3 * depth;
    case 4:
        return 2 * depth;
    case 6:
        return 4 * depth;
    default:
        return 0;
    }
}

// Bits per pixel of a PCX file: bits per plane times planes.
int pcx_header_bits(const uint8_t* d, std::size_t size)
{
    return size >= 128 ? d[3] * d[65] : 0;
}

// Bits per pixel stated in the first bytes of the file, for the kinds whose
// decoder does not give them without decoding; 0 for the others.
int header_bits(const char* decoder, const Magick::Blob& blob)
{
    const auto* d = static_cast<const uint8_t*>(blob.data());
    if (std::strcmp(decoder, "PNG") == 0)
        return png_header_bits(d, blob.length());
    if (std::strcmp(decoder, "PCX") == 0)
        return pcx_header_bits(d, blob.length());
    return 0;
}

// Bits per pixel from what the header gave, without looking at a pixel.
int bits_of(const Magick::Image& image, int format)
{
    // A metafile is drawn, not decoded: it is a picture in full colour.
    if (format == PICTURE_FORMAT_WMF)
        return 24;
    const MagickCore::Image* core = image.constImage();
    if (core->storage_class == MagickCore::PseudoClass && core->colors > 0 && core->colors <= 256)
        return core->colors <= 2 ? 1 : core->colors <= 16 ? 4 : 8;
    const int per_channel = core->depth <= 1 ? 1 : core->depth <= 8 ? 8 : 16;
    int channels = 3;
    if (core->colorspace == MagickCore::GRAYColorspace ||
        core->colorspace == MagickCore::LinearGRAYColorspace ||
        core->colorspace == MagickCore::Rec601LumaColorspace ||
        core->colorspace == MagickCore::Rec709LumaColorspace)
        channels = 1;
    else if (core->colorspace == MagickCore::CMYKColorspace)
        channels = 4;
    if (core->matte)
        ++channels;
    return per_channel == 1 && channels == 1 ? 1 : std::max(per_channel, 8) * channels;
}

// Reads the file and recognises its kind; a picture of a kind we do not
// read is refused before the imaging library sees it.
int read_picture_file(const char* file_name, Magick::Blob* blob, PictureKind* kind)
{
    int result = read_whole_file(file_name, blob);
    if (result != PICTURE_SUCCESS)
        return result;
    // An empty file was a picture once (its name says which kind): it is
    // damaged, whatever its kind.
    if (blob->length() == 0)
        return PICTURE_ERR_DAMAGED;
    *kind = recognise_picture(static_cast<const uint8_t*>(blob->data()), blob->length(), file_name);
    return kind->decoder ? PICTURE_SUCCESS : kind->result;
}

// A PNG file's header chunk, read directly: it must be the first chunk.
int read_png_header(const Magick::Blob& blob, PictureHeader* header)
{
    const auto* d = static_cast<const uint8_t*>(blob.data());
    const std::size_t size = blob.length();
    if (size < 33 || d[8] != 0 || d[9] != 0 || d[10] != 0 || d[11] != 13)
        return PICTURE_ERR_INVALID_FORMAT;
    auto be32 = [&](std::size_t at) {
        return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) |
               d[at + 3];
    };
    header->format = PICTURE_FORMAT_PNG;
    header->width = be32(16);
    header->height = be32(20);
    header->bits_per_pixel = png_header_bits(d, size);
    if (header->bits_per_pixel == 0 || header->width == 0 || header->height == 0)
        return PICTURE_ERR_INVALID_FORMAT;
    return PICTURE_SUCCESS;
}

// Reads the header of a picture of a recognised kind (its size, depth and
// kind of storage) without decoding its pixels, and checks its size against
// the library's limits and against the bytes the file holds (a metafile's,
// which its bytes do not bound, against its header's sum). PNG headers,
// and the JPEG and TIFF headers of the layouts the direct decoders take, are
// read directly; for the other kinds the imaging library pings the file,
// with the coder named explicitly so that no other coder ever sees the bytes
// (the size a PSD header states is checked from its bytes first).
int read_header(const Magick::Blob& blob, const PictureKind& kind, PictureHeader* header)
{
    if (std::strcmp(kind.decoder, "PNG") == 0) {
        const int result = read_png_header(blob, header);
        if (result != PICTURE_SUCCESS)
            return result;
    } else if (direct_header(kind.decoder, static_cast<const uint8_t*>(blob.data()), blob.length(),
                             header) == PICTURE_SUCCESS) {
        // Read directly.
    } else {
        const int early = check_before_library(
            kind.decoder, static_cast<const uint8_t*>(blob.data()), blob.length());
        if (early != PICTURE_SUCCESS)
            return early;
        start_magick();
        Magick::Image image;
        MagickBudget budget(0, 0);
        try {
            image.quiet(true);
            image.subImage(0);
            image.subRange(1);
            image.magick(kind.decoder);
            budget.watch(&image);
            image.ping(blob);
        } catch (const Magick::Warning&) {
            // A warning about a header that was read is no failure.
        } catch (...) {
            return budget.exceeded() ? PICTURE_ERR_INVALID_FORMAT
                                     : picture_code_for_exception(std::current_exception(), 0);
        }
        if (budget.exceeded())
            return PICTURE_ERR_INVALID_FORMAT;
        try {
            header->width = static_cast<long long>(image.columns());
            header->height = static_cast<long long>(image.rows());
            if (header->width == 0 || header->height == 0)
                return PICTURE_ERR_INVALID_FORMAT;
            header->format = format_code_of(image, kind.decoder);
            const int stated = header_bits(kind.decoder, blob);
            header->bits_per_pixel = stated ? stated : bits_of(image, header->format);
        } catch (...) {
            return picture_code_for_exception(std::current_exception(), 0);
        }
    }
    if (!picture_size_allowed(header->width, header->height))
        return PICTURE_ERR_TOO_LARGE;
    const auto* data = static_cast<const uint8_t*>(blob.data());
    if (std::strcmp(kind.decoder, "WMF") == 0)
        return metafile_claim_possible(data, blob.length(), header->width, header->height,
                                       MagickBudget::floor_pixels());
    return check_claimed_size(kind.decoder, data, blob.length());
}

// Whether the imaging library stopped for want of memory: its resource
// limits, an allocation that failed, or a pixel cache it could not have.
bool out_of_memory(const std::exception_ptr& error)
{
    if (picture_code_for_exception(error, 0) == PICTURE_ERR_NO_MEMORY)
        return true;
    try {
        std::rethrow_exception(error);
    } catch (const Magick::ErrorCache&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The code of work on a picture that the imaging library did not finish.
// A picture whose stated size needs more than the library may take is
// refused as too large when it ran out (its budget, or the library's own
// limits); any other picture that ran out of its budget is damaged.
int library_failure(const std::exception_ptr& error, const MagickBudget& budget, bool large)
{
    const bool ran_out = budget.exceeded() || (error && out_of_memory(error));
    if (ran_out && large)
        return PICTURE_ERR_TOO_LARGE;
    if (budget.exceeded() || !error)
        return PICTURE_ERR_INVALID_FORMAT;
    return picture_code_for_exception(error, 0);
}

// Decodes a picture whose header passed the checks, under the budget of
// its stated size: only the first picture of a file that holds several
// (pages, layers) is decoded. A decoder stopped by the budget gives a
// refusal, whatever it kept. `width` x `height` is the header's size;
// `large` tells a picture beyond the library's ceilings (see
// library_failure).
int decode_picture(const Magick::Blob& blob, const PictureKind& kind, long long width,
                   long long height, MagickBudget* budget, bool large, Magick::Image* image)
{
    try {
        image->quiet(true);
        image->subImage(0);
        image->subRange(1);
        image->magick(kind.decoder);
        budget->watch(image);
        image->read(blob);
    } catch (const Magick::Warning&) {
        // Magick++ reports a warning about a picture it did read; a
        // picture with pixels is kept.
    } catch (...) {
        return library_failure(std::current_exception(), *budget, large);
    }
    if (budget->exceeded())
        return library_failure(nullptr, *budget, large);
    // A decoder may give up without a word: the PNG decoder drops the reason
    // when it cannot have the pixels of a grey or palette picture, as it
    // does for a damaged file. The library is asked whether it could hold a
    // picture of the stated size at all: when it cannot, that is the reason.
    if (!image->isValid() || image->columns() == 0 || image->rows() == 0)
        return MagickBudget::holds_picture(width, height) ? PICTURE_ERR_INVALID_FORMAT
                                                          : PICTURE_ERR_TOO_LARGE;
    if (!picture_size_allowed(static_cast<long long>(image->columns()),
                              static_cast<long long>(image->rows())))
        return PICTURE_ERR_TOO_LARGE;
    return PICTURE_SUCCESS;
}

// Pictures stored in another colour model (CMYK JPEG and TIFF files, Lab
// or YCbCr TIFF files) are turned into RGB before their rows are taken;
// grey and RGB pictures are used as they are.
void make_rgb(Magick::Image* image)
{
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
    if (is_palettised(*image))
        return;
    image->quantizeColorSpace(MagickCore::sRGBColorspace);
    image->quantizeColors(256);
    image->quantizeDither(false);
    image->quantize();
}

// Hands the rows to the callback in blocks. 24-bit rows are exported by
// the library in the order asked; the padding at the end of each row is
// zeroed once and never written.
int deliver_rows(Magick::Image& image, PictureBitmap* bitmap, int bits, int color_order,
                 PictureReadRows read_rows, void* user)
{
    const int width = static_cast<int>(image.columns());
    const int height = static_cast<int>(image.rows());
    const std::size_t stride = static_cast<std::size_t>(picture_row_bytes(width, bits));
    std::vector<uint8_t> block(stride * ROWS_PER_BLOCK);
    const bool bottom_first = bitmap->row_order == PICTURE_ROWS_BOTTOM_FIRST;
    const char* map = color_order ? "BGR" : "RGB";
    for (int first = 0; first < height; first += ROWS_PER_BLOCK) {
        const int count = std::min(ROWS_PER_BLOCK, height - first);
        for (int i = 0; i < count; ++i) {
            const int y = bottom_first ? height - 1 - (first + i) : first + i;
            uint8_t* out = block.data() + static_cast<std::size_t>(i) * stride;
            if (bits == 24) {
                image.write(0, y, static_cast<std::size_t>(width), 1, map, MagickCore::CharPixel,
                            out);
                continue;
            }
            if (!image.getConstPixels(0, y, static_cast<std::size_t>(width), 1))
                return PICTURE_ERR_READ;
            const MagickCore::IndexPacket* indexes = image.getConstIndexes();
            if (!indexes)
                return PICTURE_ERR_READ;
            for (int x = 0; x < width; ++x)
                out[x] = static_cast<uint8_t>(std::min<unsigned>(indexes[x], 255));
        }
        if (read_rows(bitmap, block.data(), count, user) != 1)
            return PICTURE_ERR_READ;
    }
    return PICTURE_SUCCESS;
}

} // namespace

int codec_file_info(const char* file_name, PictureFileInfo* info)
{
    PictureHeader header;
    // TIFF headers are read where the file points to them, without reading
    // the whole file; other kinds and other TIFF layouts are read whole.
    int result = tiff_direct_file_header(file_name, &header);
    if (result != PICTURE_SUCCESS && result != DIRECT_DECLINED)
        return result;
    if (result == DIRECT_DECLINED) {
        Magick::Blob blob;
        PictureKind kind;
        result = read_picture_file(file_name, &blob, &kind);
        if (result != PICTURE_SUCCESS)
            return result;
        result = read_header(blob, kind, &header);
        if (result != PICTURE_SUCCESS)
            return result;
    }
    info->format = header.format;
    info->width = static_cast<int>(header.width);
    info->height = static_cast<int>(header.height);
    info->bits_per_pixel = header.bits_per_pixel;
    return PICTURE_SUCCESS;
}

int codec_load_file(const char* file_name, PictureBitmap* bitmap, int bits_per_pixel,
                    int color_order, PictureReadRows read_rows, void* user)
{
    if (bits_per_pixel != 8 && bits_per_pixel != 24)
        return PICTURE_ERR_UNSUPPORTED_FORMAT;
    if (!read_rows)
        return PICTURE_ERR_READ;
    Magick::Blob blob;
    PictureKind kind;
    int result = read_picture_file(file_name, &blob, &kind);
    if (result != PICTURE_SUCCESS)
        return result;
    // The header first: a picture beyond the limits is refused before its
    // pixels are allocated.
    PictureHeader header;
    result = read_header(blob, kind, &header);
    if (result != PICTURE_SUCCESS)
        return result;
    if (header.width != bitmap->width || header.height != bitmap->height)
        return PICTURE_ERR_INVALID_FORMAT;
    result = direct_load(kind.decoder, static_cast<const uint8_t*>(blob.data()), blob.length(),
                         bitmap, bits_per_pixel, color_order, read_rows, user);
    if (result != DIRECT_DECLINED)
        return result;
    start_magick();
    // The picture and everything done with it stay within the budget; the
    // picture goes before the budget closes.
    const std::size_t working = decoder_working_bytes(kind.decoder, header.width, header.height);
    MagickBudget budget(header.width, header.height, working);
    const bool large = MagickBudget::beyond_ceiling(header.width, header.height, working);
    Magick::Image image;
    result = decode_picture(blob, kind, header.width, header.height, &budget, large, &image);
    if (result != PICTURE_SUCCESS)
        return result;
    try {
        if (static_cast<int>(image.columns()) != bitmap->width ||
            static_cast<int>(image.rows()) != bitmap->height)
            return PICTURE_ERR_INVALID_FORMAT;
        bitmap->bits_per_pixel = bits_per_pixel;
        bitmap->has_palette = 0;
        bitmap->color_count = 0;
        std::fill(std::begin(bitmap->colors), std::end(bitmap->colors), RgbQuad{});
        make_rgb(&image);
        if (bits_per_pixel == 8) {
            make_palettised(&image);
            if (!is_palettised(image))
                return PICTURE_ERR_INVALID_FORMAT;
            const int colors = static_cast<int>(image.colorMapSize());
            for (int i = 0; i < colors; ++i) {
                const Magick::Color c = image.colorMap(static_cast<std::size_t>(i));
                bitmap->colors[i].red = to_byte(c.redQuantum());
                bitmap->colors[i].green = to_byte(c.greenQuantum());
                bitmap->colors[i].blue = to_byte(c.blueQuantum());
            }
            bitmap->color_count = colors;
            bitmap->has_palette = 1;
        }
        result = deliver_rows(image, bitmap, bits_per_pixel, color_order, read_rows, user);
    } catch (...) {
        return library_failure(std::current_exception(), budget, large);
    }
    return result;
}
