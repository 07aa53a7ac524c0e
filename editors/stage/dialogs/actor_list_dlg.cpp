/*
 * Runs the Actor List dialog. OnInitDialog builds entries_ from actors and options with the rules
 * in actor_list_rules, shows their texts and, in single choice, places the cursor on the first row
 * to select. OnOK writes the result back: in multiple choice as the ACTOR_CHOSEN flag on each
 * selected actor, otherwise as the selected pointer. Row i of the list always stands for
 * entries_[i], so the two must stay in step.
 */
#include "editors/stage/dialogs/actor_list_dlg.h"

#include "core/model/actor.h"

#include <QListWidget>
#include <QVBoxLayout>

CActorListDlg::CActorListDlg(QWidget* parent) : CDialogBase(parent)
{
    setWindowTitle("Actor List");
    auto* column = new QVBoxLayout(this);
    list = new QListWidget(this);
    list->setObjectName("actors");
    column->addWidget(list);
    add_ok_cancel(column);
    // A double click goes through OnOK, so it records the choice exactly as the OK button does.
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

bool CActorListDlg::OnInitDialog()
{
    if (!caption.empty())
        setWindowTitle(QString::fromStdString(caption));
    // The selection mode is set here, not in the constructor, because the caller sets
    // multipleChoice after construction.
    list->setSelectionMode(multipleChoice ? QAbstractItemView::ExtendedSelection
                                          : QAbstractItemView::SingleSelection);
    entries_ = actor_list_entries(actors, options);
    list->clear();
    for (const ActorListEntry& entry : entries_)
        list->addItem(QString::fromStdString(entry.text));
    // In multiple choice no row is preselected, and flags already on the actors are not read.
    if (!multipleChoice) {
        const int row = actor_list_initial_row(entries_, selected);
        if (row >= 0)
            list->setCurrentRow(row);
    }
    return CDialogBase::OnInitDialog();
}

void CActorListDlg::OnOK()
{
    if (multipleChoice) {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->isSelected() && entries_[std::size_t(row)].actor)
                entries_[std::size_t(row)].actor->flags |= ACTOR_CHOSEN;
    } else {
        // No entry selected hands back no actor.
        const int row = list->currentRow();
        // A current row can be unselected, for example after a Ctrl+click, so it counts only when
        // it is also selected.
        const bool chosen = row >= 0 && row < int(entries_.size()) && list->item(row)->isSelected();
        selected = chosen ? entries_[std::size_t(row)].actor : nullptr;
    }
    CDialogBase::OnOK();
}
