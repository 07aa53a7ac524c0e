/*
 * Runs a rubber-band rectangle drag in a widget. Track clamps the press into the pane and the
 * optional limit, then lets track_mouse feed moves to a handler. The handler recomputes the span
 * from the fixed anchor and repaints only when the span changed. DrawRect and EraseRect read the
 * shared rect array, where right and bottom are exclusive. The overlay exists only while Track
 * runs, so outside a drag both methods do nothing.
 */
#include "editors/common/box_tracker.h"

#include "editors/common/tracker_overlay.h"
#include "platform/ui/tracking.h"

#include <QWidget>
#include <algorithm>

void box_span(QPoint a, QPoint p, int out[4])
{
    out[0] = std::min(a.x(), p.x());
    out[1] = std::min(a.y(), p.y());
    // The +1 makes right and bottom exclusive: anchor (5,3) and point (2,7) give {2,3,6,8}, so a
    // click without motion still spans one pixel.
    out[2] = std::max(a.x(), p.x()) + 1;
    out[3] = std::max(a.y(), p.y()) + 1;
}

QPoint clamp_into(QPoint p, const QRect& limit)
{
    // QRect's right() and bottom() are the last pixels inside.
    return QPoint(std::clamp(p.x(), limit.left(), limit.right()),
                  std::clamp(p.y(), limit.top(), limit.bottom()));
}

CBoxTracker::CBoxTracker() = default;
CBoxTracker::~CBoxTracker() = default;

void CBoxTracker::DrawRect(QWidget* w)
{
    if (!overlay_ || !w)
        return;
    // QLine endpoints are inclusive, so right and bottom step back by one to the last pixels of
    // the box.
    const int l = rect[0], t = rect[1], r = rect[2] - 1, b = rect[3] - 1;
    overlay_->AddLines(
        {QLine(l, t, r, t), QLine(r, t, r, b), QLine(r, b, l, b), QLine(l, b, l, t)});
}

void CBoxTracker::EraseRect(QWidget* w)
{
    if (!overlay_ || !w)
        return;
    const int l = rect[0], t = rect[1], r = rect[2], b = rect[3];
    std::vector<QRect> strips;
    strips.push_back(QRect(QPoint(l, t), QPoint(r - 1, t)));
    // In a box one pixel high, top and bottom share a row, so the bottom strip is added only when
    // they differ. The side strips cover only the rows between them and need two distinct columns.
    if (b - t > 1)
        strips.push_back(QRect(QPoint(l, b - 1), QPoint(r - 1, b - 1)));
    if (b - t > 2 && r - l > 1) {
        strips.push_back(QRect(QPoint(l, t + 1), QPoint(l, b - 2)));
        strips.push_back(QRect(QPoint(r - 1, t + 1), QPoint(r - 1, b - 2)));
    }
    overlay_->Erase(strips);
}

int CBoxTracker::Track(QWidget* w, int x, int y, const QRect* limitRect)
{
    // A second drag while one runs, or while capture_widget reports a widget, is refused with 0
    // before anything is drawn.
    if (tracking || !w || capture_widget())
        return 0;
    // The pane's contents, in the coordinates of the press and the moves.
    QRect limit(QPoint(0, 0), w->contentsRect().size());
    if (limit.isEmpty())
        return 0;
    if (limitRect) {
        if (limitRect->isEmpty())
            return 0;
        limit = limit.intersected(*limitRect);
        if (limit.isEmpty())
            return 0;
    }
    pane = w;
    anchor = current = clamp_into(QPoint(x, y), limit);
    box_span(anchor, current, rect);
    overlay_ = std::make_unique<CTrackerOverlay>(w);
    tracking = 1;
    DrawRect(w);

    TrackHandlers handlers;
    handlers.on_move = [this, w, &limit](QPoint p) {
        current = clamp_into(p, limit);
        int next[4];
        box_span(anchor, current, next);
        // A move that lands on the same clamped pixel, for example along an edge of the limit,
        // leaves the box as it is and causes no repaint.
        if (std::equal(next, next + 4, rect))
            return;
        EraseRect(w);
        std::copy(next, next + 4, rect);
        DrawRect(w);
    };
    const int result = track_mouse(w, handlers);
    EraseRect(w);
    overlay_.reset();
    tracking = 0;
    return result == TRACK_ACCEPTED ? 1 : 0;
}
