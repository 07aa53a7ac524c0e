/*
 * Builds the Freeze Constraints dialog as two group boxes of two rows each; every row has three
 * axis check boxes and a tristate All box. allState_ holds each All box's logical state. The click
 * handlers compute it with the freeze rules, and show_all copies it to the box, replacing whatever
 * state Qt's own tristate cycling gave. OnInitDialog fills the axis boxes from the freeze word,
 * and OnOK packs them back.
 */
#include "editors/detail/dialogs/freeze_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

CFreezeDlg::CFreezeDlg(uint16_t* word, QWidget* parent) : CDialogBase(parent), word_(word)
{
    setWindowTitle("Freeze Constraints");
    auto* column = new QVBoxLayout(this);
    const char* groups[2] = {"&Movement", "&Rotation"};
    const char* rows[2] = {"&Local", "&World"};
    const char* axes[3] = {"&X", "&Y", "&Z"};
    const char* names[FREEZE_ROWS] = {"move_local", "move_world", "rotate_local", "rotate_world"};
    for (int g = 0; g < 2; ++g) {
        auto* box = new QGroupBox(groups[g], this);
        auto* grid = new QGridLayout(box);
        for (int r = 0; r < 2; ++r) {
            // Group and row give the index in FREEZE_ROWS order. Example: Rotation World is 2 * 1
            // + 1 = 3.
            const int row = 2 * g + r;
            auto* rowLabel = new QLabel(rows[r], box);
            grid->addWidget(rowLabel, r, 0);
            for (int a = 0; a < 3; ++a) {
                auto* check = new QCheckBox(axes[a], box);
                // Example: the X box of row 2 is named "rotate_local_0".
                check->setObjectName(QString("%1_%2").arg(names[row]).arg(a));
                grid->addWidget(check, r, 1 + a);
                boxes[row][a] = check;
                if (a == 0)
                    rowLabel->setBuddy(check); // the row's mnemonic reaches its X box
                connect(check, &QCheckBox::clicked, this, [this, row] { axis_clicked(row); });
            }
            auto* allBox = new QCheckBox("&All", box);
            allBox->setObjectName(QString("%1_all").arg(names[row]));
            allBox->setTristate(true);
            grid->addWidget(allBox, r, 4);
            all[row] = allBox;
            connect(allBox, &QCheckBox::clicked, this, [this, row] { all_clicked(row); });
        }
        column->addWidget(box);
    }
    add_ok_cancel(column);
}

bool CFreezeDlg::OnInitDialog()
{
    bool state[FREEZE_ROWS][3];
    // A null word shows every box clear.
    freeze_boxes_from_word(word_ ? *word_ : 0, state);
    for (int r = 0; r < FREEZE_ROWS; ++r) {
        for (int a = 0; a < 3; ++a)
            boxes[r][a]->setChecked(state[r][a]);
        allState_[r] = FREEZE_ALL_CLEAR; // the All boxes start clear
        show_all(r);
    }
    return CDialogBase::OnInitDialog();
}

void CFreezeDlg::show_all(int row)
{
    const int s = allState_[row];
    all[row]->setCheckState(s == FREEZE_ALL_CHECKED  ? Qt::Checked
                            : s == FREEZE_ALL_PARTLY ? Qt::PartiallyChecked
                                                     : Qt::Unchecked);
}

void CFreezeDlg::all_clicked(int row)
{
    bool state[3];
    // Example: clicking a partly checked row checks it and its three boxes; clicking a checked row
    // clears all four.
    allState_[row] = freeze_click_all(allState_[row], state);
    for (int a = 0; a < 3; ++a)
        boxes[row][a]->setChecked(state[a]);
    show_all(row);
}

void CFreezeDlg::axis_clicked(int row)
{
    bool state[3];
    for (int a = 0; a < 3; ++a)
        state[a] = boxes[row][a]->isChecked();
    // The All state follows the axis boxes. Example: two of three checked gives partly.
    allState_[row] = freeze_all_state(state);
    show_all(row);
}

void CFreezeDlg::OnOK()
{
    bool state[FREEZE_ROWS][3];
    for (int r = 0; r < FREEZE_ROWS; ++r)
        for (int a = 0; a < 3; ++a)
            state[r][a] = boxes[r][a]->isChecked();
    // With a null word the boxes are read but nothing is stored.
    if (word_)
        *word_ = freeze_word_from_boxes(*word_, state);
    CDialogBase::OnOK();
}
