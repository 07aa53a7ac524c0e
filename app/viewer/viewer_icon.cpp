/*
 * Draws the viewer's window icon in code at 16 and 32 pixels: a dark frame, a blue picture inside
 * it, a green hill and a yellow sun. Both sizes go into one QIcon.
 */
#include "app/viewer/viewer_icon.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

QIcon viewer_icon()
{
    QIcon icon;
    for (int side : {16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // The margin is an eighth of the side: 2 pixels at 16 and 4 at 32. The picture sits one
        // more margin inside the frame.
        const int m = side / 8;
        const QRect frame(m, m, side - 2 * m, side - 2 * m);
        p.fillRect(frame, QColor(40, 40, 48));
        const QRect picture = frame.adjusted(m, m, -m, -m);
        p.fillRect(picture, QColor(120, 170, 230));
        // A hill and a sun.
        QPolygon hill;
        hill << picture.bottomLeft() << QPoint(picture.left() + picture.width() / 3, picture.center().y())
             << QPoint(picture.left() + 2 * picture.width() / 3, picture.bottom() - picture.height() / 4)
             << picture.bottomRight();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 140, 60));
        p.drawPolygon(hill);
        p.setBrush(QColor(250, 220, 80));
        // The sun's radius is an eighth of the side, but at least 2. Its circle stays one pixel in
        // from the picture's top and right edges.
        const int r = std::max(2, side / 8);
        p.drawEllipse(QPoint(picture.right() - r - 1, picture.top() + r + 1), r, r);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
