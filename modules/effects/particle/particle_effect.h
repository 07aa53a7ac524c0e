// The particle effect for one frame: the faces of every object of a tree
// become free triangles that fly from the root object's position, each from
// its own seed, so that any frame can be computed alone.
#pragma once

#include "modules/api/fx_module.h"
#include "modules/effects/particle/particle_fields.h"

struct Axes;
struct Object;
struct Vector;

namespace particle {

// The per-object procedure: marks, detaches or emits, and moves the moving
// faces. 1, or 0 after a report (the object keeps its arrays).
int apply_object(const FxServices* services, Object* object, const Vector& origin, const Axes& axes,
                 const Params& params);

// The module's apply entry (fields native, flags byte, frames).
int32_t fx_apply(const FxServices* services, Object* object, int32_t* fields, uint8_t flags,
                 uint16_t start, uint16_t end, uint16_t frame, uint16_t sub_frame);

} // namespace particle
