// The customisation dialog of a toolbar: the buttons the editor offers on the
// left, the toolbar's buttons on the right; buttons are inserted, removed and
// moved, and every change shows on the toolbar at once. Reset returns a
// user's toolbar to its state when the dialog opened; a predefined one asks
// "Reset To ..." whether that state or the program's default is meant.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

class CCustomToolBar;
class QListWidget;
class QPushButton;

class CCustomizeToolBarDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCustomizeToolBarDlg(CCustomToolBar* toolbar, QWidget* parent = nullptr);

    // The commands offered now (0 the separator, always first) and the
    // toolbar's buttons.
    const std::vector<uint16_t>& Available() const { return available; }
    const std::vector<uint16_t>& Current() const { return current; }

    // Inserts offered entry `availableRow` before button `beforeRow` (at the
    // end when outside the list); false when nothing was inserted.
    bool InsertButton(int availableRow, int beforeRow);
    bool RemoveButton(int row);
    // Moves button `row` by `delta` places.
    bool MoveButton(int row, int delta);
    // Reset as the Reset button does it; false on Cancel.
    bool Reset();

    // Asks how a predefined toolbar is reset; runs CResetToDlg unless a test
    // answers instead.
    void SetResetQuestion(std::function<int()> ask) { askReset = std::move(ask); }

    QListWidget* AvailableList() const { return availableList; }
    QListWidget* CurrentList() const { return currentList; }

private:
    void Apply(const std::vector<uint16_t>& buttons, int selectRow);
    void Refill(int selectRow);

    CCustomToolBar* toolbar;
    std::vector<uint16_t> initial;
    std::vector<uint16_t> available;
    std::vector<uint16_t> current;
    QListWidget* availableList;
    QListWidget* currentList;
    std::function<int()> askReset;
};
