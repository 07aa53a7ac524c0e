// Dialog 240, "Frame Count": the number of frames of a new project (1 to
// 9999) and whether its animation loops.
#pragma once

#include "platform/ui/dialog.h"

class QCheckBox;
class QLineEdit;

class CFrameCountDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CFrameCountDlg(QWidget* parent = nullptr);

    int frameCount = 100;
    int looping = 0;

    QLineEdit* frameCountEdit;
    QCheckBox* loopingBox;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
