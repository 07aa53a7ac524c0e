/*
 * Shows a list's objects as a tree and lets the user pick one. OnInitDialog rebuilds the tree from
 * the list each time and stores each object's pointer in its item. A change of selection refreshes
 * the three count labels from object_list_info, and expanding or collapsing an item swaps its box
 * icon. OK, or a double click while there is a current item, ends the dialog with the selected
 * object in chosen_. With nothing selected it ends as Cancel instead, and choose_object wraps the
 * modal run.
 */
#include "editors/common/dialogs/object_list_dlg.h"

#include "core/model/object.h"
#include "editors/common/dialogs/object_list_rules.h"
#include "platform/ui/command_ids.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

namespace {

// The item data role under which each tree item holds its Object pointer as a void pointer.
constexpr int OBJECT_ROLE = Qt::UserRole;

// The two item images, 16 pixels wide: a closed and an open box.
QIcon item_icon(bool open)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0, 0, 0));
    p.setBrush(open ? QColor(255, 255, 160) : QColor(200, 200, 120));
    if (open) {
        // Only the open box gets the slanted lid, drawn above the box body.
        const QPoint lid[4] = {{1, 5}, {5, 2}, {14, 2}, {10, 5}};
        p.drawPolygon(lid, 4);
    }
    p.drawRect(1, 5, 13, 9);
    return QIcon(pixmap);
}

Object* item_object(const QTreeWidgetItem* item)
{
    // A null item gives null, as it does when nothing is selected.
    return item ? static_cast<Object*>(item->data(0, OBJECT_ROLE).value<void*>()) : nullptr;
}

} // namespace

CObjectListDlg::CObjectListDlg(const QString& title, const List* objects, QWidget* parent)
    : CDialogBase(parent), objects_(objects)
{
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    tree = new QTreeWidget(this);
    tree->setObjectName("objects");
    tree->setHeaderHidden(true);
    tree->setIconSize(QSize(16, 16));
    column->addWidget(tree);
    const char* names[3] = {"faces", "edges", "points"};
    for (int i = 0; i < 3; ++i) {
        info[i] = new QLabel(this);
        info[i]->setObjectName(names[i]);
        column->addWidget(info[i]);
    }
    add_ok_cancel(column);
    connect(tree, &QTreeWidget::itemSelectionChanged, this, [this] { selection_changed(); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (tree->currentItem())
            OnOK();
    });
    // The image follows the item: open while expanded.
    connect(tree, &QTreeWidget::itemExpanded, this,
            [](QTreeWidgetItem* item) { item->setIcon(0, item_icon(true)); });
    connect(tree, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem* item) { item->setIcon(0, item_icon(false)); });
}

void CObjectListDlg::fill()
{
    tree->clear();
    if (!objects_)
        return;
    // Depth first: each object the last child of its parent's item.
    std::vector<std::pair<const Object*, QTreeWidgetItem*>> parents;
    for (Object* o = first_object(objects_); o; o = next_object(o, objects_)) {
        // Popping until the top of the stack is o's parent finds the item to hang o under. For
        // example, with the order A, A1, A2, B, where A1 and A2 are children of A, A2 pops A1 and
        // goes under A, then B empties the stack and becomes a top-level item.
        while (!parents.empty() && parents.back().first != o->parent)
            parents.pop_back();
        QTreeWidgetItem* item = parents.empty() ? new QTreeWidgetItem(tree)
                                                : new QTreeWidgetItem(parents.back().second);
        // The name is read up to NAME_SIZE bytes, so a name that fills its buffer without a
        // terminator is not read past its end.
        item->setText(0, QString::fromLatin1(o->name, int(strnlen(o->name, NAME_SIZE))));
        item->setData(0, OBJECT_ROLE, QVariant::fromValue(static_cast<void*>(o)));
        item->setIcon(0, item_icon(false));
        parents.push_back({o, item});
    }
}

bool CObjectListDlg::OnInitDialog()
{
    // Cleared so that a reopened dialog does not report the previous choice.
    chosen_ = nullptr;
    fill();
    // With nothing selected yet, object_list_info gets null and the three labels start empty.
    selection_changed();
    return CDialogBase::OnInitDialog();
}

void CObjectListDlg::selection_changed()
{
    QList<QTreeWidgetItem*> selected = tree->selectedItems();
    std::array<std::string, 3> texts =
        object_list_info(selected.isEmpty() ? nullptr : item_object(selected.first()));
    for (int i = 0; i < 3; ++i)
        info[i]->setText(QString::fromStdString(texts[i]));
}

void CObjectListDlg::OnOK()
{
    QList<QTreeWidgetItem*> selected = tree->selectedItems();
    if (selected.isEmpty()) {
        chosen_ = nullptr;
        // Without a selection, OK ends the dialog as Cancel, so choose_object returns null.
        done(IDCANCEL);
        return;
    }
    chosen_ = item_object(selected.first());
    done(IDOK);
}

Object* choose_object(const QString& title, const List* objects, QWidget* parent)
{
    CObjectListDlg dialog(title, objects, parent);
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return nullptr;
    return dialog.Chosen();
}
