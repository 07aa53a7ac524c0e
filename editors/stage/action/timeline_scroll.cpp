/*
 * Maps scroll-bar actions and keys onto the first frame or row the timeline shows. scroll_target
 * computes a clamped new position and scroll_updates_position says whether the bar should move to
 * it. scroll_key_action turns a key into the same actions, tagged horizontal or vertical.
 * set_first_frame and set_first_row store a position only when it lies within the view's bounds.
 */
#include "editors/stage/action/timeline_scroll.h"

#include <algorithm>

namespace {

constexpr int KEY_PAGE_UP = 33;
constexpr int KEY_PAGE_DOWN = 34;
constexpr int KEY_END = 35;
constexpr int KEY_HOME = 36;
constexpr int KEY_LEFT = 37;
constexpr int KEY_UP = 38;
constexpr int KEY_RIGHT = 39;
constexpr int KEY_DOWN = 40;

} // namespace

int scroll_target(const ScrollRange& range, ScrollAction action, int thumb)
{
    // With minimum 1, maximum 100 and page 20, last is 81, so the final page still fills the view.
    // When the page exceeds the whole range, last falls back to the minimum.
    const int last = std::max(range.maximum - range.page + 1, range.minimum);
    // Stepping by page - 1 keeps one line of the old page in view: page 20 moves by 19, and page 1
    // still moves by 1.
    const int step = range.page > 1 ? range.page - 1 : range.page;
    int target = range.position;
    switch (action) {
    case ScrollAction::LineUp:
        target -= 1;
        break;
    case ScrollAction::LineDown:
        target += 1;
        break;
    case ScrollAction::PageUp:
        target -= step;
        break;
    case ScrollAction::PageDown:
        target += step;
        break;
    case ScrollAction::Top:
        target = range.minimum;
        break;
    case ScrollAction::Bottom:
        target = last;
        break;
    case ScrollAction::ThumbPosition:
    case ScrollAction::ThumbTrack:
        target = thumb;
        break;
    case ScrollAction::EndScroll:
        break;
    }
    // The clamp also bounds thumb values and line steps, so LineUp at the minimum stays at the
    // minimum.
    return std::clamp(target, range.minimum, last);
}

bool scroll_updates_position(ScrollAction action)
{
    return action != ScrollAction::ThumbTrack && action != ScrollAction::EndScroll;
}

bool scroll_key_action(int key, bool ctrl, ScrollKeyAction* out)
{
    switch (key) {
    case KEY_PAGE_UP:
        *out = {ctrl, ScrollAction::PageUp};
        return true;
    case KEY_PAGE_DOWN:
        *out = {ctrl, ScrollAction::PageDown};
        return true;
    case KEY_HOME:
        *out = {ctrl, ScrollAction::Top};
        return true;
    case KEY_END:
        *out = {ctrl, ScrollAction::Bottom};
        return true;
    case KEY_LEFT:
        *out = {true, ScrollAction::LineUp};
        return true;
    case KEY_RIGHT:
        *out = {true, ScrollAction::LineDown};
        return true;
    case KEY_UP:
        *out = {false, ScrollAction::LineUp};
        return true;
    case KEY_DOWN:
        *out = {false, ScrollAction::LineDown};
        return true;
    default:
        return false;
    }
}

bool set_first_frame(TimelineView* view, int frame)
{
    // Frames count from 1. Rows count from 0, with actorCount itself being the "<new>" row.
    if (frame < 1 || frame > view->frameCount)
        return false;
    view->firstFrame = frame;
    return true;
}

bool set_first_row(TimelineView* view, int row)
{
    if (row < 0 || row > view->actorCount)
        return false;
    view->firstRow = row;
    return true;
}
