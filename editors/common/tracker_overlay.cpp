#include "editors/common/tracker_overlay.h"

#include <QPaintEvent>
#include <QPainter>

CTrackerOverlay::CTrackerOverlay(QWidget* pane) : QWidget(pane)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // Over the pane's contents, so that the lines take the coordinates the
    // drag reports.
    setGeometry(pane->contentsRect());
    show();
}

namespace {

QRect line_area(const QLine& line)
{
    return QRect(line.p1(), line.p2()).normalized().adjusted(0, 0, 1, 1);
}

} // namespace

void CTrackerOverlay::AddLines(const std::vector<QLine>& lines)
{
    QRegion area;
    for (const QLine& line : lines) {
        lines_.push_back(line);
        area += line_area(line);
    }
    // The pane shows its buffer first, then the lines go over it.
    parentWidget()->repaint(area.translated(pos()));
}

void CTrackerOverlay::Erase(const std::vector<QRect>& areas)
{
    lines_.clear();
    QRegion region;
    for (const QRect& r : areas)
        region += r;
    parentWidget()->repaint(region.translated(pos()));
}

void CTrackerOverlay::paintEvent(QPaintEvent*)
{
    if (lines_.empty())
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(255, 255, 255), 1));
    for (const QLine& line : lines_) {
        if (line.p1() == line.p2())
            painter.drawPoint(line.p1());
        else
            painter.drawLine(line);
    }
}
