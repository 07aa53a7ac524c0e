/*
 * Reads and writes IFF form and chunk headers, chunk bodies and counted strings on a binary stdio
 * stream. Ids are copied as raw bytes, while lengths pass through the big-endian helpers. Every
 * size returned counts padding to an even offset, so callers can add the results up to get chunk
 * lengths.
 */
#include "core/files/iff.h"

#include <cmath>
#include <cstring>

int iff_read_form_header(FILE* stream, IffFormHeader* header)
{
    uint8_t bytes[12];
    // A short read, whether at end of file or on error, returns 0 and leaves the header partly
    // unset.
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
    const int length = std::fgetc(stream);
    if (length == EOF)
        return 0;
    // A count byte of n needs n more bytes; the buffer must hold n + 1, at most 256.
    if (length > 0 && std::fread(buffer, 1, std::size_t(length), stream) != std::size_t(length))
        return 0;
    buffer[length] = '\0';
    // The count byte plus an even number of characters is odd, so a pad byte follows. "abc" uses 4
    // bytes and has no pad; an empty string uses 2.
    if ((length & 1) == 0 && std::fgetc(stream) == EOF)
        return 0;
    // Every valid string consumes at least 2 bytes, so 0 can only mean failure.
    return (length + 2) & ~1;
}

int iff_write_bytes(FILE* stream, const void* data, std::size_t length)
{
    // A zero length never touches data, so a null pointer is allowed then.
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
    // 8 header bytes, the length and a pad byte if odd: length 5 gives 14. The sum is taken in 64
    // bits so a length near 2^32 doesn't wrap.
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
    for (uint32_t done = 0; done < length;) {
        // Writes at most IFF_PIECE bytes per call.
        const uint32_t piece = length - done < IFF_PIECE ? length - done : uint32_t(IFF_PIECE);
        if (!iff_write_bytes(stream, bytes + done, piece))
            return 0;
        done += piece;
    }
    if ((length & 1) && std::fputc(0, stream) == EOF)
        return 0;
    return size;
}

uint32_t iff_string_size(const char* text)
{
    std::size_t length = text ? std::strlen(text) : 0;
    if (length > 255)
        length = 255;
    // Uses the same 255-byte cut and padding as iff_write_string, so a chunk can be sized before
    // its strings are written.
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
    // The stream must sit right after the body, before any pad byte; otherwise the seek lands off
    // the header.
    if (std::fseek(stream, -(long(body) + 8), SEEK_CUR) != 0)
        return 0;
    const long size = iff_write_chunk_header(stream, id, body);
    if (size == 0 || std::fseek(stream, long(body), SEEK_CUR) != 0)
        return 0;
    return size;
}
