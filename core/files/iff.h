// The byte layer under the program's IFF files (object files and staging
// files): form and chunk headers, chunk bodies written in pieces, counted
// strings.
//
// Every routine works on an open stdio stream in binary mode at the position
// where the caller left it, and none of them shows a message. Numbers in the
// files are big-endian; the host is little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/kernel/byte_order.h"

// An IFF id is four ASCII characters. In memory it is one word whose bytes in
// memory order are the characters, so ids are compared and stored whole and
// are never swapped.
using IffId = uint32_t;

constexpr IffId iff_id(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 |
           uint32_t(uint8_t(text[2])) << 16 | uint32_t(uint8_t(text[3])) << 24;
}

constexpr IffId IFF_FORM = iff_id("FORM");

// Readers step over a chunk by its padded length: bodies of odd length are
// followed by one zero byte so that every chunk starts at an even offset.
// (Wider than a length: the largest odd length pads past 32 bits.)
constexpr uint64_t iff_padded(uint32_t length)
{
    return uint64_t(length) + (length & 1);
}

// Form header as read: "FORM", the length (host order after the read) that
// counts the type and everything after it, and the form type.
struct IffFormHeader {
    IffId id;
    uint32_t length;
    IffId type;
};

// Chunk header as read: the id and the body length (host order after the
// read), which counts neither the header nor the pad byte.
struct IffChunkHeader {
    IffId id;
    uint32_t length;
};

// Reading. Each returns 0 when the read failed (end of file or error); the
// caller tells the two apart with ferror.
int iff_read_form_header(FILE* stream, IffFormHeader* header);
int iff_read_chunk_header(FILE* stream, IffChunkHeader* header);
// Reads a counted string into a buffer of at least 256 bytes, NUL-terminated,
// and steps over its pad byte. Returns the bytes consumed, (n + 2) & ~1.
long iff_read_string(FILE* stream, char* buffer);

// Writing. Each returns 0 when a stdio call failed.
// Both header writers return (length + 9) & ~1: what the whole form or chunk
// occupies with its header and pad byte.
long iff_write_form_header(FILE* stream, IffId type, uint32_t length);
long iff_write_chunk_header(FILE* stream, IffId id, uint32_t length);
// Header, body in pieces of at most IFF_PIECE bytes, pad byte when odd.
long iff_write_chunk(FILE* stream, IffId id, const void* data, uint32_t length);
// A counted string; a null or empty text is two zero bytes. Texts longer than
// 255 bytes are cut to 255. Returns the bytes written (always even).
long iff_write_string(FILE* stream, const char* text);
// The bytes a counted string occupies in the file: (n + 2) & ~1.
uint32_t iff_string_size(const char* text);

// Writes raw bytes, checking the count the stream reports; 1 or 0.
int iff_write_bytes(FILE* stream, const void* data, std::size_t length);

// Back-patching for chunks whose length is known only afterwards: the header
// was written with length 0 and `body` bytes followed it. Seeks back over the
// body and header, rewrites the header with the real length and seeks forward
// again. Returns the header writer's result, or 0.
long iff_patch_chunk_header(FILE* stream, IffId id, uint32_t body);

// Large bodies are written and read in pieces of this size.
constexpr std::size_t IFF_PIECE = 32764;
