/*
 * Runs a modal freehand lasso over a widget and turns its outline into a crossing table. Track
 * checks the pane and clips it, sizes the table's rows from the clip, and adds the press point. It
 * then takes the mouse capture, creates the overlay, and runs the tracking loop while a key filter
 * swallows keys. Every move goes through AddPoint, which clamps the point, drops a repeat of the
 * last point and draws one segment. Finish erases the outline, builds the table from the points
 * when the lasso succeeded, drops the overlay and clears tracking. On a result of 0 it clears
 * everything.
 */
#include "editors/common/lasso_tracker.h"

#include "editors/common/tracker_overlay.h"
#include "platform/ui/tracking.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <new>

namespace {

// Keys other than Esc do nothing while the lasso runs. Installed before the
// tracking loop's own filter, it sees only the keys that filter passes on.
class KeySwallower : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning true consumes presses, releases and shortcut overrides, so no widget or
        // shortcut sees them during the drag.
        return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
               event->type() == QEvent::ShortcutOverride;
    }
};

} // namespace

CLassoTracker::CLassoTracker() = default;

CLassoTracker::~CLassoTracker()
{
    // In a destructor a call reaches this class's Clear in any case; the qualification makes that
    // explicit.
    CLassoTracker::Clear();
}

void CLassoTracker::Clear()
{
    points.clear();
    points.shrink_to_fit();
    lasso_clear_table(&table);
}

void CLassoTracker::DrawSegment(int x1, int y1, int x2, int y2)
{
    if (overlay_)
        overlay_->AddLines({QLine(x1, y1, x2, y2)});
}

void CLassoTracker::EraseOutline()
{
    if (overlay_)
        overlay_->Erase({bounds});
}

int CLassoTracker::AddPoint(int x, int y)
{
    const int cx = std::clamp(x, clip.left(), clip.right());
    const int cy = std::clamp(y, clip.top(), clip.bottom());
    const LassoPoint p{static_cast<int16_t>(cx), static_cast<int16_t>(cy)};
    if (points.empty()) {
        bounds = QRect(cx, cy, 1, 1);
    } else {
        bounds = bounds.united(QRect(cx, cy, 1, 1));
        // A repeated point still returns 1, so tracking goes on; the bounds are unchanged by it.
        if (points.back().x == p.x && points.back().y == p.y)
            return 1;
    }
    try {
        points.push_back(p);
    } catch (const std::bad_alloc&) {
        // The flag outlives the call, so the owner can tell a memory failure apart from a cancel
        // after Track returns 0.
        outOfMemory = 1;
        return 0;
    }
    if (points.size() > 1) {
        const LassoPoint& a = points[points.size() - 2];
        DrawSegment(a.x, a.y, p.x, p.y);
    }
    return 1;
}

int CLassoTracker::Track(QWidget* w, int x, int y, const QRect* limit)
{
    // A second Track while one is running is refused without touching the running lasso.
    if (tracking)
        return 0;
    Clear();
    window = w;
    if (!w)
        return 0;
    // The pane's contents, in the coordinates of the press and the moves.
    clip = QRect(QPoint(0, 0), w->contentsRect().size());
    if (clip.isEmpty())
        return 0;
    if (limit) {
        if (limit->isEmpty())
            return 0;
        clip = clip.intersected(*limit);
        if (clip.isEmpty())
            return 0;
    }
    table.first_row = clip.top();
    table.row_count = clip.height();
    if (!AddPoint(x, y))
        return 0;
    // A nonzero result means the capture failed; the seed point is dropped and nothing has been
    // drawn yet.
    if (capture_widget()) {
        Clear();
        return 0;
    }
    overlay_ = std::make_unique<CTrackerOverlay>(w);
    tracking = 1;

    TrackHandlers handlers;
    bool failed = false;
    // After the first failure later moves are ignored, because cancel_mouse_tracking stops the
    // loop only once it regains control.
    handlers.on_move = [this, &failed](QPoint p) {
        if (failed)
            return;
        if (!AddPoint(p.x(), p.y())) {
            failed = true;
            cancel_mouse_tracking();
        }
    };
    KeySwallower swallower;
    qApp->installEventFilter(&swallower);
    const int result = track_mouse(w, handlers);
    qApp->removeEventFilter(&swallower);
    // Success needs both an accepted release and no failed AddPoint along the way.
    return Finish(result == TRACK_ACCEPTED && !failed);
}

int CLassoTracker::Finish(bool success)
{
    int result = 0;
    // With fewer than two points, as after a click without motion, nothing was drawn and the
    // result stays 0.
    if (points.size() >= 2) {
        EraseOutline();
        if (success) {
            bool oom = false;
            result = lasso_build_table(&table, points, clip.top(), clip.height(), &oom);
            if (oom)
                outOfMemory = 1;
        }
    }
    overlay_.reset();
    tracking = 0;
    // The points always go, but the built table is kept only when the result is 1.
    points.clear();
    if (!result)
        Clear();
    return result;
}
