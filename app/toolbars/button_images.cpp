/*
 * Builds toolbar button pictures from compiled-in PNG resources. build_button_bitmap loads three
 * strips, recolours their four fixed colours to the given palette and paints them side by side
 * into one RGB32 strip. button_icon cuts single icons out of that strip by index.
 * toolbar_state_icon separately loads the two-picture state image and makes white transparent.
 * Each builder registers the resources itself, so none of these depends on call order.
 */
#include "app/toolbars/button_images.h"

#include "app/toolbars/toolbar_tables.h"

#include <QPainter>

static void init_toolbar_resources()
{
    // The images are compiled into this static library; make sure they are
    // registered whatever the link order.
    Q_INIT_RESOURCE(toolbar_images);
}

// The scheme's colour for each of the four fixed colours of the pictures.
static QImage recoloured(QImage image, const QPalette& palette)
{
    // Only an indexed image has a colour table to edit; after conversion, each pixel's colour
    // comes from that table.
    if (image.format() != QImage::Format_Indexed8)
        image = image.convertToFormat(QImage::Format_Indexed8);
    QVector<QRgb> table = image.colorTable();
    for (QRgb& entry : table) {
        // Alpha is masked off, so a table entry matches by its RGB alone. Any colour other than
        // the four is left unchanged.
        switch (entry & 0xffffff) {
        case 0x000000:
            entry = palette.color(QPalette::ButtonText).rgb();
            break;
        case 0x808080:
            entry = palette.color(QPalette::Dark).rgb();
            break;
        case 0xc0c0c0:
            entry = palette.color(QPalette::Button).rgb();
            break;
        case 0xffffff:
            entry = palette.color(QPalette::Light).rgb();
            break;
        default:
            break;
        }
    }
    image.setColorTable(table);
    return image;
}

QImage build_button_bitmap(const QPalette& palette)
{
    init_toolbar_resources();
    static const char* const strips[] = {":/toolbar/buttons_287.png", ":/toolbar/buttons_288.png",
                                         ":/toolbar/buttons_289.png"};
    QImage parts[3];
    int width = 0;
    for (int i = 0; i < 3; ++i) {
        parts[i] = QImage(QString::fromLatin1(strips[i]));
        // Every strip must match the first strip's height; a missing strip or a differing height
        // yields a null image rather than a partial strip.
        if (parts[i].isNull() || parts[i].height() != parts[0].height())
            return {};
        parts[i] = recoloured(parts[i], palette);
        width += parts[i].width();
    }
    // Allocation can fail for a very large width, which also leaves a null image.
    QImage strip(width, parts[0].height(), QImage::Format_RGB32);
    if (strip.isNull())
        return {};
    QPainter painter(&strip);
    int x = 0;
    for (const QImage& part : parts) {
        painter.drawImage(x, 0, part);
        x += part.width();
    }
    return strip;
}

QIcon button_icon(const QImage& strip, int index)
{
    // The whole image cell must lie inside the strip. Index 2 takes x from 2 * kToolbarImageWidth;
    // an index whose cell would run past the right edge gives an empty icon.
    if (strip.isNull() || index < 0 || (index + 1) * kToolbarImageWidth > strip.width())
        return {};
    return QIcon(QPixmap::fromImage(
        strip.copy(index * kToolbarImageWidth, 0, kToolbarImageWidth, kToolbarImageHeight)));
}

QIcon toolbar_state_icon(int shown)
{
    init_toolbar_resources();
    QImage states(QStringLiteral(":/toolbar/toolbar_states_285.png"));
    if (states.isNull())
        return {};
    states = states.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < states.height(); ++y)
        for (int x = 0; x < states.width(); ++x)
            if ((states.pixel(x, y) & 0xffffff) == 0xffffff)
                states.setPixel(x, y, 0);
    const int size = 16;
    // Any nonzero shown picks the second 16-pixel picture at x 16. The image must be wide enough
    // for the chosen picture.
    if ((shown ? 2 : 1) * size > states.width())
        return {};
    return QIcon(QPixmap::fromImage(states.copy(shown ? size : 0, 0, size, states.height())));
}
