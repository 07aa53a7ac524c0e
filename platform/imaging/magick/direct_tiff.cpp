// TIFF files through libtiff: information and loads of the first picture
// when it is stored in strips as 8-bit RGB pixels or 8-bit palette indices
// (any compression but JPEG), and saves of uncompressed 24-bit files and of
// 8-bit files that keep the rows' colour table. libtiff reports failures
// by its results; its messages go to handlers of each file, never to the
// terminal.
#include "platform/imaging/magick/claimed_size.h"
#include "platform/imaging/magick/direct_codecs.h"
#include "platform/imaging/magick/picture_files.h"
#include "platform/imaging/magick/row_transfer.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace {

int say_nothing(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// A file's bytes in memory, read through libtiff's client procedures.
struct TiffMemory {
    const uint8_t* data;
    toff_t size;
    toff_t at;
};

tmsize_t memory_read(thandle_t handle, void* out, tmsize_t count)
{
    auto* m = static_cast<TiffMemory*>(handle);
    if (count <= 0 || m->at >= m->size)
        return 0;
    const toff_t n = std::min<toff_t>(static_cast<toff_t>(count), m->size - m->at);
    std::memcpy(out, m->data + m->at, static_cast<std::size_t>(n));
    m->at += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t memory_write(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t memory_seek(thandle_t handle, toff_t offset, int whence)
{
    auto* m = static_cast<TiffMemory*>(handle);
    const toff_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->size : 0;
    m->at = base + offset;
    return m->at;
}

int memory_close(thandle_t)
{
    return 0;
}

toff_t memory_size(thandle_t handle)
{
    return static_cast<TiffMemory*>(handle)->size;
}

// The bytes are mapped as they are: strips are decoded straight from them.
int memory_map(thandle_t handle, void** base, toff_t* size)
{
    auto* m = static_cast<TiffMemory*>(handle);
    *base = const_cast<uint8_t*>(m->data);
    *size = m->size;
    return 1;
}

void memory_unmap(thandle_t, void*, toff_t) {}

// A file being written, through its stream.
tmsize_t stream_read(thandle_t handle, void* out, tmsize_t count)
{
    return static_cast<tmsize_t>(
        std::fread(out, 1, static_cast<std::size_t>(count), static_cast<std::FILE*>(handle)));
}

tmsize_t stream_write(thandle_t handle, void* in, tmsize_t count)
{
    return static_cast<tmsize_t>(
        std::fwrite(in, 1, static_cast<std::size_t>(count), static_cast<std::FILE*>(handle)));
}

toff_t stream_seek(thandle_t handle, toff_t offset, int whence)
{
    auto* f = static_cast<std::FILE*>(handle);
    if (fseeko(f, static_cast<off_t>(offset), whence) != 0)
        return static_cast<toff_t>(-1);
    return static_cast<toff_t>(ftello(f));
}

int stream_close(thandle_t)
{
    return 0;
}

toff_t stream_size(thandle_t handle)
{
    auto* f = static_cast<std::FILE*>(handle);
    const off_t at = ftello(f);
    if (at < 0 || fseeko(f, 0, SEEK_END) != 0)
        return 0;
    const off_t size = ftello(f);
    fseeko(f, at, SEEK_SET);
    return size < 0 ? 0 : static_cast<toff_t>(size);
}

int stream_map(thandle_t, void**, toff_t*)
{
    return 0;
}

// Opens a TIFF through the client procedures with quiet handlers.
TIFF* open_tiff(const char* mode, thandle_t handle, bool in_memory)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, say_nothing, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, say_nothing, nullptr);
    TIFF* tiff =
        in_memory
            ? TIFFClientOpenExt("picture", mode, handle, memory_read, memory_write, memory_seek,
                                memory_close, memory_size, memory_map, memory_unmap, options)
            : TIFFClientOpenExt("picture", mode, handle, stream_read, stream_write, stream_seek,
                                stream_close, stream_size, stream_map, memory_unmap, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

enum TiffLayout { TIFF_NOT_TAKEN, TIFF_RGB, TIFF_PALETTE };

// The layouts decoded here: the first picture in strips, 8-bit unsigned
// samples, contiguous RGB or palette indices, a compression libtiff decodes
// other than JPEG (whose files report a format code of their own).
TiffLayout layout_of(TIFF* tiff, uint32_t* width, uint32_t* height)
{
    uint16_t photometric = 0;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, width) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, height) ||
        !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) || TIFFIsTiled(tiff))
        return TIFF_NOT_TAKEN;
    uint16_t bits = 0, samples = 0, planar = 0, compression = 0, format = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    if (bits != 8 || format != SAMPLEFORMAT_UINT || compression == COMPRESSION_JPEG ||
        compression == COMPRESSION_OJPEG || !TIFFIsCODECConfigured(compression) || *width == 0 ||
        *height == 0)
        return TIFF_NOT_TAKEN;
    if (photometric == PHOTOMETRIC_RGB && samples == 3 && planar == PLANARCONFIG_CONTIG)
        return TIFF_RGB;
    if (photometric == PHOTOMETRIC_PALETTE && samples == 1)
        return TIFF_PALETTE;
    return TIFF_NOT_TAKEN;
}

