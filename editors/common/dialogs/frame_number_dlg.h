// Dialog 279, "Frame Number": one frame within a range, through a number
// entry with its spin button and slider. The Stage editor asks for the frame
// to show with it; an AVI backdrop's frame is such a number too.
#pragma once

#include "platform/ui/dialog.h"

class CNumEdit;
class CSpinButtonCtrl;
class QSlider;

class CFrameNumberDlg : public CDialogBase {
    Q_OBJECT
public:
    CFrameNumberDlg(int minimum, int maximum, int value, QWidget* parent = nullptr);

    int minimum;
    int maximum;
    // In: the frame shown first; on OK: the chosen one, within the range.
    int value;

    CNumEdit* frameEdit;
    CSpinButtonCtrl* frameSpin;
    QSlider* frameSlider;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

// Runs the dialog over minimum..maximum starting at *value; 1 with the
// chosen frame in *value after OK, 0 after Cancel.
int ask_frame_number_dialog(int minimum, int maximum, int* value, QWidget* parent);
