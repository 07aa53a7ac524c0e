// Dialog 236, "Layer List": the shown layers as runs ("0-4", "7"), with
// From and To edits whose range is shown or hidden by Add Range and Rem.
// Range, and Add All and Remove All. OK hands the set back; Cancel leaves
// the caller's set as it was.
#pragma once

#include "editors/stage/layer_set.h"
#include "platform/ui/dialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class CLayerListDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CLayerListDlg(QWidget* parent = nullptr);

    // Filled by the caller, read back after OK.
    LayerSet layers = all_layers();

    QListWidget* list;
    QLineEdit* fromEdit;
    QLineEdit* toEdit;
    QPushButton* addRange;
    QPushButton* removeRange;
    QPushButton* addAll;
    QPushButton* removeAll;

    void OnAddRange();
    void OnRemoveRange();
    void OnAddAll();
    void OnRemoveAll();
    void FillList();
    void UpdateRangeButtons();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnSelect();
    void ChangeRange(bool shown);
    // From and To as signed numbers; false when either is no number.
    bool ReadRange(long* from, long* to) const;

    LayerSet working_ = all_layers();
};
