// "Subgroup List": chooses one of an object's subgroups. The Detail editor
// opens it to pick a subgroup, the Action editor for effect modules that
// ask for one.
#pragma once

#include "platform/ui/dialog.h"

#include <string>

class QLabel;
class QListWidget;
struct Subgroup;
struct Object;

// "%d Faces" for a subgroup, empty for none.
std::string subgroup_faces_label(const Subgroup* subgroup);

// The object's subgroups in list order with the selected one's face count;
// OK or a double click chooses it (none selected: Cancel).
class CSubgroupListDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CSubgroupListDlg(QWidget* parent = nullptr);

    Object* object = nullptr;
    Subgroup* chosen = nullptr; // after OK

    QListWidget* list;
    QLabel* faces;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void show_count();
};
