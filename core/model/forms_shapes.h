// The shapes a new forms object starts with, and how parts kept from the old
// object are turned when its cross-section plane or its symmetry changes.
// Section coordinates: u = x and v = y for sections in the X-Y plane,
// u = -z and v = y for the Y-Z plane; the depth is z or x.
#pragma once

#include "core/kernel/vector.h"
#include "core/model/forms_layout.h"

// A circle of radius 100 in P points: point i at angle a = i x 2 pi / P,
// normally u = 100 sin a, v = -100 cos a (point 0 at the bottom); with
// symmetry 2, which mirrors v alone, u = 100 cos a, v = 100 sin a (point 0
// on the horizontal axis). The depth coordinate is 0.
void forms_default_section(Vector* section, int P, int sectionsXY, int symmetry);

// The formers of a new object, which with the default section make a sphere
// of radius 100: slice s at angle b = (s + 1/2) pi / S and depth 100 cos b,
// line A at u = -100 sin b and B at +100 sin b, for two former views line C
// at v = -100 sin b and D at +100 sin b. A spacer line runs from depth 100
// down to -100.
void forms_default_formers(Vector* formers, const FormsLayout& layout);

// Moves points kept from an object whose sections lay in the other plane:
// each keeps y and its section coordinates (and depth).
void forms_turn_to_plane(Vector* points, int count, int toXY);

// Turns kept sections a quarter in their plane when symmetry 2 is entered,
// (u, v) -> (-v, u), or left, (u, v) -> (v, -u).
void forms_quarter_turn(Vector* points, int count, int sectionsXY, int entering);

// The same change for the formers of two former views: the two views
// exchange their lines, slice by slice.
void forms_exchange_former_views(Vector* formers, int S, int sectionsXY, int entering);
