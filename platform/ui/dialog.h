// The base of the program's dialogs: its controls are loaded by a data
// exchange pass when it shows for a run, and OK reads them back; a value that
// fails its check keeps the dialog open with the focus on that control.
// Results are IDOK and IDCANCEL.
#pragma once

#include "platform/ui/data_exchange.h"

#include <QDialog>

class QBoxLayout;
class QDialogButtonBox;

class CDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit CDialogBase(QWidget* parent = nullptr);

    // Runs the dialog modally; IDOK or IDCANCEL.
    int DoModal();

    // Loads the controls (save false) or reads and checks them (true);
    // false when a check failed.
    bool UpdateData(bool save = true);

    // The dialog's own OK and Cancel buttons call these.
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    // Called when the dialog shows at the start of each run; loads the
    // controls. The widgets outlive a run, so fixed list items belong in
    // the constructor, not here.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange&) {}
    // Reads the controls back and closes with IDOK when they pass.
    virtual void OnOK();
    virtual void OnCancel();

    // Adds OK (the default button) and Cancel to the end of the layout.
    QDialogButtonBox* add_ok_cancel(QBoxLayout* layout);

    void showEvent(QShowEvent* event) override;

private:
    bool initialized_ = false;
};
