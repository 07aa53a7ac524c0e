// Returning an object (or a group) to a named state, or blending toward it by
// a fraction. 1 on success, 0 on failure.
#pragma once

#include "core/model/state.h"

// Sets the object's data of the mask's groups from the named state, blended
// by fraction (1.0 copies). When the object's frame moves, its points and
// knots move with it. child_mode is accepted for callers that restore a group
// object by object; the blend is the same. 0 when the state does not exist.
int state_restore(Object* object, const char* name, uint16_t mask, double fraction,
                  bool child_mode);
// The same on the object and every descendant that has the state; with the
// Grouping group, children follow their parents. 0 when no object of the tree
// has the state.
int state_restore_tree(Object* object, const char* name, uint16_t mask, double fraction);
