// Scrolling the timeline: where a scroll-bar action moves the first frame or
// row shown, which keys scroll which way, and the bounds the view accepts.
#pragma once

#include "editors/stage/action/timeline.h"

enum class ScrollAction {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    Top,
    Bottom,
    ThumbPosition,
    ThumbTrack,
    EndScroll
};

// The first frame (or row) after the action on a scroll bar with range; the
// last position is maximum - page + 1 (at least the minimum), a page step is
// page - 1 (page when the page is 1 or less).
int scroll_target(const ScrollRange& range, ScrollAction action, int thumb);

// Whether the scroll bar's position follows (not while tracking the thumb
// and not at the end of scrolling).
bool scroll_updates_position(ScrollAction action);

// A scrolling key: Page Up, Page Down, Home and End scroll horizontally with
// Ctrl and vertically without; Left and Right by a frame, Up and Down by a
// row. False for other keys.
struct ScrollKeyAction {
    bool horizontal = false;
    ScrollAction action = ScrollAction::EndScroll;
};
bool scroll_key_action(int key, bool ctrl, ScrollKeyAction* out);

// Sets the first frame (1..frame count) or row (0..actor count); false and
// unchanged outside.
bool set_first_frame(TimelineView* view, int frame);
bool set_first_row(TimelineView* view, int row);
