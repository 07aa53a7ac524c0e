// The rubber-band box: the user drags a rectangle in a pane (the Drag Box
// pick method, the Zone Set of the perspective pane). The box is painted over
// the pane, not into its buffer, and erased by letting the pane repaint the
// four border strips.
#pragma once

#include <QPoint>
#include <QRect>
#include <memory>

class QWidget;
class CTrackerOverlay;

class CBoxTracker {
public:
    CBoxTracker();
    virtual ~CBoxTracker();
    CBoxTracker(const CBoxTracker&) = delete;
    CBoxTracker& operator=(const CBoxTracker&) = delete;

    // Runs the drag from (x, y) in the pane, kept inside the pane and the
    // limit when given. 1 when the left button's release accepted the box
    // (left in rect), 0 when refused or cancelled (Esc, the right button, a
    // lost capture, a quit).
    int Track(QWidget* pane, int x, int y, const QRect* limit = nullptr);

    // Paints the current box over the pane, and takes it away.
    virtual void DrawRect(QWidget* pane);
    virtual void EraseRect(QWidget* pane);

    QWidget* pane = nullptr;
    int tracking = 0;
    QPoint anchor;
    QPoint current;
    // left, top, right, bottom with right and bottom exclusive.
    int rect[4] = {0, 0, 0, 0};

private:
    std::unique_ptr<CTrackerOverlay> overlay_;
};

// The box that spans the anchor and a point (the larger coordinate + 1).
void box_span(QPoint anchor, QPoint point, int out[4]);
// A point clamped into the limit (x into left..right - 1, likewise y).
QPoint clamp_into(QPoint point, const QRect& limit);
