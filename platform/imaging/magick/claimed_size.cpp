#include "platform/imaging/magick/claimed_size.h"

#include "platform/imaging/magick/direct_codecs.h"
#include "platform/imaging/picture_library.h"

#include <cstring>
#include <limits>

namespace {

using Count = unsigned long long;

constexpr Count MOST = std::numeric_limits<Count>::max();

// Products and sums that saturate instead of wrapping: a header may claim
// sides of 2^32.
Count mul(Count a, Count b)
{
    return a != 0 && b > MOST / a ? MOST : a * b;
}

Count add(Count a, Count b)
{
    return b > MOST - a ? MOST : a + b;
}

Count ceil_div(Count a, Count b)
{
    return a / b + (a % b != 0);
}

unsigned le16(const uint8_t* p)
{
    return p[0] | unsigned(p[1]) << 8;
}

uint32_t le32(const uint8_t* p)
{
    return le16(p) | uint32_t(le16(p + 2)) << 16;
}

unsigned be16(const uint8_t* p)
{
    return unsigned(p[0]) << 8 | p[1];
}

uint32_t be32(const uint8_t* p)
{
    return uint32_t(be16(p)) << 16 | be16(p + 2);
}

// The verdict: the bytes from `offset` to the end must hold `need` bytes.
int holds(std::size_t size, Count offset, Count need)
{
    return offset <= size && size - offset >= need ? PICTURE_SUCCESS : PICTURE_ERR_INVALID_FORMAT;
}

// Bytes of the unpacked pixels: `rows` rows of `width` pixels of `bits`,
// each row ending on a whole byte.
Count packed_rows(Count width, Count rows, Count bits)
{
    return mul(ceil_div(mul(width, bits), 8), rows);
}

// The size a PSD or PSB header states, read before the imaging library
// sees the file: its header read takes seconds over a few bytes that claim
// 30000 x 30000 pixels, before the size is checked.
int psd_size_allowed(const uint8_t* d, std::size_t size)
{
    if (size < 26 || std::memcmp(d, "8BPS", 4) != 0)
        return PICTURE_SUCCESS;
    const unsigned version = be16(d + 4);
    const long long height = be32(d + 14), width = be32(d + 18);
    if ((version != 1 && version != 2) || width == 0 || height == 0)
        return PICTURE_SUCCESS;
    return picture_size_allowed(width, height) ? PICTURE_SUCCESS : PICTURE_ERR_TOO_LARGE;
}

} // namespace

// An 18-byte header, an identification field, an optional colour map, then
// the pixels: as they are (types 1 to 3), or in run-length packets (types 9
// to 11) of a count byte and one or more pixels, at most 128 pixels each.
int tga_claim_possible(const uint8_t* d, std::size_t size)
{
    if (size < 18)
        return PICTURE_ERR_INVALID_FORMAT;
    const unsigned type = d[2];
    const unsigned base = type & ~8u;
    if (base < 1 || base > 3)
        return PICTURE_ERR_INVALID_FORMAT; // no pixels, or a kind no decoder takes
    const Count map = d[1] == 1 ? mul(le16(d + 5), ceil_div(d[7], 8)) : 0;
    const Count offset = 18 + d[0] + map;
    const Count pixels = mul(le16(d + 12), le16(d + 14));
    const Count bits = d[16] ? d[16] : 8;
    const Count need = type & 8 ? mul(ceil_div(pixels, 128), 1 + ceil_div(bits, 8))
                                : ceil_div(mul(pixels, bits), 8);
    return holds(size, offset, need);
}

// A 14-byte file header and an information header whose size is its first
// word. Uncompressed rows (plain or with bit fields) are padded to 4 bytes;
// the last row's padding may be missing. Run-length data can end the picture
// at any point, so compressed files are left to the limits.
int bmp_claim_possible(const uint8_t* d, std::size_t size)
{
    if (size < 26 || d[0] != 'B' || d[1] != 'M')
        return PICTURE_ERR_INVALID_FORMAT;
    const uint32_t info = le32(d + 14);
    long long width = 0, height = 0;
    unsigned bits = 0;
    bool uncompressed = false;
    if (info == 12) {
        width = le16(d + 18);
        height = le16(d + 20);
        bits = le16(d + 24);
        uncompressed = true;
    } else if (info >= 40 && info != 64 && size >= 14 + 20) {
        // Windows headers; 64 bytes is the other system's, whose
        // compression codes mean other things.
        width = static_cast<int32_t>(le32(d + 18));
        height = static_cast<int32_t>(le32(d + 22));
        bits = le16(d + 28);
        const uint32_t compression = le32(d + 30);
        uncompressed = compression == 0 || compression == 3 || compression == 6;
    } else {
        return PICTURE_SUCCESS; // a layout the imaging library judges
    }
    if (width <= 0 || height == 0)
        return PICTURE_ERR_INVALID_FORMAT;
    if (!uncompressed || (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 &&
                          bits != 24 && bits != 32))
        return PICTURE_SUCCESS;
    const Count rows = static_cast<Count>(height < 0 ? -height : height);
    const Count stride = mul(ceil_div(mul(Count(width), bits), 32), 4);
    const Count need = add(mul(stride, rows - 1), ceil_div(mul(Count(width), bits), 8));
    return holds(size, add(14, info), need);
}

// A 128-byte header, then the rows of every plane, bytes-per-line each: as
// they are (encoding 0), or run-length coded (encoding 1), where two bytes
// give at most 63.
int pcx_claim_possible(const uint8_t* d, std::size_t size)
{
    if (size < 128)
        return PICTURE_ERR_INVALID_FORMAT;
    const unsigned ymin = le16(d + 6), ymax = le16(d + 10);
    if (le16(d + 8) < le16(d + 4) || ymax < ymin)
        return PICTURE_ERR_INVALID_FORMAT;
    const Count raw = mul(mul(le16(d + 66), d[65]), ymax - ymin + 1);
    const Count need = d[2] == 0 ? raw : mul(ceil_div(raw, 63), 2);
    return holds(size, 128, need);
}

