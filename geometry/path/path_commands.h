// The knot commands of pick mode Edit Path on the editor's current object:
// delete the picked knots, split (fracture) the segments that leave them,
// break those segments, append a knot, and tell the path's length. A command
// that changes the knot count builds every new array first and swaps them in
// only when all succeeded; on "Not enough memory", or when the undo copy is
// refused, the path stays as it was and the result is 0. The shape data of
// the object's states goes whenever the knot count changes.
#pragma once

#include "core/kernel/vector.h"
#include "geometry/path/path_edit.h"

// Deletes the picked knots. Links into deleted knots are followed on to the
// next surviving knot, which is then linked and the bridging segment solved
// again and picked; links that lead nowhere are dropped (the path is then
// open). At least two knots must stay ("You must leave at least two
// points"). 1 when done; 0 at once outside Edit Path or with no knot picked.
int path_delete_points(CPathEditContext* editor);

// Splits every segment that leaves a picked knot at its middle: paths keep
// their shape with solved lengths, splines split their Bezier curve. The
// split knots and new knots end picked with every segment that touches them.
// "That would result in too many segments" past 32767 knots. 1 when done;
// 0 at once outside Edit Path or with no knot picked.
int path_split_segments(CPathEditContext* editor);

// Cuts the segment that leaves each picked knot. Lengths stay; a closed path
// is closed no more. Outside Edit Path or with no knot picked: nothing.
void path_break_segments(CPathEditContext* editor);

// Appends an unlinked spline knot at point (Y axis from knot 0, or the front
// view's normal on an object without knots), shown, unpicked. From pick mode
// Edit Path up; "Too many points" at 32767 knots. 1, or 0.
int path_append_knot(CPathEditContext* editor, const Vector* point);

// "Path length = %.4f" for the first picked path object; in Edit Path,
// "Path length (picked) = %.4f of %.4f" with the picked knots' segments for
// the edited path. Nothing for an object that is no path or has no knots.
void show_path_length(CPathEditContext* editor);
