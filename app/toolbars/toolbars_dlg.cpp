/*
 * Builds the Toolbars dialog over the editor's toolbar list and layout list, both held by
 * reference, so New and Delete change the caller's vectors directly. Each list row stores its
 * toolbar's pointer in its user-role data, which lets ToolbarOf and ItemOf map between rows and
 * toolbars. A click on a check box only records a popup role in `pending`. apply_popup_roles
 * writes those roles into the layouts when the selection changes, when the dialog ends and when it
 * is destroyed. The `filling` counter marks item changes the code makes itself, so OnItemChanged
 * does not take them for renames. run_toolbars_dialog starts Customize only after the dialog has
 * been destroyed.
 */
#include "app/toolbars/toolbars_dlg.h"

#include "app/toolbars/button_images.h"
#include "app/toolbars/dock_placement.h"
#include "app/toolbars/toolbar_tables.h"
#include "platform/ui/window_fit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CToolbarTree::CToolbarTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    // Without root decoration, top-level rows have no indent, so the icon starts at the row's left
    // edge, where mousePressEvent measures from.
    setRootIsDecorated(false);
    setColumnCount(1);
    setIconSize(QSize(16, 16));
    // A row opens its editor only on the edit key or on a click on an already selected row, so a
    // first click just selects it.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void CToolbarTree::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (QTreeWidgetItem* item = itemAt(at)) {
        const QRect row = visualItemRect(item);
        // The icon hit area is the icon width plus 4 pixels of slack. With 16-pixel icons and a
        // row starting at x=0, a left press at x<20 counts as an icon click.
        const int iconRight = row.left() + iconSize().width() + 4;
        if (event->button() == Qt::LeftButton && at.x() < iconRight)
            emit iconClicked(item);
    }
    // The base handler still runs after the signal, so an icon press also selects the row.
    QTreeWidget::mousePressEvent(event);
}

CToolbarsDlg::CToolbarsDlg(int kind, QMainWindow* frameWindow,
                           std::vector<CCustomToolBar*>& toolbarList,
                           std::vector<std::unique_ptr<ToolBarLayout>>& layoutList,
                           const ToolBarContext& toolbarContext, QWidget* parent)
    : QDialog(parent), tree(new CToolbarTree(this)), editorKind(kind), frame(frameWindow),
      toolbars(toolbarList), layouts(layoutList), context(toolbarContext),
      newButton(new QPushButton(tr("&New"), this)),
      deleteButton(new QPushButton(tr("&Delete"), this)),
      customizeButton(new QPushButton(tr("&Customize"), this)),
      objectModes(new QCheckBox(tr("&Object Modes"), this)),
      otherModes(new QCheckBox(tr("Other &Modes"), this))
{
    setWindowTitle(tr("Toolbars"));
    auto* close = new QPushButton(tr("Close"), this);
    close->setDefault(true);
    auto* label = new QLabel(tr("&Toolbars"), this);
    label->setBuddy(tree);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {close, newButton, deleteButton, customizeButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(tree, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(new QLabel(tr("Right mouse button popup for:"), this), 2, 0, 1, 2);
    grid->addWidget(objectModes, 3, 0, 1, 2);
    grid->addWidget(otherModes, 4, 0, 1, 2);

    ++filling;
    for (CCustomToolBar* toolbar : toolbars)
        AddItem(toolbar);
    --filling;

    // Signals are connected only after the list is filled, so adding the first rows triggers no
    // handler.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(newButton, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(customizeButton, &QPushButton::clicked, this, [this] { OnCustomize(); });
    connect(objectModes, &QCheckBox::clicked, this,
            [this](bool on) { OnRoleChecked(RMB_OBJECT_MODES, on); });
    connect(otherModes, &QCheckBox::clicked, this,
            [this](bool on) { OnRoleChecked(RMB_OTHER_MODES, on); });
    connect(tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
    connect(tree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { OnItemChanged(item); });
    connect(tree, &CToolbarTree::iconClicked, this,
            [this](QTreeWidgetItem* item) { Toggle(item); });
    // Called once by hand, because no currentItemChanged has reached the dialog yet.
    UpdateControls();
    fit_window(this);
}

CToolbarsDlg::~CToolbarsDlg()
{
    // Applying here as well covers a dialog that is destroyed without passing through done().
    apply_popup_roles(layouts, pending);
}

void CToolbarsDlg::done(int result)
{
    // Each popup role ends with at most one toolbar, however the dialog ends.
    apply_popup_roles(layouts, pending);
    QDialog::done(result);
}

CCustomToolBar* CToolbarsDlg::ToolbarOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    // The pointer stored by AddItem comes back as void* and is cast back. The row holds only the
    // pointer, not ownership of the toolbar.
    return static_cast<CCustomToolBar*>(item->data(0, Qt::UserRole).value<void*>());
}

QTreeWidgetItem* CToolbarsDlg::ItemOf(const CCustomToolBar* toolbar) const
{
    // Linear search over the top-level rows; null when the toolbar has no row.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (ToolbarOf(tree->topLevelItem(i)) == toolbar)
            return tree->topLevelItem(i);
    }
    return nullptr;
}

void CToolbarsDlg::AddItem(CCustomToolBar* toolbar)
{
    // Setting the icon after the row is in the tree emits itemChanged, so filling stays raised for
    // the whole insertion.
    ++filling;
    auto* item = new QTreeWidgetItem(QStringList(toolbar->windowTitle()));
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(toolbar)));
    // Only a toolbar that has a layout can be renamed.
    if (toolbar->Layout())
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    tree->addTopLevelItem(item);
    RefreshIcon(item);
    --filling;
}

