// The byte layouts of brush and texture blocks, the accessors for their
// unaligned floats and words, and the conversion of a block's data between
// its file form and its memory form.
#pragma once

#include "core/model/state.h"

#include <cstdint>

// Brush and texture blocks keep the byte layout of their file form, with the
// numbers in host form: 16-bit words as they are, floats as floats. Floats
// are not all on 4-byte boundaries, so they are read and written through the
// helpers below. A brush block is the body of the brush chunk without its
// name; a texture block is the body of the texture chunk without its name,
// with two zero bytes after the flags word (so the block is 202 bytes where
// the chunk body is 200). The old forms 110 and 111 are the first 104 and 180
// bytes of these layouts.
namespace brush_block {
constexpr uint32_t USAGE = 0;
constexpr uint32_t FLAGS = 2;
constexpr uint32_t AXES = 4; // 15 floats: origin, X, Y, Z, size
constexpr uint32_t WORD = 64;
constexpr uint32_t MAX_SEQUENCE = 66;
constexpr uint32_t SUBGROUP = 68;
constexpr uint32_t TACKING_STATE = 86;
constexpr uint32_t LABEL = 104;
constexpr uint32_t MIX = 122;
constexpr uint32_t FROM = 126;
constexpr uint32_t TO = 130;
} // namespace brush_block

namespace texture_block {
constexpr uint32_t FLAGS = 0;
constexpr uint32_t PAD = 2;
constexpr uint32_t AXES = 4;    // 15 floats
constexpr uint32_t PARAMS = 64; // 16 floats
constexpr uint32_t PARAM_KINDS = 128;
constexpr uint32_t SUBGROUP = 144;
constexpr uint32_t TACKING_STATE = 162;
constexpr uint32_t LABEL = 180;
constexpr uint32_t MIX = 198;
} // namespace texture_block

float block_float(const StateBlock* block, uint32_t offset);
void set_block_float(StateBlock* block, uint32_t offset, double value);
uint16_t block_word(const StateBlock* block, uint32_t offset);
void set_block_word(StateBlock* block, uint32_t offset, uint16_t value);

// Converts a block's data between the file form (floats as big-endian 16.16
// fixed point, 16- and 32-bit integers big-endian) and the memory form, in
// place. to_memory: 1 from file form, 0 to file form.
void state_block_convert(StateBlock* block, int to_memory);
