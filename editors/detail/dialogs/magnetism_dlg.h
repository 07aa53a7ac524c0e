// Dialog 227, "Magnetism Parameters": the radius of influence, the percent
// left at it, the minimum radius, the fall-off curve and the random radius
// flag. OK refuses settings that would give no sound weights.
#pragma once

#include "editors/detail/detail_editor.h"
#include "platform/ui/dialog.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class CMagnetismDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CMagnetismDlg(QWidget* parent = nullptr);

    MagnetismSettings settings;

    QLineEdit* radius;
    QLineEdit* percent;
    QLineEdit* minimum;
    QRadioButton* curves[3];
    QCheckBox* random;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

// Copies the settings into the dialog, runs it, and copies them back on OK.
// 1 after OK.
int run_magnetism_dialog(MagnetismSettings* settings, QWidget* parent);
