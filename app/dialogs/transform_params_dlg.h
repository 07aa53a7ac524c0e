// Dialog 150, "Transformation Parameters": six operations in two groups,
// Relative (Rotate, Scale, Translate) and Absolute (Alignment, Size,
// Position), each with its own three values; the X, Y, Z edits show the
// values of the current operation under its caption, with its World/Local
// choice. Of each pair (Rotate-Alignment, Scale-Size, Translate-Position)
// at most one is checked. The box below them reads "Transform Axes Only" or
// "Auto Center on Points" as the caller asks. The rules live in
// editors/common/transform_params.h; Perform reads everything back, Cancel
// changes nothing.
#pragma once

#include "editors/common/transform_params.h"
#include "platform/ui/controls/focus_button.h"
#include "platform/ui/controls/num_char_edit.h"
#include "platform/ui/dialog.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

class CTransformParamsDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CTransformParamsDlg(TransformParams& params, QWidget* parent = nullptr);

    std::array<CNumCharEdit*, 3> edits{};
    QRadioButton* world = nullptr;
    QRadioButton* local = nullptr;
    QLabel* caption = nullptr; // the current operation's value caption
    // Rotate, Scale, Translate, Alignment, Size, Position.
    std::array<CFocusButton*, TP_OPERATION_COUNT> operations{};
    QCheckBox* seventh = nullptr;       // "Transform Axes &Only" / "Auto &Center on Points"
    std::array<QGroupBox*, 2> groups{}; // Relative, Absolute

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void operation_clicked(int operation, bool checked);
    void operation_focused(int operation);
    void coords_clicked(int local);
    // The edits' numbers into the current operation.
    void store_edits();
    // Caption, values, World/Local and enable states of the current operation.
    void show_current();

    TransformParams& params;
    bool guard = false;
};

// Runs the dialog on the record: 1 after Perform, 0 after Cancel (the
// record is then as it was).
int run_transform_params_dialog(TransformParams* params, QWidget* parent);
