// CColorDlg: the program's colour chooser. A hue/saturation spectrum with a
// crosshair, a luminance bar for the current hue and saturation, a sample of
// the colour, a vertical luminance slider and six numeric fields (Hue, Sat,
// Lum on the 240 scale; Red, Green, Blue 0..255) with up-down controls. A
// busy count keeps the dialog from reacting to the fields it writes itself.
#pragma once

#include "platform/ui/controls/color_model.h"

#include <QDialog>
#include <QImage>

class CSpinButtonCtrl;
class QLineEdit;
class QSlider;
class QWidget;

class CColorDlg : public QDialog {
    Q_OBJECT
public:
    enum Field { HUE, SAT, LUM, RED, GREEN, BLUE, FIELD_COUNT };

    // `usePalette`: on an 8-bit palette display the areas are dithered onto
    // the program's colour cube.
    CColorDlg(ColorRef initial, bool usePalette = true, QWidget* parent = nullptr);

    ColorRef GetColor() const { return make_colorref(red, green, blue); }
    int Hue() const { return hue; }
    int Saturation() const { return saturation; }
    int Luminance() const { return luminance; }

    void SetRGB(int red, int green, int blue);
    void SetHSL(int hue, int saturation, int luminance);

    // The inside of an area (its frame removed) in dialog coordinates.
    AreaRect GetAreaRect(const QWidget* area) const;
    QPoint Crosshair() const { return {crossX, crossY}; }

    QLineEdit* Edit(Field f) const { return edits[f]; }
    CSpinButtonCtrl* Spin(Field f) const { return spins[f]; }
    QSlider* Slider() const { return slider; }
    QWidget* SpectrumArea() const { return spectrum; }
    QWidget* LumBarArea() const { return lumBar; }
    QWidget* SampleArea() const { return sample; }

    // Builds the image of an area at a size (exposed for tests and painting).
    QImage SpectrumImage(int width, int height, bool eightBit) const;
    QImage LumBarImage(int width, int height, bool eightBit) const;
    QImage SampleImage(int width, int height, bool eightBit) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static int Maximum(Field f);
    void LoadFields();
    void WriteField(Field f, int value);
    void SetSpinPos(Field f, int value);
    void OnFieldChanged(Field f);
    void OnSlider(int position);
    void TrackMouse(QPoint point);
    void UpdateCrosshair(const QPoint* point);
    void InvalidateSample();
    void InvalidateLumBar();
    void PaintArea(QWidget* area);
    void PaintCrosshair(QPainter& painter, const AreaRect& inner);
    bool EightBit() const;

    CSpinButtonCtrl* spins[FIELD_COUNT] = {};
    QLineEdit* edits[FIELD_COUNT] = {};
    QSlider* slider = nullptr;
    QWidget* spectrum = nullptr;
    QWidget* sample = nullptr;
    QWidget* lumBar = nullptr;
    bool usePalette;
    int busy = 0;
    int red = 0, green = 0, blue = 0;
    int hue = 0, saturation = 0, luminance = 0;
    QImage spectrumImage, sampleImage, lumBarImage;
    long long sampleKey = -1;
    long long lumBarKey = -1;
    int crossX = -100, crossY = -100;
};

// Runs the colour chooser on `colour`; true with the new colour on OK, false
// (colour unchanged) on Cancel.
bool run_color_dialog(QWidget* parent, ColorRef& colour, bool usePalette = true);
