/*
 * Computes the timeline's geometry from measured text sizes. measure_timeline derives the metrics
 * for a font, and layout_timeline fits the view's rectangle to those metrics. The other functions
 * map frames and rows to pixels and map points back to rows, tracks, frames and bars, all from the
 * rect, columns and rows that layout_timeline last stored. Frames sit in columns of ten digit
 * cells with a 2-pixel border after each column, which is why each x formula adds 2 for every ten
 * frames.
 */
#include "editors/stage/action/timeline.h"

#include <algorithm>

// The array index is the track number that cell_rect, hit_test and track_of_bar use.
const char* const kTrackLabels[TIMELINE_TRACKS] = {"Actor", "Posn",  "Align", "Size", "Assoc",
                                                   "FX #1", "FX #2", "FX #3", "FX #4"};

namespace {

// The widest actor name: 17 letters W.
constexpr const char* kWidestName = "WWWWWWWWWWWWWWWWW";

// Rounds toward negative infinity, so a frame left of firstFrame counts in the column to its left:
// floor_div(-1, 10) is -1, while -1 / 10 is 0. It is only called here with b = 10.
int floor_div(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

TimelineRect unite(const TimelineRect& a, const TimelineRect& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

TimelineMetrics measure_timeline(const std::function<TextSize(const char*)>& measure)
{
    TimelineMetrics m;
    int widest = 0;
    for (char digit = '0'; digit <= '8'; ++digit) {
        const char text[2] = {digit, 0};
        const TextSize size = measure(text);
        widest = std::max(widest, size.width);
        m.digitHeight = std::max(m.digitHeight, size.height);
    }
    // Adds one pixel between digits; a font whose digits measure 0 wide leaves the width 0, which
    // makes the metrics invalid.
    m.digitWidth = widest > 0 ? widest + 1 : 0;
    int widestLabel = 0;
    for (const char* label : kTrackLabels) {
        const TextSize size = measure(label);
        widestLabel = std::max(widestLabel, size.width);
        m.labelHeight = std::max(m.labelHeight, size.height);
    }
    m.labelWidth = widestLabel + 2;
    m.nameWidth = measure(kWidestName).width;
    // Example: digitHeight 12 and digitWidth 8 give a headerHeight of 54 and a columnWidth of 82.
    m.headerHeight = 4 * m.digitHeight + 6;
    m.rowHeight = TIMELINE_TRACKS * m.labelHeight + 4;
    m.columnWidth = 10 * m.digitWidth + 2;
    m.leftMargin = m.nameWidth + m.labelWidth + 6;
    m.valid = m.digitWidth != 0 && m.labelHeight != 0;
    return m;
}

LayoutDamage layout_timeline(TimelineView* view, const TimelineRect& area)
{
    const TimelineRect old = view->rect;
    const TimelineMetrics& m = view->metrics;
    TimelineRect rect = area;
    view->columns = 0;
    view->rows = 0;
    if (!m.valid) {
        rect = {};
    } else if (area.right - area.left >= m.leftMargin && area.bottom - area.top >= m.headerHeight) {
        view->columns = (area.right - area.left - m.leftMargin) / m.columnWidth;
        view->rows = (area.bottom - area.top - m.headerHeight) / m.rowHeight;
        // The rectangle is cut back to whole columns and rows. Example: width 500, leftMargin 180
        // and columnWidth 82 give 3 columns, so right becomes left + 180 + 246.
        rect.right = rect.left + m.leftMargin + view->columns * m.columnWidth;
        rect.bottom = rect.top + m.headerHeight + view->rows * m.rowHeight;
    }
    view->rect = rect;

    LayoutDamage damage;
    if (old == rect)
        return damage;
    const bool sameCorner = old.left == rect.left && old.top == rect.top;
    // When only the right or bottom edge moved, just the strips between the old and new edges are
    // repainted. They reach 2 pixels left of, or 1 pixel above, the nearer edge so that its old
    // border line is repainted too. There are at most two strips, which is what LayoutDamage
    // holds.
    if (sameCorner && !old.empty() && !rect.empty()) {
        if (old.right != rect.right)
            damage.rects[damage.count++] = {std::min(old.right, rect.right) - 2, rect.top,
                                            std::max(old.right, rect.right),
                                            std::max(old.bottom, rect.bottom)};
        if (old.bottom != rect.bottom)
            damage.rects[damage.count++] = {rect.left, std::min(old.bottom, rect.bottom) - 1,
                                            std::max(old.right, rect.right),
                                            std::max(old.bottom, rect.bottom)};
        return damage;
    }
    // In every other case the union of old and new is repainted; unite ignores an empty side.
    damage.rects[damage.count++] = unite(old, rect);
    return damage;
}

ScrollRange horizontal_scroll(const TimelineView& view)
{
    // Example: 100 frames and 3 columns give the range 1..129 with a page of 30, one page beyond
    // the last frame.
    if (view.columns <= 0)
        return {1, view.frameCount + 10 * view.columns - 1, view.frameCount, 1};
    return {1, view.frameCount + 10 * view.columns - 1, 10 * view.columns, view.firstFrame};
}

ScrollRange vertical_scroll(const TimelineView& view)
{
    // Rows play the part of columns here, with position 0 as the first row.
    if (view.rows <= 0)
        return {0, view.actorCount + view.rows - 1, view.actorCount + 1, 0};
    return {0, view.actorCount + view.rows - 1, view.rows, view.firstRow};
}

bool frame_extent(const TimelineView& view, int start, int end, int* left, int* right)
{
    const TimelineMetrics& m = view.metrics;
    const int first = view.firstFrame;
    // A range shown only in part is accepted and then clipped to the frame area.
    if (!m.valid || view.columns <= 0 || end < first || start >= first + 10 * view.columns)
        return false;
    const int x0 = view.rect.left + m.leftMargin;
    // Example: digitWidth 8, firstFrame 1, frames 12..12: l = x0 + 88 + 2 + 1 = x0 + 91 and r = x0
    // + 96 + 2 - 1 = x0 + 97.
    int l = x0 + (start - first) * m.digitWidth + 2 * floor_div(start - first, 10) + 1;
    int r = x0 + (end - first + 1) * m.digitWidth + 2 * floor_div(end - first, 10) - 1;
    l = std::clamp(l, x0, view.rect.right - 2);
    r = std::clamp(r, x0, view.rect.right - 2);
    *left = l;
    *right = r;
    return true;
}

int transition_split_x(const TimelineView& view, const Bar* bar)
{
    const TimelineMetrics& m = view.metrics;
    // The transition frame is limited to the bar's end; a frame not after the bar's start gives
    // -1.
    const int t = std::min<int>(bar_transition_frame(bar), bar->end);
    if (!m.valid || view.columns <= 0 || t <= bar->start)
        return -1;
    const int x0 = view.rect.left + m.leftMargin;
    const int first = view.firstFrame;
    const int left = x0 + (t - first) * m.digitWidth + 2 * floor_div(t - first, 10) + 1;
    return std::clamp(left, x0, view.rect.right - 2);
}

bool row_visible(const TimelineView& view, int row)
{
    return row >= view.firstRow && row < view.firstRow + view.rows;
}

int row_top(const TimelineView& view, int row)
{
    // Rows start one pixel below the header.
    return view.rect.top + view.metrics.headerHeight + 1 +
           (row - view.firstRow) * view.metrics.rowHeight;
}

bool cell_rect(const TimelineView& view, TimelineRect* rect, int row, int track, int start, int end)
{
    if (!row_visible(view, row) || track < 0 || track >= TIMELINE_TRACKS)
        return false;
    int left = 0;
    int right = 0;
    if (!frame_extent(view, start, end, &left, &right))
        return false;
    const int y = row_top(view, row);
    const int lh = view.metrics.labelHeight;
    *rect = {left, y + track * lh + 1, right, y + (track + 1) * lh - 1};
    return true;
}

TimelineRect frame_area(const TimelineView& view)
{
    return {view.rect.left + view.metrics.leftMargin, view.rect.top, view.rect.right,
            view.rect.bottom};
}

TimelineRect row_area(const TimelineView& view)
{
    return {view.rect.left, view.rect.top + view.metrics.headerHeight, view.rect.right,
            view.rect.bottom};
}

TimelineHit hit_test(const TimelineView& view, const List* actors, int x, int y)
{
    TimelineHit hit;
    hit.x = x;
    hit.y = y;
    hit.hi = view.frameCount;
    const TimelineMetrics& m = view.metrics;
    const TimelineRect& r = view.rect;
    // Points on the rectangle's outer edge, or outside it, return only x, y and hi.
    if (!m.valid || x <= r.left || x >= r.right - 1 || y <= r.top || y >= r.bottom - 1)
        return hit;
    const int dx = x - (r.left + 1);
    const int dy = y - (r.top + 1);
    const int header = 4 * m.digitHeight + 4;
    if (dy >= header) {
        hit.row = view.firstRow + (dy - header) / m.rowHeight;
        // A track is set only right of the name box; a frame is set only from the frame grid on,
        // clamped to positions 0..9 within its column.
        if (dx >= m.nameWidth + 2) {
            const int inRow = (dy - header) - (m.rowHeight * (hit.row - view.firstRow) + 2);
            hit.track = std::clamp(inRow / m.labelHeight, 0, TIMELINE_TRACKS - 1);
        }
    }
    if (dx >= m.leftMargin - 2) {
        const int column = (dx - m.leftMargin + 2) / m.columnWidth;
        const int within = std::clamp(
            ((dx - m.leftMargin + 2) - (column * m.columnWidth + 1)) / m.digitWidth, 0, 9);
        hit.frame = view.firstFrame + 10 * column + within;
    }
    if (hit.row >= 0) {
        int index = 0;
        // The walk stops at the tail sentinel, so a row past the last actor leaves actor null.
        for (Node* node = actors->head; node->next; node = node->next, ++index) {
            if (index == hit.row) {
                hit.actor = reinterpret_cast<Actor*>(node);
                break;
            }
        }
    }
    if (!hit.actor || hit.track < 0 || hit.frame <= 0)
        return hit;

    // after ends at the first bar starting past the frame, and its predecessor is the last bar
    // starting at or before it. Example: with bars 1..10 and 20..30, frame 15 gives prev 1..10, lo
    // 11, next 20..30 and hi 19. Frame 25 gives bar 20..30 with lo 11 and hi equal to the frame
    // count.
    const List& bars = hit.actor->bars[hit.track];
    Node* after = bars.head;
    while (after->next && reinterpret_cast<Bar*>(after)->start <= hit.frame)
        after = after->next;
    if (after->next) {
        hit.next = reinterpret_cast<Bar*>(after);
        hit.hi = hit.next->start - 1;
    }
    Node* before = after->prev;
    if (!before->prev)
        return hit; // the front sentinel: no bar before the frame
    Bar* bar = reinterpret_cast<Bar*>(before);
    if (bar->end < hit.frame) {
        hit.prev = bar;
        hit.lo = bar->end + 1;
        return hit;
    }
    hit.bar = bar;
    hit.start = bar->start;
    hit.end = bar->end;
    hit.transition = bar_transition_frame(bar);
    // Checks that the bar before the hit bar is a real bar and not the front sentinel.
    if (before->prev->prev) {
        hit.prev = reinterpret_cast<Bar*>(before->prev);
        hit.lo = hit.prev->end + 1;
    }
    return hit;
}

int bar_transition_frame(const Bar* bar)
{
    const unsigned type = bar_type(bar);
    if (type != BAR_GLOBALS && type != BAR_LIGHT && type != BAR_CAMERA)
        return 0;
    // Word 3 is the transition's offset from the start, and 0 means none. Example: start 10 with
    // offset 4 gives frame 14.
    const int32_t transition = static_cast<int32_t>(bar_word(bar, 3));
    return transition != 0 ? bar->start + transition : 0;
}

void bar_set_transition(Bar* bar, int frame)
{
    const unsigned type = bar_type(bar);
    if (type != BAR_GLOBALS && type != BAR_LIGHT && type != BAR_CAMERA)
        return;
    const int start = bar->start;
    // Raising end to at least start keeps std::clamp's low bound no greater than its high bound.
    // Example: start 10, end 20 and frame 25 store 10.
    const int end = std::max(start, int(bar->end));
    bar_set_word(bar, 3, uint32_t(std::clamp(frame, start, end) - start));
}

int track_of_bar(const Actor* actor, const Bar* bar)
{
    switch (bar_type(bar)) {
    case BAR_OBJECT_FILE:
    case BAR_GLOBALS:
    case BAR_LIGHT:
    case BAR_AXIS:
    case BAR_CAMERA:
        return 0;
    case BAR_POSITION:
    case BAR_FOLLOW_PATH:
        return 1;
    case BAR_ALIGNMENT:
    case BAR_ALIGN_TO_PATH:
    case BAR_TRACK:
        return 2;
    case BAR_SIZE:
        return 3;
    case BAR_ASSOCIATION:
        return 4;
    case BAR_EFFECT: {
        if (!actor)
            return -1;
        // An effect bar's track follows only from which of the actor's lists holds it, found by
        // walking back to that list's front sentinel and comparing it with tracks 5..8.
        const Node* node = &bar->node;
        while (node->prev)
            node = node->prev; // the front sentinel of its list
        for (int track = 5; track < TIMELINE_TRACKS; ++track)
            if (&actor->bars[track].front == node)
                return track;
        return -1;
    }
    default:
        return -1;
    }
}
