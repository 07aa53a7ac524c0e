#include "platform/ui/cursors.h"

#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QWidget>

namespace {

// Cursors need a window system: work run without one (headless tools and
// tests) shows none.
bool have_gui()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

CWaitCursor::CWaitCursor() : shown_(have_gui())
{
    if (shown_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor()
{
    if (shown_)
        QApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore()
{
    if (shown_)
        QApplication::changeOverrideCursor(Qt::WaitCursor);
}

void set_arrow_cursor(QWidget* widget)
{
    if (widget)
        widget->setCursor(Qt::ArrowCursor);
}

QCursor pane_cursor()
{
    // A thin cross with an open centre, so the point under it stays visible.
    QBitmap shape(32, 32);
    QBitmap mask(32, 32);
    shape.fill(Qt::color0);
    mask.fill(Qt::color0);
    {
        QPainter paint(&shape);
        paint.setPen(Qt::color1);
        paint.drawLine(15, 3, 15, 12);
        paint.drawLine(15, 18, 15, 27);
        paint.drawLine(3, 15, 12, 15);
        paint.drawLine(18, 15, 27, 15);
    }
    {
        QPainter paint(&mask);
        paint.setPen(QPen(Qt::color1, 3));
        paint.drawLine(15, 2, 15, 12);
        paint.drawLine(15, 18, 15, 28);
        paint.drawLine(2, 15, 12, 15);
        paint.drawLine(18, 15, 28, 15);
    }
    return QCursor(shape, mask, 15, 15);
}

void beep()
{
    QApplication::beep();
}
