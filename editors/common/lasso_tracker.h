// The freehand lasso: while the left button is held the outline follows the
// mouse, painted over the pane (not into its buffer); on release the closed
// outline becomes a crossing table (lasso_table.h) that the pick operations
// read. The owner makes the tracker, calls Track and reads table after a
// result of 1.
#pragma once

#include "editors/common/lasso_table.h"

#include <QRect>
#include <memory>
#include <vector>

class QWidget;
class CTrackerOverlay;

class CLassoTracker {
public:
    CLassoTracker();
    virtual ~CLassoTracker();
    CLassoTracker(const CLassoTracker&) = delete;
    CLassoTracker& operator=(const CLassoTracker&) = delete;

    // Runs the lasso from (x, y), kept inside the pane and the limit when
    // given. 1 when the button's release closed the lasso and the table is
    // built; 0 when refused, cancelled (Esc, the right button, a lost
    // capture, a quit), for a click without motion, or out of memory.
    int Track(QWidget* window, int x, int y, const QRect* limit = nullptr);

    // Frees the outline and the table.
    virtual void Clear();
    // Paints one segment of the outline over the pane.
    virtual void DrawSegment(int x1, int y1, int x2, int y2);
    // Takes the outline away: the pane repaints its bounds from its buffer.
    virtual void EraseOutline();

    // Clamps the point into the clip rectangle, grows the bounds and appends
    // it unless it equals the last point; draws the segment from the last
    // point. 0 when memory runs out.
    int AddPoint(int x, int y);

    QWidget* window = nullptr;
    int tracking = 0;
    int outOfMemory = 0;
    QRect clip;
    QRect bounds; // of the points so far
    std::vector<LassoPoint> points;
    LassoTable table;

private:
    int Finish(bool success);

    std::unique_ptr<CTrackerOverlay> overlay_;
};
