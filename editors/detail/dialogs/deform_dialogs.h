// The parameter dialogs of the six deformations (Stretch 179, Twist 180,
// Taper 178, Pinch 181, Bend 182, Shear 183): one class, CDeformDlg, made
// with the deformation's kind. It keeps the deformation-axis captions in
// step with the length axis and the Begin/End edits with the limits.
#pragma once

#include "geometry/mesh/deform.h"
#include "platform/ui/dialog.h"

#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;

class CDeformDlg : public CDialogBase {
    Q_OBJECT
public:
    CDeformDlg(int kind, DeformParams& params, QWidget* parent = nullptr);

    QLineEdit* amount = nullptr;
    QLineEdit* begin = nullptr;
    QLineEdit* end = nullptr;
    QLabel* beginLabel = nullptr;
    QLabel* endLabel = nullptr;
    std::vector<QAbstractButton*> lengthAxis; // Local X, Y, Z
    std::vector<QAbstractButton*> limits;     // Entire Axis, Begin/End Values
    std::vector<QAbstractButton*> axis;       // the two other axes (and Both); may be empty
    QCheckBox* smooth = nullptr;              // may be null

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void update_axis_captions();
    void update_limits();

    int kind_;
    DeformParams& params_;
};

// Runs the dialog of the kind on its defaults; 1 with the parameters on OK,
// 0 on Cancel.
int run_deform_dialog(int kind, DeformParams* params, QWidget* parent);