// The palette in 8 bits a channel. Old files store 8-bit values in the
// 16-bit entries; a table whose entries all fit 8 bits is read as such.
bool read_palette(TIFF* tiff, RgbQuad colors[256])
{
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
        return false;
    bool wide = false;
    for (int i = 0; i < 256; ++i)
        wide = wide || red[i] >= 256 || green[i] >= 256 || blue[i] >= 256;
    auto to_byte = [wide](uint16_t v) {
        // The 16-bit value, rounded to 8 bits.
        const unsigned q = wide ? v : v * 257u;
        return static_cast<uint8_t>(((q + 128u) - ((q + 128u) >> 8)) >> 8);
    };
    for (int i = 0; i < 256; ++i) {
        colors[i].red = to_byte(red[i]);
        colors[i].green = to_byte(green[i]);
        colors[i].blue = to_byte(blue[i]);
    }
    return true;
}

int decode(TIFF* tiff, TiffLayout layout, RowDelivery* delivery, uint8_t* indices,
           const RgbQuad* colors, int color_order, int width)
{
    for (int y = 0; y < delivery->height; ++y) {
        uint8_t* row = delivery_row(delivery);
        uint8_t* target = layout == TIFF_PALETTE && indices ? indices : row;
        if (TIFFReadScanline(tiff, target, static_cast<uint32_t>(y), 0) != 1)
            return PICTURE_ERR_INVALID_FORMAT;
        if (target == indices)
            expand_indices(indices, width, colors, color_order != 0, row);
        else if (layout == TIFF_RGB && color_order)
            swap_red_blue(row, width, row);
        const int result = delivery_row_done(delivery);
        if (result != PICTURE_SUCCESS)
            return result;
    }
    return PICTURE_SUCCESS;
}

// The TIFF in memory, closed when it goes.
struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// The header of a TIFF of a layout taken here.
int header_of(TIFF* tiff, PictureHeader* header)
{
    uint32_t width = 0, height = 0;
    const TiffLayout layout = tiff ? layout_of(tiff, &width, &height) : TIFF_NOT_TAKEN;
    if (layout == TIFF_NOT_TAKEN)
        return DIRECT_DECLINED;
    header->format = PICTURE_FORMAT_TIFF;
    header->width = width;
    header->height = height;
    header->bits_per_pixel = layout == TIFF_RGB ? 24 : 8;
    return PICTURE_SUCCESS;
}

// The most raw bytes one byte of the compressions with a bound can give:
// PackBits repeats a byte at most 128 times in two bytes, an LZW code of at
// least 9 bits stands for at most 4096 bytes, deflate is at most 1032 to 1.
// 0 for a compression without a bound.
unsigned long long most_ratio(uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE:
        return 1;
    case COMPRESSION_PACKBITS:
        return 64;
    case COMPRESSION_LZW:
        return 4096;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        return DEFLATE_MOST_RATIO;
    default:
        return 0;
    }
}

