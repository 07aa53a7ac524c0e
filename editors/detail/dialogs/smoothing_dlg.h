// Dialog 231, "Smoothing Parameters": how many smoothing passes the
// Smoothing Tool makes (a negative count roughens) and whether the rim of
// an open mesh stays where it is.
#pragma once

#include "platform/ui/dialog.h"

class QCheckBox;
class QLineEdit;

struct SmoothingParams {
    int iterations = 5;
    int lockPerimeter = 1;
};

class CSmoothingDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CSmoothingDlg(SmoothingParams* params, QWidget* parent = nullptr);

    QLineEdit* iterationsEdit = nullptr;
    QCheckBox* lockBox = nullptr;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    SmoothingParams* params_;
};

// Runs the dialog on fresh defaults; 1 with `params` set on OK, 0 after
// Cancel.
int run_smoothing_dialog(SmoothingParams* params, QWidget* parent);
