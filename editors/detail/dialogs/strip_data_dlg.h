// Dialog 190, "Strip Object Data": which kinds of data Strip Obj. removes or
// resets, with buttons that clear or check every box.
#pragma once

#include "geometry/mesh/strip_object.h"
#include "platform/ui/dialog.h"

#include <array>

class QCheckBox;

constexpr int STRIP_BOX_COUNT = 10;

class CStripDataDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CStripDataDlg(StripDataChoice* choice, QWidget* parent = nullptr);

    // In the order of StripDataChoice's fields.
    std::array<QCheckBox*, STRIP_BOX_COUNT> boxes{};

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void set_all(bool checked);

    StripDataChoice* choice_;
};

// Runs the dialog with every box clear; 1 with `choice` set on OK.
int run_strip_data_dialog(StripDataChoice* choice, QWidget* parent);