// A 32-byte header, a colour map of its stated length, then rows padded to
// 16 bits: as they are, or (type 2) coded with the escape byte 0x80, where
// three bytes give at most 256.
int sun_claim_possible(const uint8_t* d, std::size_t size)
{
    if (size < 32)
        return PICTURE_ERR_INVALID_FORMAT;
    const Count width = be32(d + 4), height = be32(d + 8), depth = be32(d + 12);
    const uint32_t type = be32(d + 20);
    const Count raw = mul(mul(ceil_div(mul(width, depth), 16), 2), height);
    const Count offset = add(32, be32(d + 28));
    if (type == 0 || type == 1 || type == 3)
        return holds(size, offset, raw);
    if (type == 2)
        return holds(size, offset, mul(ceil_div(raw, 256), 3));
    return holds(size, offset, 0);
}

// A 26-byte header, three sections each led by its length (colour mode
// data, image resources, layers; the last with an 8-byte length in the large
// variant), then the merged picture: a compression word and every channel's
// rows, as they are (0), in PackBits (1) after a table of the rows' lengths,
// or deflated (2, 3).
int psd_claim_possible(const uint8_t* d, std::size_t size)
{
    if (size < 26 || std::memcmp(d, "8BPS", 4) != 0)
        return PICTURE_ERR_INVALID_FORMAT;
    const unsigned version = be16(d + 4);
    if (version != 1 && version != 2)
        return PICTURE_ERR_INVALID_FORMAT;
    const Count channels = be16(d + 12), height = be32(d + 14), width = be32(d + 18);
    const Count depth = be16(d + 22);
    Count at = 26;
    for (int section = 0; section < 3; ++section) {
        const bool wide = section == 2 && version == 2;
        if (add(at, wide ? 8 : 4) > size)
            return PICTURE_ERR_INVALID_FORMAT;
        const Count length =
            wide ? Count(be32(d + at)) << 32 | be32(d + at + 4) : Count(be32(d + at));
        at = add(add(at, wide ? 8 : 4), length);
    }
    if (add(at, 2) > size)
        return PICTURE_ERR_INVALID_FORMAT;
    const unsigned compression = be16(d + at);
    at += 2;
    const Count rows = mul(channels, height);
    const Count row_bytes = ceil_div(mul(width, depth), 8);
    switch (compression) {
    case 0:
        return holds(size, at, mul(rows, row_bytes));
    case 1:
        return holds(size, at,
                     mul(rows, add(version == 1 ? 2 : 4, mul(ceil_div(row_bytes, 128), 2))));
    case 2:
    case 3:
        return holds(size, at, mul(rows, row_bytes) / DEFLATE_MOST_RATIO);
    default:
        return holds(size, at, 0);
    }
}

// The header chunk (checked by the header reader) and deflated rows; every
// row holds its pixels whatever its filter.
int png_claim_possible(const uint8_t* d, std::size_t size)
{
    if (size < 33)
        return PICTURE_ERR_INVALID_FORMAT;
    const unsigned depth = d[24];
    Count samples = 0;
    switch (d[25]) {
    case 0:
    case 3:
        samples = 1;
        break;
    case 2:
        samples = 3;
        break;
    case 4:
        samples = 2;
        break;
    case 6:
        samples = 4;
        break;
    default:
        return PICTURE_ERR_INVALID_FORMAT;
    }
    const Count raw = packed_rows(be32(d + 16), be32(d + 20), mul(samples, depth));
    return holds(size, 33, raw / DEFLATE_MOST_RATIO);
}

int metafile_claim_possible(const uint8_t* d, std::size_t size, long long width, long long height,
                            long long most_pixels)
{
    static const uint8_t placeable_key[] = {0xD7, 0xCD, 0xC6, 0x9A};
    if (size < 22 || std::memcmp(d, placeable_key, sizeof placeable_key) != 0)
        return PICTURE_SUCCESS;
    unsigned sum = 0;
    for (std::size_t at = 0; at < 20; at += 2)
        sum ^= le16(d + at);
    if (sum == le16(d + 20))
        return PICTURE_SUCCESS;
    return width > 0 && height > 0 && width <= most_pixels / height ? PICTURE_SUCCESS
                                                                    : PICTURE_ERR_INVALID_FORMAT;
}

int check_before_library(const char* decoder, const uint8_t* data, std::size_t size)
{
    if (std::strcmp(decoder, "PSD") != 0)
        return PICTURE_SUCCESS;
    const int result = psd_size_allowed(data, size);
    return result != PICTURE_SUCCESS ? result : psd_claim_possible(data, size);
}

int check_claimed_size(const char* decoder, const uint8_t* data, std::size_t size)
{
    static const struct {
        const char* decoder;
        int (*check)(const uint8_t*, std::size_t);
    } checks[] = {
        {"TGA", tga_claim_possible},   {"BMP", bmp_claim_possible},   {"PCX", pcx_claim_possible},
        {"SUN", sun_claim_possible},   {"PSD", psd_claim_possible},   {"PNG", png_claim_possible},
        {"JPEG", jpeg_claim_possible}, {"TIFF", tiff_claim_possible},
    };
    for (const auto& c : checks)
        if (std::strcmp(c.decoder, decoder) == 0)
            return c.check(data, size);
    return PICTURE_SUCCESS;
}
