// Moving the mouse over a widget with the left button held, as during a
// drag. The event is sent straight to the widget, so that points beyond the
// screen's edge arrive as they are.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

inline void drag_move(QWidget* widget, QPoint at)
{
    const QPointF local(at);
    QMouseEvent event(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
