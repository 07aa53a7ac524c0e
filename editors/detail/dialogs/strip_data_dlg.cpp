/*
 * Shows the Strip Object Data dialog: one check box per entry of STRIP_BOXES, each tied to an int
 * member of StripDataChoice. Clear and Select All set every box at once. DoDataExchange walks the
 * same table, so box i always exchanges entry i's field. run_strip_data_dialog starts from a
 * default-constructed StripDataChoice and copies it back only on OK.
 */
#include "editors/detail/dialogs/strip_data_dlg.h"

#include "platform/ui/command_ids.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each entry holds the label with its mnemonic, the object name, and a pointer to the int member
// the box edits.
struct StripBox {
    const char* text;
    const char* name;
    int StripDataChoice::*field;
};

// The table's order sets both the layout and the exchange order. A new kind of data needs an entry
// here, a member in StripDataChoice, and a matching STRIP_BOX_COUNT.
constexpr StripBox STRIP_BOXES[STRIP_BOX_COUNT] = {
    {"&Attributes", "attributes", &StripDataChoice::attributes},
    {"B&ones Data", "bones", &StripDataChoice::bones},
    {"&Brushes", "brushes", &StripDataChoice::brushes},
    {"&Forms Data", "forms", &StripDataChoice::forms},
    {"&Particles", "particles", &StripDataChoice::particles},
    {"&Quick Edges", "quick_edges", &StripDataChoice::quickEdges},
    {"S&harp Edges", "sharp_edges", &StripDataChoice::sharpEdges},
    {"&State Data", "states", &StripDataChoice::states},
    {"Sub&groups", "subgroups", &StripDataChoice::subgroups},
    {"&Textures", "textures", &StripDataChoice::textures},
};

} // namespace

CStripDataDlg::CStripDataDlg(StripDataChoice* choice, QWidget* parent)
    : CDialogBase(parent), choice_(choice)
{
    setWindowTitle("Strip Object Data");
    auto* column = new QVBoxLayout(this);
    auto* group = new QGroupBox("Select items to remove/reset ...", this);
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < STRIP_BOX_COUNT; i++) {
        boxes[i] = new QCheckBox(STRIP_BOXES[i].text, group);
        boxes[i]->setObjectName(STRIP_BOXES[i].name);
        // Boxes fill columns of five: row i % 5, column i / 5. For example, box 7, State Data,
        // goes to row 2 of column 1.
        grid->addWidget(boxes[i], i % 5, i / 5);
    }
    column->addWidget(group);
    auto* row = new QHBoxLayout;
    auto* clear = new QPushButton("&Clear", this);
    clear->setObjectName("clear");
    // Clear and Select All never become the default button, so Enter still means OK.
    clear->setAutoDefault(false);
    auto* all = new QPushButton("Select A&ll", this);
    all->setObjectName("select_all");
    all->setAutoDefault(false);
    row->addWidget(clear);
    row->addWidget(all);
    column->addLayout(row);
    add_ok_cancel(column);
    connect(clear, &QPushButton::clicked, this, [this] { set_all(false); });
    connect(all, &QPushButton::clicked, this, [this] { set_all(true); });
}

void CStripDataDlg::set_all(bool checked)
{
    // This changes only the boxes; choice_ is written when OK's exchange runs.
    for (QCheckBox* box : boxes)
        box->setChecked(checked);
}

void CStripDataDlg::DoDataExchange(CDataExchange& dx)
{
    for (int i = 0; i < STRIP_BOX_COUNT; i++)
        dx.check(boxes[i], choice_->*STRIP_BOXES[i].field);
}

int run_strip_data_dialog(StripDataChoice* choice, QWidget* parent)
{
    // Starts from a default-constructed choice, not the caller's, and the caller's choice is
    // overwritten only on OK.
    StripDataChoice edited;
    CStripDataDlg dialog(&edited, parent);
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return 0;
    *choice = edited;
    return 1;
}
