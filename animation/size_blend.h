// Sizes between two bars (or two morphed objects) grow by ratios: the cubic
// runs on the logarithm of each component's ratio, so halfway from 1 to 4 is
// 2. A component that starts or ends at 0, or changes its sign, has no ratio:
// it goes linearly instead, and never becomes infinite or not a number.
#pragma once

#include "animation/cubic.h"
#include "core/kernel/vector.h"

// The size between `previous` and `value`. The previous tangent comes from
// the change prevFrom -> prevTo, the next one from value -> next; null for
// none.
void blend_sizes(Vector* out, const Vector* previous, const Vector* value, const Vector* prevFrom,
                 const Vector* prevTo, const Vector* next, const CubicSpan& span);
