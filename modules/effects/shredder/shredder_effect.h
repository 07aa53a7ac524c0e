// The shredder effect for one frame: every object of the tree breaks into
// pieces that are cut loose and thrown from the root object's position, the
// farther ones later; the same fields, frame and seed always give the same
// result.
#pragma once

#include "modules/api/fx_module.h"

struct Object;

namespace shredder {

// The module's apply entry (fields native, flags byte, frames): 1, or 0
// after a report when memory ran out.
int32_t fx_apply(const FxServices* services, Object* object, int32_t* fields, uint8_t flags,
                 uint16_t start, uint16_t end, uint16_t frame, uint16_t sub_frame);

} // namespace shredder
