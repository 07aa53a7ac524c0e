// What object effects need of the object records they are lent: the walk
// over the tree they are given, subgroups by name, a face's corners, and the
// replacement of geometry arrays and shape-state point blocks through the
// host's allocator. The module carries these itself; it calls nothing of
// the program but the host's services.
#pragma once

#include "core/model/object.h"
#include "modules/api/fx_module.h"
#include "modules/effects/framework/fx_entry.h"

class FxBlocks;
struct StateBlock;
struct Subgroup;

// The next object after `object` in the tree of `root`, depth first: its
// children in order, then its next sibling, climbing back through parents,
// never past the root. Null at the end.
Object* fx_next_object(Object* object, const Object* root);

// The object's subgroup whose name equals `name` byte for byte, or null (also
// for an empty name).
Subgroup* fx_find_subgroup(Object* object, const char* name);

// Face i's three corner points: the two points of its first edge, then the
// point of its second edge that is neither. False when the face names an
// edge or point the object does not have, or has no third point.
bool fx_face_corners(const Object* object, int face, int corners[3]);

// The shape-state point blocks (kind 102) of an object whose points are
// renumbered, made before anything changes and put in place afterwards.
// Entry i of each new block is entry source[i] of its old block. Only blocks
// that fit the old point count are rebuilt; others are left as they are.
struct FxPointStates {
    StateBlock** fresh = nullptr; // the new blocks, in the order of `old`
    StateBlock** old = nullptr;
    int count = 0;
};

// Makes the new blocks; 0 when memory ran out (nothing is left allocated).
int fx_prepare_point_states(const FxServices* services, Object* object, int old_point_count,
                            const int* source, int new_point_count, FxPointStates* states);
// Links each new block in place of its old one and frees the old ones.
void fx_commit_point_states(const FxServices* services, FxPointStates* states);
// Frees prepared blocks that were not committed.
void fx_discard_point_states(const FxServices* services, FxPointStates* states);

// New point and edge arrays for an object whose points and edges are
// renumbered or added to, with the old point each new point stands for
// (for the shape states).
struct FxPointEdgeArrays {
    Vector* points = nullptr;
    uint8_t* point_marks = nullptr;
    Edge* edges = nullptr;
    uint8_t* edge_marks = nullptr;
    int* source = nullptr;
    int point_count = 0, edge_count = 0;
};

// Takes zero-filled arrays for the counts from the set; false when one of
// them could not be had.
bool fx_take_point_edge_arrays(FxBlocks& blocks, int points, int edges, FxPointEdgeArrays* arrays);
// Puts the arrays in place of the object's (the old ones go back to the
// host) and sets the counts; the set no longer frees them.
void fx_put_point_edge_arrays(const FxServices* services, FxBlocks& blocks, Object* object,
                              const FxPointEdgeArrays& arrays);

// Gives the array in `slot` (old_count entries) back to the host and puts
// `fresh` there.
template <typename T>
void fx_replace_array(const FxServices* services, T*& slot, T* fresh, int old_count)
{
    fx_free(services, slot, uint32_t(old_count * sizeof(T)));
    slot = fresh;
}
