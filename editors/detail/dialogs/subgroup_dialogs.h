// The subgroup dialogs of the Detail editor: "Subgroup Name" names a new
// subgroup (or one to replace), and "Bone Subgroups" edits the two subgroup
// names of a bone axis. "Subgroup List", which chooses one, is shared with
// the other editors.
#pragma once

#include "editors/common/dialogs/subgroup_list_dlg.h"
#include "platform/ui/dialog.h"

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct Object;
struct Subgroup;

// Dialog 188: a name typed (stored in upper case) or chosen from the
// object's subgroups. Choosing an entry replaces it without asking; typing
// an existing name asks "Replace existing subgroup with same name ?".
class CSubgroupNameDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CSubgroupNameDlg(QWidget* parent = nullptr);

    Object* object = nullptr;
    std::string name;
    Subgroup* replace = nullptr; // after OK: the subgroup the new one replaces

    QComboBox* names;
    QLabel* faces;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void chosen(int index);
    void typed(const QString& text);
    int selection_ = -2; // the entry last chosen; -1 typed, -2 none yet
};

// Dialog 189: a bone axis's big and small subgroup names, each with a
// Browse button that runs "Subgroup Name" on the skin.
class CBoneSubgroupsDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CBoneSubgroupsDlg(QWidget* parent = nullptr);

    Object* skin = nullptr;
    std::string big, small;

    QLineEdit* bigEdit;
    QLineEdit* smallEdit;
    QPushButton* bigBrowse;
    QPushButton* smallBrowse;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void browse(QLineEdit* edit);
};
