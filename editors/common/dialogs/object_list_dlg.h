// Dialog 194, "Object List": the objects of a list as a tree (children under
// their parents), with the counts of the selected object below it. OK or a
// double click chooses the selected object; with none selected the dialog
// ends as Cancel.
#pragma once

#include "platform/ui/dialog.h"

#include <array>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
struct List;
struct Object;

class CObjectListDlg : public CDialogBase {
    Q_OBJECT
public:
    CObjectListDlg(const QString& title, const List* objects, QWidget* parent = nullptr);

    // The chosen object after OK, else null.
    Object* Chosen() const { return chosen_; }

    QTreeWidget* tree = nullptr;
    std::array<QLabel*, 3> info{}; // texts 1136, 1137, 1138

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void fill();
    void selection_changed();

    const List* objects_;
    Object* chosen_ = nullptr;
};

// Runs the dialog; the chosen object, or null on Cancel.
Object* choose_object(const QString& title, const List* objects, QWidget* parent);
