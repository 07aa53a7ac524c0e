/*
 * Reads a whole file into memory and walks its version 2 PICT opcodes up to the first
 * direct-colour bitmap, which it unpacks into a 24-bit TestPicture. Bytes is the cursor every step
 * shares: a read past the end returns zero and sets a failed flag that stays set, so a run of
 * fields can be read and checked once. read_pict skips the opcodes it knows and hands the bitmap
 * to read_direct_bits, which unpacks each row with unpack_bits.
 */
#include "tests/platform/imaging/pict_reader.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct Bytes {
    std::vector<uint8_t> data;
    std::size_t at = 0;
    bool failed = false;

    unsigned u8()
    {
        if (at >= data.size()) {
            failed = true;
            return 0;
        }
        return data[at++];
    }
    unsigned u16() { return u8() << 8 | u8(); }
    unsigned u32() { return u16() << 16 | u16(); }
    // Clamps the cursor to the end, so at never passes data.size() and the subtraction above
    // cannot wrap.
    void skip(std::size_t n)
    {
        if (data.size() - at < n)
            failed = true;
        at = std::min(data.size(), at + n);
    }
};

// Unpacks one PackBits run list of `size` bytes into exactly `want` bytes.
bool unpack_bits(Bytes& in, std::size_t size, std::size_t want, std::vector<uint8_t>* out)
{
    // The run list must end exactly at end: a run that reads past it leaves at beyond end and the
    // result false. For example 02 a b c gives three literal bytes, and FD 07 (n = -3) gives 1 - n
    // = 4 copies of 07.
    const std::size_t end = in.at + size;
    out->clear();
    while (in.at < end && !in.failed) {
        const int n = static_cast<int8_t>(in.u8());
        if (n >= 0) {
            for (int i = 0; i <= n; ++i)
                out->push_back(static_cast<uint8_t>(in.u8()));
        } else if (n != -128) {
            const uint8_t v = static_cast<uint8_t>(in.u8());
            out->insert(out->end(), static_cast<std::size_t>(1 - n), v);
        }
    }
    return !in.failed && in.at == end && out->size() == want;
}

bool read_direct_bits(Bytes& in, TestPicture* out)
{
    in.skip(4);  // base address
    // Only the low 14 bits count the row's bytes.
    const unsigned row_bytes = in.u16() & 0x3FFF;
    const int top = static_cast<int16_t>(in.u16());
    const int left = static_cast<int16_t>(in.u16());
    const int bottom = static_cast<int16_t>(in.u16());
    const int right = static_cast<int16_t>(in.u16());
    in.skip(2);  // version
    const unsigned pack_type = in.u16();
    in.skip(4 + 4 + 4 + 2 + 2);  // pack size, resolutions, pixel type and size
    const unsigned components = in.u16();
    const unsigned component_bits = in.u16();
    in.skip(4 + 4 + 4 + 8 + 8 + 2);  // plane bytes, table, reserved, rectangles, mode
    const int width = right - left;
    const int height = bottom - top;
    // Only pack type 4 with 8-bit components, three or four of them, is decoded; a header cut
    // short also lands here through failed.
    if (in.failed || width <= 0 || height <= 0 || pack_type != 4 || component_bits != 8 ||
        (components != 3 && components != 4))
        return false;
    *out = TestPicture{};
    out->width = width;
    out->height = height;
    out->bits = 24;
    out->stride = picture_row_bytes(width, 24);
    out->pixels.assign(static_cast<std::size_t>(out->stride) * height, 0);
    std::vector<uint8_t> row;
    for (int y = 0; y < height; ++y) {
        // Rows wider than 250 bytes give their packed length in a word, narrower ones in a byte.
        const std::size_t size = row_bytes > 250 ? in.u16() : in.u8();
        if (!unpack_bits(in, size, static_cast<std::size_t>(width) * components, &row))
            return false;
        // Component rows one after the other: (alpha,) red, green, blue.
        const uint8_t* red = row.data() + (components == 4 ? width : 0);
        // Pixels are stored blue, green, red: in a 3-wide row, pixel 0 takes red from row[0],
        // green from row[3] and blue from row[6].
        for (int x = 0; x < width; ++x) {
            uint8_t* p = out->pixels.data() + static_cast<std::size_t>(y) * out->stride + 3 * x;
            p[2] = red[x];
            p[1] = red[width + x];
            p[0] = red[2 * width + x];
        }
    }
    return true;
}

} // namespace

bool read_pict(const std::string& path, TestPicture* out)
{
    std::ifstream file(path, std::ios::binary);
    Bytes in;
    in.data.assign(std::istreambuf_iterator<char>(file), {});
    // The 512-byte header, the picture size word and the frame rectangle are not checked; the next
    // two words must be 0x0011 and 0x02FF, or the file is refused.
    in.skip(512 + 2 + 8);  // file header, picture size, frame
    if (in.u16() != 0x0011 || in.u16() != 0x02FF)
        return false;
    // Running past the data sets failed and ends the loop with false.
    while (!in.failed) {
        if (in.at % 2)
            in.skip(1);  // opcodes start on even offsets
        const unsigned op = in.u16();
        switch (op) {
        case 0x0000:  // no operation
        case 0x001E:  // default highlight
            break;
        case 0x0C00:  // header
            in.skip(24);
            break;
        case 0x0001: {  // clip region: its size counts its own word
            const unsigned size = in.u16();
            if (size < 2)
                return false;
            in.skip(size - 2);
            break;
        }
        case 0x00A0:  // short comment
            in.skip(2);
            break;
        case 0x00A1:  // long comment
            in.skip(2);
            in.skip(in.u16());
            break;
        case 0x009A:
            return read_direct_bits(in, out);
        default:
            return false;
        }
    }
    return false;
}
