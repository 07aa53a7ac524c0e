// The object walks that follow the preparation in both scan renderers: every
// object into the scan buckets, one a step, and the buckets advanced to the
// zone; then every object's faces set up for the hit tests, one a step.
#pragma once

class CRenderer;
class CScanBuckets;
struct Object;

// Phases of the walks, as the scan renderers number their phases.
constexpr int SCAN_WALK_BUCKETS = 3;
constexpr int SCAN_WALK_FACES = 4;
constexpr int SCAN_WALK_DONE = 5;

// One step of the walks. *phase is SCAN_WALK_BUCKETS or SCAN_WALK_FACES and
// *walk the next object of the renderer's list (null past the last); the
// first walk starts at the list's first object. At the end of a walk *phase
// moves on (to SCAN_WALK_DONE after the faces). The face set-up calls the
// renderer's face hook when callHook is set. STEP_MORE, or STEP_FAILED when
// the buckets could not take an object.
int scan_walk_step(CRenderer* renderer, CScanBuckets* buckets, int callHook, int* phase,
                   Object** walk);
