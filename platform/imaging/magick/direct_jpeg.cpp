// JPEG files through libjpeg: information and 24-bit loads of 8-bit colour
// (YCbCr or RGB) and grey files, and saves of every JPEG format code.
// libjpeg leaves a damaged file by longjmp, so the functions that call it
// hold nothing with a destructor; their buffers belong to their callers.
#include "platform/imaging/magick/direct_codecs.h"
#include "platform/imaging/magick/picture_files.h"
#include "platform/imaging/magick/row_transfer.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>

namespace {

// A damaged file gives warnings as the decoder goes on; past this many the
// file is refused, as the imaging library refuses it.
constexpr long MOST_WARNINGS = 1000;

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void stop_on_error(j_common_ptr c)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1);
}

void count_warning(j_common_ptr c, int level)
{
    if (level < 0 && ++c->err->num_warnings > MOST_WARNINGS)
        std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1);
}

void say_nothing(j_common_ptr) {}

// The error manager of one coder: errors and too many warnings jump back to
// the coder's setjmp, nothing is printed.
jpeg_error_mgr* quiet_errors(JpegErrors* errors)
{
    jpeg_std_error(&errors->manager);
    errors->manager.error_exit = stop_on_error;
    errors->manager.emit_message = count_warning;
    errors->manager.output_message = say_nothing;
    return &errors->manager;
}

// The decoders' layouts: 8 bits a sample, three colour components or one
// grey one. CMYK and YCCK files go to the imaging library.
bool layout_taken(const jpeg_decompress_struct& d)
{
    if (d.data_precision != 8)
        return false;
    if (d.num_components == 3)
        return d.jpeg_color_space == JCS_YCbCr || d.jpeg_color_space == JCS_RGB;
    return d.num_components == 1 && d.jpeg_color_space == JCS_GRAYSCALE;
}

// The format code of the chroma sampling, read from the first component.
int format_of(const jpeg_decompress_struct& d)
{
    const int h = d.comp_info[0].h_samp_factor;
    const int v = d.comp_info[0].v_samp_factor;
    if (d.num_components == 3 && h == 2 && v == 1)
        return PICTURE_FORMAT_JFIF_422;
    if (d.num_components == 3 && ((h == 2 && v == 2) || (h == 4 && v == 1)))
        return PICTURE_FORMAT_JFIF_411;
    return PICTURE_FORMAT_JFIF_444;
}

// Reads the file's header and hands it to `inspect`, whose result is
// returned; `unreadable` when the library cannot read the header.
template <typename Inspect>
int with_header(const uint8_t* data, std::size_t size, int unreadable, const Inspect& inspect)
{
    jpeg_decompress_struct d{};
    JpegErrors errors;
    d.err = quiet_errors(&errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&d);
        return unreadable;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d, TRUE);
    const int result = inspect(d);
    jpeg_destroy_decompress(&d);
    return result;
}

int read_header(const uint8_t* data, std::size_t size, PictureHeader* header)
{
    return with_header(data, size, DIRECT_DECLINED, [&](const jpeg_decompress_struct& d) {
        if (!layout_taken(d))
            return DIRECT_DECLINED;
        header->format = format_of(d);
        header->width = d.image_width;
        header->height = d.image_height;
        header->bits_per_pixel = 8 * d.num_components;
        return int(PICTURE_SUCCESS);
    });
}

struct JpegLoad {
    const uint8_t* data;
    std::size_t size;
    RowDelivery* delivery;
    PictureBitmap* bitmap;
    int color_order;
};

int decode(JpegLoad* job)
{
    jpeg_decompress_struct d{};
    JpegErrors errors;
    d.err = quiet_errors(&errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&d);
        return PICTURE_ERR_INVALID_FORMAT;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, job->data, static_cast<unsigned long>(job->size));
    jpeg_read_header(&d, TRUE);
    if (!layout_taken(d)) {
        jpeg_destroy_decompress(&d);
        return DIRECT_DECLINED;
    }
    d.out_color_space = job->color_order ? JCS_EXT_BGR : JCS_EXT_RGB;
    jpeg_start_decompress(&d);
    if (d.output_width != static_cast<JDIMENSION>(job->bitmap->width) ||
        d.output_height != static_cast<JDIMENSION>(job->bitmap->height) ||
        d.output_components != 3) {
        jpeg_destroy_decompress(&d);
        return PICTURE_ERR_INVALID_FORMAT;
    }
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = delivery_row(job->delivery);
        jpeg_read_scanlines(&d, &row, 1);
        const int result = delivery_row_done(job->delivery);
        if (result != PICTURE_SUCCESS) {
            jpeg_destroy_decompress(&d);
            return result;
        }
    }
    // Whatever follows the last row is not read: the picture is whole.
    jpeg_destroy_decompress(&d);
    return PICTURE_SUCCESS;
}

