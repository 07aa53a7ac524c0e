/*
 * Exercises the IFF helpers: four-character ids, 16.16 fixed-point conversion of floats and
 * vectors, byte swaps, chunk and form headers, counted strings and back-patched chunk lengths. A
 * Scratch wraps a temporary stdio stream, so each write can be checked as raw bytes and then read
 * back through the same stream. The chunk tests compare the sizes the writers return, which count
 * header, body and pad, with the bytes that actually reach the stream. The patch test relies on
 * each patch leaving the stream after the data it closes.
 */
#include "core/files/iff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A scratch stream and the bytes written to it.
struct Scratch {
    // std::tmpfile gives an update-mode stream that is removed when closed, and the destructor
    // closes it, so each Scratch leaves no file behind.
    FILE* stream = std::tmpfile();
    ~Scratch() { std::fclose(stream); }
    // Returns every byte written so far without moving the write position. It flushes, notes the
    // end offset, reads from the start, then seeks back to that end. A failing ftell (-1) gives an
    // empty vector.
    std::vector<uint8_t> bytes()
    {
        std::fflush(stream);
        const long end = std::ftell(stream);
        std::vector<uint8_t> out(std::size_t(end > 0 ? end : 0));
        std::rewind(stream);
        if (!out.empty()) {
            EXPECT_EQ(std::fread(out.data(), 1, out.size(), stream), out.size());
        }
        // The C standard requires a positioning call between a read and a later write on an update
        // stream. Seeking to the recorded end also makes later writes append after the existing
        // bytes.
        std::fseek(stream, end, SEEK_SET);
        return out;
    }
    // Preloads bytes for a read test and rewinds, so the reader under test starts at offset 0.
    void load(const std::vector<uint8_t>& data)
    {
        std::fwrite(data.data(), 1, data.size(), stream);
        std::rewind(stream);
    }
};

// The word from float_to_fract is already in file byte order, so copying it out gives the bytes as
// a file would hold them: 1.0 becomes 00 01 00 00.
std::vector<uint8_t> fract_bytes(float value)
{
    const uint32_t word = float_to_fract(&value);
    std::vector<uint8_t> out(4);
    std::memcpy(out.data(), &word, 4);
    return out;
}

} // namespace

TEST(Iff, IdsAreCharactersInReadingOrder)
{
    // iff_id packs the four characters so that its bytes in memory match the string, which lets a
    // raw id read from a file be compared with it directly.
    const IffId form = iff_id("FORM");
    EXPECT_EQ(std::memcmp(&form, "FORM", 4), 0);
    // All four characters count, so a trailing space and a trailing zero byte give different ids.
    EXPECT_NE(iff_id("OBJ "), iff_id("OBJ\0"));
}

TEST(Iff, FloatToFractRoundsToNearestAndSaturates)
{
    struct Case {
        float value;
        std::vector<uint8_t> bytes;
    };
    // The cases trace the 16.16 rounding. 0.5/65536 is half a unit and rounds up to 1, -0.5/65536
    // rounds away from zero to -1 (ff ff ff ff), and 0.25/65536 rounds to 0. Anything beyond the
    // range, including the infinities, clamps to 7fffffff or 80000000. NaN of either sign and -0.0
    // give 0. 32767.99999f is stored as 32768.0 in a float, so it saturates too.
    const Case cases[] = {
        {1.0f, {0x00, 0x01, 0x00, 0x00}},
        {-1.0f, {0xff, 0xff, 0x00, 0x00}}, // symmetric: no creep toward zero
        {40000.0f, {0x7f, 0xff, 0xff, 0xff}},
        {-40000.0f, {0x80, 0x00, 0x00, 0x00}},
        {0.5f / 65536.0f, {0x00, 0x00, 0x00, 0x01}},
        {-0.5f / 65536.0f, {0xff, 0xff, 0xff, 0xff}},
        {0.25f / 65536.0f, {0x00, 0x00, 0x00, 0x00}},
        {-32768.0f, {0x80, 0x00, 0x00, 0x00}},
        {32767.99999f, {0x7f, 0xff, 0xff, 0xff}},
        {-0.0f, {0x00, 0x00, 0x00, 0x00}},
        {1.0e30f, {0x7f, 0xff, 0xff, 0xff}},
        {-1.0e30f, {0x80, 0x00, 0x00, 0x00}},
        {INFINITY, {0x7f, 0xff, 0xff, 0xff}},
        {-INFINITY, {0x80, 0x00, 0x00, 0x00}},
        {NAN, {0x00, 0x00, 0x00, 0x00}},
        {-NAN, {0x00, 0x00, 0x00, 0x00}},
    };
    // The value is streamed on failure so the message names the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(fract_bytes(c.value), c.bytes) << c.value;
}

