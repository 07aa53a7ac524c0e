/*
 * Shows an object's subgroups by name in a modal list, with the highlighted one's face count below
 * it, and returns the chosen subgroup in `chosen`. Each item stores a pointer to its subgroup
 * under Qt::UserRole, which show_count and OnOK read back.
 */
#include "editors/common/dialogs/subgroup_list_dlg.h"

#include "core/model/object.h"
#include "platform/ui/command_ids.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

namespace {

Subgroup* item_subgroup(const QVariant& data)
{
    // Reads back the void* that OnInitDialog stored in the item.
    return static_cast<Subgroup*>(data.value<void*>());
}

} // namespace

std::string subgroup_faces_label(const Subgroup* subgroup)
{
    if (!subgroup)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%d Faces", int(subgroup->face_count));
    return text;
}

CSubgroupListDlg::CSubgroupListDlg(QWidget* parent)
    : CDialogBase(parent), list(new QListWidget(this)), faces(new QLabel(this))
{
    setWindowTitle("Subgroup List");
    auto* column = new QVBoxLayout(this);
    column->addWidget(list);
    column->addWidget(faces);
    add_ok_cancel(column);
    connect(list, &QListWidget::currentRowChanged, this, [this] { show_count(); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

bool CSubgroupListDlg::OnInitDialog()
{
    list->clear();
    // Cleared on each opening so that a choice from an earlier run is not returned.
    chosen = nullptr;
    if (object) {
        // The walk stops at the node whose next is null, so that final node is never listed.
        for (Node* n = object->subgroups.head; n->next; n = n->next) {
            auto* s = reinterpret_cast<Subgroup*>(n);
            auto* item =
                new QListWidgetItem(QString::fromUtf8(s->name, int(strnlen(s->name, NAME_SIZE))));
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(s)));
            list->addItem(item);
        }
        if (list->count() > 0)
            list->setCurrentRow(0);
    }
    // Also empties the label when there is no object or no subgroup is highlighted.
    show_count();
    return CDialogBase::OnInitDialog();
}

void CSubgroupListDlg::show_count()
{
    QListWidgetItem* item = list->currentItem();
    const Subgroup* s = item ? item_subgroup(item->data(Qt::UserRole)) : nullptr;
    faces->setText(QString::fromStdString(subgroup_faces_label(s)));
}

void CSubgroupListDlg::OnOK()
{
    QListWidgetItem* item = list->currentItem();
    // With nothing highlighted, OK acts as Cancel and chosen stays null.
    if (!item) {
        done(IDCANCEL);
        return;
    }
    chosen = item_subgroup(item->data(Qt::UserRole));
    done(IDOK);
}
