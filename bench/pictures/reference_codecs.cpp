/*
 * Saves and loads a 24-bit blue-green-red frame by calling libpng, libjpeg and libtiff directly.
 * direct_save writes to the file name plus ".tmp". finish_file then flushes, syncs and closes that
 * file and renames it over the target, deleting the temporary if any step fails. The loaders
 * decode into rows padded to a four-byte stride, sizing `out` themselves. The codec argument picks
 * the path: DIRECT_TIFF and DIRECT_PNG are tested, and any other value is handled as JPEG.
 */
#include "bench/pictures/reference_codecs.h"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

namespace {

// Our saves write a temporary file, flush it to disk and rename it over the
// target; the reference does the same so that only the codecs differ.
bool finish_file(std::FILE* f, const std::string& temp, const std::string& file_name, bool ok)
{
    // Each call is on the left of the &&, so a failed step does not stop the next one. The file is
    // closed whatever happened before.
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // The temporary is renamed only when the codec and every closing step succeeded. Otherwise,
    // including a failed rename, it is deleted and the target is left as it was.
    if (ok && std::rename(temp.c_str(), file_name.c_str()) == 0)
        return true;
    std::remove(temp.c_str());
    return false;
}

bool save_png(std::FILE* f, const BenchFrame& frame)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng jumps back to this setjmp on a later error, and the function then frees both structs
    // and returns false.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    // The compression level of our PNG files.
    png_set_compression_level(png, 7);
    // The image is 8-bit RGB without interlacing, so each row passed to png_write_row is width * 3
    // bytes.
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
                 static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // With this set, libpng takes each row's bytes as blue, green, red, which is the frame's own
    // order.
    png_set_bgr(png);
    for (int y = 0; y < frame.height; ++y)
        png_write_row(png, frame.pixels.data() + static_cast<std::size_t>(y) * frame.stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool load_png(std::FILE* f, BenchFrame* out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out->width = static_cast<int>(png_get_image_width(png, info));
    out->height = static_cast<int>(png_get_image_height(png, info));
    // Each row is rounded up to a multiple of 4 bytes. For example, width 5 gives 15 bytes, and
    // (15 + 3) & ~3 = 16.
    out->stride = (out->width * 3 + 3) & ~3;
    out->pixels.resize(static_cast<std::size_t>(out->stride) * out->height);
    png_set_bgr(png);
    // Palette and low-bit images are expanded, 16-bit samples cut to 8, alpha dropped and grey
    // copied to three channels. Every PNG thus arrives as three bytes a pixel, which fits the
    // stride above.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    // Applies the transforms to `info` before any row is read.
    png_read_update_info(png, info);
    for (int y = 0; y < out->height; ++y)
        png_read_row(png, out->pixels.data() + static_cast<std::size_t>(y) * out->stride, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool save_jpeg(std::FILE* f, const BenchFrame& frame)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(frame.width);
    c.image_height = static_cast<JDIMENSION>(frame.height);
    c.input_components = 3;
    // JCS_EXT_BGR is a libjpeg-turbo colour space, so the frame's rows go in without reordering.
    c.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    // Our JPEG files are written with optimised Huffman tables.
    c.optimize_coding = TRUE;
    // 4:4:4, as the JFIF 4:4:4 format code asks.
    for (int i = 0; i < 3; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    // One scanline per call; libjpeg advances next_scanline. The const_cast only fits JSAMPROW's
    // type.
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(
            frame.pixels.data() + static_cast<std::size_t>(c.next_scanline) * frame.stride);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return true;
}

bool load_jpeg(std::FILE* f, BenchFrame* out)
{
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    // Set between reading the header and starting decompression, so that the output is three bytes
    // a pixel in blue-green-red order.
    d.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&d);
    out->width = static_cast<int>(d.output_width);
    out->height = static_cast<int>(d.output_height);
    out->stride = (out->width * 3 + 3) & ~3;
    out->pixels.resize(static_cast<std::size_t>(out->stride) * out->height);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row =
            out->pixels.data() + static_cast<std::size_t>(d.output_scanline) * out->stride;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return true;
}

bool save_tiff(const std::string& temp, const BenchFrame& frame)
{
    TIFF* t = TIFFOpen(temp.c_str(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, frame.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, frame.height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    // TIFF is written in red-green-blue order, so each row is reordered into this unpadded buffer
    // of width * 3 bytes.
    std::vector<uint8_t> row(static_cast<std::size_t>(frame.width) * 3);
    bool ok = true;
    // Writing stops at the first scanline that fails.
    for (int y = 0; y < frame.height && ok; ++y) {
        const uint8_t* in = frame.pixels.data() + static_cast<std::size_t>(y) * frame.stride;
        for (int x = 0; x < frame.width; ++x) {
            row[3 * x + 0] = in[3 * x + 2];
            row[3 * x + 1] = in[3 * x + 1];
            row[3 * x + 2] = in[3 * x + 0];
        }
        // TIFFWriteScanline returns 1 on success.
        ok = TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0) == 1;
    }
    TIFFClose(t);
    return ok;
}

bool load_tiff(const std::string& file_name, BenchFrame* out)
{
    TIFF* t = TIFFOpen(file_name.c_str(), "r");
    if (!t)
        return false;
    uint32_t w = 0, h = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    out->stride = (out->width * 3 + 3) & ~3;
    out->pixels.resize(static_cast<std::size_t>(out->stride) * out->height);
    bool ok = true;
    for (int y = 0; y < out->height && ok; ++y) {
        uint8_t* row = out->pixels.data() + static_cast<std::size_t>(y) * out->stride;
        // The scanline is read as stored, at three bytes a pixel; the loop below swaps red and
        // blue in place.
        ok = TIFFReadScanline(t, row, static_cast<uint32_t>(y), 0) == 1;
        for (int x = 0; x < out->width; ++x)
            std::swap(row[3 * x], row[3 * x + 2]);
    }
    TIFFClose(t);
    return ok;
}

} // namespace

bool direct_save(int codec, const std::string& file_name, const BenchFrame& frame)
{
    const std::string temp = file_name + ".tmp";
    // libtiff opens the temporary by name. Reopening it in append mode keeps its contents and only
    // supplies the FILE* that finish_file needs to sync and rename.
    if (codec == DIRECT_TIFF) {
        if (!save_tiff(temp, frame))
            return false;
        std::FILE* f = std::fopen(temp.c_str(), "ab");
        return f && finish_file(f, temp, file_name, true);
    }
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    // Any codec other than DIRECT_PNG is saved as JPEG.
    const bool ok = codec == DIRECT_PNG ? save_png(f, frame) : save_jpeg(f, frame);
    return finish_file(f, temp, file_name, ok);
}

bool direct_load(int codec, const std::string& file_name, BenchFrame* out)
{
    // libtiff opens the file by name, so no FILE* is made here.
    if (codec == DIRECT_TIFF)
        return load_tiff(file_name, out);
    std::FILE* f = std::fopen(file_name.c_str(), "rb");
    if (!f)
        return false;
    const bool ok = codec == DIRECT_PNG ? load_png(f, out) : load_jpeg(f, out);
    // The file is closed whether or not decoding succeeded.
    std::fclose(f);
    return ok;
}