struct JpegSave {
    std::FILE* file;
    RowSource* source;
    PictureBitmap* bitmap;
    uint8_t* expanded; // a 24-bit row for 8-bit rows, else null
    int horizontal;    // sampling of the luminance against the colour
    int vertical;
    int quality;
};

int encode(JpegSave* job)
{
    jpeg_compress_struct c{};
    JpegErrors errors;
    c.err = quiet_errors(&errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&c);
        return PICTURE_ERR_WRITE;
    }
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, job->file);
    c.image_width = static_cast<JDIMENSION>(job->bitmap->width);
    c.image_height = static_cast<JDIMENSION>(job->bitmap->height);
    c.input_components = 3;
    c.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, job->quality, TRUE);
    // The imaging library's transform: the fast one up to quality 90, the
    // accurate one above, so files are the same bytes as before.
    if (job->quality <= 90)
        c.dct_method = JDCT_IFAST;
    // Huffman tables made for the picture: smaller files at the same quality.
    c.optimize_coding = TRUE;
    c.comp_info[0].h_samp_factor = job->horizontal;
    c.comp_info[0].v_samp_factor = job->vertical;
    for (int i = 1; i < 3; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < job->bitmap->height; ++y) {
        const uint8_t* row = source_row(job->source, y);
        if (!row) {
            jpeg_destroy_compress(&c);
            return PICTURE_ERR_WRITE;
        }
        if (job->expanded) {
            expand_indices(row, job->bitmap->width, job->bitmap->colors, true, job->expanded);
            row = job->expanded;
        }
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(row)};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return PICTURE_SUCCESS;
}

} // namespace

int jpeg_direct_header(const uint8_t* data, std::size_t size, PictureHeader* header)
{
    return read_header(data, size, header);
}

int jpeg_claim_possible(const uint8_t* data, std::size_t size)
{
    return with_header(data, size, PICTURE_SUCCESS, [size](const jpeg_decompress_struct& d) {
        // The component sizes in blocks are known once the header is read.
        const unsigned long long blocks =
            d.num_components > 0 ? static_cast<unsigned long long>(d.comp_info[0].width_in_blocks) *
                                       d.comp_info[0].height_in_blocks
                                 : 0;
        return d.arith_code || blocks / 8 <= size ? PICTURE_SUCCESS : PICTURE_ERR_INVALID_FORMAT;
    });
}

int jpeg_direct_load(const uint8_t* data, std::size_t size, PictureBitmap* bitmap, int bits,
                     int color_order, PictureReadRows read_rows, void* user)
{
    // 8-bit loads of JPEG files need a chosen palette.
    if (bits != 24)
        return DIRECT_DECLINED;
    RowDelivery delivery = make_delivery(bitmap, 24, read_rows, user);
    const std::unique_ptr<uint8_t[]> buffer = attach_buffer(&delivery);
    if (!buffer)
        return PICTURE_ERR_NO_MEMORY;
    clear_palette(bitmap, 24);
    JpegLoad job{data, size, &delivery, bitmap, color_order};
    return decode(&job);
}

int jpeg_direct_save(const char* file_name, PictureBitmap* bitmap, const char* sampling,
                     int quality, PictureWriteRows write_rows, void* user)
{
    // "HxV": the luminance's sampling factors against the colour's.
    int horizontal = 1;
    int vertical = 1;
    if (sampling && std::strlen(sampling) == 3 && sampling[1] == 'x') {
        horizontal = sampling[0] - '0';
        vertical = sampling[2] - '0';
    }
    RowSource source = make_source(bitmap, write_rows, user);
    SaveBuffers buffers;
    if (!alloc_save_buffers(&source, &buffers))
        return PICTURE_ERR_NO_MEMORY;
    return replace_file_with(file_name, [&](std::FILE* file) {
        JpegSave job{file, &source, bitmap, buffers.expanded.get(), horizontal, vertical, quality};
        return encode(&job);
    });
}
