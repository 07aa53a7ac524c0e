// Morphing an object actor between the objects of its object-file bars: the
// object of this bar (B) moves from the previous bar's object (P) towards
// its own state over the bar's frames, with the same cubic as the tracks, the
// bar before P (PP) and the next bar (N) shaping the tangents. Frames of
// objects below the top, sizes, points, face colours, brush and texture
// settings and path knots all morph; the top object's frame is the tracks'.
#pragma once

#include "animation/cubic.h"

class CStageEvaluator;
struct Object;

// The four objects of a morph; PP and N may be null.
struct MorphSet {
    Object* pp = nullptr;
    Object* p = nullptr;
    Object* b = nullptr;
    Object* n = nullptr;
};

// Whether two hierarchies have the same shape: walked depth first together,
// every object pairs with one whose parent is the partner of its own parent,
// and both walks end together.
int check_same_groups(const Object* object, const Object* other);

// Morphs B's hierarchy in place; the hierarchies must have the same shape
// (check_same_groups). Warnings (point, face or knot counts differ) go
// through the evaluator once per call. 1 on success.
int morph_tree(CStageEvaluator& ev, const MorphSet& set, const CubicSpan& span);

// One object of B and its partners. With `child` the frames are taken as
// given in their parents' coordinates and morphed too; the top object's frame
// is left to the tracks. `warned` collects the warnings already told.
void morph_objects(CStageEvaluator& ev, const MorphSet& set, const CubicSpan& span, bool child,
                   unsigned* warned);

// The key cells of a cycle object moved toward those of the previous bar's
// object by the fraction. Both must hold cells of the same ids throughout
// their hierarchies; otherwise the warning is told and the object's key
// cells are dropped.
void morph_key_cells(CStageEvaluator& ev, Object* object, const Object* previous, double fraction);
