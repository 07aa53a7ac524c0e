// The octree walk as the tracer first had it, kept as the reference the
// tracer's own walk must agree with: cells strictly front to back through
// each interior node's mid-plane crossings taken one at a time, every listed
// item tested from the last to the first, each at most once.
#pragma once

#include "render/tracer/ray_tests.h"

// The nearest hit of the ray (item null when none), with the walk's marks
// and the same start items and grounds as octree_walk.
void reference_walk(Octree* tree, WalkRay* ray, const WalkMark* marks, int markCount,
                    OctreeItem* const* grounds, int groundCount);
