// Editing a path: the work arrays an editor keeps while the knots of its
// current object are edited (pick mode Edit Path), and what the path
// commands need of that editor. The editors derive from CPathEditContext;
// its fields are theirs and its operations reach their drawing and undo.
// Nothing here draws.
#pragma once

#include "core/kernel/list.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "core/model/pick_modes.h"
#include "geometry/path/knot.h"

#include <cstdint>

// The pick mode in which the knots of the current object are edited; the
// knot modes of the Spline editor lie above it.
constexpr int PICK_MODE_EDIT_PATH = PICK_EDIT_PATH;

// Mark bytes of knots and segments: the low four bits are the views that
// show it, then picked and highlighted.
constexpr uint8_t KNOT_MARK_VIEWS = 0x0f;
constexpr uint8_t KNOT_MARK_PICKED = 0x10;
constexpr uint8_t KNOT_MARK_HIGHLIGHTED = 0x20;

// What is drawn of one knot: five display points (the knot, the ends of its
// two handles, and the grab tips 8 units beyond them) whose view data the
// panes fill, and a copy of the knot.
enum KnotDisplayPoint {
    KNOT_POINT = 0,
    KNOT_POINT_X_HANDLE = 1,
    KNOT_POINT_Z_HANDLE = 2,
    KNOT_POINT_X_TIP = 3,
    KNOT_POINT_Z_TIP = 4,
    KNOT_DISPLAY_POINTS = 5,
};

struct KnotWorkRecord {
    CachePoint points[KNOT_DISPLAY_POINTS];
    Knot knot;
};

// The grab tips lie this far beyond the handle ends.
constexpr float KNOT_TIP_DISTANCE = 8.0f;

// The work arrays, one entry per knot of the edited object. All are present
// or none; they exist from path_edit_begin to path_edit_end.
struct PathEditArrays {
    uint16_t knot_count = 0; // knots of the object when the arrays were built
    KnotWorkRecord* records = nullptr;
    uint8_t* knot_marks = nullptr;
    uint8_t* segment_marks = nullptr; // marks of the segment that leaves each knot
    uint16_t* picked_knots = nullptr; // indices of the picked knots
    uint16_t picked_knot_count = 0;
    uint16_t* picked_segments = nullptr; // start knots of the picked segments
    uint16_t picked_segment_count = 0;
    uint16_t current_knot = NO_KNOT; // knot under the cursor
};

// Allocates zeroed arrays for count knots into arrays (which must hold none);
// 0 knots allocate nothing. 1, or 0 with nothing allocated.
int path_edit_arrays_alloc(PathEditArrays* arrays, int count);
// Frees the arrays and zeroes every field (current knot: none).
void path_edit_arrays_free(PathEditArrays* arrays);

// Fills a work record from its knot: the copy and the five display points,
// marked not yet projected.
void path_knot_handles(KnotWorkRecord* record, const Knot* knot);

// What the path routines need of the editor.
class CPathEditContext {
public:
    CPathEditContext();
    // Frees the work arrays.
    virtual ~CPathEditContext();
    CPathEditContext(const CPathEditContext&) = delete;
    CPathEditContext& operator=(const CPathEditContext&) = delete;

    // 1 to go on (an undo copy taken, or the user chose to go on without
    // one), 0 to cancel the command.
    virtual int AskUndoMemory() { return 1; }
    virtual void ClearHighlights() {}
    // Clears the panes' changed areas before objects are changed.
    virtual void EraseDirtyRects() {}
    virtual void DrawPickedKnots() {}
    // Refreshes the pick state after the marks changed, and redraws.
    virtual void UpdatePicks() {}
    virtual void RedrawAllObjects() {}

    Object* current_object = nullptr; // the object whose knots are edited
    int pick_mode = 0;
    List picked_objects; // picked objects, linked through their pick nodes
    int picked_count = 0;
    PathEditArrays path; // the work arrays while a path is edited
};

// Starts editing the current object's knots: the old arrays are freed, new
// zeroed ones made for its knot count, the picks cleared and the records
// filled. 1; 0 when memory is short, with no arrays left (the caller tells
// the user).
int path_edit_begin(CPathEditContext* editor);

// Frees the work arrays and clears the knot count and both pick counts.
void path_edit_end(CPathEditContext* editor);

// Rebuilds every work record from the current object's knots and sets the
// current knot to none. Without keep_marks every knot and segment mark
// becomes 15 (shown, not picked) and both pick lists are emptied. When the
// object's knot count no longer matches the arrays (an undo swapped in
// another copy) the arrays are made anew, marks reset; 0 when that fails,
// which leaves no arrays.
int path_edit_refresh(CPathEditContext* editor, int keep_marks);

// The object that the path commands work on: the current object when the
// arrays were built for its knots, else null.
Object* path_edit_object(const CPathEditContext* editor);
