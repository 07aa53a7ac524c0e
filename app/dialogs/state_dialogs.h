// The five state dialogs. Each works on one object, or on an object with its
// descendants (a group), whose kinds are then the union over the group. They
// collect choices or edit states in place; the commands that open them do
// the store, restore, tween or delete.
#pragma once

#include "platform/ui/dialog.h"

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
struct Object;
struct State;

// The five "Data Types" boxes of a state dialog.
struct StateKindBoxes {
    QCheckBox* boxes[5];
    void add_to(QWidget* owner, class QBoxLayout* layout);
    uint16_t mask() const;
    void set_mask(uint16_t mask);
};

// "State Data": an existing state and the kinds to use from it; only the
// kinds that state holds can be ticked.
class CStateDataDlg : public CDialogBase {
    Q_OBJECT
public:
    CStateDataDlg(Object* object, bool group, QWidget* parent = nullptr);

    std::string name; // the chosen state
    uint16_t mask = 0;

    QListWidget* list;
    StateKindBoxes kinds;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void on_select();
    Object* object_;
    bool group_;
};

// "New State": a new name and the kinds to store.
class CNewStateDlg : public CDialogBase {
    Q_OBJECT
public:
    CNewStateDlg(Object* object, bool group, QWidget* parent = nullptr);

    std::string name;
    uint16_t mask = 0;

    QComboBox* names;
    StateKindBoxes kinds;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    void on_name(const QString& text);
    Object* object_;
    bool group_;
};

// "Delete States": marks states for deletion; the caller deletes them (see
// delete_states) only after OK, so Cancel keeps every state.
class CDeleteStatesDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CDeleteStatesDlg(Object* object, QWidget* parent = nullptr);

    std::vector<std::string> marked;

    QListWidget* list;
    QPushButton* delete_button;

protected:
    bool OnInitDialog() override;

private:
    void on_delete();
    Object* object_;
    std::vector<std::string> pending_;
};

// "Select State": one state; OK without a selection closes as cancelled.
class CSelectStateDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CSelectStateDlg(Object* object, QWidget* parent = nullptr);

    State* state = nullptr;
    QListWidget* list;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    Object* object_;
};

// "State Properties": renames a state and changes the kinds it holds.
class CStatePropsDlg : public CDialogBase {
    Q_OBJECT
public:
    // initial: the state selected when the dialog opens (may be null).
    CStatePropsDlg(Object* object, bool group, State* initial, QWidget* parent = nullptr);

    QListWidget* list;
    QLineEdit* name_edit;
    StateKindBoxes kinds;
    QPushButton* change_button;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void fill(const std::string& select);
    void on_select();
    void update_change();
    void on_change();
    Object* object_;
    bool group_;
    State* initial_;
    std::string selected_name_;
    uint16_t selected_mask_ = 0;
};
