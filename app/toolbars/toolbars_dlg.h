// CToolbarsDlg: the "Toolbars" dialog of the current editor. It lists the
// editor's toolbars; a click on an icon shows or hides that toolbar, a name
// is edited in place, New adds an empty toolbar of the user, Delete removes
// one the user made, Customize starts the customisation of the selected
// toolbar, and two check boxes choose which toolbar serves as the right-
// button popup menu in the object pick modes and in the other modes.
#pragma once

#include "app/toolbars/custom_toolbar.h"
#include "app/toolbars/toolbar_rules.h"

#include <QDialog>
#include <QTreeWidget>

class QCheckBox;
class QPushButton;

// The list of the dialog: a press on an item's icon shows or hides its
// toolbar; every press then has the list's usual effect.
class CToolbarTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CToolbarTree(QWidget* parent = nullptr);

signals:
    void iconClicked(QTreeWidgetItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class CToolbarsDlg : public QDialog {
    Q_OBJECT
public:
    CToolbarsDlg(int editorKind, QMainWindow* frame, std::vector<CCustomToolBar*>& toolbars,
                 std::vector<std::unique_ptr<ToolBarLayout>>& layouts,
                 const ToolBarContext& context, QWidget* parent = nullptr);
    ~CToolbarsDlg() override;

    CToolbarTree* Tree() const { return tree; }
    QPushButton* NewButton() const { return newButton; }
    QPushButton* DeleteButton() const { return deleteButton; }
    QPushButton* CustomizeButton() const { return customizeButton; }
    QCheckBox* ObjectModesBox() const { return objectModes; }
    QCheckBox* OtherModesBox() const { return otherModes; }

    // The toolbar of a list item.
    CCustomToolBar* ToolbarOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemOf(const CCustomToolBar* toolbar) const;

    // The toolbar whose customisation was asked for when the dialog ended.
    CCustomToolBar* CustomizeRequested() const { return customize; }

    void done(int result) override;

private:
    void AddItem(CCustomToolBar* toolbar);
    void OnNew();
    void OnDelete();
    void OnCustomize();
    void OnSelectionChanged();
    void OnRoleChecked(int role, bool on);
    void OnItemChanged(QTreeWidgetItem* item);
    void Toggle(QTreeWidgetItem* item);
    void RefreshIcon(QTreeWidgetItem* item);
    void UpdateControls();

    CToolbarTree* tree;
    int editorKind;
    QMainWindow* frame;
    std::vector<CCustomToolBar*>& toolbars;
    std::vector<std::unique_ptr<ToolBarLayout>>& layouts;
    ToolBarContext context;
    PendingPopupRoles pending;
    QPushButton* newButton;
    QPushButton* deleteButton;
    QPushButton* customizeButton;
    QCheckBox* objectModes;
    QCheckBox* otherModes;
    CCustomToolBar* customize = nullptr;
    int filling = 0;
};

// Runs the dialog modally and then the customisation it asked for.
void run_toolbars_dialog(int editorKind, QMainWindow* frame, std::vector<CCustomToolBar*>& toolbars,
                         std::vector<std::unique_ptr<ToolBarLayout>>& layouts,
                         const ToolBarContext& context);
