/*
 * Implements the toolbar customisation dialog. The dialog edits the vector current, and every edit
 * builds a new vector and passes it to Apply. Apply pushes it to the toolbar, refreshes enable
 * state and refills both lists. Because Refill adds exactly one list row per command, list rows
 * index available and current directly, which is how the buttons' handlers turn selections into
 * positions. initial records the buttons at opening for Reset.
 */
#include "app/toolbars/customize_dlg.h"

#include "app/toolbars/button_images.h"
#include "app/toolbars/custom_toolbar.h"
#include "app/toolbars/reset_to_dlg.h"
#include "app/toolbars/toolbar_rules.h"
#include "app/toolbars/toolbar_tables.h"
#include "platform/ui/window_fit.h"
#include "resources/commands/command_table.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CCustomizeToolBarDlg::CCustomizeToolBarDlg(CCustomToolBar* bar, QWidget* parent)
    : QDialog(parent ? parent : bar), toolbar(bar), availableList(new QListWidget(this)),
      currentList(new QListWidget(this))
{
    setWindowTitle(tr("Customize Toolbar"));
    // The layout holds the state at the start, which Reset returns to.
    if (toolbar->Layout())
        toolbar->Layout()->ReadFrom(*toolbar);
    initial = toolbar->Buttons();
    current = initial;

    auto* add = new QPushButton(tr("&Add ->"), this);
    auto* remove = new QPushButton(tr("<- &Remove"), this);
    auto* up = new QPushButton(tr("Move &Up"), this);
    auto* down = new QPushButton(tr("Move &Down"), this);
    auto* reset = new QPushButton(tr("R&eset"), this);
    auto* close = new QPushButton(tr("&Close"), this);
    auto* middle = new QVBoxLayout;
    for (QPushButton* b : {add, remove})
        middle->addWidget(b);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {close, reset, up, down})
        right->addWidget(b);
    right->addStretch();
    auto* grid = new QGridLayout(this);
    // A label shows its '&' as a mnemonic only with a buddy to focus.
    auto* availableLabel = new QLabel(tr("A&vailable buttons:"), this);
    availableLabel->setBuddy(availableList);
    auto* currentLabel = new QLabel(tr("&Toolbar buttons:"), this);
    currentLabel->setBuddy(currentList);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(currentLabel, 0, 2);
    grid->addWidget(availableList, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(currentList, 1, 2);
    grid->addLayout(right, 1, 3);

    connect(add, &QPushButton::clicked, this,
            [this] { InsertButton(availableList->currentRow(), currentList->currentRow()); });
    connect(remove, &QPushButton::clicked, this,
            [this] { RemoveButton(currentList->currentRow()); });
    connect(up, &QPushButton::clicked, this, [this] { MoveButton(currentList->currentRow(), -1); });
    connect(down, &QPushButton::clicked, this,
            [this] { MoveButton(currentList->currentRow(), 1); });
    connect(reset, &QPushButton::clicked, this, [this] { Reset(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Double-clicking an offered entry inserts it before the selected toolbar button;
    // double-clicking a toolbar button removes it.
    connect(availableList, &QListWidget::itemDoubleClicked, this,
            [this] { InsertButton(availableList->currentRow(), currentList->currentRow()); });
    connect(currentList, &QListWidget::itemDoubleClicked, this,
            [this] { RemoveButton(currentList->currentRow()); });
    Refill(0);
    fit_window(this);
}

void CCustomizeToolBarDlg::Refill(int selectRow)
{
    // Offered: the separator, then each button of the editor's table that is
    // not on the toolbar yet, in the table's order.
    available.assign(1, 0);
    const int kind = toolbar->Layout() ? toolbar->Layout()->editorKind : 0;
    for (uint16_t command : available_buttons(kind)) {
        if (std::find(current.begin(), current.end(), command) == current.end())
            available.push_back(command);
    }
    // The strip is rebuilt on each refill so the list icons follow the current palette.
    const QImage strip = build_button_bitmap(palette());
    auto fill = [&](QListWidget* list, const std::vector<uint16_t>& commands) {
        list->clear();
        for (uint16_t command : commands) {
            const int image = command ? image_index(command) : -1;
            if (image < 0) {
                list->addItem(tr("Separator"));
                continue;
            }
            // Named by the command table, like the button's tool tip.
            list->addItem(new QListWidgetItem(button_icon(strip, image),
                                              QString::fromStdString(command_label(command))));
        }
    };
    fill(availableList, available);
    fill(currentList, current);
    // The separator row is selected on the left after every refill.
    availableList->setCurrentRow(0);
    if (!current.empty())
        currentList->setCurrentRow(std::clamp(selectRow, 0, static_cast<int>(current.size()) - 1));
}

void CCustomizeToolBarDlg::Apply(const std::vector<uint16_t>& buttons, int selectRow)
{
    current = buttons;
    toolbar->SetButtons(current);
    // SetButtons creates fresh actions with default state, so the update gives them their enable
    // and check state at once.
    toolbar->UpdateButtons();
    Refill(selectRow);
}

bool CCustomizeToolBarDlg::InsertButton(int availableRow, int beforeRow)
{
    if (availableRow < 0 || static_cast<size_t>(availableRow) >= available.size())
        return false;
    std::vector<uint16_t> buttons = current;
    // A negative row, meaning no selection, or one past the end appends; with 4 buttons, beforeRow
    // 9 inserts at 4. The new button becomes the selected one.
    const size_t at = beforeRow < 0 || static_cast<size_t>(beforeRow) > buttons.size()
                          ? buttons.size()
                          : static_cast<size_t>(beforeRow);
    buttons.insert(buttons.begin() + static_cast<long>(at), available[availableRow]);
    Apply(buttons, static_cast<int>(at));
    return true;
}

bool CCustomizeToolBarDlg::RemoveButton(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= current.size())
        return false;
    std::vector<uint16_t> buttons = current;
    // The same row is selected afterwards; Refill clamps it when the last button was removed.
    buttons.erase(buttons.begin() + row);
    Apply(buttons, row);
    return true;
}

bool CCustomizeToolBarDlg::MoveButton(int row, int delta)
{
    // The target is computed in long to avoid int overflow. Row 0 with delta -1 gives -1 and is
    // refused. The two buttons are swapped, so for delta ±1 this moves a button one place, and the
    // selection follows it.
    const long to = static_cast<long>(row) + delta;
    if (row < 0 || static_cast<size_t>(row) >= current.size() || to < 0 ||
        static_cast<size_t>(to) >= current.size())
        return false;
    std::vector<uint16_t> buttons = current;
    std::swap(buttons[row], buttons[to]);
    Apply(buttons, static_cast<int>(to));
    return true;
}

bool CCustomizeToolBarDlg::Reset()
{
    const ToolBarLayout* layout = toolbar->Layout();
    if (!layout)
        return false;
    int choice = RESET_INITIAL;
    // A user toolbar always resets to the state when the dialog opened; only a predefined one
    // asks, through the test hook when one is set.
    if (layout->barType != TOOLBAR_USER) {
        if (askReset) {
            choice = askReset();
        } else {
            CResetToDlg question(this);
            choice = question.exec();
        }
    }
    std::vector<uint16_t> buttons;
    // When reset_buttons produces no buttons for the choice, the toolbar is left unchanged.
    if (!reset_buttons(*layout, initial, choice, buttons))
        return false;
    Apply(buttons, 0);
    // The frame that holds the toolbar fits itself to the new buttons.
    toolbar->adjustSize();
    if (toolbar->Frame())
        toolbar->Frame()->update();
    return true;
}
