// Routines shared by the state files and their tests; not for other callers.
#pragma once

#include "core/model/state.h"

// The size state_block_size gives, without setting any count.
int32_t expected_block_size(const Object* object, uint16_t kind, uint32_t stored_size);

// state_delete_data on a state already found.
void delete_state_data(State* state, uint16_t mask);

// Brush and texture parameter blocks of map entries.
uint32_t map_block_size(const MapEntry* entry);
void map_to_block(const MapEntry* entry, StateBlock* block);
// True when the block holds the parameters of an entry of the same kind.
bool map_matches_block(const MapEntry* entry, const StateBlock* block);
// Blends the entry's axes and numeric parameters toward the block (t = 1
// copies them).
void restore_map_from_block(MapEntry* entry, const StateBlock* block, double t);

// Clears the marks of a completed operation from a state and its blocks.
void commit_state_marks(State* state);
