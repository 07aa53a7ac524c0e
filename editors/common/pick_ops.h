// The operations that pick, unpick and clear objects and elements, keep the
// flags and the index arrays in step, and move and use the highlight. They
// work on a CPickContext (the editor) and draw through its operations; the
// editors' command handlers and mouse handlers call them.
//
// One rule holds throughout: an element is picked exactly when its flag byte
// has 0x10, and then it is in its array exactly once, in pick order.
// Unpicking an object clears its picked and highlighted bits together
// (OBJ_UNPICK_MASK).
#pragma once

#include "editors/common/pick_context.h"

// --- Objects -------------------------------------------------------------

// Appends the object to the picked list unless it is there; draws it when
// asked; in pick mode Groups its subtree is picked too.
void PickObject(CPickContext* ctx, Object* object, bool draw);
// Marks every object below as picked; a descendant that was in the picked
// list itself leaves it, so that a group is listed once, by its top object.
void PickSubtree(CPickContext* ctx, List* children, bool draw);
// Only for an object in the picked list.
void UnpickObject(CPickContext* ctx, Object* object);
// Clears the unpick mask on every object of the tree.
void ClearPickFlags(List* list);
// Unpick all, by pick mode.
void ClearAllPicks(CPickContext* ctx);
// The ClearHighlights of the pick rules.
void pick_clear_highlights(CPickContext* ctx);

// --- Elements ------------------------------------------------------------

// Clears 0x10 and 0x20 on every element of the current object, then sets
// 0x10 on each element listed in the arrays (the arrays are the authority).
void SyncElementPickFlags(CPickContext* ctx);
// Every unpicked edge with a picked end point becomes picked.
void PickEdgesOfPickedPoints(CPickContext* ctx);

// Picks one element of the current object with the cascade (a face brings
// its edges and points, an edge its points), drawing each newly picked one.
// 1 when the element itself was newly picked.
int pick_face(CPickContext* ctx, int face);
int pick_edge(CPickContext* ctx, int edge);
int pick_point(CPickContext* ctx, int point);
// Unpicks one picked element: flag cleared, index removed, drawn again.
// 0 when it was not picked (or out of range).
int unpick_face(CPickContext* ctx, int face);
int UnpickEdge(CPickContext* ctx, int edge);
int unpick_point(CPickContext* ctx, int point);

// Range kinds of PickRange.
enum PickRangeKind : int {
    RANGE_SINGLE = 0, // the first index alone
    RANGE_FROM = 1,   // from the first index to the last element
    RANGE_TO = 2,     // from element 0 to the last index
    RANGE_BETWEEN = 3 // between the two indices, whichever is larger
};
// Picks (or with unpick, unpicks) a range of faces, edges or points.
// Without Shift held picking first unpicks everything. 0 when the range
// lies outside the elements or the mode has no elements.
int PickRange(CPickContext* ctx, int first, int last, int kind, bool unpick, bool shift);

// Picks a knot of the edited path with the segments it brings.
void PickKnot(CPickContext* ctx, int knot);
int unpick_knot(CPickContext* ctx, int knot);

// --- Highlight and its commands ------------------------------------------

enum HighlightStep : int {
    HIGHLIGHT_FIRST = 0,
    HIGHLIGHT_NEXT = 1,
    HIGHLIGHT_PREV = -1,
};
// Pick/Highlight First, Next, Prev.
void MoveHighlight(CPickContext* ctx, int step);
// Pick/Pick Highlighted (unless Shift is held everything is unpicked first).
void PickHighlighted(CPickContext* ctx, bool shift);
// Pick/Unpick Highlighted and Pick/Unpick Last Picked.
void UnpickHighlighted(CPickContext* ctx);
void UnpickLastPicked(CPickContext* ctx);
// Whether the highlight names an item of the mode (Pick Highlighted and
// Unpick Highlighted are enabled).
bool has_highlighted_item(CPickContext* ctx);
// Whether the mode has items for Highlight First/Next/Prev.
bool has_items_to_highlight(CPickContext* ctx);
// The count of the mode's pick list (Unpick Last Picked, Sort).
int picked_item_count(CPickContext* ctx);
// Whether a point, edge or face of the object carries the highlight mark.
bool any_element_highlighted(const Object* o);

// Highlights during a box or lasso drag: the object (in pick mode Groups
// with its whole subtree), or a knot of the edited path (a knot out of
// range is passed over).
void highlight_object(CPickContext* ctx, Object* object);
void highlight_knot(CPickContext* ctx, int knot);

// After a box or lasso drag: turn highlights into picks. With all 0 only the
// first new pick is made.
void PickHighlightedPoints(CPickContext* ctx, bool all);
void PickHighlightedEdges(CPickContext* ctx, bool all);
void PickHighlightedFaces(CPickContext* ctx, bool all);
void PickHighlightedKnots(CPickContext* ctx, bool all);
void PickHighlightedObjects(CPickContext* ctx, bool all);

// The Pick All of the editors.
void PickAll(CPickContext* ctx);

// Functions/Snap to Grid: the picked points of the current object move to
// the nearest grid intersections.
void SnapPickedPoints(CPickContext* ctx);

// Operations of PickSubgroup.
enum SubgroupOperation : int {
    SUBGROUP_PICK = 0,
    SUBGROUP_UNPICK = 1,
    SUBGROUP_UNHIDE = 2,
};
// Applies the operation to the subgroup's faces, or (after asking which) to
// its edges or points. 0 on Cancel or when nothing applies.
int PickSubgroup(CPickContext* ctx, const Subgroup* subgroup, int operation);

// The object becomes the highlighted one; with ask, views that do not show
// its origin may be centred on it after a question.
void CenterViewsOnObject(CPickContext* ctx, Object* object, bool ask);

// Pick/Sort: the picked items move to the front in pick order. 0 when
// nothing changed (the user was told why).
int PickSort(CPickContext* ctx);
