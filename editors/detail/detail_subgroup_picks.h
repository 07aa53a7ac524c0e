// Pick menu workers on the current object that grow the picks and show
// hidden elements again. They work on the editor's pick state and draw
// through its operations, so they run without a window too.
#pragma once

class CPickContext;

// Grows the picks by one ring: every shown face with a picked point brings
// its shown edges (except in pick mode Points) and their shown end points;
// in pick mode Faces the face itself is picked too.
void pick_more(CPickContext* ctx);

// Every face gets all four view bits; every edge and point lacking one gets
// them and is drawn. 1 when an edge or a point changed (the shaded view must
// then be rebuilt).
int unhide_all(CPickContext* ctx);

// Marks (0x20) every shown, unpicked point of the current object: what Hide
// Unpicked then hides.
void mark_unpicked_points(CPickContext* ctx);
