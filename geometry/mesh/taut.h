// Taut: the picked points between the first and the last one picked are
// pulled onto the line through those two.
#pragma once

struct MeshEditor;

// Each interior picked point (list positions 1 to count - 2) moves to its
// projection onto the infinite line through the first and the last picked
// point. "First and last point must be distinct" when they coincide, and
// nothing moves; an empty list does nothing. 1 when points moved.
int taut_points(MeshEditor* editor);
