// The mold dialog of the Detail editor: "Spin Controls" (184), which Sweep
// shows as "Sweep Controls". Extrude and Replicate use the extrusion sheet's
// pages (editors/common/dialogs/extrude_pages.h).
#pragma once

#include "geometry/mesh/mold.h"
#include "platform/ui/dialog.h"

class QLabel;
class QLineEdit;

class CSpinDlg : public CDialogBase {
    Q_OBJECT
public:
    CSpinDlg(SpinParams& params, int sweep, QWidget* parent = nullptr);
    QLineEdit* angle = nullptr;
    QLineEdit* sections = nullptr;
    QLabel* angleLabel = nullptr;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    SpinParams& params_;
};

// Runs Spin Controls (sweep 0) or Sweep Controls (1); 1 with the values on OK.
int run_spin_dialog(int sweep, SpinParams* params, QWidget* parent);
