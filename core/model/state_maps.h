// Brush and texture entries of an object as state blocks: the block each
// entry is stored in, and blending an entry toward a stored block.
#pragma once

#include "core/model/state.h"

// The size of the block that holds the entry's parameters, and the block
// filled from the entry.
uint32_t map_block_size(const MapEntry* entry);
void map_to_block(const MapEntry* entry, StateBlock* block);
// True when the block holds the parameters of an entry of the same kind.
bool map_matches_block(const MapEntry* entry, const StateBlock* block);
// Blends the entry's axes and numeric parameters toward the block (t = 1
// copies them).
void restore_map_from_block(MapEntry* entry, const StateBlock* block, double t);