TEST(Iff, FractToFloatIsExactAndRoundTripsRepeatedSaves)
{
    // 7fffffff is 32767 + 65535/65536, which a float cannot hold exactly, so this comparison
    // allows a few ULPs.
    const uint8_t largest[4] = {0x7f, 0xff, 0xff, 0xff};
    EXPECT_FLOAT_EQ(get_fract(largest), 32767.99998f);
    const uint8_t smallest[4] = {0x80, 0x00, 0x00, 0x00};
    EXPECT_EQ(get_fract(smallest), -32768.0f);
    const uint8_t minus_one[4] = {0xff, 0xff, 0x00, 0x00};
    EXPECT_EQ(get_fract(minus_one), -1.0f);

    // Saving and loading a value many times must not move it.
    for (float start : {-12.3456f, 12.3456f, -0.7f, -31000.25f}) {
        float value = start;
        uint8_t bytes[4];
        // The first save may round the start value to a 1/65536 step. After that the value lies on
        // the grid, so each later put/get pair must give it back unchanged.
        put_fract(bytes, value);
        const float first = get_fract(bytes);
        value = first;
        for (int i = 0; i < 20; ++i) {
            put_fract(bytes, value);
            value = get_fract(bytes);
        }
        EXPECT_EQ(value, first) << start;
        // The first load must stay within one step, 1/65536, of the starting float.
        EXPECT_NEAR(first, start, 1.0 / 65536);
    }
}

TEST(Iff, VectorConversionInPlace)
{
    const float values[3] = {1.0f, -2.5f, 100.0f};
    uint32_t words[3];
    // float_to_vector writes three fract words, and vector_to_float later turns them back into
    // floats in the same storage.
    float_to_vector(words, values);
    uint8_t bytes[12];
    std::memcpy(bytes, words, 12);
    // -2.5 is -0x28000 in units of 1/65536, which is 0xfffd8000 in 32 bits, read big-endian from
    // the second word.
    EXPECT_EQ(get_be32(bytes + 4), 0xfffd8000u);
    // The conversion runs in place: the words now hold float bit patterns, copied out so they can
    // be compared exactly, since 1, -2.5 and 100 are exact in 16.16.
    vector_to_float(words);
    float back[3];
    std::memcpy(back, words, 12);
    EXPECT_EQ(back[0], 1.0f);
    EXPECT_EQ(back[1], -2.5f);
    EXPECT_EQ(back[2], 100.0f);
}

TEST(Iff, Swaps)
{
    EXPECT_EQ(swap_short(0x1234), 0x3412);
    EXPECT_EQ(swap_long(0x12345678u), 0x78563412u);
    uint16_t words[2] = {0x0102, 0x0304};
    swap_words(words, 2);
    EXPECT_EQ(words[0], 0x0201);
    EXPECT_EQ(words[1], 0x0403);
    uint32_t longs[3] = {1, 2, 3};
    // swap_vector swaps three 32-bit words, so the third, 3, becomes 0x03000000.
    swap_vector(longs);
    EXPECT_EQ(longs[2], 0x03000000u);
}

TEST(Iff, ChunkWritesAndTheirSizes)
{
    struct Case {
        uint32_t length;
        long size;
        std::size_t bytes;
    };
    // The returned size is 8 header bytes plus the body rounded up to even: length 5 gives 8 + 5 +
    // 1 = 14, and length 6 also gives 14. The header itself keeps the unpadded length.
    const Case cases[] = {
        {0, 8, 8},   // an end marker is the header alone
        {5, 14, 14}, // header, body, pad
        {6, 14, 14},
        {70000, 70008, 70008}, // written in pieces
    };
    for (const Case& c : cases) {
        Scratch scratch;
        // The body bytes i*7+1 change from position to position, so a piece written out of place
        // or twice would show in the comparison.
        std::vector<uint8_t> body(c.length);
        for (std::size_t i = 0; i < body.size(); ++i)
            body[i] = uint8_t(i * 7 + 1);
        EXPECT_EQ(iff_write_chunk(scratch.stream, iff_id("TEST"), body.data(), c.length), c.size);
        const std::vector<uint8_t> out = scratch.bytes();
        ASSERT_EQ(out.size(), c.bytes);
        EXPECT_EQ(std::memcmp(out.data(), "TEST", 4), 0);
        EXPECT_EQ(get_be32(out.data() + 4), c.length);
        EXPECT_TRUE(std::equal(body.begin(), body.end(), out.begin() + 8));
        // An odd length ends with one zero pad byte.
        if (c.length & 1) {
            EXPECT_EQ(out.back(), 0);
        }
    }
    Scratch scratch;
    // The header writers return the whole size the chunk will take, not just the header bytes: 8 +
    // 5 + pad = 14 for the chunk, and 8 + 4 = 12 for the form.
    EXPECT_EQ(iff_write_chunk_header(scratch.stream, iff_id("ODD "), 5), 14);
    EXPECT_EQ(iff_write_form_header(scratch.stream, iff_id("TDDD"), 4), 12);
}

