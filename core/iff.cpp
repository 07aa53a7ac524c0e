/*
 * Converts between the big-endian bytes of IFF files and host values, and reads and writes form
 * headers, chunk headers, chunks and counted strings. Fixed-point "fract" words hold a signed
 * count of 1/65536 units and are turned into floats in place, in the same 32-bit slot, or back
 * with rounding and clamping. Each writer returns the bytes its element takes in the file, header
 * and pad byte included, or 0 when a write fails, so callers can sum sizes and test for failure
 * with one value.
 */
#include "core/iff.h"

#include <cmath>
#include <cstring>

uint16_t swap_short(uint16_t value)
{
    return uint16_t(value << 8 | value >> 8);
}

void swap_word(uint16_t* word)
{
    *word = swap_short(*word);
}

void swap_words(uint16_t* words, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        words[i] = swap_short(words[i]);
}

uint32_t swap_long(uint32_t value)
{
    // Reverses all four bytes, e.g. 0x11223344 becomes 0x44332211.
    return value << 24 | (value & 0xff00u) << 8 | (value >> 8 & 0xff00u) | value >> 24;
}

void swap_longs(uint32_t* words, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        words[i] = swap_long(words[i]);
}

void swap_vector(uint32_t* words)
{
    swap_longs(words, 3);
}

uint16_t get_be16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] << 8 | bytes[1]);
}

uint32_t get_be32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
           uint32_t(bytes[3]);
}

void put_be16(uint8_t* bytes, uint16_t value)
{
    bytes[0] = uint8_t(value >> 8);
    bytes[1] = uint8_t(value);
}

void put_be32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = uint8_t(value >> 24);
    bytes[1] = uint8_t(value >> 16);
    bytes[2] = uint8_t(value >> 8);
    bytes[3] = uint8_t(value);
}

void fract_to_float(uint32_t* word)
{
    // The stored word is byte-reversed before being read as signed, so the bytes 00 01 80 00 give
    // 98304, which times 1/65536 is 1.5; the float then overwrites the same four bytes.
    const int32_t fixed = int32_t(swap_long(*word));
    const float value = float(double(fixed) * 1.52587890625e-5);
    std::memcpy(word, &value, sizeof value);
}

void vector_to_float(uint32_t* words)
{
    for (int i = 0; i < 3; ++i)
        fract_to_float(&words[i]);
}

uint32_t float_to_fract(const float* value)
{
    const double scaled = double(*value) * 65536.0;
    int32_t fixed;
    // NaN maps to 0 and values beyond the int32 range clamp to its ends, so the cast below never
    // overflows; for example 2.25 scales to 147456.
    if (std::isnan(scaled))
        fixed = 0;
    else if (scaled >= 2147483647.5)
        fixed = INT32_MAX;
    else if (scaled <= -2147483648.5)
        fixed = INT32_MIN;
    else
        fixed = int32_t(std::round(scaled)); // halves away from zero, both signs alike
    return swap_long(uint32_t(fixed));
}

void float_to_vector(uint32_t* out, const float* values)
{
    for (int i = 0; i < 3; ++i)
        out[i] = float_to_fract(&values[i]);
}

float get_fract(const uint8_t* bytes)
{
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    fract_to_float(&word);
    float value;
    std::memcpy(&value, &word, 4);
    return value;
}

void put_fract(uint8_t* bytes, float value)
{
    const uint32_t word = float_to_fract(&value);
    std::memcpy(bytes, &word, 4);
}

int iff_read_form_header(FILE* stream, IffFormHeader* header)
{
    uint8_t bytes[12];
    if (std::fread(bytes, 1, sizeof bytes, stream) != sizeof bytes)
        return 0;
    std::memcpy(&header->id, bytes, 4);
    header->length = get_be32(bytes + 4);
    std::memcpy(&header->type, bytes + 8, 4);
    return 1;
}