void CToolbarsDlg::RefreshIcon(QTreeWidgetItem* item)
{
    const CCustomToolBar* toolbar = ToolbarOf(item);
    ++filling;
    // State image 1 for a visible toolbar, 0 for a hidden one or for a row without a toolbar.
    item->setIcon(0, toolbar_state_icon(toolbar && !toolbar->isHidden() ? 1 : 0));
    --filling;
}

void CToolbarsDlg::Toggle(QTreeWidgetItem* item)
{
    CCustomToolBar* toolbar = ToolbarOf(item);
    if (!toolbar)
        return;
    // Flips visibility: a hidden toolbar is shown and a shown one is hidden.
    toolbar->setVisible(toolbar->isHidden());
    RefreshIcon(item);
    // Brings the dialog back in front of the toolbar just shown or hidden.
    raise();
    activateWindow();
    toolbar->UpdateButtons();
}

void CToolbarsDlg::UpdateControls()
{
    const CCustomToolBar* toolbar = ToolbarOf(tree->currentItem());
    // All enabled and checked states come from toolbars_dialog_controls. It gets the selected
    // toolbar's layout, or null when nothing is selected or the toolbar has no layout.
    const ToolbarsDlgControls c =
        toolbars_dialog_controls(toolbar ? toolbar->Layout() : nullptr, editorKind);
    deleteButton->setEnabled(c.deleteEnabled);
    customizeButton->setEnabled(c.customizeEnabled);
    objectModes->setEnabled(c.objectModesEnabled);
    otherModes->setEnabled(c.otherModesEnabled);
    objectModes->setChecked(c.objectModesChecked);
    otherModes->setChecked(c.otherModesChecked);
}

void CToolbarsDlg::OnSelectionChanged()
{
    // Roles recorded for the previous selection are written into the layouts before the check
    // boxes are reloaded for the new one.
    apply_popup_roles(layouts, pending);
    UpdateControls();
}

void CToolbarsDlg::OnRoleChecked(int role, bool on)
{
    CCustomToolBar* toolbar = ToolbarOf(tree->currentItem());
    // Only a toolbar with a layout can take a role, and the change stays in `pending` until the
    // next apply.
    if (toolbar && toolbar->Layout())
        set_popup_role(*toolbar->Layout(), role, on, pending);
}

