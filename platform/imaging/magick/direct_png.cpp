// PNG files through libpng: loads of files of up to 8 bits a channel that
// are not interlaced (at 24 bits in either colour order, and palette files
// at 8 bits with their palette), and 24-bit saves. libpng leaves a damaged
// file by longjmp, so the functions that call it hold nothing with a
// destructor; their buffers belong to the functions that call them.
#include "platform/imaging/magick/direct_codecs.h"
#include "platform/imaging/magick/picture_files.h"
#include "platform/imaging/magick/row_transfer.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The zlib level of our PNG files (the imaging library's default for them).
constexpr int PNG_COMPRESSION_LEVEL = 7;

struct PngInput {
    const uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void read_from_memory(png_structp png, png_bytep out, std::size_t count)
{
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (count > in->size - in->at)
        png_error(png, "the file ends early");
    std::memcpy(out, in->data + in->at, count);
    in->at += count;
}

void stop_on_error(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

// The layouts decoded here, from the header chunk (which the file
// information has checked to be the first).
bool layout_taken(const uint8_t* d, std::size_t size, int bits)
{
    if (size < 33)
        return false;
    const int depth = d[24];
    const int type = d[25];
    const int interlace = d[28];
    if (interlace != PNG_INTERLACE_NONE || depth > 8)
        return false;
    if (bits == 8)
        return type == PNG_COLOR_TYPE_PALETTE;
    return type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_RGB ||
           type == PNG_COLOR_TYPE_PALETTE || type == PNG_COLOR_TYPE_GRAY_ALPHA ||
           type == PNG_COLOR_TYPE_RGB_ALPHA;
}

struct PngLoad {
    PngInput input;
    RowDelivery* delivery;
    PictureBitmap* bitmap;
    int bits;
    int color_order;
};

int decode(PngLoad* job)
{
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stop_on_error, ignore_warning);
    if (!png)
        return PICTURE_ERR_NO_MEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return PICTURE_ERR_NO_MEMORY;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PICTURE_ERR_INVALID_FORMAT;
    }
    png_set_read_fn(png, &job->input, read_from_memory);
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(job->bitmap->width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(job->bitmap->height))
        png_error(png, "the size differs from the header's");
    if (job->bits == 8) {
        // One byte an index, and the palette as the file gives it.
        png_set_packing(png);
        png_colorp palette = nullptr;
        int count = 0;
        if (!png_get_PLTE(png, info, &palette, &count))
            png_error(png, "a palette file without a palette");
        count = std::min(count, 256);
        for (int i = 0; i < count; ++i) {
            job->bitmap->colors[i].red = palette[i].red;
            job->bitmap->colors[i].green = palette[i].green;
            job->bitmap->colors[i].blue = palette[i].blue;
        }
        job->bitmap->color_count = count;
        job->bitmap->has_palette = 1;
    } else {
        // Every layout to three bytes a pixel; the colours of pixels with
        // transparency are kept as they are stored.
        if (type == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(png);
        if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        png_set_strip_alpha(png);
        if (job->color_order)
            png_set_bgr(png);
    }
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != job->delivery->row_bytes)
        png_error(png, "unexpected row size");
    for (int y = 0; y < job->bitmap->height; ++y) {
        png_read_row(png, delivery_row(job->delivery), nullptr);
        const int result = delivery_row_done(job->delivery);
        if (result != PICTURE_SUCCESS) {
            png_destroy_read_struct(&png, &info, nullptr);
            return result;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return PICTURE_SUCCESS;
}

struct PngSave {
    std::FILE* file;
    RowSource* source;
    PictureBitmap* bitmap;
    uint8_t* expanded; // a 24-bit row for 8-bit rows, else null
};

int encode(PngSave* job)
{
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, stop_on_error, ignore_warning);
    if (!png)
        return PICTURE_ERR_NO_MEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return PICTURE_ERR_NO_MEMORY;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return PICTURE_ERR_WRITE;
    }
    const int width = job->bitmap->width;
    png_init_io(png, job->file);
    png_set_compression_level(png, PNG_COMPRESSION_LEVEL);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(job->bitmap->height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The colour meaning the imaging library states in its PNG files: sRGB
    // gamma and primaries, and a white background.
    png_set_gAMA_fixed(png, info, 45455);
    png_set_cHRM_fixed(png, info, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000);
    png_color_16 white{0, 255, 255, 255, 0};
    png_set_bKGD(png, info, &white);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < job->bitmap->height; ++y) {
        const uint8_t* row = source_row(job->source, y);
        if (!row) {
            png_destroy_write_struct(&png, &info);
            return PICTURE_ERR_WRITE;
        }
        if (job->expanded) {
            expand_indices(row, width, job->bitmap->colors, true, job->expanded);
            row = job->expanded;
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return PICTURE_SUCCESS;
}

} // namespace

int png_direct_load(const uint8_t* data, std::size_t size, PictureBitmap* bitmap, int bits,
                    int color_order, PictureReadRows read_rows, void* user)
{
    if (!layout_taken(data, size, bits))
        return DIRECT_DECLINED;
    clear_palette(bitmap, bits);
    RowDelivery delivery = make_delivery(bitmap, bits, read_rows, user);
    const std::unique_ptr<uint8_t[]> buffer = attach_buffer(&delivery);
    if (!buffer)
        return PICTURE_ERR_NO_MEMORY;
    PngLoad job{{data, size, 0}, &delivery, bitmap, bits, color_order};
    return decode(&job);
}

int png_direct_save(const char* file_name, PictureBitmap* bitmap, PictureWriteRows write_rows,
                    void* user)
{
    RowSource source = make_source(bitmap, write_rows, user);
    SaveBuffers buffers;
    if (!alloc_save_buffers(&source, &buffers))
        return PICTURE_ERR_NO_MEMORY;
    return replace_file_with(file_name, [&](std::FILE* file) {
        PngSave job{file, &source, bitmap, buffers.expanded.get()};
        return encode(&job);
    });
}