int claim_possible(TIFF* tiff, toff_t file_size)
{
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height))
        return PICTURE_SUCCESS; // the decoders refuse a picture without a size
    uint16_t bits = 0, samples = 0, compression = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const bool tiled = TIFFIsTiled(tiff);
    const uint32_t parts = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    uint64_t* offsets = nullptr;
    uint64_t* counts = nullptr;
    if (!TIFFGetField(tiff, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &offsets) ||
        !TIFFGetField(tiff, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) ||
        !offsets || !counts)
        return PICTURE_SUCCESS;
    unsigned long long stored = 0;
    for (uint32_t i = 0; i < parts; ++i) {
        if (offsets[i] > file_size || counts[i] > file_size - offsets[i])
            return PICTURE_ERR_INVALID_FORMAT;
        stored += counts[i];
    }
    const unsigned long long ratio = most_ratio(compression);
    if (ratio == 0)
        return PICTURE_SUCCESS;
    // Raw bytes of the picture, each row ending on a whole byte (up to
    // 2^96 bits for the largest fields, hence the wide integer).
    using Wide = unsigned __int128;
    const Wide row = (Wide(width) * bits * samples + 7) / 8;
    return row * height / ratio <= stored ? PICTURE_SUCCESS : PICTURE_ERR_INVALID_FORMAT;
}

} // namespace

int tiff_direct_header(const uint8_t* data, std::size_t size, PictureHeader* header)
{
    TiffMemory memory{data, size, 0};
    TiffHandle tiff(open_tiff("r", &memory, true));
    return header_of(tiff.get(), header);
}

int tiff_direct_file_header(const char* file_name, PictureHeader* header)
{
    struct stat st {};
    if (stat(file_name, &st) != 0 || !S_ISREG(st.st_mode))
        return DIRECT_DECLINED;
    std::FILE* file = std::fopen(file_name, "rb");
    if (!file)
        return DIRECT_DECLINED;
    uint8_t magic[4] = {};
    const bool tiff = std::fread(magic, 1, 4, file) == 4 &&
                      ((magic[0] == 'I' && magic[1] == 'I' && magic[2] == 42 && magic[3] == 0) ||
                       (magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0 && magic[3] == 42));
    int result = DIRECT_DECLINED;
    if (tiff && std::fseek(file, 0, SEEK_SET) == 0) {
        // Read through the stream, never mapped.
        TiffHandle handle(open_tiff("rm", file, false));
        result = header_of(handle.get(), header);
        if (result == PICTURE_SUCCESS && !picture_size_allowed(header->width, header->height))
            result = PICTURE_ERR_TOO_LARGE;
        else if (result == PICTURE_SUCCESS)
            result = claim_possible(handle.get(), static_cast<toff_t>(st.st_size));
    }
    std::fclose(file);
    return result;
}

int tiff_claim_possible(const uint8_t* data, std::size_t size)
{
    TiffMemory memory{data, size, 0};
    TiffHandle tiff(open_tiff("r", &memory, true));
    // A file the library cannot open is refused by the decoders.
    return tiff ? claim_possible(tiff.get(), size) : PICTURE_SUCCESS;
}

int tiff_direct_load(const uint8_t* data, std::size_t size, PictureBitmap* bitmap, int bits,
                     int color_order, PictureReadRows read_rows, void* user)
{
    TiffMemory memory{data, size, 0};
    TiffHandle tiff(open_tiff("r", &memory, true));
    uint32_t width = 0, height = 0;
    const TiffLayout layout = tiff ? layout_of(tiff.get(), &width, &height) : TIFF_NOT_TAKEN;
    // 8-bit loads of RGB files need a chosen palette.
    if (layout == TIFF_NOT_TAKEN || (bits == 8 && layout != TIFF_PALETTE))
        return DIRECT_DECLINED;
    if (width != static_cast<uint32_t>(bitmap->width) ||
        height != static_cast<uint32_t>(bitmap->height) ||
        TIFFScanlineSize64(tiff.get()) !=
            static_cast<uint64_t>(width) * (layout == TIFF_RGB ? 3 : 1))
        return PICTURE_ERR_INVALID_FORMAT;
    clear_palette(bitmap, bits);
    RgbQuad colors[256];
    if (layout == TIFF_PALETTE) {
        if (!read_palette(tiff.get(), colors))
            return PICTURE_ERR_INVALID_FORMAT;
        if (bits == 8) {
            std::copy(std::begin(colors), std::end(colors), bitmap->colors);
            bitmap->color_count = 256;
            bitmap->has_palette = 1;
        }
    }
    RowDelivery delivery = make_delivery(bitmap, bits, read_rows, user);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[delivery_buffer_bytes(delivery)]);
    std::unique_ptr<uint8_t[]> indices;
    if (layout == TIFF_PALETTE && bits == 24)
        indices.reset(new (std::nothrow) uint8_t[width]);
    if (!buffer || (layout == TIFF_PALETTE && bits == 24 && !indices))
        return PICTURE_ERR_NO_MEMORY;
    delivery.buffer = buffer.get();
    return decode(tiff.get(), layout, &delivery, indices.get(), colors, color_order,
                  static_cast<int>(width));
}

