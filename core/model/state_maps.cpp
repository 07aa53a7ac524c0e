// Brushes and textures in states: a map entry written into its parameter
// block, and blended back from one.
#include "core/model/state_maps.h"
#include "core/kernel/blend.h"
#include "core/model/state_convert.h"
#include "core/model/state_internal.h"

#include <cstring>

// The axes are copied as raw bytes into the 60 bytes from offset 4 to 64 of both layouts, so a
// larger FrameSize would run into the fields after them.
static_assert(sizeof(FrameSize) == 60, "the axes of a map are 15 floats");

namespace {

// A raw copy with no conversion; the caller keeps offset plus count within the block's size.
void put_bytes(StateBlock* block, uint32_t offset, const void* bytes, uint32_t count)
{
    std::memcpy(state_block_data(block) + offset, bytes, count);
}

void put_floats(StateBlock* block, uint32_t offset, const float* values, uint32_t count)
{
    // Floats go in host form byte for byte, so no alignment is needed at any offset.
    put_bytes(block, offset, values, std::size_t{4} * count);
}

void get_floats(const StateBlock* block, uint32_t offset, float* values, uint32_t count)
{
    std::memcpy(values, state_block_data(block) + offset, std::size_t{4} * count);
}

// Blends count floats of values toward the block's (a plain copy at t = 1).
void blend_floats(float* values, const StateBlock* block, uint32_t offset, uint32_t count, double t)
{
    // The buffer caps count at 16, the size of the texture parameters, the longest run blended.
    float stored[16];
    get_floats(block, offset, stored, count);
    // An exact copy at t = 1 keeps the stored values free of rounding from the blend.
    if (t == 1.0)
        std::memcpy(values, stored, std::size_t{4} * count);
    else
        floats_lerp(values, stored, t, count);
}

} // namespace

uint32_t map_block_size(const MapEntry* entry)
{
    // A nonzero kind means a brush; zero means a texture.
    return entry->kind ? BRUSH_BLOCK_SIZE : TEXTURE_BLOCK_SIZE;
}

void map_to_block(const MapEntry* entry, StateBlock* block)
{
    // Every field of the chosen layout is written, so the block must be at least
    // map_block_size(entry) bytes.
    if (entry->kind) {
        const BrushMap& b = entry->brush;
        set_block_word(block, brush_block::USAGE, b.usage);
        set_block_word(block, brush_block::FLAGS, b.flags);
        put_bytes(block, brush_block::AXES, &entry->axes, sizeof(FrameSize));
        set_block_word(block, brush_block::WORD, b.word);
        // Narrowed to 16 bits: values above 65535 wrap.
        set_block_word(block, brush_block::MAX_SEQUENCE, static_cast<uint16_t>(b.max_sequence));
        put_bytes(block, brush_block::SUBGROUP, b.subgroup, NAME_SIZE);
        put_bytes(block, brush_block::TACKING_STATE, b.tacking_state, NAME_SIZE);
        put_bytes(block, brush_block::LABEL, b.label, NAME_SIZE);
        // Offsets 122, 126 and 130 are not multiples of 4, so these go through the float helper.
        set_block_float(block, brush_block::MIX, b.mix);
        set_block_float(block, brush_block::FROM, b.from);
        set_block_float(block, brush_block::TO, b.to);
    } else {
        const TextureMap& x = entry->texture;
        set_block_word(block, texture_block::FLAGS, x.flags);
        // These are the two zero bytes after the flags word that the chunk body lacks.
        set_block_word(block, texture_block::PAD, 0);
        put_bytes(block, texture_block::AXES, &entry->axes, sizeof(FrameSize));
        put_floats(block, texture_block::PARAMS, x.params, 16);
        put_bytes(block, texture_block::PARAM_KINDS, x.param_kinds, 16);
        put_bytes(block, texture_block::SUBGROUP, x.subgroup, NAME_SIZE);
        put_bytes(block, texture_block::TACKING_STATE, x.tacking_state, NAME_SIZE);
        put_bytes(block, texture_block::LABEL, x.label, NAME_SIZE);
        set_block_float(block, texture_block::MIX, x.mix);
    }
}

bool map_matches_block(const MapEntry* entry, const StateBlock* block)
{
    // Checking the size as well keeps shorter old-form blocks from being read past their end.
    return entry->kind ? block->kind == KIND_BRUSH && block->size == BRUSH_BLOCK_SIZE
                       : block->kind == KIND_TEXTURE && block->size == TEXTURE_BLOCK_SIZE;
}

void restore_map_from_block(MapEntry* entry, const StateBlock* block, double t)
{
    // AXES is 4 in both layouts; the stored axes are copied out because the block data need not be
    // aligned.
    uint32_t axes_at = entry->kind ? brush_block::AXES : texture_block::AXES;
    FrameSize stored;
    std::memcpy(&stored, state_block_data(block) + axes_at, sizeof stored);
    if (t == 1.0)
        entry->axes = stored;
    else
        frame_size_lerp(&entry->axes, &stored, t);
    if (entry->kind) {
        // The three floats lie back to back from offset 122, so one blend over 3 covers them;
        // words, names and flags are not restored.
        float numbers[3] = {entry->brush.mix, entry->brush.from, entry->brush.to};
        blend_floats(numbers, block, brush_block::MIX, 3, t);
        entry->brush.mix = numbers[0];
        entry->brush.from = numbers[1];
        entry->brush.to = numbers[2];
    } else {
        // Only the numeric parameters blend; the parameter kinds and names stay as they are.
        blend_floats(entry->texture.params, block, texture_block::PARAMS, 16, t);
        blend_floats(&entry->texture.mix, block, texture_block::MIX, 1, t);
    }
}
