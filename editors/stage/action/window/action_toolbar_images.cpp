/*
 * Paints each toolbar command's picture into a new transparent 16 x 15 ARGB image, using ink,
 * paper and board colours from the given palette. The drawing helpers place their shapes at fixed
 * pixel coordinates inside that image. The page helper is shared by the copy, paste and properties
 * pictures. An id outside the handled set ends painting and gives a null image.
 */
#include "editors/stage/action/window/action_toolbar_images.h"

#include "editors/stage/action/window/action_wnd.h"
#include "platform/ui/command_ids.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 15;

// Draws a framed page filled with paper, with ink lines on every second row starting three rows
// below the top, stopping before the row two above the bottom, and inset two pixels from each
// side. For copy's QRect(1, 1, 8, 9) the bottom is 9, so lines fall at y 4 and 6.
void draw_page(QPainter& p, const QRect& r, const QColor& paper, const QColor& ink)
{
    p.setPen(ink);
    p.setBrush(paper);
    p.drawRect(r);
    for (int y = r.top() + 3; y < r.bottom() - 1; y += 2)
        p.drawLine(r.left() + 2, y, r.right() - 2, y);
}

void draw_cut(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawLine(4, 1, 9, 9);
    p.drawLine(11, 1, 6, 9);
    p.drawEllipse(QRect(2, 9, 4, 4));
    p.drawEllipse(QRect(9, 9, 4, 4));
}

void draw_paste(QPainter& p, const QColor& paper, const QColor& ink, const QColor& board)
{
    p.setPen(ink);
    p.setBrush(board);
    p.drawRect(QRect(1, 2, 10, 12));
    p.setBrush(ink);
    p.drawRect(QRect(4, 1, 4, 2));
    draw_page(p, QRect(6, 6, 8, 8), paper, ink);
}

// Draws a filled triangle head and a 4-pixel-wide stem. With up the point is at row 1 and the stem
// hangs below row 7; down mirrors both about row 7.
void draw_arrow(QPainter& p, bool up, const QColor& ink)
{
    const QPolygon head = up ? QPolygon({QPoint(7, 1), QPoint(1, 7), QPoint(14, 7)})
                             : QPolygon({QPoint(7, 13), QPoint(1, 7), QPoint(14, 7)});
    p.setPen(ink);
    p.setBrush(ink);
    p.drawPolygon(head);
    p.drawRect(up ? QRect(5, 7, 4, 6) : QRect(5, 1, 4, 6));
}

void draw_undo(QPainter& p, const QColor& ink)
{
    QPainterPath curve;
    curve.moveTo(4, 5);
    curve.cubicTo(10, 2, 15, 6, 12, 12);
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(ink);
    p.setBrush(ink);
    p.drawPolygon(QPolygon({QPoint(1, 5), QPoint(6, 1), QPoint(6, 9)}));
}

} // namespace

QImage action_toolbar_image(int id, const QPalette& palette)
{
    const QColor ink = palette.color(QPalette::ButtonText);
    const QColor paper = palette.color(QPalette::Light);
    const QColor board = palette.color(QPalette::Dark);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    // When the image cannot be allocated, a null image is returned before any painter is opened on
    // it.
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter p(&image);
    switch (id) {
    case ACTION_CUT:
        draw_cut(p, ink);
        break;
    case ACTION_COPY:
        draw_page(p, QRect(1, 1, 8, 9), paper, ink);
        draw_page(p, QRect(6, 5, 8, 9), paper, ink);
        break;
    case ACTION_PASTE:
        draw_paste(p, paper, ink, board);
        break;
    case ACTION_DELETE:
        p.setPen(QPen(QColor(192, 0, 0), 2));
        p.drawLine(3, 2, 12, 12);
        p.drawLine(12, 2, 3, 12);
        break;
    case ACTION_PROPERTIES:
        draw_page(p, QRect(2, 1, 11, 13), paper, ink);
        p.setPen(QPen(QColor(0, 0, 160), 1));
        p.drawLine(4, 4, 10, 4);
        break;
    case ACTION_UNDO:
        draw_undo(p, ink);
        break;
    case ACTION_MOVE_UP:
        draw_arrow(p, true, ink);
        break;
    case ACTION_MOVE_DOWN:
        draw_arrow(p, false, ink);
        break;
    case IDOK:
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawPolyline(QPolygon({QPoint(2, 8), QPoint(6, 12), QPoint(14, 2)}));
        break;
    case IDCANCEL:
        p.setPen(QPen(ink, 2));
        p.drawLine(3, 3, 12, 11);
        p.drawLine(12, 3, 3, 11);
        break;
    // Unknown ids close the painter and return a null image, discarding the cleared picture.
    default:
        p.end();
        return {};
    }
    // Painting is finished before the image is handed back.
    p.end();
    return image;
}
