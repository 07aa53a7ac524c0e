// Dragging a range on the timeline: a new bar laid out in a gap, or an end
// of an existing bar. A state machine fed with the window's mouse, key and
// timer events; the window runs the loop, paints the range as it changes and
// applies the result after its undo snapshot.
#pragma once

#include "editors/stage/action/timeline.h"

enum class DragState {
    Waiting,  // the pointer has not left the anchor frame's cell yet
    Dragging, // the range follows the pointer
    Accepted, // ended with the range taken
    Cancelled // ended without a change
};

struct DragRange {
    int anchor = 0;
    int row = -1;
    int track = -1;
    int lo = 1;
    int hi = 1;
    int start = 0;
    int end = 0;
    int firstStart = 0; // the range the drag began with
    int firstEnd = 0;
    DragState state = DragState::Waiting;
    long leftAtMs = -1; // when the pointer left the strip, -1 while inside

    bool ended() const { return state == DragState::Accepted || state == DragState::Cancelled; }
};

// Starts a drag from anchor over start..end within lo..hi. False (no drag)
// when the anchor lies past the frame count, the frame count is below lo,
// or lo and hi (hi lowered to the frame count) leave no room.
bool drag_begin(DragRange* drag, int anchor, int row, int track, int start, int end, int lo, int hi,
                int frameCount);

// The frame under x on the frame grid, for a pointer inside the strip.
int drag_frame_at(const TimelineView& view, int x);

// A mouse move, or the left button's release (button_up), at x, y at the
// time now_ms. True when the range changed.
bool drag_pointer(DragRange* drag, const TimelineView& view, int x, int y, bool button_up,
                  long now_ms);

// Keys during the drag: Enter and Space accept, Escape cancels; the right
// button cancels too.
void drag_key(DragRange* drag, int key);
void drag_right_button(DragRange* drag);

// The 50 ms timer: while dragging with the pointer outside the strip,
// scrolls the view towards the pointer, faster the longer it stays out.
// True when the first frame shown changed.
bool drag_tick(const DragRange& drag, TimelineView* view, int x, long now_ms);
