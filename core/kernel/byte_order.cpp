/*
 * Converts numbers between the host order and the big-endian order of the program's files, and
 * between floats and 16.16 fixed-point words. The swaps and the get/put helpers only move bytes.
 * The fract routines combine a swap with scaling by 65536, and get_fract and put_fract wrap them
 * around byte buffers with memcpy, so unaligned buffers can be read and written.
 */
#include "core/kernel/byte_order.h"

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
    // Example: 0x11223344 becomes 0x44332211; the middle bytes are masked so that the outer bytes
    // cannot spill into them.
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
    const int32_t fixed = int32_t(swap_long(*word));
    // The constant is 1/65536. Example: the file bytes 00 01 80 00 give 0x00018000 = 98304, which
    // is 1.5.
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
    // A float times 65536 is exact in double, so these tests see the true value. The bounds lie
    // half a unit beyond the int32 range, which catches values that would round to something
    // outside it.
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
