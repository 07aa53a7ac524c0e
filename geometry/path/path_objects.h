// New path objects: the Add Path object of two knots, and a path made from
// picked axis objects (Make Path, Make Closed Path).
#pragma once

#include "core/model/object.h"
#include "geometry/path/path_edit.h"

// A new path object named "PATH" with two knots 100 units apart along Y,
// open or closed (then both segments bow out along X), its segment lengths
// solved and its display cache made. Null after "Not enough memory".
Object* create_path_object(int closed);

// Joins the picked axis objects, in pick order, into one path: the first
// picked object receives a knot for each (its frame and size), the others
// are unpicked, unlinked and freed. Every picked object must be a plain axis
// (no knots, points or children), else "objects must be axes only" and
// nothing changes; fewer than two picked objects do nothing.
void make_path_from_axes(CPathEditContext* editor, int closed);
