// Bones bend a skin: an object with faces whose descendants include bone
// axes. Each bone names two face subgroups of the skin: the big one, the
// whole region the bone influences, and the small one, the part that moves
// rigidly with it. Points outside the big subgroup stay, points of the small
// one follow the bone, and points between blend along the surface with a
// bulge that keeps the bend from collapsing. The skin's "DEFAULT" state holds
// its rest shape, each bone's "DEFAULT" state its rest frame.
#pragma once

#include "core/kernel/axis_frame.h"
#include "core/model/object.h"

struct ObjectEditorHooks;

// Point classes of one bone's run.
constexpr uint8_t BONE_SMALL = 1;     // on a face of the small subgroup
constexpr uint8_t BONE_FIXED = 2;     // on a face outside the big subgroup
constexpr uint8_t BONE_BLEND = 4;     // on neither
constexpr uint8_t BONE_NO_MOVING = 8; // distance to the moving part not known
constexpr uint8_t BONE_NO_FIXED = 16; // distance to the fixed part not known

// 1 when the object is a skin (points, a subgroup, a "DEFAULT" state with
// points) with at least one valid bone below it, else 0.
int check_bones(const Object* skin);

// Resets the skin to its rest shape and lets every bone bend it in walk
// order. On failure (a bone names a subgroup the skin lacks, memory is short)
// the skin's points go back to where they were before the run and the user
// is told. With refresh the display caches of the skin and its descendants
// are updated afterwards (also after a failure). 1 on success.
int apply_bones(Object* skin, int refresh, const ObjectEditorHooks* hooks);

// check_bones, then apply_bones when it passed; 1 only when both succeed.
int update_bones(Object* skin, int refresh, const ObjectEditorHooks* hooks);

// The bulge factor of a bend by theta: 1 / cos(0.49 theta) - 1.
double bone_bulge(double theta);

// The frame a blend-zone point at fraction w (df / L) of a bend from rest to
// current is carried by: rest blended toward current by w, its origin pushed
// out by 2k w (1 - w) L along the bend's outward direction.
AxisFrame bone_blend_frame(const AxisFrame& rest, const AxisFrame& current, double w,
                           double length);
