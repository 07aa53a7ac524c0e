// The pages of the render settings that both sheets use: General (image
// size, pixel aspect, render mode), Anti-Alias and Options. Each page works
// on a RenderGeneralValues record its owner keeps.
#pragma once

#include "platform/ui/property_sheet.h"
#include "render/driver/render_settings.h"
#include "render/ui/num_field.h"

#include <vector>

class CColorButton;
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSlider;

// The General page. Its size radios, its four edits and its mode radios exchange with sizeChoice,
// width, height, aspectX, aspectY and modeIndex in the record values_ points to.
class CRenderPage4 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CRenderPage4(RenderGeneralValues* values, QWidget* parent = nullptr);

    // The order is 320x240, 480x360, 640x480, then Custom, and modes follows Trace, Scanline,
    // Color Shade, Color Wire, B/W Shade, B/W Wire. dx.radio stores the position in these vectors.
    std::vector<QAbstractButton*> sizes;
    std::vector<QAbstractButton*> modes;
    QLineEdit* width;
    QLineEdit* height;
    QLineEdit* aspectX;
    QLineEdit* aspectY;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Runs when a size radio is clicked, with that radio's index in sizes.
    void OnSizeChoice(int choice);
    RenderGeneralValues* values_;
};

class CRenderPage5 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CRenderPage5(RenderGeneralValues* values, QWidget* parent = nullptr);

    // Runs 0..255 and is shown reversed through threshold_of_slider. rayLimit runs 1..256.
    QSlider* threshold;
    QCheckBox* better;
    QSlider* rayLimit;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    RenderGeneralValues* values_;
};

// The Options page. Its colours are exchanged only when no earlier step of the exchange failed.
class CRenderPage6 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CRenderPage6(RenderGeneralValues* values, QWidget* parent = nullptr);

    NumField resolveDepth;
    NumField softShadow;
    NumField spherePoints;
    NumField groundPoints;
    CColorButton* genlock;
    CColorButton* lineColor;
    QCheckBox* showLines;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    RenderGeneralValues* values_;
};
