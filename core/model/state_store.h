// Storing an object's data into a named state, for one object or a whole
// group. 1 on success, 0 on failure.
#pragma once

#include "core/model/state.h"

// Stores the groups of the mask from source (the object itself, or its
// counterpart in a parallel hierarchy) into the object's state of that name.
// With STATE_NEW in the mask a missing state or group is created; without it
// only the groups the state already holds are rewritten. child_mode: the
// object is stored as part of a whole group. Exhausted memory leaves the state
// exactly as it was.
int state_store(Object* object, const Object* source, const char* name, uint16_t mask,
                bool child_mode);
// The same on the object and every descendant, paired in pre-order with the
// source's; a failure anywhere leaves every state of the tree as it was.
int state_store_tree(Object* object, const Object* source, const char* name, uint16_t mask);
