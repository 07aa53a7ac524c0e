// Dialog 291, "Set Frame Number For F/X": the frame at which an object effect
// is applied once, chosen within the effect's frame range through a number
// entry with its spin button and slider.
#pragma once

#include "platform/ui/dialog.h"

class CNumEdit;
class CSpinButtonCtrl;
class QLabel;
class QSlider;

class CFxFrameDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CFxFrameDlg(QWidget* parent = nullptr);

    // Set by the caller before the run; on OK `frame` holds the choice,
    // always within lowest .. highest.
    int lowest = 1;
    int highest = 9999;
    int frame = 1;

    CNumEdit* frameEdit;
    CSpinButtonCtrl* frameSpin;
    QSlider* frameSlider;
    QLabel* lowestLabel;
    QLabel* highestLabel;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};
