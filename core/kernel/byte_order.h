// Byte order and fixed point of the program's files: numbers there are
// big-endian (the host is little-endian) and coordinates are 16.16 fixed
// point ("fracts"). Used by the file readers and writers and by the state
// blocks, which keep the file form in memory.
#pragma once

#include <cstddef>
#include <cstdint>

// Byte-order helpers. The file form of every number is big-endian.
uint16_t swap_short(uint16_t value);
void swap_word(uint16_t* word);
void swap_words(uint16_t* words, std::size_t count);
uint32_t swap_long(uint32_t value);
void swap_longs(uint32_t* words, std::size_t count);
void swap_vector(uint32_t* words);

// Reads a big-endian 16- or 32-bit number from a byte buffer, and stores one.
uint16_t get_be16(const uint8_t* bytes);
uint32_t get_be32(const uint8_t* bytes);
void put_be16(uint8_t* bytes, uint16_t value);
void put_be32(uint8_t* bytes, uint32_t value);

// Fixed point: a signed 32-bit big-endian integer holding value x 65536.
// fract_to_float turns the file word in place into the float it stands for;
// float_to_fract returns the file word (already big-endian) for a float,
// rounded to the nearest fract (halves away from zero, the same for both
// signs) and saturated to the largest fract of the value's sign. NaN has no
// fract; it is stored as 0.
void fract_to_float(uint32_t* word);
void vector_to_float(uint32_t* words);
uint32_t float_to_fract(const float* value);
void float_to_vector(uint32_t* out, const float* values);

// Conveniences over the two: a fract from / into a byte buffer.
float get_fract(const uint8_t* bytes);
void put_fract(uint8_t* bytes, float value);
