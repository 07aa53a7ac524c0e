// "Light Source Info" and "Camera Info": the bars of the light and camera
// actors, each with its options in the type word and a transition from the
// previous bar counted in frames from the bar's start.
#pragma once

#include "editors/stage/action/dialogs/bar_dialog.h"

#include <vector>

class CColorButton;
class QAbstractButton;
class QCheckBox;

class CLightInfoDlg : public CBarDialog {
    Q_OBJECT
public:
    explicit CLightInfoDlg(QWidget* parent = nullptr);
    int EditBar(Bar* bar, int lowest, int highest);

    LightColour colour;
    LightFlags flags;
    int shadows = 0;
    int noLensFlare = 0;
    int transition = 0;

    CColorButton* colorButton;
    QLineEdit* intensityEdit;
    std::vector<QAbstractButton*> typeButtons;
    std::vector<QAbstractButton*> shapeButtons;
    std::vector<QAbstractButton*> falloffButtons;
    QCheckBox* shadowsBox;
    QCheckBox* noLensFlareBox;
    QLineEdit* transitionEdit;

    void OnColor();

protected:
    void DoDataExchange(CDataExchange& dx) override;
    QWidget* FieldControl(BarField field) override;
};

class CCameraInfoDlg : public CBarDialog {
    Q_OBJECT
public:
    explicit CCameraInfoDlg(QWidget* parent = nullptr);
    int EditBar(Bar* bar, int lowest, int highest);

    float distance = 1;
    float aperture = 0;
    float eyeSeparation = 0;
    CameraFlags flags;
    int transition = 0;

    QLineEdit* distanceEdit;
    std::vector<QAbstractButton*> ySizeButtons;
    std::vector<QAbstractButton*> apertureButtons;
    QLineEdit* apertureEdit;
    std::vector<QAbstractButton*> eyeButtons;
    QLineEdit* eyeEdit;
    QLineEdit* transitionEdit;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    QWidget* FieldControl(BarField field) override;
};
