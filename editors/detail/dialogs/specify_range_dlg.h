// Dialog 195, "Specify Range": the first and last element number of a range
// and the step between the numbers picked, for Pick Range and Unpick Range.
#pragma once

#include "platform/ui/dialog.h"

#include <string>
#include <vector>

class QLineEdit;

struct SpecifyRange {
    int start = 0;
    int end = 0;
    int step = 0;
};

// The message that refuses a range the fields hold, or empty: a range of
// more than one number needs a step.
std::string specify_range_refusal(const SpecifyRange& range);

// The element numbers of a range, from start toward end by the step's size
// (its sign does not matter), none below 0 or above `highest`.
std::vector<int> specify_range_elements(const SpecifyRange& range, int highest);

class CSpecifyRangeDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CSpecifyRangeDlg(SpecifyRange* range, QWidget* parent = nullptr);

    QLineEdit* startEdit = nullptr;
    QLineEdit* endEdit = nullptr;
    QLineEdit* stepEdit = nullptr;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    SpecifyRange* range_;
};

// Runs the dialog from a range of 0 to 0; 1 with `range` set on OK.
int run_specify_range_dialog(SpecifyRange* range, QWidget* parent);
