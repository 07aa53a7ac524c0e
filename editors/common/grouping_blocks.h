// The Grouping blocks (kind 101) of object states hold an object's frame
// relative to its parent in that state. When an object changes parent these
// routines re-express the blocks so that restoring a state still puts every
// object where it was.
#pragma once

#include "core/kernel/axis_frame.h"
#include "core/model/object.h"
#include "core/model/state.h"

// The object's Grouping block in the state of that name, or null.
StateBlock* grouping_block(const Object* object, const char* name);
AxisFrame grouping_frame(const StateBlock* block);
void set_grouping_frame(StateBlock* block, const AxisFrame& frame);

// The object's present frame relative to its parent (its world frame when it
// has none).
AxisFrame frame_in_parent(const Object* object);

// The Grouping blocks of the descendants of object in the named state, given
// relative to old_frame, become relative to new_frame.
void rebase_descendant_blocks(Object* object, const char* name, const AxisFrame& old_frame,
                              const AxisFrame& new_frame);

// child leaves its parent P for P's parent (or the top level): each of its
// Grouping blocks, relative to P, is composed with P's block of that state
// (or P's present frame in its parent when P lacks one). Its descendants'
// blocks stay relative to child and need no change.
void lift_blocks_over_parent(Object* child, const Object* parent);

// object was just attached to parent: r = object's frame in parent's frame;
// each Grouping block becomes r placed in the parent's block of that state
// (r alone when the parent has none), and the descendants' blocks follow.
void rebase_blocks_to_parent(Object* object, const Object* parent);

// The object became free: its Grouping blocks become the identity frame;
// with keep_descendants its descendants' blocks are first re-expressed into
// that frame so they keep their place relative to the object.
void reset_blocks(Object* object, bool keep_descendants);
