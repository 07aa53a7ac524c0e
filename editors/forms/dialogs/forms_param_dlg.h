// Dialog 164, "Forms Object Parameters": the cross-section plane, the forms
// type, the sealed ends, the point and slice counts, what to keep of the
// object in the editor and the section symmetry of a new forms object. OK
// checks the values in the order of forms_params_check and stays open on the
// first that fails.
#pragma once

#include "editors/forms/forms_params.h"
#include "platform/ui/dialog.h"

#include <vector>

class QAbstractButton;
class QCheckBox;
class QLineEdit;

class CFormsParamDlg : public CDialogBase {
    Q_OBJECT
public:
    CFormsParamDlg(FormsParams& params, const FormsParamsContext& old, QWidget* parent = nullptr);

    std::vector<QAbstractButton*> view; // Top, Right
    std::vector<QAbstractButton*> type; // two former views, one, a spacer
    QCheckBox* sealedStart = nullptr;
    QCheckBox* sealedEnd = nullptr;
    QLineEdit* points = nullptr;
    QLineEdit* slices = nullptr;
    QCheckBox* keepSections = nullptr;
    QCheckBox* keepFormers = nullptr;
    std::vector<QAbstractButton*> symmetry; // none, first axis, second axis, both

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // The sealed-end boxes and the symmetry radios name the chosen plane's axes.
    void relabel();

    FormsParams& params_;
    FormsParamsContext old_;
};

// Runs the dialog on the values; 1 with the values on OK, 0 on Cancel.
int run_forms_param_dialog(FormsParams* params, const FormsParamsContext& old, QWidget* parent);
