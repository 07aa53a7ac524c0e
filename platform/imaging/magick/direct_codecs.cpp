// Which operations go to the direct decoders and encoders.
#include "platform/imaging/magick/direct_codecs.h"

#include <cstring>

// Only JPEG and TIFF have a header reader here; PNG and every other decoder name get
// DIRECT_DECLINED, so the caller takes those headers from the imaging library.
int direct_header(const char* decoder, const uint8_t* data, std::size_t size, PictureHeader* header)
{
    if (std::strcmp(decoder, "JPEG") == 0)
        return jpeg_direct_header(data, size, header);
    if (std::strcmp(decoder, "TIFF") == 0)
        return tiff_direct_header(data, size, header);
    return DIRECT_DECLINED;
}

// Decoder names are matched exactly, case included, and each decoder's result is returned as it
// is, so a decoder's own DIRECT_DECLINED still sends the load to the imaging library.
int direct_load(const char* decoder, const uint8_t* data, std::size_t size, PictureBitmap* bitmap,
                int bits_per_pixel, int color_order, PictureReadRows read_rows, void* user)
{
    if (std::strcmp(decoder, "PNG") == 0)
        return png_direct_load(data, size, bitmap, bits_per_pixel, color_order, read_rows, user);
    if (std::strcmp(decoder, "JPEG") == 0)
        return jpeg_direct_load(data, size, bitmap, bits_per_pixel, color_order, read_rows, user);
    if (std::strcmp(decoder, "TIFF") == 0)
        return tiff_direct_load(data, size, bitmap, bits_per_pixel, color_order, read_rows, user);
    return DIRECT_DECLINED;
}

int direct_save(const PictureWriter& writer, const char* file_name, PictureBitmap* bitmap,
                int bits_per_pixel, int quality, PictureWriteRows write_rows, void* user)
{
    // Files of 8 bits or fewer get a palette the imaging library chooses,
    // except TIFF files of 8-bit rows, which keep the rows' own table.
    const bool palettised_file = writer.holds_palette && bits_per_pixel <= 8;
    // The three JFIF codes differ only in writer.sampling, which is passed on as the "HxV" string;
    // quality is first mapped by jpeg_quality_for.
    switch (writer.format) {
    case PICTURE_FORMAT_PNG:
        return palettised_file ? DIRECT_DECLINED
                               : png_direct_save(file_name, bitmap, write_rows, user);
    case PICTURE_FORMAT_JFIF_444:
    case PICTURE_FORMAT_JFIF_422:
    case PICTURE_FORMAT_JFIF_411:
        return jpeg_direct_save(file_name, bitmap, writer.sampling, jpeg_quality_for(quality),
                                write_rows, user);
    case PICTURE_FORMAT_TIFF:
        // Writes without a chosen palette are stored at 24 bits, even from 8-bit rows, which the
        // TIFF encoder expands.
        if (!palettised_file)
            return tiff_direct_save(file_name, bitmap, 24, write_rows, user);
        // The rows' table is kept only when both the requested depth and the bitmap's rows are 8
        // bits; a 4-bit request, or 24-bit rows saved at 8 bits, is declined.
        if (bits_per_pixel == 8 && bitmap->bits_per_pixel == 8)
            return tiff_direct_save(file_name, bitmap, 8, write_rows, user);
        return DIRECT_DECLINED;
    default:
        return DIRECT_DECLINED;
    }
}