int tiff_direct_save(const char* file_name, PictureBitmap* bitmap, int bits,
                     PictureWriteRows write_rows, void* user)
{
    RowSource source = make_source(bitmap, write_rows, user);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[source_buffer_bytes(source)]);
    // libtiff takes RGB rows; 8-bit rows saved at 24 bits are expanded.
    std::unique_ptr<uint8_t[]> row(new (std::nothrow)
                                       uint8_t[static_cast<std::size_t>(bitmap->width) * 3]);
    if (!buffer || !row)
        return PICTURE_ERR_NO_MEMORY;
    source.buffer = buffer.get();
    const int width = bitmap->width;
    return replace_file_with(file_name, [&](std::FILE* file) {
        TiffHandle tiff(open_tiff("w", file, false));
        if (!tiff)
            return PICTURE_ERR_WRITE;
        TIFF* t = tiff.get();
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(bitmap->height));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, bits == 24 ? 3 : 1);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, bits == 24 ? PHOTOMETRIC_RGB : PHOTOMETRIC_PALETTE);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        // One strip for the whole picture, as the imaging library writes
        // them, up to strips of 8 MB for large pictures.
        const uint32_t row_bytes = static_cast<uint32_t>(width) * (bits == 24 ? 3 : 1);
        const uint32_t rows_per_strip =
            std::clamp<uint32_t>((8u << 20) / row_bytes, 1u, static_cast<uint32_t>(bitmap->height));
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rows_per_strip);
        TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        TIFFSetField(t, TIFFTAG_PAGENUMBER, 0, 1);
        if (bits == 24) {
            // sRGB white point and primaries, the colour meaning of our rows.
            float white[2] = {0.3127f, 0.329f};
            float primaries[6] = {0.64f, 0.33f, 0.3f, 0.6f, 0.15f, 0.06f};
            TIFFSetField(t, TIFFTAG_WHITEPOINT, white);
            TIFFSetField(t, TIFFTAG_PRIMARYCHROMATICITIES, primaries);
        }
        if (bits == 8) {
            uint16_t red[256], green[256], blue[256];
            for (int i = 0; i < 256; ++i) {
                red[i] = static_cast<uint16_t>(bitmap->colors[i].red * 257);
                green[i] = static_cast<uint16_t>(bitmap->colors[i].green * 257);
                blue[i] = static_cast<uint16_t>(bitmap->colors[i].blue * 257);
            }
            TIFFSetField(t, TIFFTAG_COLORMAP, red, green, blue);
        }
        for (int y = 0; y < bitmap->height; ++y) {
            const uint8_t* in = source_row(&source, y);
            if (!in)
                return PICTURE_ERR_WRITE;
            if (bits == 8)
                std::memcpy(row.get(), in, static_cast<std::size_t>(width));
            else if (bitmap->bits_per_pixel == 8)
                expand_indices(in, width, bitmap->colors, false, row.get());
            else
                swap_red_blue(in, width, row.get());
            if (TIFFWriteScanline(t, row.get(), static_cast<uint32_t>(y), 0) != 1)
                return PICTURE_ERR_WRITE;
        }
        if (!TIFFWriteDirectory(t))
            return PICTURE_ERR_WRITE;
        return PICTURE_SUCCESS;
    });
}
