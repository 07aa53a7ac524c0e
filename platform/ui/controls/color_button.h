// The colour swatch: a push button that shows one colour. Its dialog handles
// the click, as a rule by running the colour chooser and writing the chosen
// colour back (ChooseColor does both). On an 8-bit palette display the
// swatch is an ordered dither of the program's 216-colour cube, so colours
// between cube entries still look right; elsewhere it is a flat fill.
//
// A plug-in module creates its own buttons; the host gives such a button the
// same look and behaviour with attach_color_swatch, which lives as long as
// the button does.
#pragma once

#include "platform/ui/controls/color_model.h"

#include <QImage>
#include <QPushButton>

class QAbstractButton;
class QPainter;

class CColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);

    void SetColor(ColorRef c);
    ColorRef GetColor() const { return colour; }
    // Whether the program palette is used (dither on palette displays).
    void SetUsePalette(bool on) { usePalette = on; }
    bool UsesPalette() const { return usePalette; }

    // Runs the colour chooser on this swatch's colour; on OK the new colour
    // is shown and true returned.
    bool ChooseColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef colour = 0;
    bool usePalette = false;
};

// Swatch behaviour added to a button that someone else created. It paints
// over the button and is deleted with it.
class CColorSwatch : public QObject {
    Q_OBJECT
public:
    explicit CColorSwatch(QAbstractButton* button);

    void SetColor(ColorRef c);
    ColorRef GetColor() const { return colour; }
    void SetUsePalette(bool on) { usePalette = on; }
    QAbstractButton* Button() const;
    bool ChooseColor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ColorRef colour = 0;
    bool usePalette = false;
};

// Gives `button` swatch behaviour (once; a second call returns the same
// swatch). Null for a null button.
CColorSwatch* attach_color_swatch(QAbstractButton* button);
// The swatch attached to `button`, or null.
CColorSwatch* find_color_swatch(QAbstractButton* button);

// True when the screen shows at most 8 bits per pixel (a palette display).
bool is_palette_display();

// The 8 x 8 tile that stands for a colour on a palette display: each pixel
// the cube colour of the dithered colour.
QImage swatch_dither_tile(ColorRef colour);

// Paints a swatch into `rect` the way the button shows it.
void paint_color_swatch(QPainter& painter, QWidget* widget, const QRect& rect, ColorRef colour,
                        bool focused, bool pressed, bool dither);
