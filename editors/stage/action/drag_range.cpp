/*
 * Turns the window's pointer, key and timer events into changes of a DragRange. drag_begin checks
 * the bounds and seeds both the current and the first range. drag_pointer keeps the drag Waiting
 * until the pointer leaves the anchor's cell, then lets the range follow the pointer's frame, and
 * a button release accepts it. drag_key and drag_right_button can end the drag as well. drag_tick
 * only reads the drag: it scrolls the view using leftAtMs, which drag_pointer sets when the
 * pointer leaves the strip.
 */
#include "editors/stage/action/drag_range.h"

#include <algorithm>

namespace {

// ASCII codes of carriage return, escape and space, compared with the key passed to drag_key.
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;

// The strip runs from the frame grid's left edge (past the name and label boxes) up to, but not
// including, rect.right.
bool inside_strip(const TimelineView& view, int x)
{
    return x >= view.rect.left + view.metrics.leftMargin && x < view.rect.right;
}

// The new range for the pointer's frame, decided by the range the drag
// began with: the end follows when the anchor was not the start, the start
// when it was not the end; a one-frame range grows from the anchor towards
// the pointer (either way, as the pointer crosses it).
void follow(DragRange* drag, int frame)
{
    // Example: the first range is 5..9. With anchor 9 the end follows, so a pointer at frame 3
    // gives 5..5. With anchor 5 the start follows, so frame 12 gives 5..9. With the one-frame
    // range 7..7, frame 4 gives 4..7 and frame 10 gives 7..10.
    if (drag->anchor != drag->firstStart) {
        drag->end = std::max(frame, drag->firstStart);
    } else if (drag->anchor != drag->firstEnd) {
        drag->start = std::min(frame, drag->firstEnd);
    } else {
        drag->start = std::min(frame, drag->anchor);
        drag->end = std::max(frame, drag->anchor);
    }
}

} // namespace

bool drag_begin(DragRange* drag, int anchor, int row, int track, int start, int end, int lo, int hi,
                int frameCount)
{
    // Example: with hi 120 and a frame count of 100, hi becomes 100. Only lo == hi is refused as
    // leaving no room.
    hi = std::min(hi, frameCount);
    if (anchor > frameCount || frameCount < lo || lo == hi)
        return false;
    *drag = DragRange{anchor, row, track, lo, hi, start, end, start, end};
    return true;
}

// Each column is ten digit cells plus a 2-pixel border, so 2 pixels per full column are taken off
// before dividing by the digit width. Example: digitWidth 8 and columnWidth 82, with dx 85: (86 -
// 2*1) / 8 = 10, giving firstFrame + 10. The result is clamped to the frames of the shown columns.
int drag_frame_at(const TimelineView& view, int x)
{
    const TimelineMetrics& m = view.metrics;
    const int dx = x - (view.rect.left + m.leftMargin);
    const int n = ((dx + 1) - 2 * ((dx + 1) / m.columnWidth)) / m.digitWidth;
    return view.firstFrame + std::clamp(n, 0, std::max(10 * view.columns - 1, 0));
}

bool drag_pointer(DragRange* drag, const TimelineView& view, int x, int y, bool button_up,
                  long now_ms)
{
    if (drag->ended())
        return false;
    // The pointer must leave the anchor's cell by more than one pixel sideways to start dragging.
    // Leaving it vertically, or releasing inside it, cancels, so a plain click changes nothing. An
    // anchor whose cell is not shown starts dragging at once.
    if (drag->state == DragState::Waiting) {
        TimelineRect cell;
        const bool shown =
            cell_rect(view, &cell, drag->row, drag->track, drag->anchor, drag->anchor);
        if (!shown || x < cell.left - 1 || x > cell.right + 1) {
            drag->state = DragState::Dragging;
        } else {
            if (y < cell.top - 1 || y > cell.bottom + 1 || button_up)
                drag->state = DragState::Cancelled;
            return false;
        }
    }
    bool changed = false;
    if (inside_strip(view, x)) {
        drag->leftAtMs = -1;
        // Clamping to lo..hi keeps the range within the bounds given to drag_begin, however far
        // the pointer goes.
        const int frame = std::clamp(drag_frame_at(view, x), drag->lo, drag->hi);
        const int start = drag->start;
        const int end = drag->end;
        follow(drag, frame);
        changed = start != drag->start || end != drag->end;
    } else if (drag->leftAtMs < 0) {
        drag->leftAtMs = now_ms;
    }
    // A release is accepted even outside the strip, after the range has taken its last frame.
    if (button_up)
        drag->state = DragState::Accepted;
    return changed;
}

void drag_key(DragRange* drag, int key)
{
    if (drag->ended())
        return;
    if (key == KEY_ENTER || key == KEY_SPACE)
        drag->state = DragState::Accepted;
    else if (key == KEY_ESCAPE)
        drag->state = DragState::Cancelled;
}

void drag_right_button(DragRange* drag)
{
    if (!drag->ended())
        drag->state = DragState::Cancelled;
}

// drag_pointer sets leftAtMs only while dragging, so a drag that is waiting, has ended, or has the
// pointer inside the strip never scrolls.
bool drag_tick(const DragRange& drag, TimelineView* view, int x, long now_ms)
{
    if (drag.state != DragState::Dragging || drag.leftAtMs < 0)
        return false;
    const long outside = now_ms - drag.leftAtMs;
    // Example: after 2500 ms outside, each tick moves 2 frames; after 7000 ms, 20 frames.
    const int step = outside >= 6000 ? 20 : outside >= 4000 ? 6 : outside >= 2000 ? 2 : 1;
    int first = view->firstFrame;
    // Scrolling right stops at the frame count and scrolling left at frame 1. Once the view
    // reaches the limit it no longer changes, so the result is false.
    if (x >= view->rect.right)
        first = std::min(first + step, view->frameCount);
    else if (x < view->rect.left + view->metrics.leftMargin)
        first = std::max(first - step, 1);
    if (first == view->firstFrame)
        return false;
    view->firstFrame = first;
    return true;
}