int iff_read_chunk_header(FILE* stream, IffChunkHeader* header)
{
    uint8_t bytes[8];
    if (std::fread(bytes, 1, sizeof bytes, stream) != sizeof bytes)
        return 0;
    std::memcpy(&header->id, bytes, 4);
    header->length = get_be32(bytes + 4);
    return 1;
}

long iff_read_string(FILE* stream, char* buffer)
{
    // The string is a length byte, the text, and one pad byte when the total would be odd; the
    // buffer must take length plus one bytes for the terminator, up to 256.
    const int length = std::fgetc(stream);
    if (length == EOF)
        return 0;
    if (length > 0 && std::fread(buffer, 1, std::size_t(length), stream) != std::size_t(length))
        return 0;
    buffer[length] = '\0';
    if ((length & 1) == 0 && std::fgetc(stream) == EOF)
        return 0;
    // Length 3 takes 1+3 = 4 bytes, length 4 takes 1+4+1 = 6.
    return (length + 2) & ~1;
}

int iff_write_bytes(FILE* stream, const void* data, std::size_t length)
{
    return length == 0 || std::fwrite(data, 1, length, stream) == length;
}

long iff_write_form_header(FILE* stream, IffId type, uint32_t length)
{
    uint8_t bytes[12];
    std::memcpy(bytes, &IFF_FORM, 4);
    put_be32(bytes + 4, length);
    std::memcpy(bytes + 8, &type, 4);
    if (!iff_write_bytes(stream, bytes, sizeof bytes))
        return 0;
    // The type's four bytes are counted inside length, so the form takes 8 + length, rounded up to
    // even: length 5 gives 14.
    return long((uint64_t(length) + 9) & ~uint64_t(1));
}

long iff_write_chunk_header(FILE* stream, IffId id, uint32_t length)
{
    uint8_t bytes[8];
    std::memcpy(bytes, &id, 4);
    put_be32(bytes + 4, length);
    if (!iff_write_bytes(stream, bytes, sizeof bytes))
        return 0;
    return long((uint64_t(length) + 9) & ~uint64_t(1));
}

long iff_write_chunk(FILE* stream, IffId id, const void* data, uint32_t length)
{
    const long size = iff_write_chunk_header(stream, id, length);
    if (size == 0)
        return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The body goes out in pieces of at most IFF_PIECE bytes; a failed piece returns 0 with part
    // of the chunk already written.
    for (uint32_t done = 0; done < length;) {
        const uint32_t piece = length - done < IFF_PIECE ? length - done : uint32_t(IFF_PIECE);
        if (!iff_write_bytes(stream, bytes + done, piece))
            return 0;
        done += piece;
    }
    // An odd body gets one pad byte so the next chunk starts on an even offset; the returned size
    // already counts it.
    if ((length & 1) && std::fputc(0, stream) == EOF)
        return 0;
    return size;
}

uint32_t iff_string_size(const char* text)
{
    std::size_t length = text ? std::strlen(text) : 0;
    // Clipped to 255 because the length is stored in one byte; it must match iff_write_string so
    // that precomputed chunk lengths agree with what is written.
    if (length > 255)
        length = 255;
    return uint32_t((length + 2) & ~std::size_t(1));
}

long iff_write_string(FILE* stream, const char* text)
{
    std::size_t length = text ? std::strlen(text) : 0;
    if (length > 255)
        length = 255;
    if (std::fputc(int(length), stream) == EOF)
        return 0;
    if (!iff_write_bytes(stream, text, length))
        return 0;
    if ((length & 1) == 0 && std::fputc(0, stream) == EOF)
        return 0;
    return long((length + 2) & ~std::size_t(1));
}

long iff_patch_chunk_header(FILE* stream, IffId id, uint32_t body)
{
    // The stream must sit just after a body of that length that follows its header: this seeks
    // back over both, rewrites the header with the real length, then seeks forward to the same
    // position.
    if (std::fseek(stream, -(long(body) + 8), SEEK_CUR) != 0)
        return 0;
    const long size = iff_write_chunk_header(stream, id, body);
    if (size == 0 || std::fseek(stream, long(body), SEEK_CUR) != 0)
        return 0;
    return size;
}
