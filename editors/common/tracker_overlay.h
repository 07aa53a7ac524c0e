// The outline of a running box or lasso drag, painted over a pane without
// touching the pane's buffer: a transparent child that covers the pane and
// paints white one-pixel lines. Erasing takes the lines away and lets the
// pane repaint the area from its buffer. The lines are in the coordinates of
// the pane's contents, as the drag reports the mouse.
#pragma once

#include <QLine>
#include <QRect>
#include <QWidget>
#include <vector>

class CTrackerOverlay : public QWidget {
public:
    explicit CTrackerOverlay(QWidget* pane);

    // Adds lines (end points included) and paints them now.
    void AddLines(const std::vector<QLine>& lines);
    // Takes every line away and repaints these areas of the pane now.
    void Erase(const std::vector<QRect>& areas);

    const std::vector<QLine>& Lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QLine> lines_;
};
