// Pick menu workers on the current object that grow the picks and show
// hidden elements again. They work on the editor's pick state and draw
// through its operations, so they run without a window too.
#pragma once

class CPickContext;

// Grows the picks by one ring: every shown face with a picked point brings
// its shown edges (except in pick mode Points) and their shown end points;
// in pick mode Faces the face itself is picked too.
void pick_more(CPickContext* ctx);

// Every face, edge and point gets all four view bits. 1 when any of them
// changed: the caller then draws the scene again (the elements shown lie
// under the object's axes and centre marker, which are drawn over them)
// and rebuilds the shaded view.
int unhide_all(CPickContext* ctx);

// Marks (0x20) every shown, unpicked point of the current object: what Hide
// Unpicked then hides.
void mark_unpicked_points(CPickContext* ctx);
