// Dialog 159, "Freeze Constraints": which motions of one object are frozen,
// as twelve boxes (movement and rotation, local and world, X, Y, Z), each
// row with a three-state "&All" box. OK writes the object's freeze word;
// Cancel leaves it.
#pragma once

#include "editors/detail/dialogs/freeze_rules.h"
#include "platform/ui/dialog.h"

#include <array>

class QCheckBox;

class CFreezeDlg : public CDialogBase {
    Q_OBJECT
public:
    // word: the object's freeze word, written on OK.
    explicit CFreezeDlg(uint16_t* word, QWidget* parent = nullptr);

    std::array<std::array<QCheckBox*, 3>, FREEZE_ROWS> boxes{};
    std::array<QCheckBox*, FREEZE_ROWS> all{};

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void all_clicked(int row);
    void axis_clicked(int row);
    void show_all(int row);

    uint16_t* word_;
    std::array<int, FREEZE_ROWS> allState_{};
};
