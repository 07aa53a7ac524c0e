// The Action editor's timeline geometry: the metrics measured from the
// timeline font, the layout of the rectangle into columns of ten frames and
// rows of nine tracks, the scroll ranges, the rectangles of cells, and the
// hit test that finds the row, track, frame and bars under a point. Plain
// functions of the metrics and the view, so the window and the tests share
// them.
#pragma once

#include "core/kernel/list.h"
#include "core/model/actor.h"
#include "core/model/bar.h"

#include <functional>

constexpr int TIMELINE_TRACKS = 9;

// The labels of the nine tracks, track 0 first.
extern const char* const kTrackLabels[TIMELINE_TRACKS];

struct TimelineRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const TimelineRect&) const = default;
    bool empty() const { return right <= left || bottom <= top; }
};

struct TextSize {
    int width = 0;
    int height = 0;
};

struct TimelineMetrics {
    int digitWidth = 0;
    int digitHeight = 0;
    int labelWidth = 0;
    int labelHeight = 0;
    int nameWidth = 0;
    int headerHeight = 0; // four digit lines for the vertical frame numbers
    int rowHeight = 0;    // one label line per track
    int columnWidth = 0;  // ten frames and a 2-pixel border
    int leftMargin = 0;   // name box and label box
    bool valid = false;   // false: the timeline is empty
};

// Measures the digits "0".."8", the track labels and the widest actor name
// with measure, and derives the heights and widths from them. Invalid when
// the digit width or the label height is 0.
TimelineMetrics measure_timeline(const std::function<TextSize(const char*)>& measure);

// What is shown: the metrics, the laid-out rectangle and the visible counts,
// the first frame and row, the counts of frames and actors.
struct TimelineView {
    TimelineMetrics metrics;
    TimelineRect rect;
    int columns = 0;
    int rows = 0;
    int firstFrame = 1;
    int firstRow = 0;
    int frameCount = 1;
    int actorCount = 0;
};

struct ScrollRange {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;

    bool operator==(const ScrollRange&) const = default;
};

// Up to two rectangles to repaint after a layout.
struct LayoutDamage {
    int count = 0;
    TimelineRect rects[2];
};

// Fits the timeline into area (from the Frame Count edit's corner to the
// client's edges less the margins): sets the rectangle, columns and rows and
// returns what must be repainted (the strips between old and new edges when
// only the right or bottom edge moved, else the union of old and new).
LayoutDamage layout_timeline(TimelineView* view, const TimelineRect& area);

ScrollRange horizontal_scroll(const TimelineView& view);
ScrollRange vertical_scroll(const TimelineView& view);

// The x extent of frames start..end, clipped to the frame area; false when
// the frames are not in the shown columns.
bool frame_extent(const TimelineView& view, int start, int end, int* left, int* right);

// Where a globals, light or camera bar's transition part ends: the left x
// of its transition frame (limited to the bar's end), clipped to the frame
// area like any frame's x; -1 when the bar has no transition.
int transition_split_x(const TimelineView& view, const Bar* bar);

// The rectangle of frames start..end on track of row; false when it is not
// visible.
bool cell_rect(const TimelineView& view, TimelineRect* rect, int row, int track, int start,
               int end);

// The top of row as shown, and whether it is visible.
bool row_visible(const TimelineView& view, int row);
int row_top(const TimelineView& view, int row);

// The frame area (header and grid right of the margin) and the row area
// (names, labels and grid below the header), for repainting on scrolling.
TimelineRect frame_area(const TimelineView& view);
TimelineRect row_area(const TimelineView& view);

// What lies under a point of the timeline.
struct TimelineHit {
    int x = 0;
    int y = 0;
    int row = -1;
    int track = -1;
    int frame = 0;          // 0: left of the frame grid
    Actor* actor = nullptr; // null on the "<new>" row or below the last row
    Bar* bar = nullptr;
    int start = 0;
    int end = 0;
    int transition = 0; // the bar's transition frame, 0 when none
    Bar* prev = nullptr;
    int lo = 1;
    Bar* next = nullptr;
    int hi = 1;
};

// Fills the hit record for x, y; points outside the rectangle's inner area
// leave row, track and frame unset.
TimelineHit hit_test(const TimelineView& view, const List* actors, int x, int y);

// start + transition for globals, light and camera bars with a transition,
// else 0.
int bar_transition_frame(const Bar* bar);

// For globals, light and camera bars: the transition becomes
// clamp(frame, start, end) - start. Other bars are left alone.
void bar_set_transition(Bar* bar, int frame);

// The track a bar stands on (0..8), or -1. An effect bar's track is the
// index of its list among the actor's nine lists.
int track_of_bar(const Actor* actor, const Bar* bar);
