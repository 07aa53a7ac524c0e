/*
 * Paints colour swatches and runs the colour chooser for them, either as a QPushButton subclass or
 * as a filter laid over a button made elsewhere. Both paths share paint_color_swatch: a bevel
 * drawn by the widget's style, then the colour inset inside it. The colour is tiled from
 * swatch_dither_tile when the palette is in use on a display of 8 bits or fewer. CColorSwatch is a
 * child of its button, is found again by its object name, and takes over the button's paint
 * events. Both classes write the chosen colour back only when the dialog is accepted.
 */
#include "platform/ui/controls/color_button.h"

#include "platform/ui/controls/color_dlg.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

// False when there is no primary screen, so swatches then fill flat.
bool is_palette_display()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->depth() <= 8;
}

// The brush in paint_color_swatch tiles this image; pixel (column, row) uses the same dither
// threshold that the colour dialog's 8-bit areas use at (x, y).
QImage swatch_dither_tile(ColorRef colour)
{
    QImage tile(8, 8, QImage::Format_RGB32);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const ColorRef c = cube_colour(cube_index_dithered(colour, row, column));
            tile.setPixel(column, row, qRgb(colorref_red(c), colorref_green(c), colorref_blue(c)));
        }
    }
    return tile;
}

void paint_color_swatch(QPainter& painter, QWidget* widget, const QRect& area, ColorRef colour,
                        bool focused, bool pressed, bool dither)
{
    // With focus, a one-pixel black frame is drawn at the edge and everything else moves one pixel
    // in.
    QRect rect = area;
    if (focused) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        rect.adjust(1, 1, -1, -1);
    }
    QStyleOptionButton option;
    option.initFrom(widget);
    option.rect = rect;
    // The style's own focus mark is cleared, because the black frame above stands for focus.
    option.state &= ~QStyle::State_HasFocus;
    if (pressed) {
        option.state |= QStyle::State_Sunken;
        option.features |= QStyleOptionButton::Flat;
    } else {
        option.state |= QStyle::State_Raised;
    }
    widget->style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, widget);
    // Inside the button's frame, and one pixel more.
    rect.adjust(3, 3, -3, -3);
    // A swatch 6 pixels or less across after the frame has no room for the inset and shows the
    // bevel only.
    if (rect.isEmpty())
        return;
    if (dither) {
        painter.fillRect(rect, QBrush(swatch_dither_tile(colour)));
    } else {
        painter.fillRect(
            rect, QColor(colorref_red(colour), colorref_green(colour), colorref_blue(colour)));
    }
}

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent) {}

void CColorButton::SetColor(ColorRef c)
{
    // Only the low 24 bits are kept, so 0x01FF8000 is stored as 0xFF8000.
    colour = c & 0xffffff;
    update();
}

// On Cancel the colour stays as it was and false is returned.
bool CColorButton::ChooseColor()
{
    CColorDlg dialog(colour, usePalette, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    SetColor(dialog.GetColor());
    return true;
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint_color_swatch(painter, this, rect(), colour, hasFocus(), isDown(),
                       usePalette && is_palette_display());
}

// As a child of the button it is deleted with it. The object name is what find_color_swatch looks
// for, and the update repaints the button in the swatch look at once.
CColorSwatch::CColorSwatch(QAbstractButton* button) : QObject(button)
{
    setObjectName(QStringLiteral("colorSwatch"));
    button->installEventFilter(this);
    button->update();
}

QAbstractButton* CColorSwatch::Button() const
{
    // This cast holds because the constructor makes the button the parent.
    return static_cast<QAbstractButton*>(parent());
}

void CColorSwatch::SetColor(ColorRef c)
{
    colour = c & 0xffffff;
    Button()->update();
}

bool CColorSwatch::ChooseColor()
{
    CColorDlg dialog(colour, usePalette, Button());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    SetColor(dialog.GetColor());
    return true;
}

bool CColorSwatch::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the button's own paint code from drawing over the swatch; every other
    // event goes on as usual.
    if (watched == parent() && event->type() == QEvent::Paint) {
        QAbstractButton* button = Button();
        QPainter painter(button);
        paint_color_swatch(painter, button, button->rect(), colour, button->hasFocus(),
                           button->isDown(), usePalette && is_palette_display());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

CColorSwatch* find_color_swatch(QAbstractButton* button)
{
    if (!button)
        return nullptr;
    return button->findChild<CColorSwatch*>(QStringLiteral("colorSwatch"),
                                            Qt::FindDirectChildrenOnly);
}

CColorSwatch* attach_color_swatch(QAbstractButton* button)
{
    if (!button)
        return nullptr;
    // A second call returns the swatch already there, so no second filter paints the button twice.
    if (CColorSwatch* existing = find_color_swatch(button))
        return existing;
    return new CColorSwatch(button);
}
