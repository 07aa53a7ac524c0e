// Routines shared by the state files and their tests; not for other callers.
#pragma once

#include "core/model/state.h"

// The size state_block_size gives, without setting any count.
int32_t expected_block_size(const Object* object, uint16_t kind, uint32_t stored_size);

// state_delete_data on a state already found.
void delete_state_data(State* state, uint16_t mask);

// Clears the marks of a completed operation from a state and its blocks.
void commit_state_marks(State* state);