TEST(Iff, CountedStringsAndThePadRule)
{
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    // A counted string is a length byte, the text, and a zero pad when those two are odd in total.
    // "ABCD" is 5 bytes and gets a pad, while "ABC" is 4 and does not. An empty or null string
    // writes a zero length plus a pad.
    const Case cases[] = {
        {"ABCD", {4, 'A', 'B', 'C', 'D', 0}},
        {"ABC", {3, 'A', 'B', 'C'}},
        {"", {0, 0}},
        {nullptr, {0, 0}},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        EXPECT_EQ(iff_write_string(scratch.stream, c.text), long(c.bytes.size()));
        EXPECT_EQ(iff_string_size(c.text), c.bytes.size());
        EXPECT_EQ(scratch.bytes(), c.bytes);

        std::rewind(scratch.stream);
        char buffer[256];
        // Reading consumes the pad too, so the stream position afterwards equals the written size.
        EXPECT_EQ(iff_read_string(scratch.stream, buffer), long(c.bytes.size()));
        EXPECT_STREQ(buffer, c.text ? c.text : "");
        EXPECT_EQ(std::ftell(scratch.stream), long(c.bytes.size()));
    }
}

TEST(Iff, LongStringsAreCutTo255)
{
    const std::string text(300, 'x');
    Scratch scratch;
    // Text past 255 characters is cut: 1 + 255 = 256 bytes, which is even, so no pad is added.
    EXPECT_EQ(iff_write_string(scratch.stream, text.c_str()), 256);
    std::rewind(scratch.stream);
    char buffer[256];
    EXPECT_EQ(iff_read_string(scratch.stream, buffer), 256);
    EXPECT_EQ(std::string(buffer), std::string(255, 'x'));
}

TEST(Iff, ReadsFailAtEndOfFile)
{
    Scratch scratch;
    // A form header needs twelve bytes and only ten are there, so the read fails with 0 and leaves
    // end-of-file set. The same bytes do hold a whole 8-byte chunk header, so after a rewind that
    // read succeeds with id FORM and length 4.
    scratch.load({'F', 'O', 'R', 'M', 0, 0, 0, 4, 'T', 'D'});
    IffFormHeader form;
    EXPECT_EQ(iff_read_form_header(scratch.stream, &form), 0);
    EXPECT_TRUE(std::feof(scratch.stream));

    std::rewind(scratch.stream);
    IffChunkHeader chunk;
    EXPECT_EQ(iff_read_chunk_header(scratch.stream, &chunk), 1);
    EXPECT_EQ(chunk.id, IFF_FORM);
    EXPECT_EQ(chunk.length, 4u);

    Scratch cut;
    // The length byte claims 5 characters but only two follow, so the read fails.
    cut.load({5, 'A', 'B'});
    char buffer[256];
    EXPECT_EQ(iff_read_string(cut.stream, buffer), 0);
    Scratch no_pad;
    // A length byte plus "AB" is three bytes, which is odd, so a pad must follow; its absence also
    // fails the read.
    no_pad.load({2, 'A', 'B'});
    EXPECT_EQ(iff_read_string(no_pad.stream, buffer), 0);
}

TEST(Iff, BackPatchedLengthsAtTwoLevels)
{
    Scratch scratch;
    // Both chunk headers go out with length 0 and are patched afterwards. Each patch is given its
    // body length and returns the chunk's full padded size, which becomes the body length of the
    // chunk around it: string 6, INNR 8 + 6 = 14, OUTR 8 + 14 = 22. The inner chunk must therefore
    // be patched first.
    ASSERT_EQ(iff_write_form_header(scratch.stream, iff_id("TDDD"), 4), 12);
    ASSERT_EQ(iff_write_chunk_header(scratch.stream, iff_id("OUTR"), 0), 8);
    ASSERT_EQ(iff_write_chunk_header(scratch.stream, iff_id("INNR"), 0), 8);
    const long string = iff_write_string(scratch.stream, "HELLO");
    ASSERT_EQ(string, 6);
    const long inner = iff_patch_chunk_header(scratch.stream, iff_id("INNR"), uint32_t(string));
    ASSERT_EQ(inner, 14);
    const long outer = iff_patch_chunk_header(scratch.stream, iff_id("OUTR"), uint32_t(inner));
    ASSERT_EQ(outer, 22);
    EXPECT_EQ(std::ftell(scratch.stream), 12 + 22);
    // The form header fills bytes 0–11, OUTR starts at 12 with its length at 16, and INNR starts
    // at 20 with its length at 24. The string's length byte, 5, is at 28.
    const std::vector<uint8_t> out = scratch.bytes();
    EXPECT_EQ(get_be32(out.data() + 16), 14u);
    EXPECT_EQ(get_be32(out.data() + 24), 6u);
    EXPECT_EQ(out[28], 5);
}
