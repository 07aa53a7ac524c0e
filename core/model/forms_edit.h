// The edits of a forms block's point array that change its counts: a slice
// or section points added, points deleted, a key section made or unmade.
// Each builds the new arrays from the old ones into arrays the caller
// allocated for the new counts (the layout's arrays with S + 1 slices, P + n
// points, K + 1 or K - 1 keys); the old arrays are left as they were.
#pragma once

#include "core/kernel/vector.h"
#include "core/model/forms_layout.h"

#include <cstdint>

// Copies an S-point former line into an (S + 1)-point line with one midpoint
// inserted: after `slice` (the midpoint of slice and slice + 1), or for the
// last slice before it (the midpoint of the last two).
void insert_former_point(const Vector* source, Vector* target, int slice, int S);

// A new slice beside `slice` in every former line; key slices beyond it move
// up by one, and a key on the last slice stays on the last slice.
void forms_insert_slice(const FormsLayout& layout, const Vector* points, const uint16_t* keys,
                        int slice, Vector* outPoints, uint16_t* outKeys);

// New section points after each of the n positions, in every key section
// alike: each the midpoint of the points before and after it (after the
// last point, the first).
void forms_insert_section_points(const FormsLayout& layout, const Vector* points,
                                 const int* positions, int n, Vector* outPoints);

// Why a delete is refused.
enum FormsDeleteRefusal : int {
    FORMS_DELETE_OK = 0,
    FORMS_DELETE_NOTHING,            // no deletable point is picked
    FORMS_DELETE_ON_AXIS,            // a section point on a symmetry axis
    FORMS_DELETE_TOO_FEW_POINTS,     // fewer than 3 section points would remain
    FORMS_DELETE_KEY_SLICE,          // a former point of a key slice
    FORMS_DELETE_TOO_FEW_SLICES,     // fewer than 2 slices would remain
    FORMS_DELETE_TOO_FEW_FOR_SEALED, // no slice left between two sealed ends
};
// The message of a refusal, or null.
const char* forms_delete_message(int refusal);

// Marks (one byte per point of the edit object, 1 = deleted) what deleting
// the picked points takes: their positions in every key section when the
// first picked point is a section point, every former point of their slices
// when it is a former point. The refusal, with the counts left in newP and
// newS.
int forms_mark_deletion(const FormsLayout& layout, const uint16_t* keys, int currentKey,
                        const uint16_t* picked, int pickedCount, uint8_t* marks, int* newP,
                        int* newS);

// The unmarked points in order; each key slice drops by the deleted slices
// below it.
void forms_delete_marked(const FormsLayout& layout, const Vector* points, const uint16_t* keys,
                         const uint8_t* marks, Vector* outPoints, uint16_t* outKeys);

// Where a key section made at a slice that is no key goes: before the first
// key whose slice lies beyond it (keys stay sorted by slice).
int forms_new_key_position(const uint16_t* keys, int K, int slice);

// Makes the slice a key: its section copies the following key when it comes
// first, the preceding one when it comes last, and else blends its two
// neighbours at the slice (interpolate_section). The new key's index.
int forms_make_key(const FormsLayout& layout, const Vector* points, const uint16_t* keys, int slice,
                   Vector* outPoints, uint16_t* outKeys);

// Removes key k with its section.
void forms_unmake_key(const FormsLayout& layout, const Vector* points, const uint16_t* keys, int k,
                      Vector* outPoints, uint16_t* outKeys);
