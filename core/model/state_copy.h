// Copies of states and of single state blocks, for one object or a group.
// 1 on success, 0 on failure.
#pragma once

#include "core/model/state.h"

// Makes a new state named to with copies of the from-state's blocks of the
// mask's groups.
int state_copy(Object* object, const char* from, const char* to, uint16_t mask);
// Copies the first block of that kind into to_state, marked BLOCK_ADDED; 1
// also when the source lacks the kind.
int state_copy_block(State* to_state, const State* from_state, uint16_t kind);
int state_copy_tree(Object* object, const char* from, const char* to, uint16_t mask);