void CToolbarsDlg::OnItemChanged(QTreeWidgetItem* item)
{
    // Changes made while filling is nonzero come from AddItem or RefreshIcon, not from the user's
    // editing.
    if (filling)
        return;
    CCustomToolBar* toolbar = ToolbarOf(item);
    if (!toolbar || !toolbar->Layout())
        return;
    const QString title = item->text(0);
    // An edit that leaves the text as it was changes nothing.
    if (title == toolbar->windowTitle())
        return;
    // A floating toolbar is its own window: its title is all that changes,
    // never the main window's.
    toolbar->Layout()->title = title.toStdString();
    toolbar->setWindowTitle(title);
}

void CToolbarsDlg::OnNew()
{
    // The test looks at every toolbar child of the frame, so the new id is unique among all the
    // frame's toolbars, not just the listed ones.
    const int id = next_toolbar_id([this](int candidate) {
        for (const CCustomToolBar* bar : frame->findChildren<CCustomToolBar*>()) {
            if (bar->Id() == candidate)
                return true;
        }
        return false;
    });
    // The layout is pushed first, so the caller's list owns it. If CreateToolBar yields null, the
    // layout is popped again.
    layouts.push_back(make_user_layout(editorKind, id));
    ToolBarLayout* layout = layouts.back().get();
    CCustomToolBar* toolbar = layout->CreateToolBar(frame, context, toolbars);
    if (!toolbar) {
        layouts.pop_back();
        return;
    }
    AddItem(toolbar);
    dock_toolbar(frame, toolbar);
    toolbar->show();
    // Selecting the new row fires currentItemChanged, which applies the pending roles and reloads
    // the controls.
    tree->setCurrentItem(ItemOf(toolbar));
}

void CToolbarsDlg::OnDelete()
{
    QTreeWidgetItem* item = tree->currentItem();
    CCustomToolBar* toolbar = ToolbarOf(item);
    // Only TOOLBAR_USER bars are deleted; a predefined bar is left alone.
    if (!toolbar || !toolbar->Layout() || toolbar->Layout()->barType != TOOLBAR_USER)
        return;
    ToolBarLayout* layout = toolbar->Layout();
    // A role recorded for the layout about to be freed is dropped, so a later apply never touches
    // a freed layout.
    if (pending.layout == layout)
        pending = {};
    ++filling;
    delete item;
    --filling;
    // The toolbar leaves the list and the frame before it is deleted. The layout is freed last,
    // once the toolbar that points to it is gone.
    toolbars.erase(std::remove(toolbars.begin(), toolbars.end(), toolbar), toolbars.end());
    frame->removeToolBar(toolbar);
    delete toolbar;
    layouts.erase(std::remove_if(layouts.begin(), layouts.end(),
                                 [layout](const auto& l) { return l.get() == layout; }),
                  layouts.end());
    // Deleting the row moves the current row, so the controls are reloaded for whatever is now
    // selected.
    OnSelectionChanged();
}

void CToolbarsDlg::OnCustomize()
{
    CCustomToolBar* toolbar = ToolbarOf(tree->currentItem());
    if (!toolbar || !toolbar->Layout())
        return;
    // The dialog only records the toolbar and closes with Accepted; run_toolbars_dialog starts the
    // customisation.
    customize = toolbar;
    accept();
}

void run_toolbars_dialog(int editorKind, QMainWindow* frame, std::vector<CCustomToolBar*>& toolbars,
                         std::vector<std::unique_ptr<ToolBarLayout>>& layouts,
                         const ToolBarContext& context)
{
    CCustomToolBar* customize = nullptr;
    {
        CToolbarsDlg dialog(editorKind, frame, toolbars, layouts, context);
        if (dialog.exec() == QDialog::Accepted)
            customize = dialog.CustomizeRequested();
    }
    if (customize)
        customize->Customize();
}
