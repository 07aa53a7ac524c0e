// Transforms applied to the picked points of an object and to picked path
// knots. Headless: the editor hands the object or its knot work copies and
// refreshes its own work records afterwards.
#pragma once

#include "editors/common/transform.h"

#include <cstdint>

struct Knot;
struct Object;
struct ObjectEditorHooks;

// The centre of the bounding box of the object's picked points (minimum +
// 0.5 · (maximum − minimum)); 0 when no point is picked.
int picked_points_centre(const Object* object, Vector* centre);

// Moves the picked points (mark 0x10) and refreshes their cache records,
// then the object's cache.
void transform_picked_points(const Transform* tf, Object* object, const ObjectEditorHooks* hooks);
// Writes the moved positions of the picked points into their cache records
// only.
void preview_picked_points(const Transform* tf, Object* object);

// Moves one knot: its position as a point; a spline knot (flag bit 0) turns
// and stretches its two handle directions, which become unit again, taking
// the stretch into the handle lengths with stretchLengths; other knots turn
// their three axes. 1 for a spline knot.
int transform_knot(const Transform* tf, Knot* knot, int stretchLengths);

// Moves the picked knots (numbers into knots; numbers outside are skipped):
// the position as a point; spline knots turn and stretch their handle
// directions, which become unit again with the stretch in their lengths;
// other knots turn their axes and scale their lengths by the uniform factor
// (the first picked knot also by the X and Y factors when the transform
// scales). Then every picked segment that leaves a path knot and has segment
// flag 4 is solved again from both of its knots (segmentFlags may be null).
void transform_picked_knots(const Transform* tf, Knot* knots, int count, const uint16_t* picked,
                            int pickedCount, const uint16_t* pickedSegments, int segmentCount,
                            const uint8_t* segmentFlags);
