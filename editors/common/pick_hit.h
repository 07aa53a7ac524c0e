// Hit tests of a click and the box and lasso selections. A click hits what
// lies within 3 pixels of it in the clicked pane: in an orthographic pane 3
// pixels turned into world units on each of the pane's two axes, in the
// perspective pane (only in display mode Edit) 3 pixels on the screen. List
// order decides between several hits, not distance.
#pragma once

#include "display/pane_projection.h"
#include "editors/common/lasso_table.h"
#include "editors/common/pick_context.h"

#include <functional>

// The last click: its pane's projection (the pane kind is the projection's),
// the pixel, and the world point under it.
struct PickClick {
    const PaneProjection* proj = nullptr;
    int x = 0;
    int y = 0;
    Vector world{0, 0, 0};
};

// The pick tolerance in pixels.
constexpr int PICK_TOLERANCE = 3;

// The first object in depth-first order whose origin lies within the
// tolerance, or null. With within_current only the current object and its
// descendants count; without it objects already picked are skipped.
Object* FindObjectAtClick(CPickContext* ctx, const PickClick& click, bool within_current);
// The 1-based number of the first point of the current object from start
// (0-based) upward within the tolerance, or 0; passing the answer back as
// start cycles through coincident points.
int FindPointAtClick(CPickContext* ctx, const PickClick& click, int start);
// The 1-based number of the first unpicked knot of the edited path within
// the tolerance, or 0 (pick modes Edit Path and above only).
int FindKnotAtClick(CPickContext* ctx, const PickClick& click);

using PickObjectCallback = std::function<int(Object*)>;
using PickElementCallback = std::function<int(int)>;

// Hands every object (object modes) or every point or knot of the current
// object (element modes) that projects inside the box (edges included) or the
// lasso of the pane to the callback.
void PickInBox(CPickContext* ctx, const Rect& box, const PaneProjection& proj,
               const PickObjectCallback& onObject, const PickElementCallback& onElement);
void PickInLasso(CPickContext* ctx, const LassoTable& lasso, const PaneProjection& proj,
                 const PickObjectCallback& onObject, const PickElementCallback& onElement);
