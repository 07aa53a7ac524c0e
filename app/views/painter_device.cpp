/*
 * Lets the display layer draw DIB-style pixel surfaces with a QPainter. surface_rows wraps a band
 * of rows in a top-down QImage, and StretchPixels draws that band scaled into the target
 * rectangle.
 */
#include "app/views/painter_device.h"

#include <QPainter>

QImage surface_rows(const BitmapInfo* info, const uint8_t* bits, int sy, int sh)
{
    if (!info || !bits)
        return QImage();
    const BitmapInfoHeader& h = info->bmiHeader;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // The band must lie inside the surface. A positive biHeight means rows are stored bottom-up.
    if (sy < 0 || sh <= 0 || sy + sh > height || h.biWidth <= 0)
        return QImage();
    QImage::Format format;
    switch (h.biBitCount) {
    case 8:
        format = QImage::Format_Indexed8;
        break;
    case 24:
        format = QImage::Format_BGR888;
        break;
    case 32:
        format = QImage::Format_RGB32;
        break;
    default:
        return QImage();
    }
    qsizetype stride = dib_row_bytes(h.biWidth, h.biBitCount);
    bool topDown = h.biHeight < 0;
    // sy counts from the picture's top. In a bottom-up surface the band starts at memory row
    // height-sy-sh; example: height 100, sy 10, sh 20 gives memory row 70.
    int firstRow = topDown ? sy : height - sy - sh; // in memory order
    QImage rows(bits + firstRow * stride, h.biWidth, sh, stride, format);
    if (format == QImage::Format_Indexed8) {
        QList<QRgb> table(256);
        const RgbQuad* c = dib_colors(info);
        for (int i = 0; i < 256; ++i)
            table[i] = qRgb(c[i].red, c[i].green, c[i].blue);
        rows.setColorTable(table);
    }
    // mirrored returns a flipped copy, so a bottom-up band no longer shares the surface's memory.
    return topDown ? rows : rows.mirrored(false, true);
}

int CPainterDevice::StretchPixels(int x, int y, int w, int h, const BitmapInfo* info,
                                  const uint8_t* bits, int sx, int sy, int sw, int sh)
{
    QImage rows = surface_rows(info, bits, sy, sh);
    if (rows.isNull())
        return 0;
    // The source y is 0 because rows already begins at row sy.
    painter_.drawImage(QRect(x, y, w, h), rows, QRect(sx, 0, sw, sh));
    return 1;
}
