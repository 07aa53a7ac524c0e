// Dialog 234, "Actor List": one actor (or several, marked with actor flag
// 0x0080 for the caller, who clears the marks after use) chosen from the
// project's actors. The caller fills the public members, runs the dialog
// and reads them back after OK; a double click on an entry acts as OK.
#pragma once

#include "editors/stage/dialogs/actor_list_rules.h"
#include "platform/ui/dialog.h"

#include <cstdint>
#include <string>

class QListWidget;

// Actor flag: chosen in the Actor List dialog's multiple choice.
constexpr uint16_t ACTOR_CHOSEN = 0x0080;

class CActorListDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CActorListDlg(QWidget* parent = nullptr);

    std::string caption; // empty: "Actor List"
    List* actors = nullptr;
    // In: the actor selected first (single choice); out: the one chosen, or
    // null when none was ("- none -", or no entry selected).
    Actor* selected = nullptr;
    bool multipleChoice = false;
    ActorListOptions options;

    QListWidget* list;

    // The actors the list shows, in its order (null for "- none -").
    const std::vector<ActorListEntry>& Entries() const { return entries_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<ActorListEntry> entries_;
};
